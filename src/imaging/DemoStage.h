#pragma once
// The full-screen stage of the demonstrations: a borderless window over the whole screen with a
// drawing of its own that lasts until it is cleared. A click (or Esc) on it sets the program's
// stop flag; a stage that closes on a click (the random icons) closes as well.
#include <QImage>
#include <QWidget>

namespace quendra::imaging {

class DemoStage : public QWidget {
    Q_OBJECT
public:
    // `stop` is set at a click or Esc (may be null); `closeOnClick` closes the stage then too.
    DemoStage(bool* stop, bool closeOnClick, QColor background = Qt::white);

    // Covers the screen the program runs on and shows itself.
    void showFullScreenStage();
    QSize stageSize() const { return m_drawing.size(); }
    void setBackdrop(const QImage& backdrop);  // a picture in place of the plain colour
    void clear();
    void drawPicture(QPoint at, const QImage& picture);
    void drawPicture(QRect target, const QImage& picture);
    void drawText(QPoint at, const QString& text, int pointSize);
    const QImage& drawing() const { return m_drawing; }

signals:
    void stopped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void requestStop();
    bool* m_stop;
    bool m_closeOnClick;
    QColor m_background;
    QImage m_backdrop;
    QImage m_drawing;
};

}  // namespace quendra::imaging
