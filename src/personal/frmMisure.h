#pragma once
// "Variable": the measures of the personal analyses (table Misure), one at a time: kind, points,
// norm and deviation, judgement texts, result edits, drawing switches and colour. The same form
// holds the data control on the patient point store.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "personal/core/MeasureRules.h"
#include "platform/ControlArray.h"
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

    QComboBox* Combo9 = nullptr;  // picker: description, nine blanks, ID; sorted
    QComboBox* Combo1 = nullptr;  // Punto1 .. Punto4: landmark entries or "EXCLUDED"
    QComboBox* Combo2 = nullptr;
    QComboBox* Combo3 = nullptr;
    QComboBox* Combo4 = nullptr;
    QComboBox* Combo5 = nullptr;  // Function: the eleven kinds
    QComboBox* Combo6 = nullptr;  // Colore: the eight colour names
    QComboBox* Combo7 = nullptr;  // Spessore: how a constructed landmark is built
    QComboBox* Combo8 = nullptr;  // PuntoCostruito
    QLineEdit* Text2 = nullptr;   // ImpostTessaro, hidden
    // (0) ID, locked; (5) Dicitura; (6) norm; (7) deviation; (9) operand of the edits;
    // (11)..(13) judgement texts; (8) result and (14) chosen judgement, hidden and unbound.
    quendra::ControlArray<QLineEdit> txtFields;
    // (0)..(3) multiply, divide, add, subtract; (4) draw nothing; (5), (8), (9), (10) no label of
    // point 1..4; (6) no second line; (7) no first line.
    quendra::ControlArray<QCheckBox> chkFields;
    QGroupBox* Frame1 = nullptr;        // "Edit result:"
    QPushButton* cmdAdd = nullptr;      // "&New"
    QPushButton* cmdDelete = nullptr;   // "&Delete"
    QPushButton* Command2 = nullptr;    // "&Do not save"
    QPushButton* Command5 = nullptr;    // "> Analysis >"

    // The handlers, as the controls call them.
    void Combo9_Click(int index);
    void Form_MouseMove();
    void Combo1_GotFocus();
    void Combo2_GotFocus();
    void Combo3_GotFocus();
    void cmdAdd_Click();
    void cmdDelete_Click();
    void Command2_Click();
    void Command5_Click();

    // The measure as the window shows it, and the normalisation applied to what it shows.
    quendra::personal::MeasureFields shownMeasure() const;
    void normaliseShown();

    // Ends the program (endProgramAfter: asked first; "do not end" leaves everything as it was),
    // and on its way out runs `alongWith` (the calling command's own part), deletes every stored
    // point of the current patient (the patient's whole key range in the point store), says that
    // the program must be started again, parks the patient records on the reserved record and
    // empties the picture holders.
    void CANCELLAPUNTIPERSONAL(const std::function<void()>& alongWith = {});

    void onActivate() override;
    void onUnload(bool& cancel) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillPicker();
    void showMeasure(const quendra::personal::MeasureFields& m);
    void onValidate(quendra::DataControl::Action action, bool* cancel);
    // True (the message shown) when the kind or a point box holds what the run cannot use.
    bool refusedBox();
    // True when any of the four point boxes is empty (the message is then shown).
    bool pointMissing();
    void checkPointFocus(const QString& needFunction, const QString& needDescription);

    QWidget* m_background = nullptr;
};
