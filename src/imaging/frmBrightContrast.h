#pragma once
// frmBrightContrast: brightness and contrast of the whole current picture, shown first on a
// reduced copy. Setup keeps the target and makes the copy; every change redraws the copy with
// the values (the copy itself stays unadjusted); Apply changes the target once as one undo step,
// Cancel leaves it alone. Loaded for one use.
#include <QCheckBox>
#include <QPushButton>
#include <QScrollBar>
#include <functional>

#include "imaging/AdjustmentPreview.h"
#include "imaging/core/ImagingDocument.h"
#include "platform/Form.h"
#include "platform/TextLabel.h"

class frmBrightContrast : public quendra::Form {
    Q_OBJECT
public:
    frmBrightContrast();

    // The target and where a failure of Apply goes.
    void Setup(quendra::ImagingDocument& target, std::function<void(const quendra::ImagingError&)> raise = {});

    QScrollBar* scrBrightness = nullptr;
    quendra::TextLabel* lblBrightness = nullptr;
    QScrollBar* scrContrast = nullptr;
    quendra::TextLabel* lblContrast = nullptr;
    QCheckBox* chkRealTimePreview = nullptr;
    QCheckBox* chkDelayedPreview = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnCancel = nullptr;
    quendra::TextLabel* picPreview = nullptr;

    // The copy as last drawn (null when the preview is empty).
    QImage previewPicture() const { return preview_.shown(); }

private:
    void redraw();
    void valueChanged(bool dragging);
    void previewBoxClicked(QCheckBox* clicked);
    void apply();

    quendra::ImagingDocument* target_ = nullptr;
    std::function<void(const quendra::ImagingError&)> raise_;
    quendra::AdjustmentPreview preview_;
};
