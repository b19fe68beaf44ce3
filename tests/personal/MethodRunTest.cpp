// A personal method run on one patient without a window: scripted clicks answer the requests,
// constructed landmarks come first, a measure that cannot be computed is skipped with its message
// and nothing stored is lost.
#include <limits>
#include <map>

#include "common/NumberText.h"
#include "personal/core/MeasureRules.h"
#include "personal/core/MethodFiles.h"
#include "personal/core/MethodRun.h"
#include "personal/core/PersonalData.h"
#include "platform/DbFixture.h"

namespace quendra::test {
namespace {

using namespace quendra::personal;

// Places every missing point of a measure where the script says, as the asking window does.
class ScriptedAsker : public PointAsker {
public:
    ScriptedAsker(PointStore& store, std::map<qint64, QPointF> places) : places_(std::move(places)), store_(store) {}

    bool askForPoints(const MeasureDefinition& m, qint64 patientId) override
    {
        ++requests;
        for (const PointSlot& s : store_.loadMeasurePoints(patientId, {m.points, m.constructed})) {
            // (a slot naming a point placed for an earlier slot is filled with it)
            if (s.state != PointState::Missing || store_.find(patientId * 1000000 + s.code))
                continue;
            const auto it = places_.find(s.code);
            if (it == places_.end())
                return false;  // the user gave up
            asked.push_back(s.code);
            store_.put(patientId * 1000000 + s.code, toStoredNumber(it->second.x()),
                       toStoredNumber(it->second.y()));
        }
        return true;
    }

    int requests = 0;
    std::vector<qint64> asked;
    std::map<qint64, QPointF> places_;

private:
    PointStore& store_;
};

class MethodRunTest : public DbTest {
protected:
    static constexpr qint64 kPatient = 7;

    qint64 addMeasure(const QString& description, const QString& kind, const QStringList& points,
                      const QString& norm = QStringLiteral("10"), const QString& extraField = {},
                      const QString& extraValue = {})
    {
        QStringList p = points;
        while (p.size() < 4)
            p << kExcludedPoint;
        sql(QStringLiteral("INSERT INTO \"Misure\" (\"Dicitura\", \"Function\", \"Punto1\", \"Punto2\", "
                           "\"Punto3\", \"Punto4\", \"Colore\", \"Valore normale\", \"Scarto\", "
                           "\"Nella norma\", \"Sopra la norma\", \"Sotto la norma\") "
                           "VALUES (?, ?, ?, ?, ?, ?, 'RED', ?, '1', 'in', 'over', 'under')"),
            {description, kind, p[0], p[1], p[2], p[3], norm});
        const qint64 id = scalar(QStringLiteral("SELECT MAX(\"ID\") FROM \"Misure\"")).toLongLong();
        if (!extraField.isEmpty())
            sql(QStringLiteral("UPDATE \"Misure\" SET %1 = ? WHERE \"ID\" = ?").arg(extraField), {extraValue, id});
        entries << methodEntry(description, id);
        return id;
    }
    static QString point(const char* name, qint64 code) { return landmarkEntry(QString::fromUtf8(name), code); }
    void storePoint(qint64 code, double x, double y)
    {
        store.put(kPatient * 1000000 + code, toStoredNumber(x), toStoredNumber(y));
    }
    qint64 storedRows()
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM \"TuttiPunti\" WHERE \"ID\" >= ? AND \"ID\" < ?"),
                      {kPatient * 1000000, (kPatient + 1) * 1000000})
            .toLongLong();
    }

    // Title, an angle and three distances over landmarks the patient lacks (101 asked directly,
    // 102 and 103 for a midpoint listed after its user), and a ratio with a zero divisor.
    void makeMethod()
    {
        storePoint(3, 50, 50);  // N
        storePoint(2, 20, 50);  // S
        storePoint(1, 50, 80);  // A
        addMeasure(QStringLiteral("Skeletal"), kKindTitle, {});
        addMeasure(QStringLiteral("SNA"), kKindAngle, {point("N", 3), point("S", 2), point("A", 1)}, QStringLiteral("82"));
        addMeasure(QStringLiteral("N to new"), kKindDistance, {point("N", 3), point("New", 101)});
        addMeasure(QStringLiteral("N to mid"), kKindDistance, {point("N", 3), point("Mid", 120)});
        addMeasure(QStringLiteral("Broken ratio"), kKindRatio, {point("N", 3), point("S", 2), point("A", 1), point("A", 1)});
        const qint64 mid = addMeasure(QStringLiteral("Mid"), kKindConstructed, {point("L", 102), point("R", 103)});
        sql(QStringLiteral("UPDATE \"Misure\" SET \"Spessore\" = ?, \"PuntoCostruito\" = ? WHERE \"ID\" = ?"),
            {kMidpoint, point("Mid", 120), mid});
        ASSERT_TRUE(writeMethodFile(QStringLiteral("Mine"), entries).ok);
    }

    PointStore store;
    QStringList entries;
};

