#pragma once
// frmDialog: the parameter dialog that its caller builds row by row: a caption, one labelled
// input per value (text, colour, list, check box or option button) and OK / Cancel. The caller
// creates it for one use, shows it modally (Forms::showModal), reads the rows back by index
// unless Cancelled, and unloads it (Forms::unload).
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVariant>

#include "platform/ControlArray.h"
#include "platform/Form.h"
#include "platform/TextLabel.h"

// A graphical button showing one colour (its BackColor).
class frmDialogColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit frmDialogColorButton(QWidget* parent = nullptr);
    QColor BackColor() const { return back_; }
    void setBackColor(const QColor& c);

private:
    QColor back_ = QColor(0, 0, 0);
};

class frmDialog : public quendra::Form {
    Q_OBJECT
public:
    enum ControlType { Text = 0, Colour = 1, List = 2, Check = 3, Option = 4 };

    frmDialog();

    // Appends one row: the label takes the caption (check and option rows carry it on the
    // control itself), the input takes the default value.
    void AddControl(const QString& Caption, const QVariant& Default, int controlType);
    int rowCount() const { return rows_; }

    bool Cancelled = false;

    quendra::ControlArray<quendra::TextLabel> lblLabel;
    quendra::ControlArray<QLineEdit> txtText;
    quendra::ControlArray<frmDialogColorButton> cmdColor;
    quendra::ControlArray<QComboBox> cmbCombo;
    quendra::ControlArray<QCheckBox> chkCheck;
    quendra::ControlArray<QRadioButton> optOption;
    QWidget* picBottom = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

signals:
    // A text changed, a check box or a list was clicked, or a colour was chosen (row index).
    void ControlChanged(QWidget* control, int index);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    template <class T>
    T* rowControl(quendra::ControlArray<T>& array, int i, T* design);
    QWidget* body_ = nullptr;
    int rows_ = 0;
    bool adding_ = false;
    int labelTopTwips_ = 360;
};
