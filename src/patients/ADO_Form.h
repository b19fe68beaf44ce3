#pragma once
// The drawing editor: outlines drawn over a picture (usually the radiograph from the image
// window) with lines, rectangles, Bézier curves and tooth stencils dragged from a palette; the
// drawing is stored with the patient (as the drawing or the superimposition picture of the
// clinical record), laid over another patient's stored drawing, sent to the image window or the
// simulation, printed, or saved as an enhanced metafile.
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "imaging/core/PendingDecode.h"
#include "patients/DrawCanvas.h"
#include "patients/StoredDrawing.h"
#include "patients/core/PatientModels.h"
#include "platform/Form.h"
#include "platform/HoverButton.h"
#include "platform/TextLabel.h"

class QAction;
class QGroupBox;
class QPrinter;

class ADO_Form : public quendra::Form {
    Q_OBJECT
public:
    ADO_Form();
    ~ADO_Form() override;

    // left column, top to bottom
    quendra::HoverButton* cmdLoadPicture = nullptr;
    quendra::HoverButton* cmdRemoveRx = nullptr;
    quendra::HoverButton* cmdSaveMetafile = nullptr;
    quendra::HoverButton* cmdRemoveObject = nullptr;
    quendra::HoverButton* cmdClear = nullptr;
    quendra::HoverButton* cmdMainForm = nullptr;
    quendra::HoverButton* cmdExit = nullptr;
    quendra::HoverButton* cmdSetColour = nullptr;
    quendra::HoverButton* cmdDuplicateVto = nullptr;
    quendra::HoverButton* cmdStoreSuperimposition = nullptr;
    quendra::HoverButton* cmdSaveDrowing = nullptr;
    quendra::HoverButton* HoverButton8 = nullptr;  // "Load 1° Drowing"
    // second column
    quendra::HoverButton* cmdVto = nullptr;
    quendra::HoverButton* cmdLoadSuperimposition = nullptr;
    quendra::HoverButton* cmdFindDrowing = nullptr;

    QGroupBox* frameColour = nullptr;
    QPushButton* CmdColore = nullptr;  // its background is the line colour
    QLineEdit* Text1 = nullptr;        // line thickness "0".."3"

    QToolButton* cmdPuntatore = nullptr;
    std::map<int, QToolButton*> cmdEdit;  // 11 select, 1 line, 2 rectangle
    QToolButton* Command16 = nullptr;       // Bézier curve
    QToolButton* CmdRuotaOrario = nullptr;  // rotate

    std::map<int, quendra::TextLabel*> rbnTools;  // the palette: 1, 2, 4, 3, 5, 8, 10
    QSlider* Slider1 = nullptr;
    quendra::TextLabel* mdrIcon = nullptr;  // the last tile rendered as a drag icon
    quendra::DrawCanvas* DrawCanvas1 = nullptr;

    quendra::TextLabel* Label1 = nullptr;  // first name
    quendra::TextLabel* Label2 = nullptr;  // surname
    quendra::TextLabel* Label3 = nullptr;  // patient ID
    QLineEdit* Text2 = nullptr;  // hidden: the superimposition partner's ID (written by frmFind)

    QAction* mnuPrintSetup = nullptr;
    QAction* mnuPrint = nullptr;

    void onLoad() override;
    void onActivate() override;
    void onUnload(bool& cancel) override;

    // The drawing is one patient's, or nobody's: begun while no patient was current (or on the
    // free image window's picture) it stays nobody's whoever is made current later, until "Save
    // Drowing" stores it for the patient current then. A road that fills the editor with the
    // current patient's data calls this first: the editor becomes his, empty, once the user has
    // said what becomes of a drawing not saved (saved for its patient or discarded, nobody's
    // discarded; kept: the editor stays as it is). The opener fills nothing when it is false.
    bool followCurrentPatient();
    // A road that hands the drawing on for the current patient (the image window, the simulation)
    // or only shows the editor: the editor follows the current patient as a change of patient
    // does (nobody's drawing stays nobody's); false while it stays on another patient's drawing.
    bool mayHandOn();
    // The same for a picture handed over by the image window, of this patient (0: nobody's): a
    // drawing begun on it is his, also while no patient is current, and never the drawing of
    // whoever is made current next; on nobody's picture the editor becomes nobody's.
    bool followPicturesPatient(qint64 patient, const QString& firstName, const QString& surname);
    // A drawing begun while no patient was current, changed since it was filled: nobody's work.
    bool holdsNobodysDrawing() const;
    // What the editor holds now is what was stored or handed to it (an opener's picture): no
    // work of the user's is unsaved.
    void markSaved() { m_savedRevision = m_revision; }
    // The user changed the drawing since it was filled or saved.
    bool hasUnsavedDrawing() const { return m_revision != m_savedRevision; }
    quendra::patients::PatientBinding* patientBinding = nullptr;

    // The colour button's colour (the line colour "Set Color/Thickness" gives).
    QColor lineColour() const { return m_lineColour; }

    // Where closing the window leads: the window the editor was opened from (the start menu
    // when none is given).
    void setReturnTo(std::function<void()> show) { m_returnTo = std::move(show); }