QStringList texts(const std::vector<ReportLine>& lines)
{
    QStringList out;
    for (const ReportLine& l : lines)
        out << (l.title ? l.description : l.description + "|" + l.resultText + "|" + l.judgement);
    return out;
}

TEST_F(MethodRunTest, AsksForMissingPointsConstructsFirstAndSkipsTheBrokenMeasure)
{
    makeMethod();
    ScriptedAsker asker(store, {{101, {50, 60}}, {102, {40, 50}}, {103, {60, 70}}});
    MethodRun run(kPatient, 1.0, store, asker);
    const auto result = run.run(QStringLiteral("Mine"));
    ASSERT_EQ(result.status, MethodRunResult::Status::Done) << result.error.toStdString();
    // the constructed landmark's sources are asked for first
    EXPECT_EQ(asker.asked, (std::vector<qint64>{102, 103, 101}));
    EXPECT_EQ(texts(result.lines), (QStringList{"Skeletal", "SNA|90.0|over", "N to new|10.0|in",
                                                "N to mid|10.0|in"}));
    ASSERT_EQ(result.messages.size(), 1);
    EXPECT_TRUE(result.messages[0].contains(QStringLiteral("zero divisor")));
    EXPECT_TRUE(result.messages[0].contains(QStringLiteral("Broken ratio")));
    // N, S, A, the three clicked points and the midpoint: nothing lost
    EXPECT_EQ(storedRows(), 7);
    const auto mid = store.find(kPatient * 1000000 + 120);
    ASSERT_TRUE(mid);
    EXPECT_EQ(fromStoredNumber(mid->x), 50.0);
    EXPECT_EQ(fromStoredNumber(mid->y), 60.0);
    EXPECT_FALSE(result.drawing.empty());

    // a second run asks nothing and prints the same lines
    const auto again = MethodRun(kPatient, 1.0, store, asker).run(QStringLiteral("Mine"));
    EXPECT_EQ(asker.requests, 2);
    EXPECT_EQ(texts(again.lines), texts(result.lines));
}

TEST_F(MethodRunTest, AnEditedPointIsAskedAgainAndTheConstructionFollowsIt)
{
    makeMethod();
    ScriptedAsker asker(store, {{101, {50, 60}}, {102, {40, 50}}, {103, {60, 70}}});
    MethodRun(kPatient, 1.0, store, asker).run(QStringLiteral("Mine"));
    store.remove(kPatient * 1000000 + 102);
    asker.asked.clear();
    asker.places_[102] = QPointF(40, 30);
    const auto result = MethodRun(kPatient, 1.0, store, asker).run(QStringLiteral("Mine"));
    EXPECT_EQ(asker.asked, (std::vector<qint64>{102}));
    const auto mid = store.find(kPatient * 1000000 + 120);
    ASSERT_TRUE(mid);
    EXPECT_EQ(fromStoredNumber(mid->y), 50.0);  // (30 + 70) / 2: the new place
    EXPECT_TRUE(texts(result.lines).contains(QStringLiteral("N to mid|0.0|under")));
}

TEST_F(MethodRunTest, GivingUpStopsTheRunAndKeepsWhatWasPlaced)
{
    makeMethod();
    ScriptedAsker asker(store, {{102, {40, 50}}, {103, {60, 70}}});  // no answer for 101
    const auto result = MethodRun(kPatient, 1.0, store, asker).run(QStringLiteral("Mine"));
    EXPECT_EQ(result.status, MethodRunResult::Status::Stopped);
    EXPECT_EQ(storedRows(), 6);  // N, S, A, 102, 103 and the midpoint
}

