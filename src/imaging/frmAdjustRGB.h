#pragma once
// frmAdjustRGB: adds signed amounts (-255..255) to red, green, blue and alpha of the whole current
// picture, or, in HSL mode, to hue, saturation and luminance; literal or in percent (255 is 100
// percent). The effect is shown first on a reduced copy. Loaded once and afterwards only hidden:
// its values, list choice, delayed-preview choice and mode carry over to the next opening.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <array>
#include <functional>

#include "imaging/AdjustmentPreview.h"
#include "imaging/core/ImagingDocument.h"
#include "platform/Form.h"
#include "platform/TextLabel.h"

class frmAdjustRGB : public quendra::Form {
    Q_OBJECT
public:
    frmAdjustRGB();

    // The target and where a failure of Apply goes; draws the first preview (not forced).
    void Setup(quendra::ImagingDocument& target, std::function<void(const quendra::ImagingError&)> raise = {});
    // True: hue, saturation, luminance ("Adjust HSL"); false: red, green, blue, alpha ("Adjust RGB").
    void setHSL(bool hsl);
    bool HSL() const { return hsl_; }

    quendra::TextLabel* PreviewImaging = nullptr;
    QComboBox* lstAdjustType = nullptr;
    QCheckBox* chkDelayedPreview = nullptr;
    QPushButton* btnPreview = nullptr;
    quendra::TextLabel* lblRed = nullptr;
    QLineEdit* txtRed = nullptr;
    QScrollBar* scrRed = nullptr;
    quendra::TextLabel* lblGreen = nullptr;
    QLineEdit* txtGreen = nullptr;
    QScrollBar* scrGreen = nullptr;
    quendra::TextLabel* lblBlue = nullptr;
    QLineEdit* txtBlue = nullptr;
    QScrollBar* scrBlue = nullptr;
    quendra::TextLabel* lblAlpha = nullptr;
    QLineEdit* txtAlpha = nullptr;
    QScrollBar* scrAlpha = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnCancel = nullptr;

    // The four values: red (hue), green (saturation), blue (luminance), alpha.
    int value(int row) const { return values_[size_t(row)]; }
    QImage previewPicture() const { return preview_.shown(); }
    // Redraws the preview; a forced redraw ignores "Delayed Preview".
    void redraw(bool forced);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void validate(int row);
    void apply();
    quendra::AdjustmentPreview::Operation operation() const;

    quendra::ImagingDocument* target_ = nullptr;
    std::function<void(const quendra::ImagingError&)> raise_;
    quendra::AdjustmentPreview preview_;
    std::array<int, 4> values_{0, 0, 0, 0};
    std::array<QLineEdit*, 4> boxes_{};
    std::array<QScrollBar*, 4> bars_{};
    bool hsl_ = false;
    bool busy_ = false;
    bool settingBars_ = false;
};
