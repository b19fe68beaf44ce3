/*
 * Checks the slot layout of RecordPunti: the x slot of each landmark pairs with a y slot through
 * yOf, and every slot has its own name, caption and field name. It also checks the 30-step
 * acquisition order, completeness judged on x slots in that order, clearing, and reading values in
 * the locale. placedRecord fills the x and y slots of every step, and the completeness tests empty
 * selected slots of that record.
 */
#include "common/RecordPunti.h"

#include <gtest/gtest.h>

#include <set>

#include "LocaleText.h"

using namespace quendra;

namespace {

// A record with every landmark of the acquisition order placed (x and y), LS left empty.
RecordPunti placedRecord()
{
    RecordPunti r;
    for (const int x : RecordPunti::acquisitionOrder()) {
        r.setText(x, QStringLiteral("10.5"));
        r.setText(RecordPunti::yOf(x), QStringLiteral("20.5"));
    }
    return r;
}

// The field names follow no single pattern (CF uses "cfx"/"cfy", TMJ uses "TmjX", and TMJ's
// captions lack the colon), so each one is checked literally.
TEST(RecordPunti, SlotMapOfTheLandmarks)
{
    const struct {
        int x;
        int y;
        const char* name;
        const char* xLabel;
        const char* yLabel;
        const char* xField;
        const char* yField;
    } cases[] = {
        {RecordPunti::N, 30, "N", "N:", "NY:", "N", "NY"},
        {RecordPunti::LS, 35, "LS", "LS:", "LSY:", "LS", "LSY"},
        {RecordPunti::S, 49, "S", "S:", "SY:", "S", "SY"},
        {RecordPunti::M6S, 58, "6S", "6S:", "6SY:", "6S", "6SY"},
        {RecordPunti::OCLP, 59, "OCLP", "OCLP:", "OCLPY:", "OCLP", "OCLPY"},
        {RecordPunti::CF, 68, "CF", "CF:", "CFY:", "cfx", "cfy"},
        {RecordPunti::CC, 69, "CC", "CC:", "CCY:", "CCX", "CCY"},
        {RecordPunti::OCLA, 70, "OCLA", "OCLA:", "OCLAY:", "OCLAX", "OCLAY"},
        {RecordPunti::TMJ, 71, "TMJ", "TMJ", "TMJY", "TmjX", "TmjY"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecordPunti::yOf(c.x), c.y) << c.name;
        EXPECT_EQ(RecordPunti::landmarkName(c.x), QLatin1String(c.name));
        EXPECT_EQ(RecordPunti::labelCaption(c.x), QLatin1String(c.xLabel));
        EXPECT_EQ(RecordPunti::labelCaption(c.y), QLatin1String(c.yLabel));
        EXPECT_EQ(RecordPunti::fieldName(c.x), QLatin1String(c.xField));
        EXPECT_EQ(RecordPunti::fieldName(c.y), QLatin1String(c.yField));
    }
    EXPECT_EQ(RecordPunti::fieldName(RecordPunti::ID), QStringLiteral("ID"));
    // The spare slots 64, 67, 72 and 75 have no y partner, field name or caption.
    for (const int spare : {64, 67, 72, 75}) {
        EXPECT_EQ(RecordPunti::yOf(spare), -1);
        EXPECT_EQ(RecordPunti::fieldName(spare), QString());
        EXPECT_EQ(RecordPunti::labelCaption(spare), QString());
    }
    // Every stored slot has its own field.
    std::set<QString> fields;
    for (int i = 0; i < RecordPunti::SlotCount; ++i)
        if (!RecordPunti::fieldName(i).isEmpty())
            fields.insert(RecordPunti::fieldName(i));
    // A set drops duplicates, so any repeated field name would lower this count. The 30 landmarks
    // in acquisition order give 60 names, LS, CF, CC and OCLA give 8, and ID gives one.
    EXPECT_EQ(fields.size(), 60u + 8u + 1u);
}

// LS does not appear in the order, although its slot lies between N and S.
TEST(RecordPunti, AcquisitionOrderSkipsLsAndEndsWithTmj)
{
    const auto& order = RecordPunti::acquisitionOrder();
    const char* expected[] = {"N",  "EN", "NM", "SNA", "A",  "LI", "B",   "PM",  "PG",  "GN",
                              "ME", "D",  "GO", "XI",  "BA", "PC", "DC",  "PO",  "S",   "PT",
                              "OR", "SNP", "PGC", "AIS", "IS", "II", "AII", "6S", "OCLP", "TMJ"};
    ASSERT_EQ(order.size(), 30u);
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(RecordPunti::landmarkName(order[i]), QLatin1String(expected[i])) << i;
}

// An empty record reports step 0 and slot N.
TEST(RecordPunti, CompletenessCountsTheThirtyLandmarksOnly)
{
    RecordPunti empty;
    EXPECT_FALSE(empty.isComplete());
    EXPECT_EQ(empty.firstMissingStep(), 0);
    EXPECT_EQ(empty.firstMissingSlot(), RecordPunti::N);

    RecordPunti full = placedRecord();
    EXPECT_TRUE(full.isComplete());
    EXPECT_EQ(full.firstMissingSlot(), std::nullopt);
    full.setText(RecordPunti::LS, QStringLiteral("0.001"));  // LS neither helps nor hurts
    EXPECT_TRUE(full.isComplete());

    // Only the x slot decides; the first empty x slot in acquisition order is the one missing.
    const struct {
        std::vector<int> emptied;
        int firstStep;
        int firstSlot;
    } cases[] = {
        {{RecordPunti::TMJ}, 29, RecordPunti::TMJ},
        {{RecordPunti::OCLP, RecordPunti::LI}, 5, RecordPunti::LI},
        {{RecordPunti::M6S}, 27, RecordPunti::M6S},
    };
    for (const auto& c : cases) {
        RecordPunti r = placedRecord();
        for (const int x : c.emptied)
            r.setText(x, QString());
        EXPECT_FALSE(r.isComplete());
        EXPECT_EQ(r.firstMissingStep(), c.firstStep);
        EXPECT_EQ(r.firstMissingSlot(), c.firstSlot);
    }
    // An empty y slot alone leaves the record complete.
    RecordPunti yOnly = placedRecord();
    yOnly.setText(RecordPunti::yOf(RecordPunti::S), QString());
    EXPECT_TRUE(yOnly.isComplete());
    // Constructed points do not count either.
    EXPECT_FALSE(RecordPunti().isPlaced(RecordPunti::CF));
}

// Each slot holds its own index as text. After clearing, slots 0–63 and 68–71 are empty and the
// rest keep their text, so the text "76" shows that ID sits at slot 76.
TEST(RecordPunti, ClearingKeepsSpareSlotsAndTheId)
{
    RecordPunti r;
    for (int i = 0; i < RecordPunti::SlotCount; ++i)
        r.setText(i, QString::number(i));
    r.clearLandmarks();
    for (int i = 0; i < RecordPunti::SlotCount; ++i) {
        const bool cleared = i <= 63 || (i >= 68 && i <= 71);
        EXPECT_EQ(r.text(i).isEmpty(), cleared) << i;
    }
    EXPECT_EQ(r.text(RecordPunti::ID), QStringLiteral("76"));
    EXPECT_EQ(r.firstMissingSlot(), RecordPunti::N);
}

// N is read in the locale, while CF's '.' text reads in any locale. An empty slot gives nullopt,
// and index 77 throws. A copy compares equal until one of its slots changes.
TEST(RecordPunti, ValuesReadInTheLocale)
{
    RecordPunti r;
    r.setText(RecordPunti::N, quendra::test::localized("63.4"));
    r.setText(RecordPunti::CF, QStringLiteral("85.10001"));
    EXPECT_EQ(r.value(RecordPunti::N), 63.4);
    EXPECT_EQ(r.value(RecordPunti::CF), 85.10001);
    EXPECT_EQ(r.value(RecordPunti::EN), std::nullopt);
    EXPECT_THROW(r.text(77), std::out_of_range);

    RecordPunti copy = r;
    EXPECT_EQ(copy, r);
    copy.setText(RecordPunti::N, QString());
    EXPECT_NE(copy, r);
}

}  // namespace
