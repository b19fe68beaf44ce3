#pragma once
// The start menu: add, list and find patients, the letterhead, the free image window, the
// landmark library, and the end of the program.
#include <QAction>
#include <QFrame>

#include "platform/ControlArray.h"
#include "platform/Form.h"
#include "platform/TextLabel.h"

class frmInizio : public quendra::Form {
    Q_OBJECT
public:
    frmInizio();

    QFrame* Frame2 = nullptr;
    quendra::TextLabel* lblNuovo = nullptr;
    quendra::TextLabel* lblElenco = nullptr;
    quendra::TextLabel* lblCerca = nullptr;
    quendra::TextLabel* Label2 = nullptr;
    quendra::TextLabel* Image1 = nullptr;
    quendra::TextLabel* Label7 = nullptr;
    quendra::ControlArray<QWidget> picButton;
    quendra::ControlArray<quendra::TextLabel> imgButton;
    quendra::ControlArray<QWidget> linTop;
    quendra::ControlArray<QWidget> linLeft;
    quendra::ControlArray<QWidget> linBottom;
    quendra::ControlArray<QWidget> linRight;
    QAction* mnuHeading = nullptr;
    QAction* mnuAbout = nullptr;
    QAction* mnuFirstTime = nullptr;

    // The label colours of the menu.
    static QColor normalText();
    static QColor dimmedText();
    static QColor hoveredText();

    void onActivate() override;
    void onDeactivate() override;
    void onUnload(bool& cancel) override;

    // The picture buttons' commands: 0 the free image window, 1 the landmark library.
    void EseguiPulsante(int index);

    // The end of the program from "Close": parks the clinical record and the digitising form on
    // the reserved record, empties every picture holder, unloads every window and ends.
    static void TerminaProgramma();

    // The commands of the four labels and the menus.
    void addNewPatient();
    void listOfPatients();
    void findPatient();
    void heading();
    void about();
    void firstTime();

    // Mouse capture of a picture button (ModuleCool): the captured button sees the pointer leave.
    void captureButton(int index) { m_captured = index; }
    void releaseButton(int index);
    int capturedButton() const { return m_captured; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<quendra::TextLabel*> menuLabels() const;
    void setLabelLook(quendra::TextLabel* label, const QColor& text, const QColor& back);
    void setLabelBorder(quendra::TextLabel* label, bool on);
    void setTextColour(quendra::TextLabel* label, const QColor& text);
    void setBackColour(quendra::TextLabel* label, const QColor& back);
    void labelCommand(quendra::TextLabel* label);
    int buttonIndexOf(QObject* o, bool* isImage) const;

    QWidget* m_back = nullptr;
    int m_captured = -1;
    bool m_ending = false;
};