// The built-in formulations read library points of fixed codes that no slot of theirs names: the
// run asks for those the patient lacks as it asks for a measure's own points (the skeletal
// overjet's point 50, which nothing else places, among them), up to four at a time, then computes
// the measures. A patient who has them is asked nothing; one who gives up stops the run, keeping
// what was placed.
TEST_F(MethodRunTest, AFormulationsMissingLibraryPointsAreAskedForAsAMeasuresOwn)
{
    // the figures of the formulations' evaluation test: ANB 45, skeletal overjet 3
    std::map<qint64, QPointF> all{{1, {0, 10}},   {2, {-10, 0}},  {3, {0, 0}},     {5, {-10, 10}},
                                  {12, {0, 0}},   {11, {10, 0}},  {35, {10, -10}}, {36, {30, 10}},
                                  {34, {30, 10}}, {37, {50, -10}}, {50, {30, 14}}};
    entries << methodEntry(QStringLiteral("ANB"), 1) << methodEntry(QStringLiteral("Overjet scheletrico"), 2);
    ASSERT_TRUE(writeMethodFile(QStringLiteral("Skeletal"), entries).ok);
    const QStringList computed{"ANB|45.0|Skeletal class II", "Overjet scheletrico|3.0|Normal skeletal overjet"};
    struct Case {
        const char* name;
        std::vector<qint64> placed;    // before the run
        std::vector<qint64> unknown;   // points the user does not place when asked
        std::vector<qint64> asked;
        int requests;
        MethodRunResult::Status status;
        QStringList lines;
        qint64 rowsAfter;
    };
    const Case cases[] = {
        {"every point placed", {1, 2, 3, 5, 12, 11, 35, 36, 34, 37, 50}, {}, {}, 0,
         MethodRunResult::Status::Done, computed, 11},
        {"the overjet's point 50 missing", {1, 2, 3, 5, 12, 11, 35, 36, 34, 37}, {}, {50}, 1,
         MethodRunResult::Status::Done, computed, 11},
        {"nothing placed", {}, {}, {1, 2, 3, 5, 12, 11, 35, 36, 34, 50, 37}, 3, MethodRunResult::Status::Done,
         computed, 11},
        {"the user gives up at point 50", {}, {50}, {1, 2, 3, 5, 12, 11, 35, 36, 34}, 3,
         MethodRunResult::Status::Stopped, {}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.deleteAllOfPatient(kPatient);
        for (const qint64 code : c.placed)
            storePoint(code, all.at(code).x(), all.at(code).y());
        auto answers = all;
        for (const qint64 code : c.unknown)
            answers.erase(code);
        ScriptedAsker asker(store, answers);
        const auto result = MethodRun(kPatient, 1.0, store, asker).run(QStringLiteral("Skeletal"));
        EXPECT_EQ(result.status, c.status) << result.error.toStdString();
        EXPECT_EQ(asker.asked, c.asked);
        EXPECT_EQ(asker.requests, c.requests);
        EXPECT_EQ(texts(result.lines), c.lines);
        EXPECT_TRUE(result.messages.isEmpty()) << result.messages.join(u'\n').toStdString();
        EXPECT_EQ(storedRows(), c.rowsAfter);
    }
}

// Without a working calibration factor (after the calibration form deleted its points) every
// measure multiplied by it is told with the message of an unusable variable and prints no line;
// the others are computed as always.
TEST_F(MethodRunTest, WithoutAWorkingFactorEveryCalibratedMeasureIsTold)
{
    makeMethod();
    ScriptedAsker asker(store, {{101, {50, 60}}, {102, {40, 50}}, {103, {60, 70}}});
    const auto result = MethodRun(kPatient, std::nullopt, store, asker).run(QStringLiteral("Mine"));
    ASSERT_EQ(result.status, MethodRunResult::Status::Done) << result.error.toStdString();
    EXPECT_EQ(texts(result.lines), (QStringList{"Skeletal", "SNA|90.0|over"}));
    QStringList told;
    for (const QString& m : result.messages) {
        EXPECT_TRUE(m.startsWith(QStringLiteral("Quendra has located an error\nThe variable with error is:   ")))
            << m.toStdString();
        told << m.section(QStringLiteral("   "), 1, 1);
    }
    EXPECT_EQ(told, (QStringList{"N to new", "N to mid", "Broken ratio"}));
    // the midpoint needs no factor: built and stored
    EXPECT_TRUE(store.contains(kPatient * 1000000 + 120));
}

// An asking that returns while a point of the measure is still missing stops the run: no measure
// is computed with a point it does not have.
TEST_F(MethodRunTest, AnAskingThatLeavesAPointMissingStopsTheRun)
{
    struct Careless : PointAsker {
        int requests = 0;
        bool askForPoints(const MeasureDefinition&, qint64) override
        {
            ++requests;
            return true;  // says done, placed nothing
        }
    } asker;
    makeMethod();
    const auto result = MethodRun(kPatient, 1.0, store, asker).run(QStringLiteral("Mine"));
    EXPECT_EQ(result.status, MethodRunResult::Status::Stopped);
    EXPECT_EQ(asker.requests, 1);
    EXPECT_TRUE(result.lines.empty());
    EXPECT_TRUE(result.messages.isEmpty());
    EXPECT_EQ(storedRows(), 3);  // N, S and A, as before the run
}

// A run tells how far it has come (four steps for each line of the method file) and stops when
// told to, keeping what was stored and computing nothing more.
TEST_F(MethodRunTest, TheRunShowsItsProgressAndCanBeStopped)
{
    makeMethod();  // six lines
    ScriptedAsker asker(store, {{101, {50, 60}}, {102, {40, 50}}, {103, {60, 70}}});
    std::vector<std::pair<qint64, qint64>> told;
    MethodRun whole(kPatient, 1.0, store, asker);
    whole.setProgress([&](qint64 done, qint64 total) {
        told.push_back({done, total});
        return true;
    });
    ASSERT_EQ(whole.run(QStringLiteral("Mine")).status, MethodRunResult::Status::Done);
    ASSERT_EQ(told.size(), 24u);
    for (size_t i = 0; i < told.size(); ++i)
        EXPECT_EQ(told[i], (std::pair<qint64, qint64>{qint64(i) + 1, 24}));

    // stopped in the middle of the asking: the midpoint's sources are placed, 101 is not asked
    store.deleteAllOfPatient(kPatient);
    storePoint(3, 50, 50);
    storePoint(2, 20, 50);
    storePoint(1, 50, 80);
    asker.asked.clear();
    MethodRun stopped(kPatient, 1.0, store, asker);
    stopped.setProgress([](qint64 done, qint64) { return done < 14; });
    const auto result = stopped.run(QStringLiteral("Mine"));
    EXPECT_EQ(result.status, MethodRunResult::Status::Stopped);
    EXPECT_EQ(asker.asked, (std::vector<qint64>{102, 103}));
    EXPECT_TRUE(result.lines.empty());
    EXPECT_EQ(storedRows(), 6);  // N, S, A, the two clicks and the midpoint
}

TEST_F(MethodRunTest, KeysThatDoNotFitAreRefusedAndNeverReachAnotherPatient)
{
    makeMethod();
    ScriptedAsker asker(store, {{101, {50, 60}}, {102, {40, 50}}, {103, {60, 70}}});
    // (2^58 + 7) x 1000000 wraps round to patient 7's block
    const qint64 wrapsOntoSeven = (qint64(1) << 58) + 7;
    for (const qint64 patient : {wrapsOntoSeven, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()}) {
        SCOPED_TRACE(patient);
        const auto result = MethodRun(patient, 1.0, store, asker).run(QStringLiteral("Mine"));
        EXPECT_EQ(result.status, MethodRunResult::Status::Failed);
        EXPECT_EQ(result.error, pointStorePatientRefused(patient));
        EXPECT_TRUE(result.lines.empty());
        EXPECT_EQ(asker.requests, 0);
        EXPECT_EQ(storedRows(), 3);
    }
    // a constructed point whose code lies past the block would land in patient 8's rows
    sql(QStringLiteral("UPDATE \"Misure\" SET \"PuntoCostruito\" = ? WHERE \"Dicitura\" = 'Mid'"),
        {point("Mid", 1000120)});
    const auto result = MethodRun(kPatient, 1.0, store, asker).run(QStringLiteral("Mine"));
    EXPECT_EQ(result.status, MethodRunResult::Status::Failed);
    EXPECT_EQ(result.error, QStringLiteral("Point code 1000120 is outside the range of the stored points."));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"TuttiPunti\" WHERE \"ID\" >= 8000000")).toLongLong(), 0);
}

