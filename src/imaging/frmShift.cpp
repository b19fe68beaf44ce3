/*
 * Previews and applies a channel shift, which moves the checked red, green and blue channels of
 * the picture by an offset in x and y. Each offset is held by a bar and mirrored in a text box.
 * Setup sets the bars' ranges to the picture's size and places them around the reduced copy. The
 * preview shifts the copy by the offsets scaled down with scale_, while Apply shifts the full
 * picture by the bar values. Real-time preview redraws during a drag, delayed preview only on
 * release or a step; Apply and Cancel both unload the dialog.
 */
#include "imaging/frmShift.h"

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
constexpr int kShWidth = 470, kShHeight = 300;
constexpr int kShMargin = 10, kShPreviewSide = 240, kShBar = 17;
// 10 + 240 + 17 + 16 = 283, which is right of the preview area and its vertical bar.
constexpr int kShLeft = kShMargin + kShPreviewSide + kShBar + 16;  // the controls' column
constexpr int kShRowHeight = 24;
}  // namespace

frmShift::frmShift()
{
    setWindowTitle(QStringLiteral("Shift Channels"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    auto* c = new QWidget(this);
    setCentralWidget(c);
    PreviewImaging = new TextLabel(c);
    PreviewImaging->setAlignment(Qt::AlignCenter);
    preview_.setLabel(PreviewImaging);
    // The bars get their place and range in Setup, once the copy's size is known.
    scrLeftRight = new QScrollBar(Qt::Horizontal, c);
    scrLeftRight->setPageStep(10);
    scrUpDown = new QScrollBar(Qt::Vertical, c);
    scrUpDown->setPageStep(10);

    const int boxLeft = kShLeft + 75, boxWidth = kShWidth - boxLeft - kShMargin;
    lblOffsetX = new TextLabel(QStringLiteral("Offset X:"), c);
    lblOffsetX->setGeometry(kShLeft, kShMargin, 70, kShRowHeight);
    txtOffsetX = new QLineEdit(QStringLiteral("0"), c);
    txtOffsetX->setGeometry(boxLeft, kShMargin, boxWidth, kShRowHeight);
    lblOffsetY = new TextLabel(QStringLiteral("Offset Y:"), c);
    lblOffsetY->setGeometry(kShLeft, kShMargin + 32, 70, kShRowHeight);
    txtOffsetY = new QLineEdit(QStringLiteral("0"), c);
    txtOffsetY->setGeometry(boxLeft, kShMargin + 32, boxWidth, kShRowHeight);
    const char* names[] = {"Red", "Green", "Blue"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QCheckBox(QString::fromLatin1(names[i]), c);
        b->setGeometry(kShLeft, kShMargin + 76 + i * 26, kShWidth - kShLeft - kShMargin, 22);
        chkChannels.add(i, b);
    }
    chkRealTimePreview = new QCheckBox(QStringLiteral("Real-Time Preview"), c);
    chkRealTimePreview->setGeometry(kShLeft, kShMargin + 166, kShWidth - kShLeft - kShMargin, 22);
    chkRealTimePreview->setChecked(true);
    chkDelayedPreview = new QCheckBox(QStringLiteral("Delayed Preview"), c);
    chkDelayedPreview->setGeometry(kShLeft, kShMargin + 192, kShWidth - kShLeft - kShMargin, 22);
    btnApply = new QPushButton(QStringLiteral("&Apply"), c);
    btnApply->setGeometry(kShLeft, kShHeight - 40, 80, 28);
    // Apply takes Enter while no offset box has focus; eventFilter lends Enter to a focused box.
    btnApply->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), c);
    btnCancel->setGeometry(kShWidth - 80 - kShMargin, kShHeight - 40, 80, 28);
    setDialogButtons(*this, btnApply, btnCancel);
    setFixedSize(kShWidth, kShHeight);

    for (QLineEdit* box : {txtOffsetX, txtOffsetY})
        box->installEventFilter(this);
    connect(scrLeftRight, &QScrollBar::valueChanged, this,
            [this](int v) { barMoved(txtOffsetX, v, scrLeftRight->isSliderDown()); });
    connect(scrUpDown, &QScrollBar::valueChanged, this,
            [this](int v) { barMoved(txtOffsetY, v, scrUpDown->isSliderDown()); });
    // A release redraws once with dragging false, so delayed preview shows where a drag ended.
    connect(scrLeftRight, &QScrollBar::sliderReleased, this,
            [this] { barMoved(txtOffsetX, scrLeftRight->value(), false); });
    connect(scrUpDown, &QScrollBar::sliderReleased, this, [this] { barMoved(txtOffsetY, scrUpDown->value(), false); });
    for (const auto& [i, b] : chkChannels)
        connect(b, &QCheckBox::clicked, this, [this] {
            if (chkRealTimePreview->isChecked() || chkDelayedPreview->isChecked())
                redraw();
        });
    // the two preview boxes exclude each other; either may be off
    connect(chkRealTimePreview, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chkDelayedPreview->setChecked(false);
    });
    connect(chkDelayedPreview, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chkRealTimePreview->setChecked(false);
    });
    connect(btnApply, &QPushButton::clicked, this, [this] { apply(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        Forms::hide(*this);
        Forms::unload(*this);
    });
}

