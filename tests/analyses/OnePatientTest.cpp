// One patient's data: a run for one patient never leaves its numbers in the reports of another,
// and a report window never shows one patient's numbers under another's name.
#include <QSqlQuery>
#include <set>

#include "analyses/ReportForm.h"
#include "analyses/ResultsRoadFixture.h"
#include "analyses/ResultsRun.h"
#include "common/LocaleText.h"
#include "diagnosis/core/ComparativeRows.h"
#include "diagnosis/frmZav.h"
#include "platform/DataControl.h"

using namespace quendra;
using namespace quendra::analyses;

namespace {

using Box = QCheckBox* frmMetodica::*;

// The demonstration patient (A, ID 4, a girl of 12 years 6 months) and a second patient (B, ID 5,
// a boy of exactly 10) whose landmarks are A's once A has been traced.
class TwoPatients : public test::ResultsRoad {
protected:
    static constexpr qint64 A = 4;
    static constexpr qint64 B = 5;

    void SetUp() override
    {
        ResultsRoad::SetUp();
        QSqlQuery q(Database::open());
        q.prepare(QStringLiteral(
            "INSERT INTO \"Pazienti\" (\"ID\", \"cognome\", \"Nome\", \"Maschile\", \"Femminile\", "
            "\"Data di nascita\", \"Data RX\") VALUES (5, 'Verdi', 'Bruno', 1, 0, '2012-01-10', "
            "'2022-01-10')"));
        ASSERT_TRUE(q.exec());
    }

    // A traced and its analysis `box` run; B then gets A's landmarks.
    void runOnA(Box box)
    {
        frmFine& hub = walkToHub(box);
        ASSERT_EQ(hub.CmdRisultati_Click(), RunOutcome::Drawn) << test::messageTextsOf(*dlg);
        QStringList sets;
        for (int slot = 0; slot < RecordPunti::SlotCount; ++slot) {
            const QString field = RecordPunti::fieldName(slot);
            if (!field.isEmpty() && slot != RecordPunti::ID)
                sets << QStringLiteral("%1 = (SELECT %1 FROM \"Pazienti\" WHERE \"ID\" = 4)")
                            .arg(Database::quoted(field));
        }
        // B's radiograph has the same calibration factor, stored as B's own
        sets << QStringLiteral("\"Taratura\" = (SELECT \"Taratura\" FROM \"Pazienti\" WHERE \"ID\" = 4)");
        QSqlQuery q(Database::open());
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE \"Pazienti\" SET %1 WHERE \"ID\" = 5")
                               .arg(sets.join(QStringLiteral(", ")))));
    }

    // The card and the landmark record on a patient.
    static void makeCurrent(qint64 id)
    {
        ASSERT_TRUE(CurrentPatient::makeCurrent(id));
        ASSERT_EQ(CurrentPatient::id(), id);
        ASSERT_TRUE(Forms::get<frmPunti>().positionOn(id));
    }

    // The analysis `box` run for a patient from the results hub. The hub comes forward first: the
    // tracing form it replaces puts the card back on the tracing's patient as it steps back.
    void runOn(qint64 id, Box box)
    {
        choose(box);
        frmFine& hub = Forms::get<frmFine>();
        Forms::show(hub);
        makeCurrent(id);
        ASSERT_EQ(hub.CmdRisultati_Click(), RunOutcome::Drawn) << test::messageTextsOf(*dlg);
    }
};

// The comparative rows each writes besides its own report.
struct Writer {
    const char* name;
    Box box;
    std::set<int> rows;
};

class RowsOfAnotherPatient : public TwoPatients, public ::testing::WithParamInterface<Writer> {};

// McNamara and Ricketts write comparative rows 1, 4 and 35: run for B after A's comparative
// analysis, they make the rows B's. None of A's results, judgements or norms is left beside B's
// three, and A's comparative report shows none of B's numbers.
TEST_P(RowsOfAnotherPatient, McNamaraAndRickettsMakeTheComparativeRowsTheirPatients)
{
    runOnA(&frmMetodica::CheckZavro);
    auto& rows = diagnosis::comparativeRowsModel();
    ASSERT_EQ(rows.patientId(), A);
    ASSERT_FALSE(rows.result(2).text.isEmpty());

    runOn(B, GetParam().box);

    EXPECT_EQ(rows.patientId(), B);
    for (int row = 1; row <= 45; ++row) {
        SCOPED_TRACE(row);
        if (GetParam().rows.count(row)) {
            EXPECT_FALSE(rows.result(row).text.isEmpty());
        } else {
            EXPECT_EQ(rows.result(row).text, QString());
            EXPECT_EQ(rows.diagnosis(row).text, QString());
        }
    }
    // B is a boy of ten: the facial angle's norm is 84 + 0.333 x 10.
    EXPECT_EQ(rows.text(QStringLiteral("Label52")), test::localized("87.3"));

    // A's comparative report: A's header, and not one of B's numbers. (The tracing form puts the
    // card back on its own patient as the report replaces it.)
    auto& zav = Forms::show<frmZav>();
    Forms::hide(zav);
    makeCurrent(A);
    Forms::show(zav);
    EXPECT_EQ(zav.txtFields[9]->text(), QStringLiteral("4"));
    for (int row = 1; row <= 45; ++row) {
        const auto& r = diagnosis::comparativeRow(row);
        EXPECT_EQ(zav.label(QString::fromUtf8(r.resultLabel))->text(), QString()) << row;
        EXPECT_EQ(zav.label(QString::fromUtf8(r.normLabel))->text(),
                  QString::fromUtf8(r.normCaption))
            << row;
    }
}

INSTANTIATE_TEST_SUITE_P(, RowsOfAnotherPatient,
                         ::testing::Values(Writer{"McNamara", &frmMetodica::CheckMcNamara, {4, 35}},
                                           Writer{"Ricketts", &frmMetodica::CheckRicketts, {1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A run writes the norms of every report: a report window that showed A's results shows B's
// header after a run for B, with B's norms and none of A's results.
TEST_F(TwoPatients, ARunTakesTheOtherReportWindowsToItsPatient)
{
    runOnA(&frmMetodica::CheckRicketts);
    auto& ricketts = Forms::get<frmRicketts>();
    ricketts.showReport();
    ASSERT_EQ(ricketts.Label8[2]->text(), QStringLiteral("Demo"));
    const QString resultLabel = QString::fromUtf8(reportRows(Report::Ricketts)[0].resultLabel);
    ASSERT_FALSE(ricketts.cell(resultLabel)->text().isEmpty());
    Forms::hide(ricketts);

    runOn(B, &frmMetodica::CheckDowns);

    EXPECT_EQ(reportModel(Report::Ricketts).patientId(), B);
    EXPECT_EQ(ricketts.Label8[2]->text(), QStringLiteral("Verdi"));
    EXPECT_EQ(ricketts.txtFields[9]->text(), QStringLiteral("5"));
    for (const ReportRow& row : reportRows(Report::Ricketts)) {
        EXPECT_EQ(ricketts.cell(QString::fromUtf8(row.resultLabel))->text(), QString())
            << row.resultLabel;
        EXPECT_EQ(ricketts.cell(QString::fromUtf8(row.diagnosisLabel))->text(), QString())
            << row.diagnosisLabel;
    }
    // The facial angle's norm of a boy of ten.
    EXPECT_EQ(ricketts.cell(QStringLiteral("Label52"))->text(), test::localized("87.3"));

    // Showing it again keeps it on B, the patient its cells belong to.
    ricketts.showReport();
    EXPECT_EQ(ricketts.Label8[2]->text(), QStringLiteral("Verdi"));
}

}  // namespace