TEST_F(MethodRunTest, AMissingMethodFileNamesTheMethod)
{
    ScriptedAsker asker(store, {});
    const auto result = MethodRun(kPatient, 1.0, store, asker).run(QStringLiteral("Nope"));
    EXPECT_EQ(result.status, MethodRunResult::Status::NoMethodFile);
    EXPECT_EQ(result.error, QStringLiteral("No measures for:  Nope"));
    EXPECT_EQ(asker.requests, 0);
}

TEST_F(MethodRunTest, MeasuresMissingFromTheTableArePassedOver)
{
    storePoint(3, 50, 50);
    storePoint(2, 20, 50);
    addMeasure(QStringLiteral("N-S"), kKindDistance, {point("N", 3), point("S", 2)}, QStringLiteral("30"));
    entries << methodEntry(QStringLiteral("Gone"), 9999);
    ASSERT_TRUE(writeMethodFile(QStringLiteral("Short"), entries).ok);
    ScriptedAsker asker(store, {});
    const auto result = MethodRun(kPatient, 1.0, store, asker).run(QStringLiteral("Short"));
    EXPECT_EQ(texts(result.lines), QStringList{QStringLiteral("N-S|30.0|in")});
}

// The run reads a measure's ID as the method editor does: all the digits its line ends with. A
// line that ends in no digit is told and the run goes on.
TEST_F(MethodRunTest, MeasureIdsAreAllTheDigitsALineEndsWith)
{
    EXPECT_EQ(MethodRun::measureIds({methodEntry(QStringLiteral("x"), 123456), QStringLiteral("Short 7"),
                                     QStringLiteral("No number"), QStringLiteral("Tab\t42  ")}),
              (std::vector<std::optional<qint64>>{123456, 7, std::nullopt, 42}));

    storePoint(3, 50, 50);
    storePoint(2, 20, 50);
    // a six-digit ID runs that measure, not the one numbered by its last five digits
    sql(QStringLiteral("INSERT INTO \"Misure\" (\"ID\", \"Dicitura\", \"Function\", \"Punto1\", \"Punto2\", "
                       "\"Punto3\", \"Punto4\", \"Colore\", \"Valore normale\", \"Scarto\") "
                       "VALUES (?, ?, ?, ?, ?, 'EXCLUDED', 'EXCLUDED', 'RED', ?, '1')"),
        {123456, QStringLiteral("Long ID"), kKindDistance, point("N", 3), point("S", 2), QStringLiteral("30")});
    sql(QStringLiteral("INSERT INTO \"Misure\" (\"ID\", \"Dicitura\", \"Function\", \"Punto1\", \"Punto2\", "
                       "\"Punto3\", \"Punto4\", \"Colore\", \"Valore normale\", \"Scarto\") "
                       "VALUES (?, ?, ?, ?, ?, 'EXCLUDED', 'EXCLUDED', 'RED', ?, '1')"),
        {23456, QStringLiteral("Short ID"), kKindDistance, point("N", 3), point("S", 2), QStringLiteral("99")});
    ASSERT_TRUE(writeMethodFile(QStringLiteral("Typed"), {methodEntry(QStringLiteral("Long ID"), 123456),
                                                         QStringLiteral("Hand typed")}).ok);
    ScriptedAsker asker(store, {});
    const auto result = MethodRun(kPatient, 1.0, store, asker).run(QStringLiteral("Typed"));
    ASSERT_EQ(result.status, MethodRunResult::Status::Done);
    EXPECT_EQ(texts(result.lines), QStringList{QStringLiteral("Long ID|30.0|")});
    EXPECT_EQ(result.messages, QStringList{QStringLiteral(
                                   "This line of the method file names no measure:  \"Hand typed\"")});
}

}  // namespace
}  // namespace quendra::test
