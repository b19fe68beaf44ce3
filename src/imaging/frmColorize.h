#pragma once
// frmColorize: the whole current picture takes the hue, saturation or luminance of one colour,
// shown first on a reduced copy. The colour is set with the three bars (hue, saturation,
// luminance) or the colour button; the boxes say which components are taken. Apply changes the
// target once as one undo step, Cancel leaves it alone. Loaded for one use.
#include <QCheckBox>
#include <QPushButton>
#include <QScrollBar>
#include <functional>

#include "imaging/AdjustmentPreview.h"
#include "imaging/core/ImagingDocument.h"
#include "platform/Form.h"
#include "platform/TextLabel.h"

class frmColorize : public quendra::Form {
    Q_OBJECT
public:
    frmColorize();

    // The target and where a failure of Apply goes.
    void Setup(quendra::ImagingDocument& target, std::function<void(const quendra::ImagingError&)> raise = {});

    QScrollBar* scrHue = nullptr;
    QScrollBar* scrSat = nullptr;
    QScrollBar* scrLum = nullptr;
    QCheckBox* chkHue = nullptr;
    QCheckBox* chkSat = nullptr;
    QCheckBox* chkLum = nullptr;
    QPushButton* btnColor = nullptr;
    QCheckBox* chkRealTimePreview = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnCancel = nullptr;
    quendra::TextLabel* picPreview = nullptr;

    // The colour the picture is colorized with (the colour button's background).
    QColor color() const { return color_; }
    QImage previewPicture() const { return preview_.shown(); }

private:
    void setColor(const QColor& c);
    void barChanged(QScrollBar* bar, bool dragging);
    void chooseColor();
    quendra::AdjustmentPreview::Operation operation() const;
    void redraw();
    void apply();

    quendra::ImagingDocument* target_ = nullptr;
    std::function<void(const quendra::ImagingError&)> raise_;
    quendra::AdjustmentPreview preview_;
    QColor color_;
};
