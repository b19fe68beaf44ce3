/*
 * A dialog that builds four rows, each a caption, a text box and a -255..255 bar, for red, green,
 * blue and alpha, or for hue, saturation and luminance. values_ holds the four amounts and is the
 * one source the widgets are filled from. A bar move or a confirmed box writes values_ and calls
 * redraw, which copies values_ back into every box and bar and then draws the preview with
 * operation(). busy_ and settingBars_ keep those writes back from firing the bars' handlers again.
 * Apply takes any unconfirmed box, builds the operation, drops the preview and changes the target.
 */
#include "imaging/frmAdjustRGB.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>

#include "imaging/core/CommandValues.h"
#include "imaging/core/ops/Channels.h"
#include "platform/Forms.h"
#include "platform/DialogKeys.h"
#include "platform/TextLabel.h"

using namespace quendra;

namespace {
constexpr int kArWidth = 540, kArHeight = 300;
constexpr int kArPreviewSide = 220, kArMargin = 10;
constexpr int kArLeft = kArMargin * 2 + kArPreviewSide;  // the controls' column
constexpr int kArLabelWidth = 60, kArBoxWidth = 50, kArRowHeight = 24, kArRowStep = 34;
constexpr int kArRowsTop = 50;
// The bars fill what is left of the row: 20 + 220 + 60 + 50 + 10 puts them at x 360, and 540 - 360
// - 10 leaves them 170 wide.
constexpr int kArBarLeft = kArLeft + kArLabelWidth + kArBoxWidth + 10;
constexpr int kArBarWidth = kArWidth - kArBarLeft - kArMargin;
}  // namespace

frmAdjustRGB::frmAdjustRGB()
{
    setWindowTitle(QStringLiteral("Adjust RGB"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    auto* c = new QWidget(this);
    setCentralWidget(c);
    PreviewImaging = new TextLabel(c);
    PreviewImaging->setAlignment(Qt::AlignCenter);
    preview_.setLabel(PreviewImaging);

    lstAdjustType = new QComboBox(c);
    lstAdjustType->addItems({QStringLiteral("Adjust Literal"), QStringLiteral("Adjust Percent")});
    lstAdjustType->setCurrentIndex(0);
    lstAdjustType->setGeometry(kArLeft, kArMargin, 150, kArRowHeight + 2);

    // Row i sits at 50 + i * 34 (row 3 at 152). The box is kept in boxes_ and the bar in bars_ at
    // index i, so the handlers, validate and redraw can reach them by row.
    auto row = [this, c](int i, const char* caption, TextLabel*& label, QLineEdit*& box, QScrollBar*& bar) {
        const int top = kArRowsTop + i * kArRowStep;
        label = new TextLabel(QString::fromLatin1(caption), c);
        label->setGeometry(kArLeft, top, kArLabelWidth, kArRowHeight);
        box = new QLineEdit(QStringLiteral("0"), c);
        // Four characters are enough for "-255", the longest value the box can hold.
        box->setMaxLength(4);
        box->setGeometry(kArLeft + kArLabelWidth, top, kArBoxWidth, kArRowHeight);
        // The dialog filters the box's key presses, so Return confirms the box and keys that fail
        // wholeNumberKey are refused.
        box->installEventFilter(this);
        label->setBuddy(box);
        bar = new QScrollBar(Qt::Horizontal, c);
        bar->setRange(-255, 255);
        bar->setValue(0);
        bar->setPageStep(10);
        bar->setGeometry(kArBarLeft, top + 3, kArBarWidth, 18);
        boxes_[size_t(i)] = box;
        bars_[size_t(i)] = bar;
    };
    row(0, "&Red:", lblRed, txtRed, scrRed);
    row(1, "&Green:", lblGreen, txtGreen, scrGreen);
    row(2, "&Blue:", lblBlue, txtBlue, scrBlue);
    row(3, "Alpha:", lblAlpha, txtAlpha, scrAlpha);

    // 50 + 4 * 34 + 6 = 192, just under the alpha row.
    const int below = kArRowsTop + 4 * kArRowStep + 6;
    chkDelayedPreview = new QCheckBox(QStringLiteral("&Delayed Preview"), c);
    chkDelayedPreview->setGeometry(kArLeft, below, 150, 24);
    btnPreview = new QPushButton(QStringLiteral("Preview"), c);
    btnPreview->setGeometry(kArLeft + 160, below - 2, 90, 28);
    btnPreview->setEnabled(false);
    btnApply = new QPushButton(QStringLiteral("&Apply"), c);
    btnApply->setGeometry(kArWidth - 2 * 90 - kArMargin - 10, kArHeight - 40, 90, 28);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), c);
    btnCancel->setGeometry(kArWidth - 90 - kArMargin, kArHeight - 40, 90, 28);
    // Only Cancel is handed over here; the first button is null, while the other two dialogs pass
    // Apply.
    setDialogButtons(*this, nullptr, btnCancel);
    setFixedSize(kArWidth, kArHeight);

    for (int i = 0; i < 4; ++i) {
        QScrollBar* bar = bars_[size_t(i)];
        connect(bar, &QScrollBar::valueChanged, this, [this, i](int v) {
            // redraw sets every bar from values_; without this check each of those settings would
            // write values_ again and draw once more.
            if (busy_ || settingBars_)
                return;
            values_[size_t(i)] = v;
            redraw(false);
        });
        connect(boxes_[size_t(i)], &QLineEdit::editingFinished, this, [this, i] { validate(i); });
    }
    // Changing between literal and percent changes the amounts operation() builds, so the preview
    // is drawn again with the same values_.
    connect(lstAdjustType, &QComboBox::activated, this, [this] { redraw(false); });
    connect(chkDelayedPreview, &QCheckBox::toggled, btnPreview, &QPushButton::setEnabled);
    connect(btnPreview, &QPushButton::clicked, this, [this] { redraw(true); });
    connect(btnApply, &QPushButton::clicked, this, [this] { apply(); });
    // Cancel only hides the dialog, so values_ and the choices stay as they were for the next
    // opening.
    connect(btnCancel, &QPushButton::clicked, this, [this] { Forms::hide(*this); });
}

