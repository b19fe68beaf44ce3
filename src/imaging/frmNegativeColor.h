#pragma once
// frmNegativeColor: the whole current picture inverted in proportion to a colour's red, green
// and blue, shown first on a reduced copy. The colour is typed as red, green, blue or as hue,
// saturation, luminance (whole numbers 0..255), set with the bars or chosen with the colour
// button. Loaded once: the colour and the delayed-preview choice stay for the next opening.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <functional>

#include "imaging/AdjustmentPreview.h"
#include "imaging/core/ImagingDocument.h"
#include "platform/Form.h"
#include "platform/TextLabel.h"

class frmNegativeColor : public quendra::Form {
    Q_OBJECT
public:
    frmNegativeColor();

    // The target and where a failure of Apply goes.
    void Setup(quendra::ImagingDocument& target, std::function<void(const quendra::ImagingError&)> raise = {});

    quendra::TextLabel* lblSelectColor = nullptr;
    QPushButton* btnColor = nullptr;
    QLineEdit* txtRed = nullptr;
    QLineEdit* txtGreen = nullptr;
    QLineEdit* txtBlue = nullptr;
    QScrollBar* scrRed = nullptr;
    QScrollBar* scrGreen = nullptr;
    QScrollBar* scrBlue = nullptr;
    QLineEdit* txtHue = nullptr;
    QLineEdit* txtSat = nullptr;
    QLineEdit* txtLum = nullptr;
    QCheckBox* chkDelayedPreview = nullptr;
    QPushButton* btnPreview = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnCancel = nullptr;
    quendra::TextLabel* picPreview = nullptr;

    QRgb color() const { return qRgb(red_, green_, blue_); }
    QImage previewPicture() const { return preview_.shown(); }
    // How many keys the boxes refused (each with a beep).
    int refusedKeys() const { return refused_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void validate(QLineEdit* box);
    void barChanged();
    void chooseColor();
    quendra::AdjustmentPreview::Operation operation() const;
    void redraw();
    void apply();

    quendra::ImagingDocument* target_ = nullptr;
    std::function<void(const quendra::ImagingError&)> raise_;
    quendra::AdjustmentPreview preview_;
    int red_ = 255, green_ = 0, blue_ = 128;
    bool busy_ = false;
    int refused_ = 0;
};
