#include "patients/ShortTextBox.h"

#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTextCursor>

#include "common/OneLineText.h"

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

void ShortTextBox::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;  // (a plain text box takes nothing else)
    // Cleaned before the limit counts it: a run of overrides before a name leaves the whole name.
    const QTextCursor at = textCursor();
    const int room = MaxLength - int(toPlainText().size()) + (at.selectionEnd() - at.selectionStart());
    QMimeData taken;
    taken.setText(oneLineText(source->text()).left(std::max(0, room)));
    QPlainTextEdit::insertFromMimeData(&taken);  // (one step of the undo history)
}

void ShortTextBox::keyPressEvent(QKeyEvent* event)
{
    // Enter would start a new line (with Shift, a line break): the finding is one line.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    // A key whose text the box would insert: a printable one, a format character such as an
    // override, a tab (a text that starts with another control character is a command to it).
    const QString text = event->text();
    const bool inserts = !text.isEmpty() && (text.at(0).category() != QChar::Other_Control || text.at(0) == u'\t');
    if (!isReadOnly() && inserts) {
        for (const QChar c : text) {
            if (refusedInOneLine(c)) {
                event->accept();
                return;
            }
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ShortTextBox::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    if (oneLineText(commit) != commit)
        event->setCommitString(oneLineText(commit), event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(event);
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
