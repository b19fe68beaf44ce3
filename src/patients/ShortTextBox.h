#pragma once
// A small multi-line text box of at most 50 characters: the clinical record's short findings
// (leeway, Spee's curve, occlusion, rest position, elastics' diameter), each bound as plain text.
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

private:
    void keepWithinLength();
};

}  // namespace quendra::patients
