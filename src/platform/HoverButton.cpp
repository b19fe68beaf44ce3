#include "platform/HoverButton.h"

#include <QEnterEvent>
#include <QPainter>

namespace quendra {

HoverButton::HoverButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    setAttribute(Qt::WA_Hover);
}

void HoverButton::setBackColor(const QColor& c)
{
    m_back = c;
    update();
}

void HoverButton::setBackOver(const QColor& c)
{
    m_backOver = c;
    update();
}

void HoverButton::setForeColor(const QColor& c)
{
    m_fore = c;
    update();
}

void HoverButton::setForeOver(const QColor& c)
{
    m_foreOver = c;
    update();
}

void HoverButton::enterEvent(QEnterEvent* e)
{
    m_hover = true;
    update();
    QPushButton::enterEvent(e);
}

void HoverButton::leaveEvent(QEvent* e)
{
    m_hover = false;
    update();
    QPushButton::leaveEvent(e);
}

void HoverButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, currentBackColor());
    const bool down = isDown() || isChecked();
    // A raised (or, while pressed, sunken) one-pixel frame.
    const QColor light = currentBackColor().lighter(150);
    const QColor dark = currentBackColor().darker(170);
    p.setPen(down ? dark : light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(down ? light : dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    QRect textRect = r.adjusted(2, 2, -2, -2);
    if (down)
        textRect.translate(1, 1);
    p.setFont(font());
    // A disabled caption is etched (a light copy one pixel down and right under a darker one),
    // so it stays readable on the button's own colour while it plainly is not active: the
    // style's disabled text colour is nearly the grey of the button and would hide the caption.
    const QColor etchLight = currentBackColor().lighter(150);
    const QColor etchDark = currentBackColor().value() > 128 ? currentBackColor().darker(150) : QColor(128, 128, 128);
    p.setPen(isEnabled() ? currentForeColor() : etchDark);
    int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    if (!icon().isNull()) {
        const QSize is = iconSize();
        const QPixmap pm = icon().pixmap(is, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        if (text().isEmpty()) {
            p.drawPixmap(textRect.center() - QPoint(is.width() / 2, is.height() / 2), pm);
            return;
        }
        p.drawPixmap(textRect.left() + 2, textRect.center().y() - is.height() / 2, pm);
        textRect.setLeft(textRect.left() + is.width() + 4);
    }
    if (!isEnabled()) {
        p.setPen(etchLight);
        p.drawText(textRect.translated(1, 1), flags, text());
        p.setPen(etchDark);
    }
    p.drawText(textRect, flags, text());
    if (hasFocus()) {
        p.setPen(QPen(currentForeColor(), 1, Qt::DotLine));
        p.drawRect(r.adjusted(3, 3, -4, -4));
    }
}

}  // namespace quendra
