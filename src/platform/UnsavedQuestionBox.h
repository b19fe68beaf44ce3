#pragma once
// The window of the unsaved-work question (Dialogs::askUnsaved): the text, and three buttons
// named for what they do. It opens while the user may still be typing for another window, so no
// typed key answers it but Enter and Escape, which both stay: no button takes the focus or has a
// mnemonic, letters and the space bar do nothing, and the stay button is the default. Only a
// click on store or discard (or Alt+S, Alt+D: keys with a modifier) stores or discards.
#include <QDialog>

#include "platform/Dialogs.h"
#include "platform/TextLabel.h"

class QPushButton;

namespace quendra {

class UnsavedQuestionBox : public QDialog {
    Q_OBJECT
public:
    // `buttons`: the texts of store, discard and stay, as shown (Dialogs::unsavedButtons).
    UnsavedQuestionBox(const UnsavedQuestion& question, const QString& title, const QStringList& buttons,
                       QWidget* parent = nullptr);

    // The answer given; Stay until a button was clicked (and after Enter, Escape or the close box).
    UnsavedAnswer answer() const { return m_answer; }

    TextLabel* text = nullptr;
    QPushButton* storeButton = nullptr;
    QPushButton* discardButton = nullptr;
    QPushButton* stayButton = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    UnsavedAnswer m_answer = UnsavedAnswer::Stay;
};

}  // namespace quendra
