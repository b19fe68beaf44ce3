#include "imaging/frmSlideShow.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "imaging/core/SlideShow.h"
#include "imaging/core/StopShow.h"

frmSlideShow::frmSlideShow()
{
    setWindowTitle(quendra::imaging::slideshow::texts::WindowCaption);
    // no border, and a tool window stays out of the task bar
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
    m_canvas = QImage(1, 1, QImage::Format_RGB32);
    m_canvas.fill(Qt::white);
}

void frmSlideShow::coverScreen()
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 800, 600);
    setGeometry(area);
    if (m_canvas.size() != area.size()) {
        m_canvas = QImage(area.size(), QImage::Format_RGB32);
        m_canvas.fill(Qt::white);
    }
}

void frmSlideShow::Cls()
{
    m_canvas.fill(Qt::white);
    m_caption.clear();
    m_captionBox = QRect();
    update();
}

void frmSlideShow::drawPicture(const QImage& picture, int x, int y)
{
    QPainter p(&m_canvas);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(x, y), picture.convertToFormat(QImage::Format_RGB32));
    update();
}

void frmSlideShow::drawCaption(const QString& text, const QFont& font, const QColor& colour, const QColor& back)
{
    QPainter p(&m_canvas);
    p.setFont(font);
    const QFontMetrics fm(font, &m_canvas);
    // the box spans the window and grows down to hold the text, which is centred in it and
    // broken into lines when it is wider than the window
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere;
    const QRect band(0, 0, m_canvas.width(), m_canvas.height());
    const QRect text_box = fm.boundingRect(band, flags, text);
    p.fillRect(text_box.adjusted(-2, 0, 2, 0).intersected(band), back);
    p.setPen(colour);
    p.drawText(band, flags, text);
    m_caption = text;
    m_captionBox = text_box;
    update();
}

void frmSlideShow::Form_Click()
{
    quendra::imaging::StopShow = true;
}

void frmSlideShow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawImage(QPoint(0, 0), m_canvas);
}

void frmSlideShow::resizeEvent(QResizeEvent* event)
{
    if (m_canvas.size() != size()) {
        QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        grown.fill(Qt::white);
        QPainter(&grown).drawImage(QPoint(0, 0), m_canvas);
        m_canvas = grown;
    }
    Form::resizeEvent(event);
}

void frmSlideShow::mousePressEvent(QMouseEvent* event)
{
    Form_Click();
    event->accept();
}

void frmSlideShow::keyPressEvent(QKeyEvent* event)
{
    // Esc stops the show as a click does: a full-screen window must always be leavable from the
    // keyboard
    if (event->key() == Qt::Key_Escape) {
        Form_Click();
        event->accept();
        return;
    }
    Form::keyPressEvent(event);
}
