// The landmarks as numbers: each text of the record read once, in the locale that shows it.
#include <gtest/gtest.h>

#include "LocaleText.h"
#include "common/LandmarkSet.h"

using namespace quendra;
using quendra::test::localized;
using P = quendra::RecordPunti;

namespace {

TEST(LandmarkSet, EachSlotIsItsNumberOrNone)
{
    const struct {
        QString text;
        std::optional<double> value;
    } cases[] = {
        {QString(), std::nullopt},
        {localized("12.5"), 12.5},
        {localized("-3.25"), -3.25},
        {QStringLiteral("40"), 40.0},
        {QStringLiteral("x"), std::nullopt},
        {QStringLiteral("1,2,3"), std::nullopt},
        {QStringLiteral("1 234"), std::nullopt},
    };
    for (const auto& c : cases) {
        RecordPunti r;
        r.setText(P::S, c.text);
        r.setText(P::TMJY, c.text);
        const LandmarkSet set(r);
        EXPECT_EQ(set.coordinate(P::S), c.value) << c.text.toStdString();
        EXPECT_EQ(set.coordinate(P::TMJY), c.value) << c.text.toStdString();
        EXPECT_FALSE(set.coordinate(P::N).has_value());
    }
}

TEST(LandmarkSet, APointNeedsBothCoordinates)
{
    RecordPunti r;
    r.setText(P::N, localized("10.5"));
    r.setText(P::yOf(P::N), localized("20.25"));
    r.setText(P::S, QStringLiteral("7"));  // its y never placed
    r.setText(P::CC, QStringLiteral("1"));
    r.setText(P::CCY, QStringLiteral("y"));
    const LandmarkSet set(r);
    EXPECT_EQ(set.point(P::N), QPointF(10.5, 20.25));
    EXPECT_FALSE(set.point(P::S).has_value());
    EXPECT_FALSE(set.point(P::CC).has_value());
    EXPECT_FALSE(set.point(P::ID).has_value());  // no point has its slot
}

}  // namespace
