#pragma once
#include <memory>
#include <optional>
// The digitising form: the patient's radiograph on a drawing surface in millimetres, where every
// left click stores the first missing landmark of the acquisition order into the landmark record,
// while a help card shows which landmark is wanted next.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QVector>

#include "platform/ControlArray.h"
#include "platform/DataControl.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "platform/PictureFile.h"
#include "platform/TextLabel.h"

namespace quendra::patients {
class PatientBinding;
}

class frmPictura : public quendra::Form {
    Q_OBJECT
public:
    frmPictura();

    // Side of the radiograph surface in pixels: the whole of any picture the hand-over accepts.
    static constexpr int pictureSide = 530;

    quendra::PictureBox* Picture1 = nullptr;  // the radiograph (field TeleRX), millimetres
    quendra::PictureBox* Picture2 = nullptr;  // the right-hand panel
    quendra::TextLabel* Label1 = nullptr;     // first name
    quendra::TextLabel* Label2 = nullptr;     // surname
    quendra::ControlArray<QLineEdit> txtFields;  // (0): the patient's ID
    quendra::TextLabel* lblXX = nullptr;  // x and y of the last left press, shown
    quendra::TextLabel* lblYY = nullptr;
    quendra::TextLabel* lblX = nullptr;  // the pending coordinates, hidden; empty when nothing is pending
    quendra::TextLabel* lblY = nullptr;
    QLineEdit* TextFileName = nullptr;        // field FileName, hidden
    quendra::PictureBox* PicBianco = nullptr; // the blank light-box picture, hidden
    quendra::DataControl* Data1 = nullptr;    // table Pazienti

    QMenu* mnuDelete = nullptr;
    QAction* mnuDeleteLast = nullptr;
    QAction* mnuDeleteAll = nullptr;
    QAction* mnuDeletePicture = nullptr;
    QMenu* mnuZoom = nullptr;
    QAction* mnuZoomShow = nullptr;
    QAction* mnuZoomRemove = nullptr;

    // Index "PrimaryKey", seek "=" the ID. True when the patient was found. Another patient ends
    // the light box (below).
    bool positionOn(const QVariant& id);
    bool positionOnCurrentPatient();
    // The radiograph positionOn(id) would show, read now (with the box and Stop once it is long)
    // and taken as read while the result lives, so a command that goes on to read it again after
    // the move waits once; null where the light box stays.
    std::unique_ptr<quendra::StoredPictureReadAhead> readRadiographAhead(const QVariant& id) const;

    // The blank light box on the surface, to trace over a film laid on the screen, for the
    // patient the form stands on. The patient's stored radiograph is kept: while the light box
    // shows, the surface is not bound to it, so nothing stores the blank over it.
    void showLightBox();
    // Back to the stored radiograph (bound again); nothing when no light box shows.
    void endLightBox();
    bool showsLightBox() const { return m_lightBoxPatient.has_value(); }

    // Mouse on the radiograph, in millimetres.
    void Picture1_MouseDown(Qt::MouseButton button, double x, double y);
    void Picture1_Click();

    void RipristinaColori();
    void VerificaUltimoPunto();
    void EliminaUltimoPunto();
    void ProssimoPunto();
    void deleteAllLandmarks();
    void deletePicture();
    // The radiograph put back clean (without the dots of the placing run), or the blank light-box
    // picture, marked "Screen processing image", when there is none. Returns the picture shown.
    QImage restoreRadiograph();
    // The radiograph is stored but shows no picture (its decode failed): the cause is told, and
    // true. False when it shows, or none is stored.
    bool tellUnreadRadiograph();
    bool radiographUnread() const { return Picture1->hasStoredPicture() && !Picture1->hasPicture(); }

    // The dots of this placing run, in the order they were drawn (screen only).
    const QVector<QPointF>& dots() const { return m_dots; }

    void onLoad() override;
    void onActivate() override;
    void onUnload(bool& cancel) override;

    // The patient whose radiograph the form shows; it follows the current patient.
    quendra::patients::PatientBinding* patientBinding = nullptr;

private:
    // Puts the landmark record on the form's own patient; false (the record elsewhere) when it
    // cannot stand there.
    bool landmarksOnOwnPatient();
    // A click that cannot be stored leaves no dot and no coordinates, and says why.
    void refuseClick(const QString& why);

    void redrawDots();
    void removeLastDotAt(const QString& x, const QString& y);

    QVector<QPointF> m_dots;
    std::optional<QVariant> m_lightBoxPatient;  // the patient the light box shows for
    std::optional<qint64> m_panelPatient;       // the patient whose last click the panel shows
};
