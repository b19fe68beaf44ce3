#pragma once
// "Edit landmarks": the library of landmarks that personal measures are built from (table
// Metodiche): for each landmark its code, name, definition and example picture.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/BoundControl.h"
#include "platform/ControlArray.h"
#include "platform/DataControl.h"
#include "platform/Form.h"
#include "platform/TextLabel.h"

class frmPuntiBase : public quendra::Form {
    Q_OBJECT
public:
    frmPuntiBase();

    quendra::DataControl* DataPuntibase = nullptr;     // table Metodiche
    QComboBox* Combo1 = nullptr;                       // picker: name, nine blanks, code; sorted
    quendra::ControlArray<QLineEdit> txtFields;        // (0) ID, locked; (1) Nome
    quendra::ControlArray<QPlainTextEdit> txtDesc;     // (2) Descrizione
    quendra::PictureHolder* Image1 = nullptr;          // Immagine, the file's own bytes
    QPushButton* cmdAdd = nullptr;                     // "&New", the default button
    QPushButton* cmdDelete = nullptr;                  // "&Delete"
    QPushButton* Command1 = nullptr;                   // "Do not &save"
    QPushButton* Command28 = nullptr;                  // "Load picture"
    QPushButton* Command29 = nullptr;                  // "Delete picture"
    QPushButton* Command2 = nullptr;                   // "> Variables >"
    quendra::TextLabel* lblLabels0 = nullptr;          // "ID:"
    quendra::TextLabel* lblLabels1 = nullptr;          // "Name:"
    quendra::TextLabel* lblLabels2 = nullptr;          // "Definition:"

    // The handlers, as the controls call them.
    void Combo1_Click(int index);
    void Form_MouseMove();
    void txtFields1_Click();
    void cmdAdd_Click();
    void cmdDelete_Click();
    void Command1_Click();
    void Command28_Click();
    void Command29_Click();
    void Command2_Click();

    // True while the name box refuses typing.
    bool nameLocked() const;

    void onActivate() override;
    void onUnload(bool& cancel) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The code the window shows (the ID box), 0 when there is none.
    qint64 shownCode() const;
    void fillPicker();
    void setNameLocked(bool locked);
    // Writes the shown row now (a picture load or removal); a new row waits until it is left.
    void storeNow();
    void onReposition();

    QWidget* m_background = nullptr;
};
