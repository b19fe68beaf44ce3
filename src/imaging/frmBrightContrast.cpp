/*
 * A dialog with brightness and contrast bars (-100..100) and a preview of a reduced copy drawn
 * with ops::brightnessContrast. Drags redraw only while "Real-Time Preview" is checked. Other bar
 * changes redraw when either preview box is checked. The two boxes exclude each other, and
 * clearing both empties the preview. Apply and Cancel both hide the dialog and then unload it.
 */
#include "imaging/frmBrightContrast.h"

#include <QPixmap>

#include "imaging/core/ops/Filters.h"
#include "platform/Forms.h"
#include "platform/DialogKeys.h"
#include "platform/TextLabel.h"

using namespace quendra;

namespace {
constexpr int kBcWidth = 480, kBcHeight = 300;
constexpr int kBcBarsLeft = 10, kBcBarsWidth = 200;
constexpr int kBcChecksTop = 200;
}  // namespace

frmBrightContrast::frmBrightContrast()
{
    setWindowTitle(QStringLiteral("Adjust Brightness and Contrast"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    auto* c = new QWidget(this);
    setCentralWidget(c);
    auto bar = [c](int top) {
        auto* s = new QScrollBar(Qt::Horizontal, c);
        s->setRange(-100, 100);
        s->setValue(0);
        s->setPageStep(10);
        s->setGeometry(kBcBarsLeft, top, kBcBarsWidth, 17);
        return s;
    };
    lblBrightness = new TextLabel(QStringLiteral("Brightness: 0"), c);
    lblBrightness->setGeometry(kBcBarsLeft, 20, kBcBarsWidth, 20);
    scrBrightness = bar(44);
    lblContrast = new TextLabel(QStringLiteral("Contrast: 0"), c);
    lblContrast->setGeometry(kBcBarsLeft, 90, kBcBarsWidth, 20);
    scrContrast = bar(114);
    chkRealTimePreview = new QCheckBox(QStringLiteral("Real-Time Preview"), c);
    chkRealTimePreview->setGeometry(kBcBarsLeft, kBcChecksTop, kBcBarsWidth, 22);
    chkRealTimePreview->setChecked(true);
    chkDelayedPreview = new QCheckBox(QStringLiteral("Delayed Preview"), c);
    chkDelayedPreview->setGeometry(kBcBarsLeft, kBcChecksTop + 26, kBcBarsWidth, 22);
    btnApply = new QPushButton(QStringLiteral("&Apply"), c);
    btnApply->setGeometry(kBcWidth - 200, kBcHeight - 40, 90, 28);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), c);
    btnCancel->setGeometry(kBcWidth - 100, kBcHeight - 40, 90, 28);
    setDialogButtons(*this, btnApply, btnCancel);
    picPreview = new TextLabel(c);
    picPreview->setAlignment(Qt::AlignCenter);
    preview_.setLabel(picPreview);
    setFixedSize(kBcWidth, kBcHeight);

    // sliderMoved reports drags as dragging. valueChanged is skipped while the thumb is held, so a
    // drag is not handled twice; arrow, page and key steps come through valueChanged as not
    // dragging.
    connect(scrBrightness, &QScrollBar::sliderMoved, this, [this] { valueChanged(true); });
    connect(scrContrast, &QScrollBar::sliderMoved, this, [this] { valueChanged(true); });
    connect(scrBrightness, &QScrollBar::valueChanged, this, [this] {
        if (!scrBrightness->isSliderDown())
            valueChanged(false);
    });
    connect(scrContrast, &QScrollBar::valueChanged, this, [this] {
        if (!scrContrast->isSliderDown())
            valueChanged(false);
    });
    connect(chkRealTimePreview, &QCheckBox::clicked, this, [this] { previewBoxClicked(chkRealTimePreview); });
    connect(chkDelayedPreview, &QCheckBox::clicked, this, [this] { previewBoxClicked(chkDelayedPreview); });
    connect(btnApply, &QPushButton::clicked, this, [this] { apply(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        // Cancel also unloads the dialog, because it serves one use.
        Forms::hide(*this);
        Forms::unload(*this);
    });
}

void frmBrightContrast::Setup(ImagingDocument& target, std::function<void(const ImagingError&)> raise)
{
    target_ = &target;
    raise_ = std::move(raise);
    // the copy fits the strip right of the bars and the room above the check boxes
    const int left = kBcBarsLeft + kBcBarsWidth;
    // The side is min(480 - 210 - 8, 200 - 16) = 184, centred in the 270 x 200 room at x 210.
    preview_.make(target, std::min(kBcWidth - left - 8, kBcChecksTop - 16), QRect(left, 0, kBcWidth - left, kBcChecksTop));
    redraw();
}

void frmBrightContrast::redraw()
{
    const ops::BrightnessContrastParams p{scrBrightness->value(), scrContrast->value()};
    preview_.draw([p](const ops::Picture& in, const ops::Progress& pr) { return ops::brightnessContrast(in, p, pr); });
}

void frmBrightContrast::valueChanged(bool dragging)
{
    // The captions follow the bars on every change, even when no preview is drawn.
    lblBrightness->setText(QStringLiteral("Brightness: ") + QString::number(scrBrightness->value()));
    lblContrast->setText(QStringLiteral("Contrast: ") + QString::number(scrContrast->value()));
    // While dragging, only Real-Time counts; any other change redraws if either box is checked.
    if (dragging ? chkRealTimePreview->isChecked()
                 : (chkRealTimePreview->isChecked() || chkDelayedPreview->isChecked()))
        redraw();
}

void frmBrightContrast::previewBoxClicked(QCheckBox* clicked)
{
    // Checking one box clears the other, so at most one is ever checked; unchecking a box leaves
    // the other as it was.
    QCheckBox* other = clicked == chkRealTimePreview ? chkDelayedPreview : chkRealTimePreview;
    if (clicked->isChecked())
        other->setChecked(false);
    if (!chkRealTimePreview->isChecked() && !chkDelayedPreview->isChecked())
        preview_.clear();
    else
        redraw();
}

void frmBrightContrast::apply()
{
    // The values are read before the preview is released, and they are the same values the last
    // preview used.
    const ops::BrightnessContrastParams p{scrBrightness->value(), scrContrast->value()};
    preview_.release();
    Forms::hide(*this);
    if (target_)
        AdjustmentPreview::applyToTarget(*target_, QStringLiteral("Brightness and Contrast"),
                                         [p](const ops::Picture& in, const ops::Progress& pr) { return ops::brightnessContrast(in, p, pr); }, raise_);
    // Unloaded after the change is applied, so raise_ and the target are still held while it runs.
    Forms::unload(*this);
}
