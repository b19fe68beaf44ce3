#pragma once
// A small multi-line text box of at most 50 characters, bound to a text field of the patient
// record: the clinical record's short findings (leeway, Spee's curve, occlusion, rest position,
// elastics' diameter).
#include <QPlainTextEdit>
#include <memory>

#include "platform/BoundControl.h"

namespace quendra::patients {

class ShortTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int MaxLength = 50;

    explicit ShortTextBox(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    // Longer text is cut at MaxLength characters.
    void setText(const QString& text);

    // The adapter that binds it to a text field.
    std::unique_ptr<BoundControl> binding();

private:
    void keepWithinLength();
};

}  // namespace quendra::patients
