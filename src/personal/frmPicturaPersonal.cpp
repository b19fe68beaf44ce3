/*
 * Asks for the points of one measure during a personal method run. askForPoints records the
 * measure and patient, puts the first missing landmark on the panel and holds the window modally.
 * Each left click goes to placePoint, which stores the point in the point store under the
 * patient's key for that landmark code, then asks for the next one or hides the window, which ends
 * the wait. Missing points are always read again from the store through slots_ and firstMissing,
 * so points already stored are never asked for again. cboX and cboY keep every click with its
 * point-store key as item data, so RISCRIVIPUNTI can redraw the dots and forgetPoint can drop
 * those of one key.
 */
#include "personal/frmPicturaPersonal.h"

#include <QHBoxLayout>
#include <QMenuBar>
#include <QVBoxLayout>

#include "common/NumberText.h"
#include "common/PointStoreKey.h"
#include "patients/core/PatientModels.h"
#include "patients/port/PatientsPort.h"
#include "patients/port/ProgramEnd.h"
#include "personal/PersonalTexts.h"
#include "personal/core/LandmarkLibrary.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/TextLabel.h"

using namespace quendra;
namespace AskT = quendra::personal::texts::asking;

frmPicturaPersonal::frmPicturaPersonal()
{
    setWindowTitle(AskT::Caption);
    // no close box: the window goes away when the measure is complete, or through "&End"
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* central = new QWidget(this);
    central->setStyleSheet(QStringLiteral("background: white"));
    auto* row = new QHBoxLayout(central);
    Picture1 = new PictureBox(central);
    // In millimetre scale, mouse events deliver the click position in millimetres, which is what
    // placePoint stores.
    Picture1->setScaleMode(ScaleMode::Millimetres);
    Picture1->setCursor(Qt::CrossCursor);
    Picture1->setForeColor(Qt::red);
    Picture1->setDrawWidth(3);
    Picture2 = new PictureBox(central);
    Picture2->hide();
    cboX = new QComboBox(central);
    cboY = new QComboBox(central);
    // The two hidden combo boxes serve only as lists of the clicks of the run.
    cboX->hide();
    cboY->hide();

    auto* panel = new QWidget(central);
    panel->setFixedWidth(260);
    auto* col = new QVBoxLayout(panel);
    Label1 = new TextLabel(panel);
    Label2 = new TextLabel(panel);
    txtPatientId = new QLineEdit(panel);
    txtPatientId->setReadOnly(true);
    txtPatientId->setEnabled(false);
    Image1 = new ImageBox(panel);
    Image1->setStretch(true);
    Image1->setFixedSize(241, 233);
    txtName = new QLineEdit(panel);
    txtName->setReadOnly(true);
    QFont bold = txtName->font();
    bold.setBold(true);
    bold.setPointSizeF(13.5);
    txtName->setFont(bold);
    txtName->setStyleSheet(QStringLiteral("color: purple"));
    txtDefinition = new QPlainTextEdit(panel);
    txtDefinition->setReadOnly(true);
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(txtPatientId), static_cast<QWidget*>(Image1), static_cast<QWidget*>(txtName),
                       static_cast<QWidget*>(txtDefinition)})
        col->addWidget(w);
    row->addWidget(Picture1, 1);
    row->addWidget(panel);
    setCentralWidget(central);

    QMenu* del = menuBar()->addMenu(AskT::DeleteMenu);
    mnuDelete = del->addAction(AskT::DeleteItem);
    // No point can be deleted here; the menu only says that changes are made at the end.
    connect(mnuDelete, &QAction::triggered, this,
            [] { Dialogs::msgBox(AskT::ModifyAtTheEnd, MsgButtons::OK); });
    QMenu* zoom = menuBar()->addMenu(AskT::ZoomMenu);
    mnuShow = zoom->addAction(AskT::ZoomShow);
    mnuRemove = zoom->addAction(AskT::ZoomRemove);
    mnuShow->setCheckable(true);
    mnuRemove->setCheckable(true);
    connect(mnuShow, &QAction::triggered, this, [this] {
        mnuShow->setChecked(true);
        mnuRemove->setChecked(false);
        patients::showMagnifier();
    });
    connect(mnuRemove, &QAction::triggered, this, [this] {
        mnuShow->setChecked(false);
        mnuRemove->setChecked(true);
        patients::unloadMagnifier();
    });
    mnuEnd = menuBar()->addAction(AskT::EndMenu);
    // The picture holders are emptied only as part of ending the program, after the user has been
    // asked.
    connect(mnuEnd, &QAction::triggered, this, [] { endProgramAfter([] { patients::parkAndEmptyPictureHolders(); }); });

    connect(Picture1, &PictureBox::mouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, double x, double y) {
                // Every dot is drawn again before any button is handled, so dots wiped from the
                // picture come back.
                RISCRIVIPUNTI();
                if (button == Qt::RightButton)
                    Dialogs::msgBox(AskT::ModifyAtTheEnd, MsgButtons::OK);
                else if (button == Qt::LeftButton)
                    placePoint(x, y);
            });
    connect(Picture1, &PictureBox::mouseUp, this, [this](Qt::MouseButton, Qt::KeyboardModifiers, double, double) {
        // After a click, the magnifier opens again only while "show" is checked and the menu item
        // is enabled.
        if (mnuShow->isChecked() && mnuShow->isEnabled())
            patients::showMagnifier();
    });
    resize(1000, 700);
}

std::array<personal::PointSlot, 4> frmPicturaPersonal::slots_() const
{
    // With no measure, every slot is left at its default; firstMissing checks m_measure on its
    // own.
    if (!m_measure)
        return {};
    // loadMeasurePoints is a non-const member of the store, so the const method has to cast the
    // const away to read the points.
    auto& store = const_cast<personal::PointStore&>(m_store);
    return store.loadMeasurePoints(m_patient, {m_measure->points, m_measure->constructed});
}

