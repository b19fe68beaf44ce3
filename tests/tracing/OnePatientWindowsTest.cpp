// Every window stands on one patient: with two or three patients in one run, the clinical record
// (its "Tracing" page and age labels), the simulation's calibration factor, the tracing form's
// navigator and the digitising panel never show or use one patient's data for another.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QSqlRecord>

#include "analyses/ReportForm.h"
#include "analyses/ResultsRoadFixture.h"
#include "diagnosis/frmDiagnosi.h"
#include "intake/frmMain.h"
#include "intake/frmPunti.h"
#include "personal/frmPerRep.h"
#include "personal/frmTraceP.h"
#include "platform/LinePrinter.h"
#include "diagnosis/core/ComparativeRowsModel.h"
#include "diagnosis/frmZav.h"
#include "intake/port/ImageWindowPort.h"
#include "patients/ADO_Form.h"
#include "patients/PatientRoads.h"
#include "patients/frmCerca.h"
#include "patients/frmElenco.h"
#include "patients/frmInizio.h"
#include "patients/port/PatientsPort.h"
#include "platform/Clipboard.h"
#include "intake/frmMetodica.h"
#include "intake/frmPictura.h"
#include "intake/port/IntakePort.h"
#include "patients/ToothSizeForms.h"
#include "patients/core/PatientModels.h"
#include "patients/core/StoredCalibration.h"
#include "patients/frmCartellaClinica.h"
#include "patients/ShortTextBox.h"
#include "tracing/FrmVTO.h"
#include "tracing/frmSovrapp.h"
#include "tracing/TracingFixture.h"
#include "tracing/core/TracingCopies.h"
#include "tracing/port/TracingPort.h"

using namespace quendra;
using namespace quendra::test;

namespace {

// Pixels of a picture that are not white.
int inkOf(const QImage& image)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                ++ink;
    return ink;
}

class OnePatientWindows : public TracingTest {
protected:
    // A patient with a complete card (no landmarks) and an age to compute.
    static qint64 addUntraced(const QString& surname, const QString& birth)
    {
        return sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Maschile\", "
                                  "\"Data di nascita\", \"Data RX\") VALUES (?, 'Ugo', 1, ?, '2012-06-01')"),
                   {surname, birth})
            .lastInsertId()
            .toLongLong();
    }
};

}  // namespace

// The record stood on X when Y became current (the card moved, then the tooth-size form's
// "&Case history" showed the record again): it shows Y, its "Tracing" page draws Y's landmarks
// under Y's header, and the age labels never show X's age.
TEST_F(OnePatientWindows, TheClinicalRecordShowsTheCurrentPatientWithItsSketchAndAge)
{
    const qint64 x = addUntraced(QStringLiteral("Xeni"), QStringLiteral("2001-05-01"));
    const qint64 y = addTraced(QStringLiteral("Ypsi"), QStringLiteral("Ylva"));
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Maschile\" = 1, \"Data di nascita\" = '2004-01-01', "
                       "\"Data RX\" = '2012-06-01' WHERE \"ID\" = ?"),
        {y});
    auto& card = Forms::show<frmScheda>();
    card.Data1->seekKey(x);
    card.CalcolaEta();  // X is 11 years 1 month old
    auto& record = Forms::get<frmCartellaClinica>();
    record.Data1->seekKey(x);
    Forms::show(record);
    ASSERT_EQ(record.Label49->text(), "11");
    Forms::get<frmSchemaOccl>();  // the tooth-size form, left loaded on X
    Forms::show(card);

    card.Data1->seekKey(y);  // Y becomes current; its age is not computed yet
    Forms::get<frmSchemaOccl>().MnuCartClin->trigger();
    EXPECT_TRUE(record.isVisible());
    EXPECT_EQ(record.txtFields[9]->text(), QString::number(y));
    EXPECT_EQ(record.Label8[2]->text(), "Ypsi");
    EXPECT_TRUE(record.Label49->text().isEmpty());
    EXPECT_TRUE(record.Label48->text().isEmpty());
    EXPECT_GT(inkOf(record.Picture7->image()), 0);  // Y's sketch under Y's header

    // Y's own age, once computed, is shown beside Y
    card.CalcolaEta();
    EXPECT_EQ(record.Label49->text(), "8");
    EXPECT_EQ(record.Label48->text(), "5");
    // and X's record again: no sketch (X has no landmarks), no age of Y
    card.Data1->seekKey(x);
    QCoreApplication::processEvents();
    EXPECT_EQ(record.txtFields[9]->text(), QString::number(x));
    EXPECT_TRUE(record.Label49->text().isEmpty());
    EXPECT_EQ(inkOf(record.Picture7->image()), 0);
}