void frmShift::Setup(ImagingDocument& target, std::function<void(const ImagingError&)> raise)
{
    target_ = &target;
    raise_ = std::move(raise);
    // Held to at least 1, so an empty picture still gives a valid ratio and bar range.
    const int w = std::max(1, target.width()), h = std::max(1, target.height());
    // A picture smaller than 240 pixels is not enlarged; for example, a 100 by 300 picture gives a
    // side of 100.
    const int side = std::min({kShPreviewSide, w, h});
    preview_.make(target, side, QRect(kShMargin, kShMargin, kShPreviewSide, kShPreviewSide));
    const QRect shown = PreviewImaging->geometry();
    // Converts picture pixels to preview pixels; for example, a 960-pixel-wide picture shown 240
    // wide gives 0.25.
    scale_ = double(shown.width()) / w;
    // the bars hug the copy: below it with its width, right of it with its height
    scrLeftRight->setGeometry(shown.left(), shown.bottom() + 1, shown.width(), kShBar);
    // QRect::right is left + width - 1, so adding 1 puts the bar just past the copy; bottom() + 1
    // does the same below it.
    scrUpDown->setGeometry(shown.right() + 1, shown.top(), kShBar, shown.height());
    // The signals are blocked so that setting ranges and values does not redraw once per change;
    // one redraw follows at the end.
    const QSignalBlocker bx(scrLeftRight), by(scrUpDown);
    // A range of -w..w lets the horizontal offset reach the picture's full width in either
    // direction, and likewise its height for the vertical one.
    scrLeftRight->setRange(-w, w);
    scrLeftRight->setValue(0);
    scrUpDown->setRange(-h, h);
    scrUpDown->setValue(0);
    chkChannels[0]->setChecked(true);
    chkChannels[1]->setChecked(false);
    chkChannels[2]->setChecked(false);
    txtOffsetX->setText(QStringLiteral("0"));
    txtOffsetY->setText(QStringLiteral("0"));
    redraw();
}

int frmShift::channelMask() const
{
    // Bit 1 is red, 2 is green and 4 is blue; red and blue together give 5.
    return (chkChannels[0]->isChecked() ? 1 : 0) | (chkChannels[1]->isChecked() ? 2 : 0) |
           (chkChannels[2]->isChecked() ? 4 : 0);
}

int frmShift::previewOffset(int offset, double scale)
{
    // nearbyint rounds halves to even in the default rounding mode. For example, 7 x 0.25 = 1.75
    // gives 2, and 10 x 0.25 = 2.5 gives 2.
    return int(std::nearbyint(offset * scale));
}

void frmShift::redraw()
{
    // The copy is reduced, so the offsets are scaled to it; the channel mask is the same as for
    // the full picture.
    const ops::ShiftChannelsParams p{channelMask(), previewOffset(scrLeftRight->value(), scale_),
                                     previewOffset(scrUpDown->value(), scale_)};
    preview_.draw([p](const ops::Picture& in, const ops::Progress& pr) { return ops::shiftChannels(in, p, pr); });
}

void frmShift::barMoved(QLineEdit* box, int value, bool dragging)
{
    box->setText(QString::number(value));
    // While dragging, only real-time preview redraws. A release, an arrow or track click, or a
    // typed value redraws under either preview mode.
    if (dragging ? chkRealTimePreview->isChecked()
                 : (chkRealTimePreview->isChecked() || chkDelayedPreview->isChecked()))
        redraw();
}

void frmShift::validate(QLineEdit* box, QScrollBar* bar)
{
    const double typed = imaging::command::leadingNumber(box->text());
    // A non-finite reading counts as 0, and the value is held to the bar's range; for example,
    // 5000 on a 960-wide picture becomes 960.
    const double held = std::clamp(std::isfinite(typed) ? typed : 0.0, double(bar->minimum()), double(bar->maximum()));
    const int v = int(std::nearbyint(held));
    bar->setValue(v);  // a change redraws
    // The box is rewritten here as well, because an unchanged value sends no signal and typed text
    // such as "7abc" would otherwise stay.
    box->setText(QString::number(v));
    // Gives Enter back to Apply once the value has been taken.
    btnApply->setDefault(true);
}

bool frmShift::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && (box == txtOffsetX || box == txtOffsetY)) {
        QScrollBar* bar = box == txtOffsetX ? scrLeftRight : scrUpDown;
        if (event->type() == QEvent::FocusIn) {
            // the typed number replaces the old one; Enter stays with the box
            QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
            btnApply->setDefault(false);
        } else if (event->type() == QEvent::FocusOut) {
            validate(box, bar);
        } else if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                validate(box, bar);
                return true;
            }
            if (!wholeNumberKey(*k))
                return true;  // swallowed without a sound
        }
    }
    return Form::eventFilter(watched, event);
}

void frmShift::apply()
{
    // an offset typed but not yet confirmed (Apply by its key) counts as entered
    if (txtOffsetX->hasFocus())
        validate(txtOffsetX, scrLeftRight);
    if (txtOffsetY->hasFocus())
        validate(txtOffsetY, scrUpDown);
    Forms::hide(*this);
    // Apply uses the bar values at full picture scale, not the scaled preview offsets.
    const ops::ShiftChannelsParams p{channelMask(), scrLeftRight->value(), scrUpDown->value()};
    // With no channel checked, or both offsets zero, nothing is applied and the dialog is only
    // unloaded.
    if (target_ && (p.dx != 0 || p.dy != 0) && p.mask != 0) {
        preview_.release();
        AdjustmentPreview::applyToTarget(*target_, QStringLiteral("Shift Channels"),
                                         [p](const ops::Picture& in, const ops::Progress& pr) { return ops::shiftChannels(in, p, pr); }, raise_);
    }
    Forms::unload(*this);
}
