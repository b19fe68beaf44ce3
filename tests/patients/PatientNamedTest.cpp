// A patient as titles and questions name him: "first surname (ID)". A control or a right-to-left
// letter in a name moves neither the other name nor the ID.
#include <gtest/gtest.h>

#include "patients/core/PatientModels.h"
#include "support/VisualOrder.h"

using quendra::patients::patientNamed;
using quendra::test::LaidOutLine;

namespace {

// Each case is checked twice: the text must match the hand-worked form, and then, when both names
// are present, LaidOutLine's positions must show the first name, the surname and the ID in that
// order on screen.
TEST(PatientNamed, EachNameIsolatedWhereItCouldMoveTheRest)
{
    // FSI and PDI mark where patientNamed isolates a name; in these cases only a name holding an
    // override or an embedding is wrapped, and Latin names stay bare.
    const QString FSI = QStringLiteral(u"\u2068");
    const QString PDI = QStringLiteral(u"\u2069");
    const QString RLO = QStringLiteral(u"\u202E");
    const QString RLE = QStringLiteral(u"\u202B");
    const QString LRO = QStringLiteral(u"\u202D");
    const QString shalom = QStringLiteral(u"\u05E9\u05DC\u05D5\u05DD");
    const struct {
        const char* what;
        QString firstName, surname;
        qint64 id;
        // Names are trimmed, and an empty one drops out with its space: " Anna " with no surname
        // and ID 3 gives "Anna (3)", and with no names only the bare ID is left.
        QString named;  // worked by hand
    } cases[] = {
        {"Latin names", "Anna", "Rossi", 12, "Anna Rossi (12)"},
        {"blanks around, no surname", " Anna ", "", 3, "Anna (3)"},
        {"no names", "", " ", 7, "7"},
        {"an override to the right in the first name, unclosed", "Anna" + RLO, "Rossi", 12,
         FSI + "Anna" + RLO + PDI + " Rossi (12)"},
        {"an override to the left in the surname, unclosed", "Anna", LRO + "Rossi", 12,
         "Anna " + FSI + LRO + "Rossi" + PDI + " (12)"},
        {"an embedding to the right in the surname, unclosed", "Anna", RLE + shalom, 12,
         "Anna " + FSI + RLE + shalom + PDI + " (12)"},
        {"an override to the right, closed", RLO + "Anna" + QStringLiteral(u"\u202C"), "Rossi", 12,
         FSI + RLO + "Anna" + QStringLiteral(u"\u202C") + PDI + " Rossi (12)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString named = patientNamed(c.firstName, c.surname, c.id);
        EXPECT_EQ(named, c.named);
        if (c.firstName.trimmed().isEmpty() || c.surname.trimmed().isEmpty())
            continue;
        // where the parts stand: first name, surname, "(", the ID's digits in order, ")"
        const LaidOutLine line(named);
        // For "Anna Rossi (12)", open is 11, so open+1 and open+2 are the digits 1 and 2 and
        // open+3 is the closing parenthesis; every case that reaches this check uses ID 12.
        const qsizetype open = named.lastIndexOf(QLatin1Char('('));
        const qsizetype first = named.indexOf(c.firstName.trimmed());
        // The surname is sought after the end of the first name, so a surname that also occurs
        // inside the first name is not matched there.
        const qsizetype last = named.indexOf(c.surname.trimmed(), first + c.firstName.trimmed().size());
        const qreal firstRight = line.extent(first, c.firstName.trimmed().size()).right;
        const qreal lastLeft = line.extent(last, c.surname.trimmed().size()).left;
        const qreal lastRight = line.extent(last, c.surname.trimmed().size()).right;
        // The half-unit margin lets edges that meet exactly still pass.
        EXPECT_LE(firstRight, lastLeft + 0.5) << "the first name stands left of the surname";
        EXPECT_LE(lastRight, line.extent(open, 1).left + 0.5) << "the surname stands left of the ID";
        EXPECT_LT(line.extent(open + 1, 1).left, line.extent(open + 2, 1).left) << "12, not 21";
        EXPECT_LT(line.extent(open + 2, 1).left, line.extent(open + 3, 1).left) << "the ID's end last";
    }
}

}  // namespace
