/*
 * A dialog in which three 0..255 bars give a hue, saturation and luminance, turned through
 * ops::hslToRgb into color_. The colour button shows color_ and, once a colour is chosen, sets the
 * bars from it. Three check boxes choose which parts of color_ ops::colorize uses. The preview of
 * a reduced copy is drawn with the operation built from color_ and those choices. Apply changes
 * the target with the same operation and unloads the dialog.
 */
#include "imaging/frmColorize.h"

#include "imaging/core/ops/Colorize.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/DialogKeys.h"
#include "platform/TextLabel.h"

using namespace quendra;

namespace {
constexpr int kCzWidth = 480, kCzHeight = 300;
constexpr int kCzChecksLeft = 10, kCzChecksWidth = 100;
constexpr int kCzBarsLeft = 115, kCzBarsWidth = 355, kCzBarHeight = 17;
constexpr int kCzHueTop = 20, kCzRowStep = 30;
// 20 + 2 * 30 = 80; the colour button sits 40 below this row and the preview box 80 below it.
constexpr int kCzLumTop = kCzHueTop + 2 * kCzRowStep;
constexpr int kCzPreviewCheckLeft = 10, kCzPreviewCheckWidth = 150;
}  // namespace

frmColorize::frmColorize()
{
    setWindowTitle(QStringLiteral("Adjust Saturation and Luminance"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    auto* c = new QWidget(this);
    setCentralWidget(c);
    // The check box sits 3 pixels above its bar so the caption lines up with it; the box is
    // returned through the reference and the bar as the result.
    auto row = [c](int top, const char* caption, bool checked, QCheckBox*& box) {
        box = new QCheckBox(QString::fromLatin1(caption), c);
        box->setGeometry(kCzChecksLeft, top - 3, kCzChecksWidth, 22);
        box->setChecked(checked);
        auto* s = new QScrollBar(Qt::Horizontal, c);
        s->setRange(0, 255);
        s->setValue(127);
        s->setPageStep(10);
        s->setGeometry(kCzBarsLeft, top, kCzBarsWidth, kCzBarHeight);
        return s;
    };
    scrHue = row(kCzHueTop, "Hue 255", true, chkHue);
    scrSat = row(kCzHueTop + kCzRowStep, "Sat 255", true, chkSat);
    scrLum = row(kCzLumTop, "Lum 255", false, chkLum);
    btnColor = new QPushButton(c);
    btnColor->setGeometry(kCzChecksLeft, kCzLumTop + 40, 60, 28);
    chkRealTimePreview = new QCheckBox(QStringLiteral("Real-Time Preview"), c);
    chkRealTimePreview->setGeometry(kCzPreviewCheckLeft, kCzLumTop + 80, kCzPreviewCheckWidth, 22);
    btnApply = new QPushButton(QStringLiteral("&Apply"), c);
    btnApply->setGeometry(kCzChecksLeft, kCzHeight - 40, 70, 28);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), c);
    btnCancel->setGeometry(kCzChecksLeft + 80, kCzHeight - 40, 70, 28);
    setDialogButtons(*this, btnApply, btnCancel);
    picPreview = new TextLabel(c);
    picPreview->setAlignment(Qt::AlignCenter);
    preview_.setLabel(picPreview);
    setFixedSize(kCzWidth, kCzHeight);
    // The starting colour is set directly; it is not computed from the bars, which start at 127.
    setColor(QColor(0x3F, 0xBE, 0xBB));

    for (QScrollBar* s : {scrHue, scrSat, scrLum}) {
        // Drag handling matches the brightness dialog: valueChanged is ignored while the thumb is
        // held.
        connect(s, &QScrollBar::sliderMoved, this, [this, s] { barChanged(s, true); });
        connect(s, &QScrollBar::valueChanged, this, [this, s] {
            if (!s->isSliderDown())
                barChanged(s, false);
        });
    }
    for (QCheckBox* b : {chkHue, chkSat, chkLum})
        connect(b, &QCheckBox::clicked, this, [this] { redraw(); });
    connect(btnColor, &QPushButton::clicked, this, [this] { chooseColor(); });
    connect(btnApply, &QPushButton::clicked, this, [this] { apply(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        Forms::hide(*this);
        Forms::unload(*this);
    });
}

void frmColorize::Setup(ImagingDocument& target, std::function<void(const ImagingError&)> raise)
{
    target_ = &target;
    raise_ = std::move(raise);
    // the copy fills the room below the bars, right of the preview box
    const int below = kCzLumTop + kCzBarHeight, left = kCzPreviewCheckLeft + kCzPreviewCheckWidth;
    // below = 80 + 17 = 97 and left = 160, so the side is 300 - 97 - 16 = 187, in a 320 x 203
    // room.
    preview_.make(target, kCzHeight - below - 16, QRect(left, below, kCzWidth - left, kCzHeight - below));
    redraw();
}

void frmColorize::setColor(const QColor& c)
{
    color_ = c;
    // The button's background shows the colour through its name in #rrggbb form.
    btnColor->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(c.name()));
}