void frmAdjustRGB::setHSL(bool hsl)
{
    hsl_ = hsl;
    lblRed->setText(hsl ? QStringLiteral("Hue:") : QStringLiteral("&Red:"));
    lblGreen->setText(hsl ? QStringLiteral("Sat:") : QStringLiteral("&Green:"));
    lblBlue->setText(hsl ? QStringLiteral("Lum:") : QStringLiteral("&Blue:"));
    // The HSL parameters have no alpha amount, so the alpha bar is disabled in that mode;
    // values_[3] keeps its value.
    scrAlpha->setEnabled(!hsl);
    setWindowTitle(hsl ? QStringLiteral("Adjust HSL") : QStringLiteral("Adjust RGB"));
}

void frmAdjustRGB::Setup(ImagingDocument& target, std::function<void(const ImagingError&)> raise)
{
    target_ = &target;
    raise_ = std::move(raise);
    // the copy: a square as large as the room and no larger than the picture, the picture's
    // proportions kept
    const int side = std::min({kArPreviewSide, std::max(1, target.width()), std::max(1, target.height())});
    preview_.make(target, side, QRect(kArMargin, kArMargin, kArPreviewSide, kArPreviewSide));
    // The alpha box is enabled only when the picture's type has alpha. Its background is set to
    // the button colour to look disabled, and the alpha bar is hidden rather than disabled.
    const bool alpha = imaging::typeHasAlpha(target.type());
    txtAlpha->setEnabled(alpha);
    scrAlpha->setVisible(alpha);
    QPalette pal = txtAlpha->palette();
    pal.setColor(QPalette::Base, palette().color(alpha ? QPalette::Base : QPalette::Button));
    txtAlpha->setPalette(pal);
    // the unadjusted copy first: with "Delayed Preview" it stays until Preview is pressed
    preview_.draw([](const ops::Picture& in, const ops::Progress&) { return ops::success(in.image, in.type); });
    redraw(false);
}

AdjustmentPreview::Operation frmAdjustRGB::operation() const
{
    const bool percent = lstAdjustType->currentIndex() == 1;
    // In percent mode a bar value of 255 becomes 100 and -51 becomes -20; in literal mode the
    // value is passed unchanged.
    auto amount = [&](int row) { return percent ? values_[size_t(row)] / 2.55 : double(values_[size_t(row)]); };
    if (hsl_) {
        const ops::AdjustHslParams p{amount(0), amount(1), amount(2), percent};
        // The parameters are captured by value, so later widget changes do not alter an operation
        // that has already been built.
        return [p](const ops::Picture& in, const ops::Progress& pr) { return ops::adjustHsl(in, p, pr); };
    }
    const ops::AdjustRgbParams p{amount(0), amount(1), amount(2), amount(3), percent};
    return [p](const ops::Picture& in, const ops::Progress& pr) { return ops::adjustRgb(in, p, pr); };
}

void frmAdjustRGB::redraw(bool forced)
{
    // With no copy there is nothing to draw, and the boxes and bars are not refreshed either.
    if (!preview_.hasCopy())
        return;
    // the boxes and bars show the values; setting a bar here draws nothing of its own
    settingBars_ = true;
    for (int i = 0; i < 4; ++i) {
        boxes_[size_t(i)]->setText(QString::number(values_[size_t(i)]));
        bars_[size_t(i)]->setValue(values_[size_t(i)]);
    }
    settingBars_ = false;
    if (forced || !chkDelayedPreview->isChecked()) {
        busy_ = true;
        preview_.draw(operation());
    }
    // busy_ is cleared on every path, including when the delayed preview skipped the draw.
    busy_ = false;
}

void frmAdjustRGB::validate(int row)
{
    // read as a whole number (a text without one, such as "-" or nothing, reads 0), held to -255..255
    const auto whole = imaging::command::nearestWhole(imaging::command::leadingNumber(boxes_[size_t(row)]->text()));
    // For example, a box reading "300" is held to 255, and "-" is held to 0.
    const int v = std::clamp(whole.value_or(0), -255, 255);
    values_[size_t(row)] = v;
    boxes_[size_t(row)]->setText(QString::number(v));
    redraw(false);
}

bool frmAdjustRGB::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto it = std::find(boxes_.begin(), boxes_.end(), watched);
        // Only key presses in the four boxes are handled here; everything else goes to the base
        // form.
        if (it != boxes_.end()) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                validate(int(it - boxes_.begin()));
                // The key is consumed after validate, so it goes no further than the box.
                return true;
            }
            if (!wholeNumberKey(*k)) {
                QApplication::beep();
                return true;
            }
        }
    }
    return Form::eventFilter(watched, event);
}

void frmAdjustRGB::apply()
{
    // a number typed but not yet confirmed (Apply by its key) counts as entered
    for (int i = 0; i < 4; ++i)
        if (boxes_[size_t(i)]->hasFocus())
            validate(i);
    // The operation is built before the preview is released, while values_ and the list still hold
    // what the user chose.
    const AdjustmentPreview::Operation op = operation();
    preview_.release();
    preview_.clear();
    Forms::hide(*this);
    // Without a target the dialog still hides, but nothing is applied.
    if (target_)
        AdjustmentPreview::applyToTarget(*target_, hsl_ ? QStringLiteral("Adjust HSL") : QStringLiteral("Adjust RGB"),
                                         op, raise_);
}
