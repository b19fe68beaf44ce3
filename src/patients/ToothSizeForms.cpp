/*
 * Runs the two tooth-size forms, total ratio and anterior ratio, which measure teeth on the
 * patient's plaster-model photograph, and the calls that open them. Each click on the photograph
 * leaves a red mark and its coordinates go into the hidden cboX and cboY lists. The prompt then
 * moves on until ts::pointCount points are placed, and "Show results" passes them to ts::compute.
 * The results are written into the clinical record's fields and that record is stored, but only
 * when the record can stand on the patient measured here. A PatientBinding ties each form to the
 * current patient: points placed but not measured are kept per patient in m_kept and placed again
 * when the form is activated for him. openToothSize positions the record and the form on the
 * current patient and loads or asks for the photograph before the form is shown.
 */
#include "patients/ToothSizeForms.h"

#include <QGridLayout>
#include <QMenuBar>
#include <QScrollArea>
#include <QVBoxLayout>
#include <utility>

#include "common/Units.h"
#include "patients/PatientTexts.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmLente.h"
#include "patients/frmScheda.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsPort.h"
#include "patients/port/ProgramEnd.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/PictureFile.h"
#include "platform/TextLabel.h"

using namespace quendra;
namespace ts = quendra::patients::toothsize;

// Builds one row with the bound name, surname and ID, the prompt, Reset and "Show results", and
// below it the photograph, which spans the grid's seven columns. The prompt and the button stay
// hidden until Reset or the last point shows them.
ToothSizeForm::ToothSizeForm(ts::Kind kind) : m_kind(kind)
{
    setWindowTitle(kind == ts::Kind::Total ? QStringLiteral("Total Ratio") : QStringLiteral("Anterior Ratio"));
    Data1 = new DataControl(this);
    Data1->setRecordSource(QStringLiteral("Pazienti"));
    Data1->setVisible(false);
    auto* central = new QWidget(this);
    auto* g = new QGridLayout(central);
    Label199 = new TextLabel(central);
    Label8.add(2, new TextLabel(central));
    txtFields.add(9, new QLineEdit(central));
    txtFields[9]->setEnabled(false);
    txtFields[9]->setMaximumWidth(90);
    g->addWidget(Label199, 0, 0);
    g->addWidget(Label8[2], 0, 1);
    g->addWidget(txtFields[9], 0, 2);
    lblMesDist = new TextLabel(central);
    lblMesDist->setAlignment(Qt::AlignCenter);
    lblMesDist->setAutoFillBackground(true);
    lblMesDist->setStyleSheet(QStringLiteral("background-color: yellow;"));
    lblMesDist->setMinimumWidth(220);
    lblMesDist->hide();
    g->addWidget(lblMesDist, 0, 3);
    cmdLocalizza = new QPushButton(QStringLiteral("&Reset"), central);
    cmdOK = new QPushButton(QStringLiteral("Show results"), central);
    g->addWidget(cmdLocalizza, 0, 4);
    g->addWidget(cmdOK, 0, 5);
    // The photograph at one of its pixels a screen pixel (the measure's scale), scrolled to every
    // tooth when it is larger than the form: the box takes at least the photograph's size.
    photoScroll = new QScrollArea(central);
    photoScroll->setWidgetResizable(true);
    photoScroll->setMinimumSize(640, 420);
    Picture1 = new PictureBox;
    Picture1->setAutoRedraw(true);
    Picture1->setScaleMode(ScaleMode::Millimetres);
    Picture1->setCursor(Qt::CrossCursor);
    photoScroll->setWidget(Picture1);
    connect(Picture1, &PictureBox::pictureChanged, this,
            [this] { Picture1->setMinimumSize(Picture1->picture().size()); });
    g->addWidget(photoScroll, 1, 0, 1, 7);
    g->setColumnStretch(6, 1);
    g->setRowStretch(1, 1);
    cboX = new QComboBox(central);
    cboY = new QComboBox(central);
    lblX = new TextLabel(central);
    lblY = new TextLabel(central);
    // The lists and coordinate labels only hold the placed points and are never shown; cboX and
    // cboY are what showResults and the binding read back.
    for (QWidget* w : std::initializer_list<QWidget*>{cboX, cboY, lblX, lblY})
        w->hide();
    setCentralWidget(central);
    Data1->bind(QStringLiteral("Nome"), Label199);
    Data1->bind(QStringLiteral("Cognome"), Label8[2]);
    Data1->bind(QStringLiteral("ID"), txtFields[9]);
    // Points placed and not yet measured are the user's clicks: they are put aside for their
    // patient when another one becomes current, and placed again when the form is shown for him.
    patients::UnsavedWork clicks;
    // Pending from the first point until results are shown; any new point clears m_measured, so it
    // becomes pending again.
    clicks.pending = [this] { return pointsPlaced() > 0 && !m_measured; };
    // Replaces whatever was kept for that patient with the current pairs, stopping at the shorter
    // of the two lists.
    clicks.keep = [this](qint64 own) {
        std::vector<QPointF>& kept = m_kept[own];
        kept.clear();
        for (int i = 0; i < cboX->count() && i < cboY->count(); ++i)
            kept.emplace_back(cboX->itemText(i).toDouble(), cboY->itemText(i).toDouble());
    };
    patientBinding =
        new patients::PatientBinding(this, std::move(clicks), [this](qint64 current) { followPatient(current); });
    // Each time Data1 moves, the binding is bound to the ID the form now shows, or 0 with no
    // record.
    connect(Data1, &DataControl::Reposition, this,
            [this] { patientBinding->bindTo(measuredPatient()); });
    connect(cmdLocalizza, &QPushButton::clicked, this, [this] { Reset(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { showResults(); });
    // A tooth measured as missing has both its points on one spot: the second click comes as a
    // double click, which gives no click. Its point is placed all the same, so it moves the
    // prompt on as a click does.
    connect(Picture1, &PictureBox::dblClick, this, [this](Qt::MouseButton) { m_secondClick = true; });
    connect(Picture1, &PictureBox::mouseUp, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, double x, double y) {
                pointReleased(x, y);
                // std::exchange clears the flag as it reads it, so one double click moves the
                // prompt on exactly once.
                if (std::exchange(m_secondClick, false))
                    pictureClicked();
            });
    connect(Picture1, &PictureBox::click, this, [this](Qt::MouseButton) { pictureClicked(); });
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuZoom = menuBar()->addMenu(QStringLiteral("Zoom"));
    resize(860, 620);
}

qint64 ToothSizeForm::measuredPatient()
{
    // 0 stands for no patient; Reset and showResults test for it.
    return Data1->hasCurrentRecord() ? Data1->value(QStringLiteral("ID")).toLongLong() : 0;
}

// Moves to the given patient and throws away every point, the photograph, the prompt and the
// results button, so nothing of the former patient can be measured or stored for the new one.
void ToothSizeForm::followPatient(qint64 current)
{
    Data1->seekKey(current);
    cboX->clear();
    cboY->clear();
    lblX->clear();
    lblY->clear();
    Picture1->clearPicture();
    cmdOK->hide();
    lblMesDist->hide();
}

void ToothSizeForm::showMagnifier()
{
    Forms::get<frmLente>().showAt(4000, 4000);
}

void ToothSizeForm::hideMagnifier()
{
    // Only a lens already loaded is hidden; none is created just to hide it.
    if (auto* lens = Forms::ifLoaded<frmLente>())
        Forms::hide(*lens);
}

void ToothSizeForm::onLoad()
{
    lblX->clear();
    lblY->clear();
    cmdOK->hide();
}

void ToothSizeForm::onActivate()
{
    lblX->clear();
    lblY->clear();
    cmdOK->hide();
    // only the photograph of the patient measured here, in place before Reset looks for it
    auto& record = Forms::get<frmCartellaClinica>();
    if (record.recordPatient() == measuredPatient() && record.ImgGipso->hasPicture())
        Picture1->setPicture(record.ImgGipso->image());  // (null when it cannot be read: Reset tells why)
    // Reset empties the lists and sets the first prompt, so the kept points must be placed after
    // it or they would be wiped.
    Reset();
    restoreKeptPoints();
}

void ToothSizeForm::restoreKeptPoints()
{
    const qint64 patient = measuredPatient();
    const auto it = m_kept.find(patient);
    // In any of these cases nothing is replayed and the kept set stays for a later activation.
    if (it == m_kept.end() || !Picture1->hasPicture() || !patientBinding->isCurrent())
        return;
    // Taken out and erased before the replay, so the same points are not placed twice on the next
    // activation.
    const std::vector<QPointF> points = std::move(it->second);
    m_kept.erase(it);
    // Each point goes through the same two steps as a real click. With a full set kept, the last
    // pictureClicked shows the results button.
    for (const QPointF& p : points) {
        pointReleased(p.x(), p.y());
        pictureClicked();
    }
}

bool ToothSizeForm::tellUnreadPhoto()
{
    // stored (the measured patient's record holds its bytes), but its picture could not be read
    auto& record = Forms::get<frmCartellaClinica>();
    // True only when the record stands on the measured patient, holds stored bytes, and still
    // gives a null image.
    if (record.recordPatient() != measuredPatient() || !record.ImgGipso->hasPicture())
        return false;
    if (!record.ImgGipso->image().isNull())
        return false;
    tellUnreadStoredPicture(record.ImgGipso->lastRefusal());
    return true;
}

void ToothSizeForm::leaveForRecord()
{
    Forms::hide(*this);
    Forms::show<frmCartellaClinica>();
    hideMagnifier();
}

void ToothSizeForm::Reset()
{
    if (!Picture1->hasPicture()) {
        // a photograph stored but not readable now is told by its cause, never as none; with
        // nothing to measure on, the form is not left open blank
        if (measuredPatient() != 0 && tellUnreadPhoto()) {
            leaveForRecord();
            return;
        }
        // The anterior form returns silently here; only the total form says there is no picture.
        if (m_kind == ts::Kind::Total)
            Dialogs::msgBox(QStringLiteral("No picture stored! "), MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    cboX->clear();
    cboY->clear();
    Picture1->cls();
    cmdOK->hide();
    lblMesDist->setText(ts::prompt(m_kind, 1));
    lblMesDist->show();
    lblX->clear();
    lblY->clear();
}

void ToothSizeForm::pointReleased(double x, double y)
{
    // Marks the point with a dot and a red circle of radius 0.4 in the box's scale.
    Picture1->pset(x, y);
    Picture1->circle(x, y, 0.4, QColor(255, 0, 0));
    const QLocale loc;
    lblX->setText(loc.toString(x, 'f', 1));
    lblY->setText(loc.toString(y, 'f', 1));
    // The lists keep the numbers with a decimal point, the form they are read back in.
    cboX->addItem(QString::number(x, 'g', 17));
    cboY->addItem(QString::number(y, 'g', 17));
    // Any new point means the results shown no longer match the points.
    m_measured = false;
}

void ToothSizeForm::pictureClicked()
{
    // The button is visible only once every point is placed, so a further click first shows the
    // results for those points.
    if (!cmdOK->isHidden()) {
        showResults();
        hideMagnifier();
    }
    // n already counts this click's point. With 3 placed and more needed, the prompt for point 4
    // is shown; at exactly the count it asks for OK; above the count, or at 0, the prompt is left
    // as it is.
    const int n = pointsPlaced();
    const int all = ts::pointCount(m_kind);
    if (n >= 1 && n < all) {
        lblMesDist->setText(ts::prompt(m_kind, n + 1));
    } else if (n == all) {
        lblMesDist->setText(ts::OkPrompt);
        cmdOK->show();
    }
}

void ToothSizeForm::showResults()
{
    hideMagnifier();
    std::vector<QPointF> points;
    const int all = ts::pointCount(m_kind);
    for (int i = 0; i < all; ++i) {
        // A point missing from either list is read as 0.0, so compute always gets exactly
        // pointCount points.
        const double x = i < cboX->count() ? cboX->itemText(i).toDouble() : 0.0;
        const double y = i < cboY->count() ? cboY->itemText(i).toDouble() : 0.0;
        points.emplace_back(x, y);
    }
    const ts::Results r = ts::compute(m_kind, points);
    auto& record = Forms::get<frmCartellaClinica>();
    // The results are the measured patient's: they go into that patient's record or nowhere.
    const qint64 patient = measuredPatient();
    // Refused when there is no patient, when the record stands elsewhere and cannot be moved, or
    // when the move succeeded but the record still shows another patient.
    if (patient == 0 || (record.recordPatient() != patient && !record.Data1->seekKey(patient)) ||
        record.recordPatient() != patient) {
        Dialogs::msgBox(patients::texts::ToothSizeNotStored.arg(Label199->text() + QLatin1Char(' ') + Label8[2]->text()),
                        MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    // Set only once the target is confirmed, so a refused store leaves the points pending for the
    // binding.
    m_measured = true;
    auto write = [&record](ts::Out o, const QString& text) {
        switch (o) {
        case ts::UpperTotal: record.Text7[0]->setText(text); break;
        case ts::LowerTotal: record.Text6[0]->setText(text); break;
        case ts::TotalRatio: record.Label18[0]->setText(text); break;
        case ts::TotalJudgement: record.Label21->setText(text); break;
        case ts::UpperAnterior: record.Text7[1]->setText(text); break;
        case ts::LowerAnterior: record.Text6[1]->setText(text); break;
        case ts::AnteriorRatio: record.Label18[1]->setText(text); break;
        case ts::AnteriorJudgement: record.Label26->setText(text); break;
        case ts::UpperAvailable: record.Text6[3]->setText(text); break;
        case ts::UpperNeeded: record.Text6[4]->setText(text); break;
        case ts::LowerAvailable: record.Text6[6]->setText(text); break;
        case ts::LowerNeeded: record.Text6[7]->setText(text); break;
        case ts::UpperDiscrepancy: record.Label18[2]->setText(text); break;
        case ts::LowerDiscrepancy: record.Label18[3]->setText(text); break;
        case ts::OutCount: break;
        }
    };
    // Only outputs that compute filled are written, and none of them when the results are
    // implausible.
    for (int o = 0; o < ts::OutCount; ++o)
        if (r.writes[size_t(o)] && !r.implausible)
            write(ts::Out(o), *r.writes[size_t(o)]);
    // What was measured is the patient's at once.
    const auto store = [&record] {
        if (record.Data1->hasCurrentRecord())
            record.Data1->UpdateRecord();
    };
    // On an error, whatever was written is still stored before the message is shown, and the
    // record is brought back.
    if (r.error) {
        store();
        Dialogs::msgBox(ts::ErrorMessage, MsgButtons::OK, MsgIcon::Critical);
        Forms::hide(*this);
        Forms::show(record);
        return;
    }
    Forms::show(record);
    Forms::hide(*this);
    // The record is hidden during the message, then every output field is blanked, and the blanks
    // are what store() writes.
    if (r.implausible) {
        Forms::hide(record);
        Dialogs::msgBox(ts::ImplausibleMessage, MsgButtons::OK);
        Forms::show(record);
        for (int o = 0; o < ts::OutCount; ++o)
            write(ts::Out(o), QString());
        hideMagnifier();
    }
    store();
    // Only the total form unloads the lens; the anterior form has already hidden it at the start
    // of showResults.
    if (m_kind == ts::Kind::Total)
        Forms::unload<frmLente>();
}

// cancel is never set, so closing is never refused. While the program ends nothing is shown;
// otherwise the record takes the form's place.
void ToothSizeForm::onUnload(bool& cancel)
{
    (void)cancel;
    if (programEnding())
        return;
    Forms::hide(*this);
    Forms::show<frmCartellaClinica>();
    hideMagnifier();
}

// "Patient form" hides this form and any loaded record before showing the patient form. Close
// hides the form and the lens.
frmSchemaOccl::frmSchemaOccl() : ToothSizeForm(ts::Kind::Total)
{
    mnuScheda = mnuFile->addAction(QStringLiteral("&Patient form"));
    MnuCartClin = mnuFile->addAction(QStringLiteral("&Case history"));
    mnuFile->addSeparator();
    mnuESCi = mnuFile->addAction(QStringLiteral("&Close"));
    mnushow = mnuZoom->addAction(QStringLiteral("Show"));
    mnurem = mnuZoom->addAction(QStringLiteral("Remove"));
    connect(mnuScheda, &QAction::triggered, this, [this] {
        Forms::hide(*this);
        if (auto* record = Forms::ifLoaded<frmCartellaClinica>())
            Forms::hide(*record);
        Forms::show<frmScheda>();
        hideMagnifier();
    });
    connect(MnuCartClin, &QAction::triggered, this, [this] {
        Forms::hide(*this);
        Forms::show<frmCartellaClinica>();
        hideMagnifier();
    });
    connect(mnuESCi, &QAction::triggered, this, [this] {
        Forms::hide(*this);
        hideMagnifier();
    });
    connect(mnushow, &QAction::triggered, this, [this] { showMagnifier(); });
    connect(mnurem, &QAction::triggered, this, [this] { hideMagnifier(); });
}

// Here Close only hides the form and leaves any lens showing.
frmDiscrAnt::frmDiscrAnt() : ToothSizeForm(ts::Kind::Anterior)
{
    mnuCartellaclinica = mnuFile->addAction(QStringLiteral("&Case history"));
    mnuScheda = mnuFile->addAction(QStringLiteral("&Patient form"));
    mnuFile->addSeparator();
    mnuesci = mnuFile->addAction(QStringLiteral("&Close"));
    mnumos = mnuZoom->addAction(QStringLiteral("&Show"));
    mnunas = mnuZoom->addAction(QStringLiteral("&Remove"));
    connect(mnuCartellaclinica, &QAction::triggered, this, [this] {
        Forms::hide(*this);
        Forms::show<frmCartellaClinica>();
        hideMagnifier();
    });
    connect(mnuScheda, &QAction::triggered, this, [this] {
        Forms::hide(*this);
        Forms::show<frmScheda>();
        if (auto* record = Forms::ifLoaded<frmCartellaClinica>())
            Forms::hide(*record);
        hideMagnifier();
    });
    connect(mnuesci, &QAction::triggered, this, [this] { Forms::hide(*this); });
    connect(mnumos, &QAction::triggered, this, [this] { showMagnifier(); });
    connect(mnunas, &QAction::triggered, this, [this] { hideMagnifier(); });
}

namespace quendra::patients::toothsize {

namespace {

// F must be one of the forms above: it is reached through Data1, Picture1 and leaveForRecord.
template <class F>
void openToothSize(const QString& question)
{
    // Both forms stand on the current patient: the results are that patient's.
    const QString id = CurrentPatient::idText();
    auto& record = Forms::get<frmCartellaClinica>();
    record.Data1->seekKey(id);
    F& form = Forms::get<F>();
    form.Data1->seekKey(id);
    // Three cases: with no stored photograph, one is asked for and loaded; with one stored and an
    // empty form, it is read into the form; with a form already holding a picture, the form is
    // just shown.
    if (!record.ImgGipso->hasPicture()) {
        if (Dialogs::msgBox(question, MsgButtons::YesNo) != MsgResult::Yes)
            return;
        FileDialogOptions options;
        options.filter = texts::PictureFilter;
        const FileDialogResult chosen = Dialogs::openFile(options);
        if (!chosen.accepted)
            return;
        // refused before it is read when beyond the picture cap or no regular file; told as the
        // record's "Load picture" tells it, the photograph left as it was
        QByteArray bytes;
        // Empty bytes mean the file itself was refused, which is told as Invalid; otherwise the
        // record's own refusal names the cause.
        if (readPictureFileBytes(chosen.fileName, &bytes) != PictureLoad::Ok ||
            !record.ImgGipso->setPictureBytes(bytes)) {
            tellRefusedPicture(bytes.isEmpty() ? imaging::PictureGate::Invalid : record.ImgGipso->lastRefusal(),
                               texts::InvalidImage);
            return;
        }
        // Stored at once, so the chosen photograph belongs to the patient's record before any
        // measuring.
        if (record.Data1->hasCurrentRecord())
            record.Data1->UpdateRecord();
        form.Picture1->setPicture(record.ImgGipso->image());  // the photograph just chosen, before it shows
    } else if (!form.Picture1->hasPicture()) {
        // stored: its picture, or why it cannot be read now (the form is not opened over nothing)
        const QImage photo = record.ImgGipso->image();
        if (photo.isNull()) {
            tellUnreadStoredPicture(record.ImgGipso->lastRefusal());
            // A hidden form is simply not shown; a visible one gives way to the record.
            if (form.isVisible())
                form.leaveForRecord();  // (left blank when it followed this patient)
            return;
        }
        form.Picture1->setPicture(photo);
    }
    Forms::show(form);
}

}  // namespace

void calculateBolton()
{
    openToothSize<frmSchemaOccl>(
        QStringLiteral("There are not images of plaster models! Do you wish to load one? (150 Dpi!)"));
}

void calculateAnteriorRatio()
{
    openToothSize<frmDiscrAnt>(QStringLiteral("There are not images of plaster models! Do you wish to load one?"));
}

void calculateDentoBasal()
{
    auto& record = Forms::get<frmCartellaClinica>();
    // A filled Label18[2] (the upper discrepancy that Bolton results write) ends this silently;
    // otherwise, on Yes, the total form is opened.
    if (!record.Label18[2]->text().isEmpty())
        return;
    if (Dialogs::msgBox(QStringLiteral("You need Bolton analysis done. Will you go on?"), MsgButtons::YesNo)
        == MsgResult::Yes)
        calculateBolton();
}

}  // namespace quendra::patients::toothsize
