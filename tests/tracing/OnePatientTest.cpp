// One patient's data on the tracing form: "Only trace" and the plain-background sketches write
// only the current patient's own values into the current patient's rows, the working tracing
// goes when the current patient changes, and the right click registers the current patient.
#include <gtest/gtest.h>

#include <QBuffer>

#include "diagnosis/core/ComparativeRows.h"
#include "diagnosis/core/DiagnosisModels.h"
#include "diagnosis/frmZav.h"
#include "patients/core/PatientModels.h"
#include "patients/frmScheda.h"
#include "tracing/TracingFixture.h"
#include "tracing/TracingWiring.h"

using namespace quendra;
using namespace quendra::test;

namespace {

const QPoint At(212, 180);
const QPoint AtPartner(150, 150);

// The nine rows a sketch writes, by their result labels.
const int kSketchRows[] = {12, 13, 14, 18, 31, 34, 35, 36, 37};

QString resultLabel(int row)
{
    return QString::fromUtf8(diagnosis::comparativeRow(row).resultLabel);
}

class OnePatient : public TracingTest {
protected:
    void SetUp() override
    {
        TracingTest::SetUp();
        diagnosis::comparativeRowsModel().reset();
        diagnosis::diagnosisSentences().reset();
        a = addTraced(QStringLiteral("Rossi"), QStringLiteral("Anna"));
        b = addTraced(QStringLiteral("Verdi"), QStringLiteral("Bruno"), 3.2, -1.7);
        // B's face is not A's moved: its chin and nasion lie elsewhere, so every measured row
        // tells the two apart.
        for (int x : {int(RecordPunti::N), int(RecordPunti::PG), int(RecordPunti::GN)}) {
            sql(QStringLiteral("UPDATE \"Pazienti\" SET %1 = %1 + 4, %2 = %2 + 3 WHERE \"ID\" = ?")
                    .arg(Database::quoted(RecordPunti::fieldName(x)),
                         Database::quoted(RecordPunti::fieldName(RecordPunti::yOf(x)))),
                {b});
        }
        // each patient's own factor, which every computation for that patient takes
        sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Taratura\" = '1.000' WHERE \"ID\" IN (?, ?)"), {a, b});
    }
    void TearDown() override
    {
        TracingTest::TearDown();
        diagnosis::comparativeRowsModel().reset();
        diagnosis::diagnosisSentences().reset();
        patients::workingCalibration().reset();
    }

    // The rows belong to `id` and hold "kept" in the nine sketch rows.
    static void rowsOf(qint64 id)
    {
        auto& rows = diagnosis::comparativeRowsModel();
        rows.setPatientId(id);
        for (int row : kSketchRows)
            rows.setText(resultLabel(row), QStringLiteral("kept"));
    }
    static std::map<int, QString> sketchResults()
    {
        std::map<int, QString> out;
        for (int row : kSketchRows)
            out[row] = diagnosis::comparativeRowsModel().text(resultLabel(row));
        return out;
    }
    RecordPunti storedRecord(qint64 id) const
    {
        RecordPunti r;
        for (int slot = 0; slot < RecordPunti::SlotCount; ++slot)
            if (const QString f = RecordPunti::fieldName(slot); !f.isEmpty())
                r.setText(slot, stored(id, f).toString());
        return r;
    }

    qint64 a = 0;
    qint64 b = 0;
};

