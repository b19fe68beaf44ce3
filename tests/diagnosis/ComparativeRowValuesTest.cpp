// The comparative rows one at a time: the same values as the whole analysis, and a row that
// cannot be computed leaves every other row standing.
#include <gtest/gtest.h>

#include <set>

#include "ComparativeTracing.h"
#include "common/LocaleText.h"
#include "common/NumberText.h"
#include "diagnosis/core/ComparativeAnalysis.h"
#include "diagnosis/core/ComparativeRows.h"

using namespace quendra;
using namespace quendra::diagnosis;
using quendra::test::comparativeTracing;
using quendra::test::localized;
using quendra::test::normsBoyOf9;
using quendra::test::recordOf;
using quendra::test::zavResultWritten;
using P = quendra::RecordPunti;

namespace {

// The landmarks each row is measured from, read off the row definitions.
const std::map<int, std::set<int>>& landmarksOfRows()
{
    static const std::map<int, std::set<int>> m = {
        {1, {P::N, P::S, P::A}},
        {2, {P::N, P::S, P::A, P::B}},
        {3, {P::N, P::S, P::D}},
        {4, {P::A, P::PG, P::N}},
        {5, {P::N, P::PG, P::A}},
        {6, {P::N, P::PG, P::PO, P::OR}},
        {7, {P::PO, P::OR, P::A, P::PG}},
        {8, {P::OCLP, P::OCLA, P::A, P::B}},
        {9, {P::TMJ, P::SNA}},
        {10, {P::TMJ, P::PG}},
        {11, {P::TMJ, P::SNA, P::PG}},
        {12, {P::SNA, P::SNP, P::GO, P::GN}},
        {13, {P::PO, P::OR, P::GN, P::GO}},
        {14, {P::N, P::S, P::GN, P::GO}},
        {15, {P::XI, P::PM, P::SNA}},
        {16, {P::ME, P::SNA}},
        {17, {P::XI, P::PM, P::DC}},
        {18, {P::N, P::PG, P::GN, P::GO}},
        {19, {P::N, P::ME, P::SNA}},
        {20, {P::S, P::GO, P::N, P::ME}},
        {21, {P::IS, P::AIS, P::II, P::AII}},
        {22, {P::N, P::S, P::AIS, P::IS}},
        {23, {P::OCLP, P::OCLA, P::AIS, P::IS}},
        {24, {P::N, P::A, P::IS}},
        {25, {P::N, P::B, P::II}},
        {26, {P::A, P::PG, P::II}},
        {27, {P::A, P::PG, P::II, P::AII}},
        {28, {P::GO, P::GN, P::II, P::AII}},
        {29, {P::OCLP, P::OCLA, P::II, P::AII}},
        {30, {P::PT, P::M6S}},
        {31, {P::EN, P::PGC, P::LI}},
        {32, {P::LI, P::NM, P::PGC}},
        {33, {P::N, P::B, P::PG, P::II}},
        {34, {P::S, P::PC, P::N}},
        {35, {P::PC, P::GO, P::S}},
        {36, {P::GO, P::GN, P::PC}},
        {37, {P::GO, P::N, P::PC}},
        {38, {P::GO, P::GN, P::N}},
        {39, {P::S, P::BA, P::N}},
        {40, {P::OCLP, P::OCLA, P::N, P::S}},
        {41, {P::SNA, P::SNP, P::N, P::S}},
        {42, {P::OCLP, P::OCLA, P::N, P::S, P::SNA}},
        {43, {P::GN, P::GO, P::N, P::S, P::OCLA}},
        {44, {P::PO, P::OR, P::GN, P::S}},
        {45, {P::N, P::BA, P::PT, P::GN}},
    };
    return m;
}

const std::set<int> kMillimetreRows = {5, 7, 8, 9, 10, 16, 24, 25, 26, 30, 31};

// Row by row, the values are those the whole analysis writes, for several factors; CC too.
TEST(ComparativeRowValues, EqualTheWholeAnalysis)
{
    const RecordPunti rec = recordOf(comparativeTracing());
    for (const char* factor : {"1.000", "1.264", "0.875"}) {
        const auto analysis = analisiComparativa(LandmarkSet(rec), parseNumber(localized(factor)), normsBoyOf9());
        ASSERT_TRUE(analysis.ok());
        const auto values = comparativeRowValues(LandmarkSet(rec), parseNumber(localized(factor)));
        for (int row = 1; row <= 45; ++row) {
            ASSERT_TRUE(values.value(row).has_value()) << "row " << row;
            EXPECT_EQ(formatOneDecimal(*values.value(row)), zavResultWritten(analysis.cells, row))
                << "row " << row << " factor " << factor;
        }
        ASSERT_TRUE(values.cc.has_value());
        ASSERT_EQ(analysis.slotWrites.size(), 2u);
        EXPECT_EQ(formatSingle(float(values.cc->x())), analysis.slotWrites[0].text);
        EXPECT_EQ(formatSingle(float(values.cc->y())), analysis.slotWrites[1].text);
    }
}

// Each landmark missing in turn: exactly the rows measured from it have no value, every other
// row keeps the value of the complete tracing; the whole analysis refuses the same tracing.
TEST(ComparativeRowValues, AMissingLandmarkEmptiesOnlyItsRows)
{
    const auto points = comparativeTracing();
    const auto full = comparativeRowValues(LandmarkSet(recordOf(points)), 1.264);
    for (const auto& [slot, p] : points) {
        SCOPED_TRACE(RecordPunti::landmarkName(slot).toStdString());
        RecordPunti rec = recordOf(points);
        rec.setText(slot, QString());
        const auto values = comparativeRowValues(LandmarkSet(rec), 1.264);
        for (const auto& [row, needs] : landmarksOfRows()) {
            if (needs.count(slot)) {
                EXPECT_FALSE(values.value(row).has_value()) << "row " << row;
            } else {
                EXPECT_EQ(values.value(row), full.value(row)) << "row " << row;
            }
        }
        const bool ccNeeds = slot == P::GN || slot == P::PT || slot == P::BA || slot == P::N;
        EXPECT_EQ(values.cc.has_value(), !ccNeeds);
        EXPECT_FALSE(analisiComparativa(LandmarkSet(rec), 1.264, normsBoyOf9()).ok());
    }
}

// The molar's distance to the PT vertical reads only its x.
TEST(ComparativeRowValues, TheMolarsYIsNotRead)
{
    RecordPunti rec = recordOf(comparativeTracing());
    const auto full = comparativeRowValues(LandmarkSet(rec), 1.0);
    rec.setText(RecordPunti::yOf(P::M6S), QStringLiteral("not a number"));
    EXPECT_EQ(comparativeRowValues(LandmarkSet(rec), 1.0).values, full.values);
    rec.setText(RecordPunti::yOf(P::M6S), QStringLiteral("12"));
    EXPECT_EQ(comparativeRowValues(LandmarkSet(rec), 1.0).value(30), full.value(30));
}

// No factor: exactly the eleven millimetre rows have no value. Factor 2: exactly those rows
// double, to the last bit; the other 34 do not move.
TEST(ComparativeRowValues, TheFactorReachesExactlyTheMillimetreRows)
{
    const RecordPunti rec = recordOf(comparativeTracing());
    const auto one = comparativeRowValues(LandmarkSet(rec), 1.0);
    const auto two = comparativeRowValues(LandmarkSet(rec), 2.0);
    const auto none = comparativeRowValues(LandmarkSet(rec), std::nullopt);
    const auto notFinite = comparativeRowValues(LandmarkSet(rec), std::numeric_limits<double>::infinity());
    for (int row = 1; row <= 45; ++row) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(one.value(row) && two.value(row));
        const bool mm = kMillimetreRows.count(row) > 0;
        EXPECT_EQ(comparativeRow(row).calibrated, mm);
        EXPECT_EQ(*two.value(row), mm ? 2 * *one.value(row) : *one.value(row));
        EXPECT_EQ(none.value(row).has_value(), !mm);
        EXPECT_EQ(notFinite.value(row).has_value(), !mm);
    }
    EXPECT_EQ(none.cc, one.cc);
}