    // The canvas's own picture (an opener's picture, "Load Picture"); false, and the user told
    // why, when it would take the drawing's pictures past what they may take together (what the
    // editor stores it must open again).
    bool setCanvasPicture(const QImage& picture);
    // Lays stored picture bytes over the drawing (with `replace`, in place of it): a drawing of
    // ours comes back as its objects, any other picture as one picture object. False, and nothing
    // changes, when they cannot be shown whole; `why` then gets the reason in the user's words
    // (empty when there are no bytes: no drawing). Read by patients::readStoredDrawing.
    bool addStoredPicture(const QByteArray& bytes, QString* why = nullptr, bool replace = false);
    // The stored drawing (or superimposition) of the editor's patient laid over the drawing, as
    // addStoredPicture. It is decoded in the background and the editor answers meanwhile: it
    // appears when decoded (laid over what the user drew meanwhile, which it never replaces; an
    // object stored alike with one the editor holds is not laid again), and `savedOnceShown` then
    // marks it what the editor holds as stored when nothing changed meanwhile. The patient's
    // drawing that leaves the editor holding exactly what is stored is no unsaved work either.
    // One that cannot be shown whole is never taken for an empty one: the user is told why, the
    // canvas stays as it was, and a later store over it asks first. Moving to another patient or
    // closing the editor abandons the decode (its process is ended); a store waits for it.
    void openStoredDrawing(const QByteArray& bytes, bool superimposition, bool replace = false,
                           bool savedOnceShown = false);
    // Whether a stored drawing asked for is still being decoded.
    bool decodingStoredDrawing() const { return m_stored.has_value(); }

    // A palette tile's object inserted centred on this pixel of the canvas.
    void DrawObject(int objectType, int x, int y);

    // The commands.
    void LoadPicture();
    void RemoveRx();
    void SaveMetafile();
    void RemoveObject();
    void ClearCanvas();
    void MainForm();
    void ExitEditor();
    void SetColorThickness();
    void DuplicateForVto();
    void StoreSuperimposition();
    void SaveDrowing();
    void LoadFirstDrowing();
    void Vto();
    void LoadSuperimposition();
    void FindDrowing();
    void ChooseColour();
    void PrintSetup();
    void Print();
    void setDrawMode(quendra::patients::DrawMode mode);
    void zoomTo(int position);
    void canvasRightClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The editor follows a patient made current: empty for him, its names in the header; an
    // editor bound to nobody that holds a drawing keeps it, nobody's still.
    void startFor(qint64 patient);
    // An empty editor for this patient (0: nobody), its names in the header.
    void emptyFor(qint64 patient, const QString& firstName = {}, const QString& surname = {});
    // Nobody's drawing asked about before a road takes it away (discard it, or keep it: false).
    bool settleNobodysDrawing();
    // The patient as the editor's questions name him: the current patient's names, or the
    // editor's own labels for its patient.
    QString namedFor(qint64 patient) const;
    void showPatientNames();
    void layoutCanvas();
    void thicknessChanged(const QString& text);
    // Refuses a store the current patient cannot take (the reserved record, a drawing kept for
    // another patient) with one message; true when refused.
    bool storeRefused();
    // Stores the drawing into a picture field of the current patient's clinical record; false
    // (the user told why) when it is not stored.
    bool storeOnPatient(bool superimposition);
    // Stores the drawing into that field of this patient's clinical record; false (the user told
    // why) when it is not stored.
    bool storeFor(qint64 patient, bool superimposition);
    // Asks what becomes of the unsaved drawing of the editor's patient before it follows another.
    quendra::patients::UnsavedChoice askAboutUnsaved(qint64 own, quendra::patients::UnsavedMoment when);
    // The patient whose drawing the editor holds, as the question names him.
    QString drawingsPatient() const;
    // The title names that patient while the editor stays on him and another is current.
    void showWhoseDrawing();
    // The current patient's stored drawing bytes, or with `superimposition` the stored
    // superimposition's (the clinical record positioned on the patient).
    QByteArray patientsDrawing(bool superimposition = false);
    // A fresh printer with the same choices, after a print that failed.
    void renewPrinter();
    void startTileDrag(int tile);

    // The stored drawing being decoded in the background, and what placing it needs.
    struct PendingStored {
        quint64 ticket = 0;
        QByteArray bytes;
        bool superimposition = false;
        bool replace = false;
        bool savedOnceShown = false;
        qint64 patient = 0;
        quint64 revision = 0;  // the drawing's change when it was asked for
    };
    void storedDrawingDecoded(quint64 ticket, const quendra::patients::StoredDrawingDecoded& decoded);
    void placeStoredDrawing(const PendingStored& pending, quendra::patients::StoredDrawingDecoded decoded);
    // A stored drawing still being decoded is decoded here and now (the box with Stop shows if
    // it is long) and placed, so that what follows finds it shown or known as not shown.
    void settleStoredDrawing();
    // The decode of the stored drawing is given up (its process ended): the drawing stays stored.
    void abandonStoredDrawing();
    std::optional<PendingStored> m_stored;
    quendra::imaging::PendingDecodes* m_storedDecodes = nullptr;

    QColor m_lineColour;  // the colour button's
    std::function<void()> m_returnTo;
    std::unique_ptr<QPrinter> m_printer;
    QPoint m_tilePress;  // twips
    int m_pressedTile = 0;
    quint64 m_revision = 0;       // changes of the drawing
    quint64 m_savedRevision = 0;  // the change last stored or filled
};
