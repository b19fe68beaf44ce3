#pragma once
// The clinical examination record: the patient's case sheet and the program's picture store.
#include <QAction>
#include <QLabel>
#include <QLineEdit>

#include "platform/BoundControl.h"
#include "platform/ControlArray.h"
#include "platform/DataControl.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"

class frmCartellaClinica : public quendra::Form {
    Q_OBJECT
public:
    frmCartellaClinica();

    quendra::DataControl* Data1 = nullptr;
    QLabel* Label199 = nullptr;                 // first name
    quendra::ControlArray<QLabel> Label8;       // (2): surname
    quendra::ControlArray<QLineEdit> txtFields; // (9): ID
    QLabel* Label49 = nullptr;                  // age: whole years
    QLabel* Label48 = nullptr;                  // age: remaining months
    // Pictures, each bound to its field of the patient record unless said otherwise.
    quendra::PictureHolder* Picture4 = nullptr;     // Foto3
    quendra::PictureHolder* Picture5 = nullptr;     // imm1
    quendra::PictureBox* Picture7 = nullptr;        // the tracing sketch (unbound)
    quendra::PictureHolder* Picture8 = nullptr;     // Foto2
    quendra::PictureHolder* Image1 = nullptr;       // TeleRX
    quendra::PictureHolder* Image2 = nullptr;       // unbound
    quendra::PictureHolder* Image3 = nullptr;       // unbound
    quendra::PictureHolder* imgDisegno1 = nullptr;  // Disegno1
    quendra::PictureHolder* ImgSovr = nullptr;      // Sovrapp
    quendra::PictureHolder* ImgGipso = nullptr;     // Modgesso
    QAction* mnuMnu = nullptr;
    QAction* mnuScheda = nullptr;

    void onUnload(bool& cancel) override;
};
