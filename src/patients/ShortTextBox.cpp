#include "patients/ShortTextBox.h"

#include <QFontMetrics>
#include <QSignalBlocker>
#include <QTextCursor>

namespace quendra::patients {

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

}  // namespace quendra::patients
