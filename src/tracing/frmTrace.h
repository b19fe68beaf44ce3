#pragma once
// The tracing form: two stacked drawing surfaces of the same size, the tracing surface Picture1
// (the radiograph in millimetres, on which the analyses' traces are replayed from the tracing
// surface model) and PicDis (a background of the user's choice, in the same millimetres, for the
// working tracing), a right-hand panel with the letterhead and the patient header bound to Data1 and its
// record navigator, a top strip with the product name and the toolbar, and the menus.
#include <QAction>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>

#include "platform/ControlArray.h"
#include "platform/DataControl.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "platform/TextLabel.h"

namespace quendra {
class RecordPunti;
namespace patients {
class PatientBinding;
}
namespace tracing {
class TracingCopy;
enum class SketchCopy;
enum class Adjustment;
}  // namespace tracing
}  // namespace quendra

class frmTrace : public quendra::Form {
    Q_OBJECT
public:
    frmTrace();

    // The load-picture dialog's filter; its patterns match without regard to case.
    static QString loadPictureFilter();

    quendra::DataControl* Data1 = nullptr;
    quendra::PictureBox* Picture1 = nullptr;  // the tracing surface: radiograph, millimetres
    quendra::PictureBox* PicDis = nullptr;    // the working-tracing surface behind Picture1
    quendra::PictureBox* Picture2 = nullptr;  // the top strip
    quendra::PictureBox* Picture3 = nullptr;  // the right-hand panel
    quendra::TextLabel* Label6 = nullptr;     // "Quendra"
    QToolBar* tbToolBar = nullptr;
    quendra::ControlArray<quendra::TextLabel> Label2;  // (1): age in whole years
    quendra::ControlArray<quendra::TextLabel> Label4;  // (1): remaining months
    quendra::ControlArray<quendra::TextLabel> Label198;  // (1): letterhead line 1
    quendra::ControlArray<quendra::TextLabel> Label55;  // (0): letterhead line 2
    quendra::ControlArray<quendra::TextLabel> Label199;  // (1), (2): letterhead lines 3 and 4
    quendra::ControlArray<quendra::TextLabel> lblLabels;  // (1), (4), (5) the method last drawn, (6)
    quendra::ControlArray<quendra::TextLabel> Label7;  // (0), (1): first name and surname (bound)
    quendra::TextLabel* Label9 = nullptr;     // birth date (bound)
    quendra::TextLabel* Label10 = nullptr;    // radiograph date (bound)
    quendra::ControlArray<QLineEdit> txtFields;  // (9): the patient ID (bound)
    QWidget* navigator = nullptr;             // Data1's record navigator
    quendra::TextLabel* LabelClick = nullptr;
    quendra::TextLabel* Label2Click = nullptr;
    quendra::TextLabel* LabelClickBis = nullptr;
    quendra::TextLabel* lblX = nullptr;
    quendra::TextLabel* lblY = nullptr;
    QPushButton* cmdDX = nullptr;
    QPushButton* cmdSX = nullptr;
    QPushButton* CmdRuotaAntior = nullptr;
    QPushButton* CmdRuotaOrario = nullptr;
    QPushButton* cmdSu = nullptr;
    QPushButton* cmdGIU = nullptr;

    QMenu* mnuFile = nullptr;      // "&File", also the pop-up menu of the tracing surface
    QAction* mnuStampa = nullptr;  // "&Print", a hidden entry of "&File"
    QAction* mnuReport = nullptr;
    QAction* mnuScheda = nullptr;
    QAction* mnucopia = nullptr;
    QAction* mnucerca = nullptr;
    QAction* mnuelenco = nullptr;
    QAction* mnumenu = nullptr;
    QAction* mnuback = nullptr;
    QAction* mnuTracesuRx = nullptr;
    QAction* mnufreefile = nullptr;
    QAction* mnuTracesuDisegno = nullptr;
    QAction* mnuDisegno = nullptr;
    QAction* mnusovrbianco = nullptr;

    // The toolbar's button of a key ("Report", "Print", "Properties", "Rectangle", "Freeform").
    QAction* toolbarButton(const QString& key) const;
    // True when PicDis is in front of Picture1.
    bool picDisInFront() const;

    // Draws the tracing surface model on Picture1.
    void showSurface();

    void mnuTracesuRx_Click();
    void mnufreefile_Click();
    void mnuTracesuDisegno_Click();
    void mnuDisegno_Click();
    void mnusovrbianco_Click();
    void mnuReport_Click();
    // Prints the form as shown on one page, without its toolbar, ID box, record navigator and
    // move/rotate buttons, which get their own visibility back afterwards.
    void mnuStampa_Click();
    // "&Edit": the tracing surface's picture to the image window as a new image.
    void mnucopia_Click();
    // "&Patient form".
    void mnuScheda_Click();
    // The toolbar's click: the command of the button's key; an unknown key does nothing.
    void tbToolBar_ButtonClick(const QString& key);
    // The picture of a toolbar icon ("Rulers", "Print", "Properties", "Rectangle", "Freeform").
    static QIcon toolbarIcon(const QString& iconKey);

    // The working tracing (FrmPuntiBis) drawn on PicDis, with its nine comparative rows.
    void Schizzo();
    // The frozen first tracing (FrmPuntiTer) drawn on PicDis in its fixed colours; nothing when
    // there is none.
    void SchizzoTer();
    // The toolbar's "Only trace": the live landmarks drawn on a plain PicDis, the 45 comparative
    // results written.
    void OnlyTrace();

    // Registration on S and the six move/rotate buttons (frmTraceRegistration.cpp).
    void PicDis_MouseDown(Qt::MouseButton button, double x, double y);
    void PicDis_Click(Qt::MouseButton button);
    void PicDis_DblClick(Qt::MouseButton button);
    void cmdDX_Click();
    void cmdSX_Click();
    void cmdSu_Click();
    void cmdGIU_Click();
    void CmdRuotaAntior_Click();
    void CmdRuotaOrario_Click();
    // PicDis in front of Picture1 (the panels above both).
    void bringPicDisToFront();

    void onLoad() override;
    void onActivate() override;
    void onDeactivate() override;
    void onUnload(bool& cancel) override;

    // The patient of the header, whose radiograph and tracing the form shows.
    quendra::patients::PatientBinding* patientBinding = nullptr;

private:
    // Another patient is current: the radiograph, tracing and plain background of the one shown
    // go, and the header names the new patient.
    void followPatient(qint64 current);
    void showLetterhead();
    void setPrompt(bool click, bool doubleClick, bool bis);
    void showMoveButtons();
    void navigate(void (*show)());
    // The superimposition form, this subsystem's own: unloaded with its colour, or shown with
    // the patient whose tracing it starts from.
    static void unloadSuperimposition();
    static void showSuperimposition(const QString& id, const QString& entry);
    // The method named by the analysis chosen ("Ricketts", "Downs", "Steiner", "McNamara");
    // empty when none of the four is chosen.
    static QString chosenMethodName();
    // Shows the report of the chosen analysis; false when none is chosen.
    static bool showChosenReport();
    void Picture1_MouseDown(Qt::MouseButton button);
    // A tracing copy drawn on PicDis over what is there, its rows and CC written.
    void drawCopy(quendra::tracing::TracingCopy& copy, quendra::tracing::SketchCopy kind);
    void wireRegistration();
    bool registerOnSella(const quendra::RecordPunti& record, qint64 patient);
    void adjustTracing(quendra::tracing::Adjustment how);

    quint64 m_shownRevision = ~quint64(0);
    bool m_picDisFront = false;
};
