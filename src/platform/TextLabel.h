#pragma once
// The label of every window: its text is plain from the moment it is made. Qt's own label
// guesses (Qt::AutoText): a stored or typed value that merely looks like markup ("<img src=...>"
// in a surname or a letterhead line) would be laid out as rich text, and Qt reads the file an
// <img> names (a device or a FIFO blocks or floods the program) to size it. Windows make their
// labels as TextLabel (the include check refuses a bare QLabel in src/ and app/); a fixed text of
// the program that needs markup sets Qt::RichText on its label itself.
//
// Tool tips are always guessed by Qt: a stored or typed value shown as a tool tip goes through
// plainToolTip.
#include <QLabel>
#include <QTextDocument>

namespace quendra {

class TextLabel : public QLabel {
public:
    explicit TextLabel(QWidget* parent = nullptr) : QLabel(parent) { setTextFormat(Qt::PlainText); }
    explicit TextLabel(const QString& text, QWidget* parent = nullptr) : TextLabel(parent)
    {
        setText(text);
    }
};

// `text` as a tool tip that shows its characters as they are (an empty text is no tool tip).
inline QString plainToolTip(const QString& text)
{
    return text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
}

}  // namespace quendra
