/*
 * Keeps one colour in red_, green_ and blue_, and lets four inputs change it: the RGB bars, the
 * RGB boxes, the HSL boxes and the colour dialog. Every change ends in redraw. Redraw writes the
 * colour back into all boxes, bars and the colour button, and redraws the reduced copy unless the
 * preview is delayed. eventFilter limits the boxes to digits and validates them on Enter or focus
 * loss. Apply builds the operation from the current colour and applies it to the target as the
 * "Negative" step.
 */
#include "imaging/frmNegativeColor.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

#include "imaging/core/ops/Colorize.h"
#include "imaging/core/ops/Filters.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/DialogKeys.h"
#include "platform/TextLabel.h"

using namespace quendra;

namespace {
constexpr int kNcWidth = 520, kNcHeight = 320;
constexpr int kNcLabelsLeft = 10, kNcBoxesLeft = 65, kNcBarsLeft = 115, kNcBarsWidth = 200;
constexpr int kNcPreviewButtonTop = 240;

// Text that is not a number gives 0 from toInt, and the result is held to 0..255; for example, "
// 300" gives 255.
int clampedNumber(const QString& text) { return std::clamp(text.trimmed().toInt(), 0, 255); }
}  // namespace

frmNegativeColor::frmNegativeColor()
{
    setWindowTitle(QStringLiteral("Negative Color"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    auto* c = new QWidget(this);
    setCentralWidget(c);
    lblSelectColor = new TextLabel(QStringLiteral("Seleziona:"), c);
    lblSelectColor->setGeometry(kNcLabelsLeft, 14, 80, 20);
    btnColor = new QPushButton(c);
    btnColor->setGeometry(kNcBoxesLeft + 30, 10, 60, 28);
    auto box = [this, c](int top, const char* caption) {
        TextLabel* l = new TextLabel(QString::fromLatin1(caption), c);
        l->setGeometry(kNcLabelsLeft, top, kNcBoxesLeft - kNcLabelsLeft - 4, 22);
        auto* t = new QLineEdit(QStringLiteral("0"), c);
        t->setMaxLength(3);
        t->setGeometry(kNcBoxesLeft, top, 45, 22);
        // The buddy makes the label's & letter move focus into the box.
        l->setBuddy(t);
        // The filter lets eventFilter refuse keys and validate the box.
        t->installEventFilter(this);
        return t;
    };
    auto bar = [c](int top) {
        auto* s = new QScrollBar(Qt::Horizontal, c);
        s->setRange(0, 255);
        s->setPageStep(10);
        s->setGeometry(kNcBarsLeft, top + 2, kNcBarsWidth, 17);
        return s;
    };
    txtRed = box(50, "&Red:");
    scrRed = bar(50);
    txtGreen = box(80, "&Green:");
    scrGreen = bar(80);
    txtBlue = box(110, "&Blue:");
    scrBlue = bar(110);
    // Hue, saturation and luminance have boxes only; redraw keeps them in step with the RGB bars.
    txtHue = box(150, "&Hue:");
    txtSat = box(180, "&Sat:");
    txtLum = box(210, "&Lum:");
    chkDelayedPreview = new QCheckBox(QStringLiteral("& Preview Differito"), c);
    chkDelayedPreview->setGeometry(kNcLabelsLeft, kNcPreviewButtonTop + 4, 160, 22);
    btnPreview = new QPushButton(QStringLiteral("Preview"), c);
    btnPreview->setGeometry(kNcWidth - 190, kNcPreviewButtonTop, 90, 28);
    btnPreview->setEnabled(false);
    btnApply = new QPushButton(QStringLiteral("&Apply"), c);
    btnApply->setGeometry(kNcWidth - 190, kNcHeight - 40, 90, 28);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), c);
    btnCancel->setGeometry(kNcWidth - 95, kNcHeight - 40, 90, 28);
    setDialogButtons(*this, nullptr, btnCancel);
    // The preview label gets no geometry here; Setup gives preview_ the rectangle the copy is to
    // fill.
    picPreview = new TextLabel(c);
    picPreview->setAlignment(Qt::AlignCenter);
    preview_.setLabel(picPreview);
    setFixedSize(kNcWidth, kNcHeight);

    for (QScrollBar* s : {scrRed, scrGreen, scrBlue})
        connect(s, &QScrollBar::valueChanged, this, [this] { barChanged(); });
    connect(chkDelayedPreview, &QCheckBox::clicked, this,
            [this] { btnPreview->setEnabled(chkDelayedPreview->isChecked()); });
    connect(btnPreview, &QPushButton::clicked, this, [this] { preview_.draw(operation()); });
    connect(btnColor, &QPushButton::clicked, this, [this] { chooseColor(); });
    connect(btnApply, &QPushButton::clicked, this, [this] { apply(); });
    // only hidden: the colour and the choices stay for the next opening
    connect(btnCancel, &QPushButton::clicked, this, [this] { Forms::hide(*this); });
}

