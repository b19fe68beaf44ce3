// The copy of the built-in landmarks into the personal point store, on an in-memory store.
#include "intake/core/Landmarks.h"
#include "intake/core/PointStoreCopy.h"
#include "intake/core/PuntiModel.h"

#include <QSignalSpy>
#include <limits>
#include <map>
#include <gtest/gtest.h>

using namespace quendra;
using namespace quendra::intake;

namespace {

// Holds rows in a map keyed by point-store key; add overwrites, so the kept first coordinates
// checked below come from the copy asking contains before it adds.
struct MemoryStore : PointStoreRows {
    std::map<qint64, std::pair<QString, QString>> rows;
    bool contains(qint64 key) override { return rows.count(key) != 0; }
    void add(qint64 key, const QString& x, const QString& y) override { rows[key] = {x, y}; }
};

// Gives every landmark an x text of its slot plus ".5" and a y text of slot + 100 plus ".5"; N,
// filed under number 3, sits in slot 0 and so reads "0.5" and "100.5".
RecordPunti allPlaced()
{
    RecordPunti r;
    for (int slot : RecordPunti::acquisitionOrder()) {
        r.setText(slot, QString::number(slot) + QStringLiteral(".5"));
        r.setText(RecordPunti::yOf(slot), QString::number(slot + 100) + QStringLiteral(".5"));
    }
    return r;
}

}  // namespace

TEST(PointStoreCopy, WhichRowsAreAdded)
{
    struct Case {
        const char* what;
        bool lsPlaceholder;
        qint64 id;
        int expectedRows;
    };
    // Thirty landmarks are placed, but XI never yields a row, so the usual count is 29; an LS
    // holding the placeholder counts as placed and raises it to 30.
    const Case cases[] = {
        {"all 30, LS empty: 29 rows, XI not among them", false, 25, 29},
        {"LS holds the placeholder: 30 rows", true, 25, 30},
        {"a patient past the 32-bit keys", false, 2148, 29},
    };
    for (const Case& c : cases) {
        RecordPunti r = allPlaced();
        if (c.lsPlaceholder) {
            r.setText(RecordPunti::LS, QStringLiteral("0.001"));
            r.setText(RecordPunti::yOf(RecordPunti::LS), QStringLiteral("0.001"));
        }
        MemoryStore store;
        EXPECT_EQ(copyToPointStore(r, c.id, store), c.expectedRows) << c.what;
        EXPECT_EQ(int(store.rows.size()), c.expectedRows) << c.what;
        for (const auto& [key, xy] : store.rows) {
            // Keys are id × 1000000 + landmark number, so dividing by a million gives the patient
            // back: 25000003 / 1000000 = 25.
            EXPECT_EQ(key / 1000000, c.id) << c.what;
            EXPECT_NE(xy.first, QString::number(RecordPunti::XI) + QStringLiteral(".5")) << c.what;
        }
        EXPECT_EQ(store.rows.count(pointStoreKey(c.id, 3).value()), 1u) << c.what;   // N
        EXPECT_EQ(store.rows.count(pointStoreKey(c.id, 10).value()), 1u) << c.what;  // TMJ
    }
}

TEST(PointStoreCopy, APatientWhoseKeysDoNotFitGetsNoRows)
{
    // 2^58 + 25 times 1000000 wraps round to patient 25's block; the largest fitting one does not
    const RecordPunti r = allPlaced();
    // Each of these ids overflows when multiplied by 1000000, so no key is formed and nothing is
    // added.
    for (const qint64 id : {(qint64(1) << 58) + 25, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()}) {
        MemoryStore store;
        EXPECT_EQ(copyToPointStore(r, id, store), 0) << id;
        EXPECT_TRUE(store.rows.empty()) << id;
    }
    MemoryStore largest;
    // 9223372036853 × 1000000 + 3 = 9223372036853000003, still below the qint64 maximum of
    // 9223372036854775807.
    EXPECT_EQ(copyToPointStore(r, 9223372036853LL, largest), 29);
    EXPECT_EQ(largest.rows.count(9223372036853000003LL), 1u);  // N
}