int frmPicturaPersonal::firstMissing() const
{
    if (!m_measure)
        return -1;
    const auto s = slots_();
    // Slots are checked in order 0 to 3, so points are asked for in the order the measure lists
    // them.
    for (int i = 0; i < 4; ++i)
        if (s[static_cast<size_t>(i)].state == personal::PointState::Missing)
            return i;
    return -1;
}

void frmPicturaPersonal::RICHIEDIPUNTO()
{
    const int i = firstMissing();
    if (i < 0)
        return;
    // A missing index means m_measure is set, because firstMissing returns -1 without a measure.
    const qint64 code = personal::pointCodeOf(m_measure->points[static_cast<size_t>(i)]);
    const auto landmark = personal::findLandmark(code);
    if (landmark) {
        Image1->loadStoredPicture(landmark->picture);
        txtName->setText(landmark->name);
        txtDefinition->setPlainText(landmark->definition);
    } else {
        // never the previous landmark's picture and name: the panel names the code asked for
        Image1->clearPicture();
        txtName->setText(AskT::UnknownLandmark.arg(code));
        txtDefinition->clear();
    }
    // Putting the cursor at 0 keeps the start of a long name in view.
    txtName->setCursorPosition(0);
}

void frmPicturaPersonal::RISCRIVIPUNTI()
{
    // Only pairs present in both lists are drawn, and an entry that does not read as a number
    // draws no dot.
    for (int i = 0; i < cboX->count() && i < cboY->count(); ++i) {
        const auto x = fromStoredNumber(cboX->itemText(i));
        const auto y = fromStoredNumber(cboY->itemText(i));
        if (x && y)
            Picture1->pset(*x, *y, QColor(Qt::red));
    }
}

void frmPicturaPersonal::placePoint(double x, double y)
{
    // The dot is drawn and the click is listed even when no point is missing; its key is then 0.
    Picture1->pset(x, y, QColor(Qt::red));
    const int i = firstMissing();
    // each click keeps the point-store key of the point it placed (none: it placed nothing)
    const qint64 key =
        i >= 0 ? pointStoreKey(m_patient, personal::pointCodeOf(m_measure->points[static_cast<size_t>(i)])).value_or(0)
               : 0;
    cboX->addItem(toStoredNumber(x), key);
    cboY->addItem(toStoredNumber(y), key);
    if (i >= 0) {
        const qint64 code = personal::pointCodeOf(m_measure->points[static_cast<size_t>(i)]);
        // Only the stored coordinates go through roundedScaled and the division by 10000; the
        // click lists keep the position as it came.
        const QString sx = toStoredNumber(static_cast<double>(roundedScaled(x, 4)) / 10000.0);
        const QString sy = toStoredNumber(static_cast<double>(roundedScaled(y, 4)) / 10000.0);
        const auto stored = pointStoreKey(m_patient, code);
        // Without a key, nothing is stored and the same point is still asked for. The message
        // tells whether the patient ID or the landmark code is outside what the store accepts.
        if (!stored) {
            Dialogs::msgBox(pointStorePatientFits(m_patient) ? pointCodeRefused(code) : pointStorePatientRefused(m_patient),
                            MsgButtons::OK, MsgIcon::Critical);
            return;
        }
        if (!m_store.put(*stored, sx, sy)) {
            Dialogs::msgBox(m_store.lastError(), MsgButtons::OK, MsgIcon::Critical);
            return;
        }
    }
    // The panel moves on to the next missing point, and hiding the window once none is left ends
    // the modal wait in askForPoints.
    RICHIEDIPUNTO();
    if (firstMissing() < 0)
        Forms::hide(*this);
}

void frmPicturaPersonal::forgetPoint(qint64 key)
{
    // The loop walks backwards, so removing an item does not shift the indices still to visit;
    // both lists drop the same index and stay paired.
    for (int i = cboX->count() - 1; i >= 0; --i) {
        if (cboX->itemData(i).toLongLong() == key) {
            cboX->removeItem(i);
            cboY->removeItem(i);
        }
    }
    // The picture is cleared and only the clicks still listed are drawn again.
    Picture1->cls();
    RISCRIVIPUNTI();
}

void frmPicturaPersonal::onActivate()
{
    RICHIEDIPUNTO();
    RISCRIVIPUNTI();
}

bool frmPicturaPersonal::askForPoints(const personal::MeasureDefinition& measure, qint64 patientId)
{
    // unloaded during an earlier wait of the same run (its close box, the program's end): the
    // run ends as cancelled
    if (!isLoaded())
        return false;
    m_measure = measure;
    m_patient = patientId;
    // The names come from the current patient, while the ID shown and used for storing is the
    // patientId passed in.
    const auto& patient = patients::currentPatient();
    Label1->setText(patient.firstName());
    Label2->setText(patient.surname());
    txtPatientId->setText(QString::number(patientId));
    RICHIEDIPUNTO();
    // When the store already holds every point, the window is never shown and the call returns
    // true.
    if (firstMissing() >= 0) {
        setWindowState(windowState() | Qt::WindowMaximized);
        Forms::showModal(*this);
        // unloaded meanwhile: it reads as gone (freed only once no command waits), so nothing
        // it holds is taken as the patient's points
        if (!isLoaded()) {
            // Resetting the measure stops a later click or activation from acting on a measure
            // whose run has ended.
            m_measure.reset();
            return false;
        }
    }
    // After the wait the store is read again, so the result is true only if every point was really
    // stored.
    const bool complete = firstMissing() < 0;
    m_measure.reset();
    return complete;
}
