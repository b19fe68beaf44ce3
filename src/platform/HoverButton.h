#pragma once
// A push button with a caption and hover colours: BackColor/ForeColor normally, BackOver/
// ForeOver while the mouse pointer is over it. Clicking emits clicked() as any QPushButton; the
// caption may carry an "&" access key.
#include <QColor>
#include <QPushButton>

namespace quendra {

class HoverButton : public QPushButton {
    Q_OBJECT
public:
    explicit HoverButton(const QString& caption = {}, QWidget* parent = nullptr);

    void setCaption(const QString& caption) { setText(caption); }
    QString caption() const { return text(); }

    void setBackColor(const QColor& c);
    void setBackOver(const QColor& c);
    void setForeColor(const QColor& c);
    void setForeOver(const QColor& c);
    QColor backColor() const { return m_back; }
    QColor backOver() const { return m_backOver; }
    QColor foreColor() const { return m_fore; }
    QColor foreOver() const { return m_foreOver; }

    bool isHovered() const { return m_hover; }
    // The colours in use now.
    QColor currentBackColor() const { return m_hover ? m_backOver : m_back; }
    QColor currentForeColor() const { return m_hover ? m_foreOver : m_fore; }

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QColor m_back = QColor(0xC0, 0xC0, 0xC0);
    QColor m_backOver = QColor(0xE0, 0xE0, 0xE0);
    QColor m_fore = Qt::black;
    QColor m_foreOver = Qt::blue;
    bool m_hover = false;
};

}  // namespace quendra
