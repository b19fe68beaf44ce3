#pragma once
// A small text box of at most 50 characters: the clinical record's short findings (leeway, Spee's
// curve, occlusion, rest position, elastics' diameter), each bound as plain text. It wraps its
// text over two lines to show it whole, but a finding is one line: what the user types, pastes or
// drops comes in as a one-line field takes it (common/OneLineText.h): Enter and a typed control
// character are refused; a pasted or dropped text comes in cleaned, cut to the room left, as one
// step that Ctrl+Z undoes.
#include <QPlainTextEdit>

namespace quendra::patients {

class ShortTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int MaxLength = 50;

    explicit ShortTextBox(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    // Longer text is cut at MaxLength characters.
    void setText(const QString& text);

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void keepWithinLength();
};

}  // namespace quendra::patients
