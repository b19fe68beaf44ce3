// A personal method run on one patient without a window: scripted clicks answer the requests,
// constructed landmarks come first, a measure that cannot be computed is skipped with its message
// and nothing stored is lost.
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
            if (s.state != PointState::Missing)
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
    // the run reads a measure ID from the last five characters of its entry
    EXPECT_EQ(MethodRun::measureIds({methodEntry(QStringLiteral("x"), 123456)}), std::vector<qint64>{23456});
}

}  // namespace
}  // namespace quendra::test
