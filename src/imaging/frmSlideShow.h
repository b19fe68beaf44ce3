#pragma once
// The show window: a borderless window over the whole screen on which the slide show (and the
// full-screen animations) draw. It keeps what was drawn on it until it is cleared; a click on it,
// or Esc, asks the running show to stop.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include "platform/Form.h"

class frmSlideShow : public quendra::Form {
    Q_OBJECT
public:
    frmSlideShow();

    // Covers the screen the window is on, from its top-left corner.
    void coverScreen();
    // Empties the drawing (white, the window's background).
    void Cls();
    // Draws a picture unchanged with its top-left corner at (x, y), in pixels of the window.
    void drawPicture(const QImage& picture, int x, int y);
    // Draws a caption centred across the top of the window, in `colour` on `back` behind the
    // text; a caption wider than the window goes on in further lines.
    void drawCaption(const QString& text, const QFont& font, const QColor& colour, const QColor& back);
    // What the window shows now.
    const QImage& canvas() const { return m_canvas; }
    // The caption drawn last and the rectangle it took.
    QString lastCaption() const { return m_caption; }
    QRect lastCaptionBox() const { return m_captionBox; }

    void Form_Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage m_canvas;
    QString m_caption;
    QRect m_captionBox;
};
