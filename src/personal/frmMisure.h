#pragma once
// The measure editor of the personal analyses, as far as it is built: its data controls on the
// measures and on the patient point store, the five landmark lists the library fills, and the
// deletion of a patient's personal points. Its editing controls come with the editor itself;
// until then the lists are shown disabled, so nothing is changed through them.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "platform/DataControl.h"
#include "platform/Form.h"

class frmMisure : public quendra::Form {
    Q_OBJECT
public:
    frmMisure();

    quendra::DataControl* Data1 = nullptr;   // table Misure
    quendra::DataControl* DataXY = nullptr;  // table TuttiPunti: ID = patient ID x 1000000 + code
    QLineEdit* TextID = nullptr;
    QLineEdit* TextX = nullptr;
    QLineEdit* TextY = nullptr;

    QLabel* lblDicitura = nullptr;  // the measure's description (Dicitura), shown
    QComboBox* Combo1 = nullptr;    // Punto1 .. Punto4: landmark entries or "EXCLUDED"
    QComboBox* Combo2 = nullptr;
    QComboBox* Combo3 = nullptr;
    QComboBox* Combo4 = nullptr;
    QComboBox* Combo8 = nullptr;    // PuntoCostruito

    // Deletes every stored point of the current patient (the patient's whole key range in the
    // point store), says that the program must be started again, parks the patient records on the
    // reserved record, empties the picture holders, unloads every window and ends the program.
    void CANCELLAPUNTIPERSONAL();

    // Closing the editor goes back to the start menu.
    void onUnload(bool& cancel) override;
};
