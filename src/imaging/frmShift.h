#pragma once
// frmShift: moves the chosen colour channels of the whole current picture by an offset, shown
// first on a reduced copy. Loaded for one use: Apply or Cancel unloads it.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <functional>

#include "imaging/AdjustmentPreview.h"
#include "imaging/core/ImagingDocument.h"
#include "platform/ControlArray.h"
#include "platform/Form.h"
#include "platform/TextLabel.h"

class frmShift : public quendra::Form {
    Q_OBJECT
public:
    frmShift();

    // The target and where a failure of Apply goes; every control back to its start.
    void Setup(quendra::ImagingDocument& target, std::function<void(const quendra::ImagingError&)> raise = {});

    quendra::TextLabel* PreviewImaging = nullptr;
    quendra::TextLabel* lblOffsetX = nullptr;
    QLineEdit* txtOffsetX = nullptr;
    quendra::TextLabel* lblOffsetY = nullptr;
    QLineEdit* txtOffsetY = nullptr;
    quendra::ControlArray<QCheckBox> chkChannels;  // 0 Red, 1 Green, 2 Blue
    QCheckBox* chkRealTimePreview = nullptr;
    QCheckBox* chkDelayedPreview = nullptr;
    QScrollBar* scrLeftRight = nullptr;
    QScrollBar* scrUpDown = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnCancel = nullptr;

    // The channels ticked: 1 red, 2 green, 4 blue.
    int channelMask() const;
    double previewScale() const { return scale_; }
    QImage previewPicture() const { return preview_.shown(); }
    // How far the copy moves for an offset of the full picture (rounded, halves to even).
    static int previewOffset(int offset, double scale);
    void redraw();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void validate(QLineEdit* box, QScrollBar* bar);
    void barMoved(QLineEdit* box, int value, bool dragging);
    void apply();

    quendra::ImagingDocument* target_ = nullptr;
    std::function<void(const quendra::ImagingError&)> raise_;
    quendra::AdjustmentPreview preview_;
    double scale_ = 1.0;
};