// "Only trace" on B while the rows hold A's results and A's age and sex norms: B's results stand
// beside B's own norms (a boy of exactly ten, worked by hand from the norm formulas), and the
// diagnosis then run for B stores on B the flags of those rows.
TEST_F(OnePatient, OnlyTraceOnAnotherPatientBringsThatPatientsNorms)
{
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Femminile\" = 1, \"Data di nascita\" = "
                       "'2010-03-15', \"Data RX\" = '2022-09-20' WHERE \"ID\" = ?"),
        {a});
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Maschile\" = 1, \"Data di nascita\" = "
                       "'2012-01-10', \"Data RX\" = '2022-01-10' WHERE \"ID\" = ?"),
        {b});
    // A's rows: a girl of twelve and a half.
    auto& rows = diagnosis::comparativeRowsModel();
    rows.setPatientId(a);
    const std::pair<const char*, const char*> normsOfA[] = {
        {"Label160(0)", "3.7"}, {"Label52", "88.2"},  {"Label130", "27.2"},
        {"Label88", "27.8"},    {"Label48", "0.8"},   {"Label17", "15.5"},
        {"Label62", "-5.5"},    {"Label147", "88.5"}, {"Label136", "111.3"},
        {"Label154(2)", "79.5"}, {"Label9(1)", "62.2"}};
    for (const auto& [label, text] : normsOfA)
        rows.setText(QString::fromLatin1(label), QString::fromLatin1(text));

    makeCurrent(b);
    Forms::get<frmTrace>().OnlyTrace();

    EXPECT_EQ(rows.patientId(), b);
    const std::pair<const char*, const char*> normsOfB[] = {
        {"Label160(0)", "5.3"},  // |0.667 x 10 - 12|
        {"Label52", "87.3"},     // 84 + 0.333 x 10
        {"Label130", "26.3"},    // 23 + 0.333 x 10
        {"Label88", "26.5"},     // 21.5 + 0.5 x 10
        {"Label48", "1.7"},      // 5 - 0.333 x 10
        {"Label17", "13.0"},     // 3 + 10
        {"Label62", "-3.0"},     // 7 - 10
        {"Label147", "89.2"},    // 71.2 + 1.8 x 10
        {"Label136", "110.2"},   // 82.2 + 2.8 x 10
        {"Label154(2)", "80.9"}, // 89.2 / 110.2 x 100
        {"Label9(1)", "63.8"}};  // 51.8 + 1.2 x 10
    for (const auto& [label, text] : normsOfB)
        EXPECT_EQ(rows.text(QString::fromLatin1(label)), QString::fromLatin1(text)) << label;
    EXPECT_FALSE(rows.result(12).text.isEmpty());

    // The diagnosis for B reads B's rows: the flags stored on B are those of B's norms.
    auto& zav = Forms::show<frmZav>();
    ASSERT_EQ(CurrentPatient::id(), b);
    zav.diagnosisCommand();
    const auto expected = diagnosis::diagnosiAutomatica(rows, b, {});
    ASSERT_TRUE(expected);
    const char* flagFields[] = {"prima",  "seconda",  "terza",   "ipomand", "normomand", "ipermand",
                                "Ipomax", "Normomax", "Ipermax", "BL1_2",   "BL1_3"};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(stored(b, QString::fromLatin1(flagFields[i])).toInt() != 0,
                  expected->flags[static_cast<diagnosis::ClassFlag>(i)])
            << flagFields[i];
    EXPECT_EQ(diagnosis::diagnosisSentences().sentences(), expected->sentences);
}

// The partner's tracing, laid by the right double click of a superimposition, is drawn but
// measured into no row: the rows keep the current patient's values.
TEST_F(OnePatient, ThePartnersTracingWritesNoRow)
{
    makeCurrent(a);
    rowsOf(a);
    frmTrace& t = plainBackground();
    rightClick(t.PicDis, At);
    const auto ofA = sketchResults();
    for (const auto& [row, text] : ofA)
        EXPECT_NE(text, QStringLiteral("kept")) << "A's own sketch writes row " << row;

    frmSovrapp& s = Forms::get<frmSovrapp>();
    s.TextID->setText(QString::number(b));
    QTest::mouseClick(s.CommandOK, Qt::LeftButton);
    ASSERT_FALSE(t.Label2Click->isHidden());
    rightDoubleClick(t.PicDis, AtPartner);
    expectRegistered(working(), storedRecord(b), clickedUnits(t, AtPartner));

    EXPECT_EQ(sketchResults(), ofA);
    // nor does moving it
    QTest::mouseClick(t.cmdDX, Qt::LeftButton);
    EXPECT_EQ(sketchResults(), ofA);
}

