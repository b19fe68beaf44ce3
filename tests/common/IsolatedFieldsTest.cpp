// A typed name within a line put together from several texts: the controls and right-to-left
// letters it holds move nothing outside it. Each case is checked twice: the text itself (the
// isolates around the field, written out by hand) and where its parts stand once laid out.
#include <gtest/gtest.h>

#include "common/CodedItems.h"
#include "common/TextParts.h"
#include "support/VisualOrder.h"

using namespace quendra;
using quendra::test::Extent;
using quendra::test::LaidOutLine;

namespace {

const QString FSI = QStringLiteral(u"\u2068");
const QString PDI = QStringLiteral(u"\u2069");
const QString LRO = QStringLiteral(u"\u202D");
const QString RLO = QStringLiteral(u"\u202E");
const QString RLE = QStringLiteral(u"\u202B");
const QString PDF = QStringLiteral(u"\u202C");
const QString RLI = QStringLiteral(u"\u2067");
const QString shalom = QStringLiteral(u"\u05E9\u05DC\u05D5\u05DD");  // Hebrew letters

// Where the parts of an entry stand: every part left of the next, the ID's digits in their order.
void expectInOrder(const QString& entry, const QString& surname, const QString& firstName, qint64 id)
{
    const LaidOutLine line(entry);
    const qsizetype s = entry.indexOf(surname);
    const qsizetype f = entry.indexOf(firstName, s + surname.size());
    ASSERT_GE(s, 0);
    ASSERT_GE(f, 0);
    const qsizetype comma = entry.indexOf(QLatin1Char(','), s + surname.size());
    const qsizetype semicolon = entry.indexOf(QLatin1Char(';'), f + firstName.size());
    const qsizetype label = entry.indexOf(QStringLiteral("ID:"), semicolon);
    const QString number = QString::number(id);
    const qsizetype digits = entry.lastIndexOf(number);
    ASSERT_EQ(digits + number.size(), entry.size()) << "the entry ends in the ID";

    std::vector<std::pair<const char*, Extent>> parts = {
        {"surname", line.extent(s, surname.size())},
        {"comma", line.extent(comma, 1)},
        {"first name", line.extent(f, firstName.size())},
        {"semicolon", line.extent(semicolon, 1)},
        {"ID:", line.extent(label, 3)},
    };
    for (qsizetype d = 0; d < number.size(); ++d)
        parts.emplace_back("a digit of the ID", line.extent(digits + d, 1));
    const Extent* before = nullptr;
    const char* beforeName = "";
    for (const auto& [name, extent] : parts) {
        ASSERT_FALSE(extent.empty()) << name;
        if (before) {
            EXPECT_LE(before->right, extent.left + 0.5) << beforeName << " stands left of " << name;
        }
        before = &extent;
        beforeName = name;
    }
}

TEST(IsolatedFields, ANameKeepsItsPlaceInTheSearchEntry)
{
    const qint64 id = 12345;
    const QString rest = QStringLiteral(";     ID:      12345");
    const struct {
        const char* what;
        QString surname, firstName;
        QString entry;  // worked by hand
    } cases[] = {
        {"an override to the right, unclosed", "Abc" + RLO, "Anna",
         FSI + "Abc" + RLO + PDI + ",    Anna" + rest},
        {"an override to the right, closed", RLO + "abc" + PDF, "Anna",
         FSI + RLO + "abc" + PDF + PDI + ",    Anna" + rest},
        {"an override to the left, unclosed, before a right-to-left name", "Xy" + LRO, shalom,
         FSI + "Xy" + LRO + PDI + ",    " + FSI + shalom + PDI + rest},
        {"an embedding to the right, unclosed", RLE + shalom, "Anna",
         FSI + RLE + shalom + PDI + ",    Anna" + rest},
        {"an embedding to the right, closed", RLE + "Bruno" + PDF, "Anna",
         FSI + RLE + "Bruno" + PDF + PDI + ",    Anna" + rest},
        {"an override in the first name, unclosed", "Rossi", RLO + "Anna",
         "Rossi,    " + FSI + RLO + "Anna" + PDI + rest},
        {"an override in both, unclosed", "Abc" + RLO, "Def" + RLO,
         FSI + "Abc" + RLO + PDI + ",    " + FSI + "Def" + RLO + PDI + rest},
        {"an isolate's end of its own, then an override", PDI + RLO + "ab", "Anna",
         FSI + FSI + PDI + RLO + "ab" + PDI + ",    Anna" + rest},
        {"an isolate to the right left open", RLI + "ab", shalom,
         FSI + RLI + "ab" + PDI + PDI + ",    " + FSI + shalom + PDI + rest},
        {"a right-to-left name", shalom, "Anna", FSI + shalom + PDI + ",    Anna" + rest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString entry = searchEntry(c.surname, c.firstName, id);
        EXPECT_EQ(entry, c.entry);
        EXPECT_EQ(codeFromEntry(entry), id);
        expectInOrder(entry, c.surname, c.firstName, id);
    }
}

// Names of Latin letters, digits and punctuation move nothing: they stand as typed, with nothing
// added, so their width and every text compared with them stay as they were.
TEST(IsolatedFields, NamesThatMoveNothingStandAsTyped)
{
    for (const QString& name : {QStringLiteral("Rossi"), QStringLiteral("D'Amico-Nicolò 2"), QString(),
                                QStringLiteral(u"\u0416\u0443\u043A\u043E\u0432\u0430"),  // Cyrillic
                                QStringLiteral(u"\u6F22\u5B57"), QStringLiteral(u"\U0001F600")}) {
        EXPECT_FALSE(reordersNeighbours(name)) << name.toStdString();
        EXPECT_EQ(isolatedField(name), name) << name.toStdString();
    }
    for (const QString& name : {RLO, LRO, RLE, PDF, shalom,
                                QStringLiteral(u"\u0661\u0662"),              // Arabic-Indic digits
                                QStringLiteral(u"a\u200F"),                   // a right-to-left mark
                                QStringLiteral(u"\U00010800")}) {             // beyond 16 bits
        EXPECT_TRUE(reordersNeighbours(name)) << name.toStdString();
        EXPECT_EQ(isolatedField(name), FSI + name + PDI) << name.toStdString();
    }
}

}  // namespace