// Truly undefined geometry (GO on GN: the line GO-GN has no length) empties the rows built on
// that line and on angles at GO towards GN; the rest stand.
TEST(ComparativeRowValues, UndefinedGeometryEmptiesOnlyItsRows)
{
    auto points = comparativeTracing();
    const auto full = comparativeRowValues(LandmarkSet(recordOf(points)), 1.0);
    points[P::GO] = points[P::GN];
    const auto values = comparativeRowValues(LandmarkSet(recordOf(points)), 1.0);
    const std::set<int> undefined = {12, 13, 14, 18, 28, 36, 38, 43};
    for (int row = 1; row <= 45; ++row) {
        if (undefined.count(row)) {
            EXPECT_FALSE(values.value(row).has_value()) << "row " << row;
        } else {
            EXPECT_TRUE(values.value(row).has_value()) << "row " << row;
        }
    }
    EXPECT_EQ(values.value(1), full.value(1));
    EXPECT_EQ(values.value(45), full.value(45));
}

// A row with a value writes its result only; a row without one writes an empty result and
// clears its diagnosis.
TEST(ComparativeRowValues, ResultWritesOfRowsWithAndWithoutValue)
{
    ComparativeRowValues v;
    v.values[11] = 23.449;  // row 12
    const std::array<int, 2> rows = {12, 31};
    const auto writes = comparativeResultWrites(v, rows);
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0], (CellWrite{Report::Comparative, QStringLiteral("Label122"), localized("23.4"), std::nullopt}));
    EXPECT_EQ(writes[1], (CellWrite{Report::Comparative, QStringLiteral("Label63"), QString(), std::nullopt}));
    EXPECT_EQ(writes[2].label, QString::fromUtf8(comparativeRow(31).diagnosisLabel));
    EXPECT_TRUE(writes[2].text.isEmpty());
    EXPECT_EQ(writes[2].color, QColor(0, 0, 0));
}

}  // namespace
