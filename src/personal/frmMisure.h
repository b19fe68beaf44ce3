#pragma once
// The measure editor of the personal analyses: its data controls on the measures and on the
// patient point store, and the deletion of a patient's personal points.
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

    // Deletes the current patient's stored points of every point of every measure, says that the
    // program must be started again, parks the patient records on the reserved record, empties
    // the picture holders, unloads every window and ends the program.
    void CANCELLAPUNTIPERSONAL();

    // The row IDs of the current patient's points that the measures name (points 1 to 4, the
    // third and fourth only when not excluded, and the constructed point), in deletion order.
    static std::vector<qint64> personalPointRows(qint64 patientId);
};
