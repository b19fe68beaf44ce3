#pragma once
// The histogram window: a small tool window with a white inside of 276 x 100 pixels, on which the
// Demos menu draws the current picture's histogram. What is drawn stays until the next drawing.
#include <QImage>

#include "platform/Form.h"

class frmHistogram : public quendra::Form {
    Q_OBJECT
public:
    frmHistogram();

    static constexpr int kInsideWidth = 256 + 20;
    static constexpr int kInsideHeight = 100;
    static constexpr int kMargin = 10;

    // Clears the window and draws one black column per level 0..255, 10 pixels in from the left,
    // the tallest 100 pixels high.
    void DrawHistogram(const QImage& picture);
    // What the window shows (its persistent drawing).
    const QImage& drawing() const { return m_drawing; }

private:
    QWidget* m_inside = nullptr;
    QImage m_drawing;
};