// The tracing form's navigator would move the header alone over the first patient's radiograph
// and tracing: it is greyed, the header stays with the tracing, and leaving the form leaves the
// current patient where it was.
TEST_F(OnePatientWindows, TheTracingFormsNavigatorNeverMovesTheHeaderAlone)
{
    const qint64 rossi = addTraced(QStringLiteral("Rossi"), QStringLiteral("Rita"));
    addTraced(QStringLiteral("Marchetti"), QStringLiteral("Mario"), 1.5, 0.5);
    makeCurrent(rossi);
    frmTrace& t = plainBackground();
    ASSERT_EQ(t.txtFields[9]->text(), QString::number(rossi));
    EXPECT_FALSE(t.navigator->isEnabled());
    for (QPushButton* b : t.navigator->findChildren<QPushButton*>())
        QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(t.txtFields[9]->text(), QString::number(rossi));
    Forms::show<frmScheda>();
    EXPECT_EQ(CurrentPatient::id(), rossi);
}

// The digitising form's panel of the last click starts empty for each patient.
TEST_F(OnePatientWindows, TheDigitisingPanelStartsEmptyForEachPatient)
{
    const qint64 a = addUntraced(QStringLiteral("Primo"), QStringLiteral("2001-05-01"));
    const qint64 b = addUntraced(QStringLiteral("Secondo"), QStringLiteral("2002-05-01"));
    ASSERT_TRUE(intake::positionRadiographOn(QString::number(a)));
    auto& pictura = Forms::get<frmPictura>();
    pictura.Picture1_MouseDown(Qt::LeftButton, 32.04, 47.08);
    ASSERT_FALSE(pictura.lblXX->text().isEmpty());
    // the same patient again keeps it
    ASSERT_TRUE(intake::positionRadiographOn(QString::number(a)));
    EXPECT_FALSE(pictura.lblXX->text().isEmpty());
    ASSERT_TRUE(intake::positionRadiographOn(QString::number(b)));
    for (QLabel* l : {pictura.lblX, pictura.lblY, pictura.lblXX, pictura.lblYY})
        EXPECT_TRUE(l->text().isEmpty()) << l->text().toStdString();
}

// ---- the calibration factor of the patient computed for ----------------------------------

namespace {

class FactorOfThePatient : public ResultsRoad {
protected:
    static void sql_exec(const QString& text)
    {
        QSqlQuery q(Database::open());
        ASSERT_TRUE(q.exec(text)) << text.toStdString();
    }
    static qint64 insertPatientWithFactor(const QString& factor)
    {
        QSqlQuery q(Database::open());
        q.prepare(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Taratura\") VALUES ('Alfa', 'Ada', ?)"));
        q.addBindValue(factor);
        q.exec();
        return q.lastInsertId().toLongLong();
    }
    void TearDown() override
    {
        ResultsRoad::TearDown();
        tracing::FrmPuntiBis().unload();
        patients::workingCalibration().reset();
    }

