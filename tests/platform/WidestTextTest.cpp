// The widest of many texts: the text widest in pixels, whatever its number of letters, measured
// as a view's style lays it out (the natural width of its line, rounded up to the next pixel).
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QStringList>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "platform/WidestText.h"

using quendra::WidestText;

namespace {

// A text's width as an item view's style lays it out (QCommonStyle: a QTextLayout line's
// natural width, compared with the room for the text to decide whether to cut it).
qreal natural(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e7);
    layout.endLayout();
    return line.naturalTextWidth();
}

int laidOut(const QFont& font, const QString& text)
{
    return int(std::ceil(natural(font, text)));
}

int widestMeasured(const QFont& font, const QStringList& texts)
{
    int widest = 0;
    for (const QString& t : texts)
        widest = std::max(widest, laidOut(font, t));
    return widest;
}

}  // namespace

TEST(WidestText, TheWidestInPixelsWhateverItsLetters)
{
    const QFont font;
    const struct {
        const char* what;
        QStringList texts;
    } cases[] = {
        {"wide letters against more narrow ones", {"iiiiiiiiiiiiiiiiiiii", "WWWWWW", "lllllllllllll"}},
        {"the same the other way round", {"WWWWWW", "iiiiiiiiiiiiiiiiiiii"}},
        {"accented letters", {"Nicolò Niccolò", "ÀÈÌÒÙ ÀÈÌÒÙ ÀÈÌ", "iiiiiiiiiiiiiiiiiiiiiiii"}},
        {"another script and combining marks",
         {QStringLiteral("iiiiii"), QString::fromUtf8("Жукова Жукова"), QString::fromUtf8("漢字漢字"),
          QString::fromUtf8("e\u0301e\u0301e\u0301e\u0301")}},
        {"a tab", {QStringLiteral("a\tb"), QStringLiteral("abcdefghij")}},
        {"one text", {"Rossi,    Mario;     ID:      1"}},
        {"empty texts", {"", ""}},
    };
    for (const auto& c : cases) {
        QStringList reversed = c.texts;
        std::reverse(reversed.begin(), reversed.end());
        for (const QStringList& texts : {c.texts, reversed}) {
            WidestText whole(font);
            WidestText inParts(font);  // each text given as two halves
            for (const QString& t : texts) {
                whole.add(t);
                const QStringView v(t);
                const QStringView halves[] = {v.first(v.size() / 2), v.sliced(v.size() / 2)};
                inParts.add(halves);
            }
            const int expected = widestMeasured(font, texts);
            EXPECT_EQ(whole.width(), expected) << c.what;
            EXPECT_EQ(inParts.width(), expected) << c.what << ", in parts";
        }
    }
    EXPECT_EQ(WidestText(font).width(), 0) << "no text";
}

TEST(WidestText, MoreTextsAfterAnAnswerAndAResetForgetsThem)
{
    QFont font;
    WidestText widest(font);
    widest.add(QStringLiteral("iiiiiiii"));
    EXPECT_EQ(widest.width(), laidOut(font, QStringLiteral("iiiiiiii")));
    widest.add(QStringLiteral("WW"));
    widest.add(QStringLiteral("i"));
    EXPECT_EQ(widest.width(), laidOut(font, QStringLiteral("WW")));
    widest.add(QStringLiteral("iii"));
    EXPECT_EQ(widest.width(), laidOut(font, QStringLiteral("WW")));

    widest.reset(font);
    EXPECT_EQ(widest.width(), 0);
    widest.add(QStringLiteral("ii"));
    EXPECT_EQ(widest.width(), laidOut(font, QStringLiteral("ii")));

    // another font: its own advances
    font.setPointSize(font.pointSize() * 3);
    widest.reset(font);
    widest.add(QStringLiteral("WW"));
    EXPECT_EQ(widest.width(), laidOut(font, QStringLiteral("WW")));
}

// A text wider as the style lays it out than its integer advance (rounded to the nearest pixel,
// without the last letter's overhang): a box that narrow would cut it.
TEST(WidestText, AsWideAsTheStyleLaysItOut)
{
    const QFont font;
    const QFontMetrics fm(font);
    QString text;
    for (int n = 1; n <= 60 && text.isEmpty(); ++n) {
        for (const QChar c : {QChar(u'W'), QChar(0x0428), QChar(u'm'), QChar(u'e')}) {
            const QString t(n, c);
            if (natural(font, t) > fm.horizontalAdvance(t) + 0.05) {
                text = t;
                break;
            }
        }
    }
    ASSERT_FALSE(text.isEmpty()) << "no text of the font's letters wider than its integer advance";
    WidestText widest(font);
    widest.add(QStringLiteral("i"));
    widest.add(text);
    EXPECT_EQ(widest.width(), int(std::ceil(natural(font, text)))) << text.size() << " letters";
    EXPECT_GT(widest.width(), fm.horizontalAdvance(text));
}

// Many texts within a few pixels of each other: the answer is never less than any of them
// measures, and at most a little more than the widest.
TEST(WidestText, ManyTextsNearTheWidest)
{
    const QFont font;
    const QFontMetricsF fm(font);
    QStringList numbered;
    for (int i = 0; i < 200; ++i)
        numbered << QStringLiteral("Rossi%1,    Anna;     ID:      %2").arg(i % 97).arg(10000 + i);
    numbered << QStringLiteral("Rossi9,    Anna;     ID:      9");  // the narrowest, added last
    // "AV" kerned again and again: more letters to sum than the widest text has, fewer pixels
    const QString kerned = QStringLiteral("AVAVAVAVAVAVAVAVAVAV.");
    const QString wide = QStringLiteral("AAAAAAAAAAVVVVVVVVVV");
    ASSERT_LT(fm.horizontalAdvance(kerned), fm.horizontalAdvance(wide)) << "the font kerns AV";
    QStringList kernedFirst(40, kerned);
    kernedFirst << wide;
    const struct {
        const char* what;
        QStringList texts;
    } cases[] = {
        {"numbered entries", numbered},
        {"kerned texts ahead of the widest", kernedFirst},
    };
    for (const auto& c : cases) {
        WidestText widest(font);
        for (const QString& t : c.texts)
            widest.add(t);
        const int measured = widestMeasured(font, c.texts);
        const int found = widest.width();
        EXPECT_GE(found, measured) << c.what;
        // a few pixels more at most
        EXPECT_LE(found, measured + measured / 16) << c.what;
    }
}
