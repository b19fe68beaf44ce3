#include "patients/ShortTextBox.h"

#include <QFontMetrics>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextCursor>

namespace quendra::patients {

namespace {

class ShortTextBinding : public BoundControl {
public:
    explicit ShortTextBinding(ShortTextBox* w) : m_w(w), m_last(w->text())
    {
        track(QObject::connect(w, &QPlainTextEdit::textChanged, w, [this] {
            if (m_w)
                m_last = m_w->text();
            notifyEdited();
        }));
    }
    QObject* object() const override { return m_w; }
    void load(const QVariant& value) override
    {
        m_last = value.toString();
        if (m_w)
            m_w->setText(m_last);
    }
    QVariant current() const override { return m_w ? m_w->text() : m_last; }

private:
    QPointer<ShortTextBox> m_w;
    QString m_last;
};

}  // namespace

ShortTextBox::ShortTextBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Two lines high: the longest text shows whole at the box's width.
    const QFontMetrics fm(font());
    setFixedHeight(2 * fm.lineSpacing() + 2 * frameWidth() + 8);
    setMinimumWidth(fm.horizontalAdvance(QLatin1Char('M')) * 14);
    connect(this, &QPlainTextEdit::textChanged, this, &ShortTextBox::keepWithinLength);
}

void ShortTextBox::setText(const QString& text)
{
    setPlainText(text.left(MaxLength));
}

void ShortTextBox::keepWithinLength()
{
    const QString t = toPlainText();
    if (t.size() <= MaxLength)
        return;
    // What was just typed or pasted beyond the limit is not taken, as a length-limited box
    // refuses it: the characters before the cursor go, the rest stays.
    const int excess = int(t.size()) - MaxLength;
    const int at = textCursor().position();
    const bool typed = at >= excess;
    {
        const QSignalBlocker quiet(this);
        setPlainText(typed ? t.left(at - excess) + t.mid(at) : t.left(MaxLength));
    }
    QTextCursor c = textCursor();
    c.setPosition(typed ? at - excess : MaxLength);
    setTextCursor(c);
    emit textChanged();
}

std::unique_ptr<BoundControl> ShortTextBox::binding()
{
    return std::make_unique<ShortTextBinding>(this);
}

}  // namespace quendra::patients