TEST(PointStoreCopy, KeysTextsAndExistingRows)
{
    RecordPunti r = allPlaced();
    MemoryStore store;
    // The key that already exists is skipped, so this run adds 28 rather than 29.
    store.rows[25000002] = {QStringLiteral("1.0"), QStringLiteral("2.0")};  // S copied before
    EXPECT_EQ(copyToPointStore(r, 25, store), 28);
    EXPECT_EQ(store.rows.at(25000003), std::make_pair(QStringLiteral("0.5"), QStringLiteral("100.5")));
    EXPECT_EQ(store.rows.at(25000010), std::make_pair(QStringLiteral("63.5"), QStringLiteral("163.5")));
    // An existing row keeps its first coordinates.
    EXPECT_EQ(store.rows.at(25000002), std::make_pair(QStringLiteral("1.0"), QStringLiteral("2.0")));
    // A second run adds nothing.
    EXPECT_EQ(copyToPointStore(r, 25, store), 0);
    // The 28 rows added by the first run plus the one that was already there.
    EXPECT_EQ(store.rows.size(), 29u);
    // 2148 x 1000000 + 3 no longer fits 32 bits and is still exact.
    MemoryStore big;
    copyToPointStore(r, 2148, big);
    EXPECT_EQ(big.rows.count(2148000003LL), 1u);
}

TEST(PointStoreCopy, OnlyPlacedLandmarksAndOnlyTheXSlotDecides)
{
    // The y text is ignored when deciding whether to copy: N has only x and is copied with an
    // empty y, while S has only y and is skipped. That leaves N and TMJ, so 2.
    RecordPunti r;
    r.setText(RecordPunti::N, QStringLiteral("10.0"));  // y empty: still copied
    r.setText(RecordPunti::yOf(RecordPunti::S), QStringLiteral("40.0"));  // only y: skipped
    r.setText(RecordPunti::TMJ, QStringLiteral("20.0"));
    r.setText(RecordPunti::TMJY, QStringLiteral("21.0"));
    MemoryStore store;
    EXPECT_EQ(copyToPointStore(r, 7, store), 2);
    EXPECT_EQ(store.rows.at(7000003), std::make_pair(QStringLiteral("10.0"), QString()));
    EXPECT_EQ(store.rows.at(7000010), std::make_pair(QStringLiteral("20.0"), QStringLiteral("21.0")));
}

// clearLandmarks empties the 30 x and 30 y slots and CC but leaves ID and slot 64 alone.
TEST(PuntiModel, ClearKeepsIdAndSpareAndReportsChanges)
{
    PuntiModel m;
    RecordPunti r = allPlaced();
    r.setText(RecordPunti::ID, QStringLiteral("25"));
    r.setText(64, QStringLiteral("spare"));
    r.setText(RecordPunti::CC, QStringLiteral("1.234567"));
    m.setRecord(r);
    EXPECT_TRUE(m.isComplete());
    QSignalSpy spy(&m, &PuntiModel::slotChanged);
    m.clearLandmarks();
    EXPECT_FALSE(m.isComplete());
    EXPECT_EQ(m.firstMissingSlot(), RecordPunti::N);
    EXPECT_EQ(m.text(RecordPunti::ID), QStringLiteral("25"));
    EXPECT_EQ(m.text(64), QStringLiteral("spare"));
    EXPECT_TRUE(m.text(RecordPunti::CC).isEmpty());
    // Every slot here held text, so each one that changed emits a signal; setting an already empty
    // slot to empty again emits nothing, as the next check shows.
    EXPECT_EQ(spy.count(), 61);  // 60 landmark slots and CC changed; empty ones stay silent
    m.setText(RecordPunti::N, QString());
    EXPECT_EQ(spy.count(), 61);
}