void frmNegativeColor::Setup(ImagingDocument& target, std::function<void(const ImagingError&)> raise)
{
    target_ = &target;
    raise_ = std::move(raise);
    // the copy fits the strip right of the bars and the room above the preview button
    const int left = kNcBarsLeft + kNcBarsWidth;
    // With these constants, left is 315 and the copy's side is min(520 - 315 - 8, 240 - 16) = 197.
    // Its area is 205 by 240 at the top right.
    preview_.make(target, std::min(kNcWidth - left - 8, kNcPreviewButtonTop - 16),
                  QRect(left, 0, kNcWidth - left, kNcPreviewButtonTop));
    // Shows the kept colour in the controls and, unless the preview is delayed, draws the first
    // preview.
    redraw();
}

bool frmNegativeColor::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return Form::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        validate(box);
        // Returning false lets the box lose focus as usual after validating.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        validate(box);
        // Enter is swallowed after validating, so it does not reach the dialog.
        return true;
    }
    const QString text = key->text();
    // keys that type nothing (moving, deleting, Tab) keep their usual work
    if (text.isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab ||
        key->key() == Qt::Key_Backtab)
        return false;
    // Only a single ASCII digit passes; other digits and any other typed character are refused.
    if (text.size() == 1 && text[0].isDigit() && text[0].unicode() < 128)
        return false;
    ++refused_;
    QApplication::beep();
    return true;
}

void frmNegativeColor::validate(QLineEdit* box)
{
    const int v = clampedNumber(box->text());
    box->setText(QString::number(v));
    // An RGB box sets only its own component. An HSL box converts all three HSL boxes, so redraw
    // then rewrites the HSL boxes from the new red, green and blue.
    if (box == txtRed || box == txtGreen || box == txtBlue) {
        (box == txtRed ? red_ : box == txtGreen ? green_ : blue_) = v;
    } else {
        const QRgb c = ops::hslToRgb(clampedNumber(txtHue->text()), clampedNumber(txtSat->text()),
                                     clampedNumber(txtLum->text()));
        red_ = qRed(c);
        green_ = qGreen(c);
        blue_ = qBlue(c);
    }
    redraw();
}

void frmNegativeColor::barChanged()
{
    // redraw sets the bars one at a time. Without this guard, setting scrRed would read the green
    // and blue bars before redraw has set them, and would put their old values back into green_
    // and blue_.
    if (busy_)
        return;  // the redraw itself is moving the bars
    red_ = scrRed->value();
    green_ = scrGreen->value();
    blue_ = scrBlue->value();
    redraw();
}

void frmNegativeColor::chooseColor()
{
    const ColorDialogResult r = Dialogs::color(QColor(red_, green_, blue_));
    if (!r.accepted)
        return;
    red_ = r.color.red();
    green_ = r.color.green();
    blue_ = r.color.blue();
    redraw();
}

AdjustmentPreview::Operation frmNegativeColor::operation() const
{
    const QRgb c = color();
    // The colour is captured by value, so a later change does not alter an operation already
    // handed out.
    return [c](const ops::Picture& in, const ops::Progress& pr) { return ops::colourNegative(in, {c}, pr); };
}

void frmNegativeColor::redraw()
{
    busy_ = true;
    btnColor->setStyleSheet(
        QStringLiteral("background-color: %1; border: 1px solid gray;").arg(QColor(red_, green_, blue_).name()));
    const ops::Hsl h = ops::rgbToHsl(red_, green_, blue_);
    txtHue->setText(QString::number(h.hue));
    txtSat->setText(QString::number(h.saturation));
    txtLum->setText(QString::number(h.luminance));
    txtRed->setText(QString::number(red_));
    txtGreen->setText(QString::number(green_));
    txtBlue->setText(QString::number(blue_));
    scrRed->setValue(red_);
    scrGreen->setValue(green_);
    scrBlue->setValue(blue_);
    // With delayed preview checked, only the Preview button draws the copy.
    if (!chkDelayedPreview->isChecked())
        preview_.draw(operation());
    busy_ = false;
}

void frmNegativeColor::apply()
{
    // The dialog is hidden, not unloaded, so the colour stays for the next opening. Without a
    // target from Setup, nothing is applied.
    const AdjustmentPreview::Operation op = operation();
    preview_.release();
    Forms::hide(*this);
    // a failure is told, as the other adjustment dialogs do; nothing went wrong silently
    if (target_)
        AdjustmentPreview::applyToTarget(*target_, QStringLiteral("Negative"), op, raise_);
}
