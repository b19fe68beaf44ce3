#pragma once
// The letterhead settings: four lines and their colour (the letterhead model, kept in the
// settings record), and the hidden per-patient flag the card reads before choosing a
// radiograph.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/DataControl.h"
#include "platform/Form.h"

class frmInput : public quendra::Form {
    Q_OBJECT
public:
    frmInput();

    quendra::DataControl* Data2 = nullptr;  // the settings table (the letterhead model reads
                                            // and writes the record itself)
    quendra::DataControl* Data1 = nullptr;  // table Pazienti, never positioned
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;       // the colour number (hidden); empty while none was chosen
    QCheckBox* Check1 = nullptr;      // nomilunghi (hidden)
    QLineEdit* TextScreen = nullptr;  // screen (hidden, disabled)
    QPushButton* cmdClose = nullptr;  // "&Close"
    QAction* mnuExit = nullptr;       // "&Exit"
    QAction* mnuFontColor = nullptr;  // "&FontColor"

    void onActivate() override;
    void onUnload(bool& cancel) override;

    // "&FontColor": the colour dialog; its colour becomes the letterhead's.
    void chooseColour();
    // "&Close" and "&Exit": keep what was typed, hide, back to the start menu.
    void closeHeading();
    // Stores the letterhead; a refused save is told and gives false.
    bool saveLetterhead();

private:
    void showModel();
    QLineEdit* line(int number) const;
};