    // The forecast for the current patient: the moved nasion and menton after a growth period of
    // four years, or the message that refused it.
    static QString forecast(FrmVTO& w, ScriptedDialogs& dlg, bool refused = false)
    {
        dlg.clear();
        if (refused)
            dlg.answerMsgBox(MsgResult::OK);
        w.Slider1_MouseDown();
        w.Slider1->setValue(4);
        w.Slider1_MouseMove();
        w.Slider1_MouseUp();
        if (!dlg.messages().empty())
            return dlg.messages().back().text;
        const LandmarkSet p = tracing::FrmPuntiBis().points();
        auto at = [&p](int slot) { return QString::number(p.coordinate(slot).value_or(qQNaN()), 'f', 3); };
        return at(RecordPunti::N) + "/" + at(RecordPunti::yOf(RecordPunti::N)) + " " + at(RecordPunti::ME) + "/" +
               at(RecordPunti::yOf(RecordPunti::ME));
    }
};

}  // namespace

// The simulation computes with the factor of the patient it computes for: the working factor
// only when it was chosen for this patient, else the patient's stored factor; it refuses only when
// the patient has none.
TEST_F(FactorOfThePatient, TheSimulationTakesThePatientsOwnFactor)
{
    sql_exec("UPDATE \"Pazienti\" SET \"Taratura\" = '1.000' WHERE \"ID\" = 4");
    frmFine& hub = walkToHub(&frmMetodica::CheckZavro);
    ASSERT_EQ(hub.CmdRisultati_Click(), analyses::RunOutcome::Drawn);
    const qint64 other = insertPatientWithFactor(QStringLiteral("1.185"));
    dlg->clear();
    tracing::openSimulation(QImage(320, 240, QImage::Format_RGB32), CurrentPatient::id());
    auto* w = Forms::ifLoaded<FrmVTO>();
    ASSERT_NE(w, nullptr);
    const QString own = forecast(*w, *dlg);
    ASSERT_FALSE(own.contains("calibration")) << own.toStdString();

    struct Case {
        const char* name;
        std::function<void()> before;
    };
    const Case cases[] = {
        {"the working factor chosen for another patient",
         [other] {
             CurrentPatient::makeCurrent(other);
             patients::chooseWorkingFactor(other);
             CurrentPatient::makeCurrent(4);
         }},
        {"no working factor since the start", [] { patients::workingCalibration().reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        EXPECT_EQ(forecast(*w, *dlg), own);
    }
    // a patient with no factor at all is refused with the message
    sql_exec("UPDATE \"Pazienti\" SET \"Taratura\" = NULL WHERE \"ID\" = 4");
    patients::workingCalibration().reset();
    EXPECT_TRUE(forecast(*w, *dlg, true).contains("calibration factor is 0"));
}

// ---- the two-patient walk ------------------------------------------------------------------

namespace {

class TwoPatientWalk : public ResultsRoad, public ::testing::WithParamInterface<Road> {
protected:
    void TearDown() override
    {
        ResultsRoad::TearDown();
        tracing::FrmPuntiBis().unload();
        tracing::FrmPuntiTer().unload();
        patients::workingCalibration().reset();
        diagnosis::diagnosisSentences().reset();
        Clipboard::clear();
    }

    static QVariantMap row(qint64 id)
    {
        QSqlQuery q(Database::open());
        q.prepare(QStringLiteral("SELECT * FROM \"Pazienti\" WHERE \"ID\" = ?"));
        q.addBindValue(id);
        q.exec();
        QVariantMap out;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out[q.record().fieldName(i)] = q.value(i);
        return out;
    }
};

}  // namespace

// Every window that shows patient data is opened for A (the demonstration patient, computed) and
// left loaded as a real run leaves it; B becomes current by one of the program's roads; then
// nothing of A is shown for B in any window, acting there for B writes nothing of A into B's
// row, and A's row stays as it was.
TEST_P(TwoPatientWalk, NothingOfOnePatientReachesTheOther)
{
    const Road road = GetParam();
    QImage photo(120, 90, QImage::Format_RGB32);
    photo.fill(Qt::white);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    photo.save(&buf, "PNG");
    {
        QSqlQuery q(Database::open());
        q.prepare(QStringLiteral("UPDATE \"Pazienti\" SET \"Modgesso\" = ?, \"Taratura\" = '1.185' WHERE \"ID\" = 4"));
        q.addBindValue(png);
        ASSERT_TRUE(q.exec());
    }
    const qint64 a = 4;
    QSqlQuery insert(Database::open());
    ASSERT_TRUE(insert.exec(QStringLiteral(
        "INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Maschile\", \"Data di nascita\", \"Data RX\", "
        "\"Taratura\") VALUES ('Bianchi', 'Bruno', 1, '2009-02-03', '2021-04-05', '1.000')")));
    const qint64 b = insert.lastInsertId().toLongLong();
    frmFine& hub = walkToHub(&frmMetodica::CheckZavro);
    for (QCheckBox* frmMetodica::*box :
         {&frmMetodica::CheckStainer, &frmMetodica::CheckDowns, &frmMetodica::CheckMcNamara,
          &frmMetodica::CheckRicketts})
        choose(box);
    ASSERT_EQ(hub.CmdRisultati_Click(), analyses::RunOutcome::Drawn) << messageTextsOf(*dlg);

    // Every window loaded for A.
    const std::vector<ReportForm*> reports = {&Forms::get<frmSteiner>(), &Forms::get<frmDowns>(),
                                              &Forms::get<frmMcNamara>(), &Forms::get<frmRicketts>()};
    for (ReportForm* r : reports) {
        r->showReport();
        ASSERT_EQ(r->shownPatient(), a) << r->metaObject()->className();
    }
    auto& card = Forms::get<frmScheda>();
    card.CalcolaEta();
    auto& record = Forms::get<frmCartellaClinica>();
    ASSERT_TRUE(patients::positionClinicalRecord());
    Forms::show(record);
    patients::toothsize::calculateAnteriorRatio();
    auto& teeth = Forms::get<frmDiscrAnt>();
    teeth.pointReleased(10, 10);
    auto& pictura = Forms::get<frmPictura>();
    pictura.Picture1_MouseDown(Qt::LeftButton, 32.04, 47.08);
    patients::openDrawingEditor(QImage(200, 150, QImage::Format_RGB32), CurrentPatient::firstName(),
                                CurrentPatient::surname());
    auto& editor = Forms::get<ADO_Form>();
    editor.DrawCanvas1->drawing().addLine({10, 10}, {120, 90});
    tracing::openSimulation(editor.DrawCanvas1->drawing().render(), CurrentPatient::id());
    auto& vto = Forms::get<FrmVTO>();
    imagewindow::showForPatient(CurrentPatient::firstName(), CurrentPatient::surname(), QStringLiteral("4"), true);
    auto& trace = Forms::get<frmTrace>();
    trace.mnuReport_Click();  // the report chosen first, shown from the tracing
    auto& zav = Forms::show<frmZav>();
    ASSERT_EQ(zav.txtFields[9]->text(), "4");
    zav.diagnosisCommand();
    auto& diagnosis = Forms::get<frmDiagnosi>();
    ASSERT_EQ(diagnosis.txtID[9]->text(), "4");
    {
        // a sentence of A's, as a diagnosis of A leaves it on the report
        diagnosis::Sentences ofA;
        ofA[diagnosis::Sentence::Label1] = QStringLiteral("maxilla of A");
        diagnosis::diagnosisSentences().setSentences(a, ofA);
        diagnosis.activationSequence();
        ASSERT_EQ(diagnosis.sentence[1]->text(), "maxilla of A");
    }
    auto& punti = Forms::get<frmPunti>();
    auto& personal = Forms::get<frmTraceP>();  // A's personal tracing, as A's run leaves it
    {
        const QVariantMap ofA = row(a);
        personal.setPatient({a, ofA.value("Nome").toString(), ofA.value("cognome").toString(), {}, {}});
        Forms::get<frmPerRep>().startReport(
            {QStringLiteral("Mine"), {}, ofA.value("Nome").toString(), ofA.value("cognome").toString(), {}, {}, a});
        Forms::show(personal);
        Forms::show<frmPerRep>();
    }
    trace.mnusovrbianco->trigger();  // the superimposition, on A's tracing
    auto& superimposition = Forms::get<frmSovrapp>();
    ASSERT_EQ(superimposition.TextID->text(), "4");
    tracing::FrmPuntiBis().setRecord(landmarks(), a);  // A's working tracing, as a registration leaves it
    ASSERT_TRUE(tracing::FrmPuntiBis().holdsTracing());
    superimposition.BloccaTracciato();  // frozen as the first tracing
    ASSERT_TRUE(tracing::FrmPuntiTer().holdsTracing());
    ASSERT_EQ(record.txtFields[9]->text(), "4");
    ASSERT_TRUE(record.ImgGipso->hasPicture());  // A's plaster-model photo on its page
    ASSERT_GT(inkOf(record.Picture7->image()), 0);  // A's sketch on the "Tracing" page
    const QString ageOfA = record.Label49->text();
    ASSERT_FALSE(ageOfA.isEmpty());
    Forms::show(zav);  // the comparative report back on screen, for A
    ASSERT_EQ(zav.txtFields[9]->text(), "4");
    intake::storeLandmarks();  // what A's landmark record holds is A's, stored
    // A's tracing on the tracing form, and every window of A's data on screen
    ASSERT_EQ(tracing::tracingSurface().patientId(), a);
    ASSERT_TRUE(trace.Picture1->hasPicture());
    ASSERT_TRUE(tracing::FrmPuntiBis().holdsTracing());
    const std::vector<QWidget*> shownForA = {reports[0], reports[1], reports[2], reports[3], &zav, &diagnosis,
                                             &superimposition, &personal, &Forms::get<frmPerRep>()};
    for (QWidget* w : shownForA)
        ASSERT_TRUE(w->isVisible()) << w->metaObject()->className();
    const QVariantMap aBefore = row(a);
    const QVariantMap bBefore = row(b);
    dlg->clear();
    dlg->answerMsgBox(MsgResult::Yes);  // A's unsaved drawing: stored for A

    road.go(b);
    QCoreApplication::processEvents();
    ASSERT_EQ(CurrentPatient::id(), b);
    ASSERT_EQ(dlg->messages().size(), 1u) << messageTextsOf(*dlg);
    dlg->clear();

    // Nothing of A shown for B.
    EXPECT_EQ(record.txtFields[9]->text(), QString::number(b));
    EXPECT_EQ(record.Label8[2]->text(), "Bianchi");
    EXPECT_FALSE(record.ImgGipso->hasPicture());
    // (the card shown computes B's own age on some roads)
    EXPECT_TRUE(record.Label49->text().isEmpty() || patients::age().isFor(b)) << record.Label49->text().toStdString();
    EXPECT_EQ(teeth.txtFields[9]->text(), QString::number(b));
    EXPECT_EQ(teeth.pointsPlaced(), 0);
    EXPECT_FALSE(teeth.Picture1->hasPicture());
    for (const patients::DrawingItem& item : editor.DrawCanvas1->drawing().items())
        EXPECT_NE(item.kind, patients::DrawingItem::Kind::Line);
    EXPECT_FALSE(editor.DrawCanvas1->drawing().hasPicture());
    EXPECT_EQ(editor.Label2->text(), "Bianchi");
    EXPECT_FALSE(vto.PicLoad->hasPicture());
    EXPECT_EQ(vto.Label2->text(), "Bianchi");
    EXPECT_FALSE(imagewindow::worksForPatient());
    // the tracing form follows B: B's header over no radiograph or tracing of A
    EXPECT_EQ(trace.txtFields[9]->text().toLongLong(), b);
    EXPECT_NE(tracing::tracingSurface().patientId(), a);
    EXPECT_FALSE(trace.Picture1->hasPicture());
    // the windows of A's data have left the screen; the superimposition of A's tracing is gone
    for (QWidget* w : shownForA)
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
    EXPECT_TRUE(superimposition.TextID->text().isEmpty());
    EXPECT_FALSE(tracing::FrmPuntiTer().holdsTracing());
    // the landmark record and the digitising form stand on B
    EXPECT_EQ(punti.model().key(), std::optional<qint64>(b));
    EXPECT_EQ(pictura.Data1->boundKey(), std::optional<qint64>(b));
    // the comparative report keeps one patient: header and data agree
    EXPECT_FALSE(trace.navigator->isEnabled());
    EXPECT_EQ(zav.txtFields[9]->text().toLongLong(), diagnosis::comparativeRowsModel().patientId());
    EXPECT_EQ(patients::factorFor(b).value_or(0), 1.0);
    // the digitising form put on B shows none of A's clicks
    intake::positionRadiographOn(QString::number(b));
    for (QLabel* l : {pictura.lblX, pictura.lblY, pictura.lblXX, pictura.lblYY})
        EXPECT_TRUE(l->text().isEmpty());

    // Acting for B: the record saved and left by "&Patient form", the drawing stored.
    Forms::show(record);
    EXPECT_EQ(inkOf(record.Picture7->image()), 0);  // B has no landmarks to sketch
    record.texts.at(QStringLiteral("leeway"))->setText(QStringLiteral("for B"));
    record.mnuScheda->trigger();
    dlg->answerMsgBox(MsgResult::Yes);
    editor.SaveDrowing();
    EXPECT_TRUE(dlg->messages().size() == 1u) << messageTextsOf(*dlg);

    // The landmark record, the four reports and the diagnostic report: each header names the
    // patient whose data lies under it, and what each prints or stores is that patient's alone.
    const QString surnameOfA = aBefore.value("cognome").toString();
    const auto surnameOf = [&](qint64 id) {
        return id == a ? surnameOfA : id == b ? QStringLiteral("Bianchi") : QString();
    };
    const auto otherSurname = [&](qint64 id) { return id == a ? QStringLiteral("Bianchi") : surnameOfA; };
    const auto printed = [&](const std::function<void()>& print) {
        auto record = std::make_shared<PrintRecord>();
        LinePrinter::recordInto(record);
        dlg->answerPrint();
        print();
        LinePrinter::recordInto(nullptr);
        EXPECT_TRUE(record->ended);
        return record->lines().join(QLatin1Char('\n'));
    };
    const qint64 landmarksOf = punti.model().key().value_or(0);
    EXPECT_EQ(punti.Text2->text(), surnameOf(landmarksOf));
    if (landmarksOf == b) {
        EXPECT_FALSE(punti.model().isComplete());
    }
    EXPECT_TRUE(storeLandmarkRecord());
    for (ReportForm* r : reports) {
        SCOPED_TRACE(r->metaObject()->className());
        EXPECT_EQ(r->shownPatient(), r->cells().patientId());
        r->showReport();
        EXPECT_EQ(r->shownPatient(), r->cells().patientId());
        EXPECT_EQ(r->Label8[2]->text(), surnameOf(r->shownPatient()));
        const QString text = printed([r] { r->CommandStampa_Click(); });
        EXPECT_TRUE(text.contains(surnameOf(r->shownPatient()))) << text.toStdString();
        EXPECT_FALSE(text.contains(otherSurname(r->shownPatient()))) << text.toStdString();
    }
    // the superimposition names the record it would lay, and freezes no tracing of A as B's
    const qint64 partner = superimposition.TextID->text().toLongLong();
    EXPECT_TRUE(superimposition.Label2->text().contains(surnameOf(partner)))
        << superimposition.Label2->text().toStdString();
    EXPECT_FALSE(tracing::FrmPuntiBis().holdsTracing() && tracing::FrmPuntiBis().patientId() != CurrentPatient::id());
    superimposition.BloccaTracciato();
    EXPECT_TRUE(tracing::FrmPuntiTer().patientId() != b || !tracing::FrmPuntiTer().holdsTracing());
    Forms::show(diagnosis);
    EXPECT_EQ(diagnosis.txtID[9]->text(), QString::number(b));
    EXPECT_EQ(diagnosis.Label17->text(), "Bianchi");
    for (const auto& [n, l] : diagnosis.sentence) {
        if (n != 18) {
            EXPECT_TRUE(l->text().isEmpty()) << "Label" << n << ": " << l->text().toStdString();
        }
    }
    const QString diagnosisText = printed([&diagnosis] { diagnosis.printCommand(); });
    EXPECT_FALSE(diagnosisText.contains(surnameOfA)) << diagnosisText.toStdString();
    // the personal tracing keeps its run's patient, and hands the picture on under that patient's name
    EXPECT_EQ(personal.txtFields[9]->text(), QString::number(personal.patient()));
    EXPECT_EQ(personal.Label7[1]->text(), surnameOf(personal.patient()));
    card.CalcolaEta();  // B's age known now
    for (QLabel* l : {personal.Label2[1], personal.Label4[1]})
        EXPECT_TRUE(l->text().isEmpty() || patients::age().isFor(personal.patient())) << l->text().toStdString();
    personal.handToImageWindow();
    auto& images = Forms::get<frmMain>();
    EXPECT_EQ(images.Label3->text(), QString::number(personal.patient()));
    EXPECT_EQ(images.Label2->text(), surnameOf(personal.patient()));
    // the report sheet of A's run names A alone, on screen and printed
    auto& sheet = Forms::get<frmPerRep>();
    EXPECT_TRUE(sheet.sheetLines().join('\n').contains(surnameOfA));
    EXPECT_FALSE(sheet.sheetLines().join('\n').contains("Bianchi"));
    const QString sheetText = printed([&sheet] { sheet.printReport(); });
    EXPECT_TRUE(sheetText.contains(surnameOfA)) << sheetText.toStdString();
    EXPECT_FALSE(sheetText.contains("Bianchi")) << sheetText.toStdString();
    // a run for B shows B's own age (born 3 Feb 2009, X-ray of 5 Apr 2021)
    personal.setPatient({b, QStringLiteral("Bruno"), QStringLiteral("Bianchi"), {}, {}});
    EXPECT_EQ(personal.Label2[1]->text(), "12");
    EXPECT_EQ(personal.Label4[1]->text(), "2");

    // Whatever changed in one patient's row (B's typed text; A's own pending results stored when
    // its windows left it) never took the other patient's value.
    const QVariantMap aAfter = row(a);
    const QVariantMap bAfter = row(b);
    EXPECT_EQ(bAfter.value("leeway").toString(), "for B");
    const auto nothingOfTheOther = [](const QVariantMap& before, const QVariantMap& after, const QVariantMap& other,
                                      const char* whose) {
        for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
            if (it.key() == "ID" || it.value().isNull() || it.value() == before.value(it.key()))
                continue;
            EXPECT_NE(it.value(), other.value(it.key())) << whose << it.key().toStdString();
        }
    };
    nothingOfTheOther(bBefore, bAfter, aBefore, "B got A's ");
    nothingOfTheOther(aBefore, aAfter, bBefore, "A got B's ");
    patients::CanvasDrawing drawn;
    drawn.addDrawing(bAfter.value("Disegno1").toByteArray());
    for (const patients::DrawingItem& item : drawn.items())
        EXPECT_NE(item.kind, patients::DrawingItem::Kind::Line);
    patients::CanvasDrawing ofA;
    ASSERT_TRUE(ofA.addDrawing(aAfter.value("Disegno1").toByteArray()));
    EXPECT_EQ(ofA.items().back().kind, patients::DrawingItem::Kind::Line);
}

INSTANTIATE_TEST_SUITE_P(Roads, TwoPatientWalk, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<Road>& info) { return roadName(info.param); });