// A working tracing left from the previous patient is gone once another patient is current: the
// move buttons then move nothing and write nothing into the new patient's rows, even before the
// change is announced; once it is, the tracing is gone without a move.
TEST_F(OnePatient, TheWorkingTracingGoesWithThePatient)
{
    makeCurrent(a);
    frmTrace& t = plainBackground();
    rightClick(t.PicDis, At);
    ASSERT_TRUE(tracing::FrmPuntiBis().holdsTracing());

    makeCurrent(b);
    rowsOf(b);
    for (QPushButton* button : {t.cmdDX, t.cmdSX, t.cmdSu, t.cmdGIU, t.CmdRuotaAntior,
                                t.CmdRuotaOrario})
        QTest::mouseClick(button, Qt::LeftButton);
    for (const auto& [row, text] : sketchResults())
        EXPECT_EQ(text, QStringLiteral("kept")) << "row " << row;
    EXPECT_FALSE(tracing::FrmPuntiBis().holdsTracing());

    plainBackground();
    rightClick(t.PicDis, At);  // B's own tracing
    ASSERT_EQ(tracing::FrmPuntiBis().patientId(), b);
    makeCurrent(a);
    QCoreApplication::processEvents();
    EXPECT_FALSE(tracing::FrmPuntiBis().holdsTracing());
}

// The card saves its edits by stepping to the next record and back: that is no change of patient,
// so the working tracing registered on sella and moved by hand stays, on every road of the card.
TEST_F(OnePatient, TheWorkingTracingStaysThroughTheCardsOwnSteps)
{
    // A complete card with a (small) stored radiograph, and a record after it for the card's step.
    QImage film(64, 64, QImage::Format_RGB32);
    film.fill(Qt::gray);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    film.save(&buffer, "PNG");
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Maschile\" = 1, \"Data di nascita\" = '2008-03-04', "
                       "\"Data RX\" = '2020-05-06', \"TeleRX\" = ? WHERE \"ID\" = ?"),
        {png, a});
    ASSERT_FALSE(stored(a, "TeleRX").isNull());
    const struct {
        const char* name;
        void (*go)(frmScheda&);
    } roads[] = {
        {"Case history", [](frmScheda& c) { c.CaseHistory(); }},
        {"List", [](frmScheda& c) { c.cmdList->click(); }},
        {"Image", [](frmScheda& c) { c.cmdImage->click(); }},
        {"Analysis", [](frmScheda& c) { c.Analysis(); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        frmScheda& card = Forms::show<frmScheda>();
        card.Data1->seekKey(a);
        intake::positionLandmarksOn(QString::number(a));
        QCoreApplication::processEvents();
        ASSERT_EQ(patients::currentPatient().announcedId(), a);
        frmTrace& t = plainBackground();
        rightClick(t.PicDis, At);
        QTest::mouseClick(t.cmdDX, Qt::LeftButton);
        QTest::mouseClick(t.CmdRuotaOrario, Qt::LeftButton);
        const LandmarkSet adjusted = tracing::FrmPuntiBis().points();
        ASSERT_TRUE(tracing::FrmPuntiBis().holdsTracing());
        ASSERT_EQ(tracing::FrmPuntiBis().patientId(), a);

        Forms::show(card);
        road.go(card);
        QCoreApplication::processEvents();
        EXPECT_EQ(CurrentPatient::id(), a);
        EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join('|').toStdString();
        EXPECT_TRUE(tracing::FrmPuntiBis().holdsTracing());
        EXPECT_EQ(tracing::FrmPuntiBis().patientId(), a);
        EXPECT_TRUE(tracing::FrmPuntiBis().points() == adjusted);
        tracing::syncWorkingTracing();  // what a move or a sketch does first
        EXPECT_TRUE(tracing::FrmPuntiBis().points() == adjusted);
        dlg->clear();
    }
}

// The right click registers the current patient even when the landmark record was left on
// another record.
TEST_F(OnePatient, TheRightClickRegistersTheCurrentPatient)
{
    makeCurrent(a);
    ASSERT_TRUE(intake::positionLandmarksOn(QString::number(b)));
    frmTrace& t = plainBackground();
    rightClick(t.PicDis, At);
    expectRegistered(working(), storedRecord(a), clickedUnits(t, At));
    EXPECT_EQ(live().text(RecordPunti::ID), QString::number(a));
}

}  // namespace
