/*
 * Shows a full-screen borderless window that keeps its own image. The draw methods paint into that
 * image and ask for a repaint, and paintEvent copies it to the screen. clear refills it with the
 * background colour and stretches the backdrop over it. A mouse press or Esc calls requestStop,
 * which sets the caller's flag, emits stopped and closes a stage that closes on a click; closing
 * deletes the stage.
 */
#include "imaging/DemoStage.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include "imaging/core/DemoTexts.h"

namespace quendra::imaging {

DemoStage::DemoStage(bool* stop, bool closeOnClick, QColor background)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_stop(stop),
      m_closeOnClick(closeOnClick),
      m_background(background)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The drawing covers the whole window, so nothing needs erasing before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Takes key focus so that Esc reaches keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, the stage is 800×600 at the origin.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 800, 600);
    setGeometry(area);
    m_drawing = QImage(area.size(), QImage::Format_RGB32);
    clear();
}

void DemoStage::showFullScreenStage()
{
    show();
    raise();
    activateWindow();
    setFocus();
}

void DemoStage::setBackdrop(const QImage& backdrop)
{
    m_backdrop = backdrop;
    clear();
}

void DemoStage::clear()
{
    m_drawing.fill(m_background);
    if (!m_backdrop.isNull()) {
        QPainter p(&m_drawing);
        p.drawImage(m_drawing.rect(), m_backdrop);
    }
    update();
}

void DemoStage::drawPicture(QPoint at, const QImage& picture)
{
    QPainter p(&m_drawing);
    p.drawImage(at, picture);
    p.end();
    update();
}

void DemoStage::drawPicture(QRect target, const QImage& picture)
{
    QPainter p(&m_drawing);
    p.drawImage(target, picture);
    p.end();
    update();
}

void DemoStage::drawText(QPoint at, const QString& text, int pointSize)
{
    QPainter p(&m_drawing);
    QFont f(texts::demos::stageFont);
    f.setBold(true);
    f.setPointSize(pointSize);
    p.setFont(f);
    // white on a black box, so the text stays whole and readable on any frame
    const QRect box = p.fontMetrics().boundingRect(text).translated(at).adjusted(-1, -1, 1, 1);
    p.fillRect(QRect(at.x(), at.y(), box.width() + 2, p.fontMetrics().height()), Qt::black);
    p.setPen(Qt::white);
    p.drawText(QRect(at.x() + 1, at.y(), box.width() + 2, p.fontMetrics().height()), Qt::AlignLeft | Qt::AlignTop,
               text);
    p.end();
    update();
}

void DemoStage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_drawing);
}

void DemoStage::requestStop()
{
    if (m_stop)
        *m_stop = true;
    emit stopped();
    if (m_closeOnClick)
        close();
}

void DemoStage::mousePressEvent(QMouseEvent*) { requestStop(); }

void DemoStage::keyPressEvent(QKeyEvent* event)
{
    // Other keys go on to the base class.
    if (event->key() == Qt::Key_Escape)
        requestStop();
    else
        QWidget::keyPressEvent(event);
}

}  // namespace quendra::imaging