void frmColorize::barChanged(QScrollBar* bar, bool dragging)
{
    // only the moved bar's caption shows its value; the others keep what they say
    if (bar == scrHue)
        chkHue->setText(QStringLiteral("Hue: ") + QString::number(bar->value()));
    else if (bar == scrSat)
        chkSat->setText(QStringLiteral("Sat: ") + QString::number(bar->value()));
    else
        chkLum->setText(QStringLiteral("Lum: ") + QString::number(bar->value()));
    // The colour always comes from all three bars, so moving any one of them replaces the whole
    // colour.
    setColor(QColor::fromRgb(ops::hslToRgb(scrHue->value(), scrSat->value(), scrLum->value())));
    // Drags redraw only with Real-Time checked; clicks, steps and keys always redraw.
    if (!dragging || chkRealTimePreview->isChecked())
        redraw();
}

void frmColorize::chooseColor()
{
    const ColorDialogResult r = Dialogs::color(color_);
    // A cancelled dialog leaves the colour, the bars and the preview unchanged.
    if (!r.accepted)
        return;
    setColor(r.color);
    const ops::Hsl h = ops::rgbToHsl(r.color.red(), r.color.green(), r.color.blue());
    chkHue->setText(QStringLiteral("Hue: ") + QString::number(h.hue));
    chkSat->setText(QStringLiteral("Sat: ") + QString::number(h.saturation));
    chkLum->setText(QStringLiteral("Lum: ") + QString::number(h.luminance));
    // each bar recomputes the colour from the three values, so the button ends with the colour
    // those values give back
    scrHue->setValue(h.hue);
    scrSat->setValue(h.saturation);
    scrLum->setValue(h.luminance);
    // setValue emits no change when a bar already holds that value, so this draw covers the case
    // where no bar moved.
    redraw();
}

AdjustmentPreview::Operation frmColorize::operation() const
{
    // Only the colour's red, green and blue go in, and its alpha is dropped; the parameters are
    // captured by value.
    const ops::ColorizeParams p{qRgb(color_.red(), color_.green(), color_.blue()), chkHue->isChecked(),
                                chkSat->isChecked(), chkLum->isChecked()};
    return [p](const ops::Picture& in, const ops::Progress& pr) { return ops::colorize(in, p, pr); };
}

void frmColorize::redraw() { preview_.draw(operation()); }

void frmColorize::apply()
{
    // Built before the preview is released, from the colour and check boxes as they stand.
    const AdjustmentPreview::Operation op = operation();
    preview_.release();
    Forms::hide(*this);
    if (target_)
        AdjustmentPreview::applyToTarget(*target_, QStringLiteral("Colorize"), op, raise_);
    Forms::unload(*this);
}
