// The landmark help cards: one on screen at a time, placement, the blinking square of N.
#include "intake/IntakeTexts.h"
#include "common/RecordPunti.h"
#include "intake/LandmarkCards.h"
#include "platform/Forms.h"

#include <QSignalSpy>
#include <QTest>

#include "intake/frmPictura.h"
#include <gtest/gtest.h>

using namespace quendra;

namespace {

QStringList loadedNames()
{
    QStringList out;
    for (LandmarkCard* c : quendra::intake::cards::loaded())
        out << c->landmark();
    return out;
}

struct CardsTest : ::testing::Test {
    void TearDown() override
    {
        quendra::intake::cards::unloadAll();
        Forms::flushDestroyed();
    }
};

}  // namespace

TEST_F(CardsTest, ALoadedCardUnloadsEveryOther)
{
    quendra::intake::cards::show(QStringLiteral("N"));
    EXPECT_EQ(loadedNames(), QStringList{QStringLiteral("N")});
    LandmarkCard* n = quendra::intake::cards::loaded().front();
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(n->pos(), QPoint(8000 / 15, 800 / 15));
    EXPECT_EQ(n->Label2->text(), intake::texts::helpText(QStringLiteral("N")));
    EXPECT_FALSE(n->Image1->picture().isNull());
    if (!qEnvironmentVariableIsEmpty("QUENDRA_DUMP_PICTURES"))
        n->grab().save(qEnvironmentVariable("QUENDRA_DUMP_PICTURES") + "/window_frmN.png");

    // Showing the same card again does not load it again.
    quendra::intake::cards::show(QStringLiteral("N"));
    EXPECT_EQ(quendra::intake::cards::loaded().front(), n);

    const struct { int slot; const char* landmark; } steps[] = {
        {RecordPunti::EN, "EN"}, {RecordPunti::XI, "XI"}, {RecordPunti::TMJ, "TMJ"},
        {RecordPunti::M6S, "6S"}, {RecordPunti::B, "B"}};
    for (const auto& s : steps) {
        quendra::intake::cards::showForSlot(s.slot);
        EXPECT_EQ(loadedNames(), QStringList{QString::fromLatin1(s.landmark)});
    }
    // Constructed points and unknown names have no card.
    quendra::intake::cards::showForSlot(RecordPunti::CC);
    quendra::intake::cards::show(QStringLiteral("XX"));
    EXPECT_EQ(loadedNames(), QStringList{QStringLiteral("B")});
    EXPECT_EQ(quendra::intake::cards::loaded().front()->objectName(), QStringLiteral("FrmB"));

    quendra::intake::cards::unloadAll();
    EXPECT_TRUE(quendra::intake::cards::loaded().isEmpty());
}

TEST_F(CardsTest, OnlyTheFirstCardBlinks)
{
    quendra::intake::cards::show(QStringLiteral("N"));
    LandmarkCard* n = quendra::intake::cards::loaded().front();
    ASSERT_NE(n->Shape1, nullptr);
    EXPECT_EQ(n->Timer1->interval(), 400);
    EXPECT_EQ(n->Timer2->interval(), 200);
    QMetaObject::invokeMethod(n->Timer1, "timeout");
    EXPECT_FALSE(n->Shape1->isVisible());
    QMetaObject::invokeMethod(n->Timer2, "timeout");
    EXPECT_TRUE(n->Shape1->isVisible());

    quendra::intake::cards::show(QStringLiteral("EN"));
    LandmarkCard* en = quendra::intake::cards::loaded().front();
    ASSERT_NE(en->Shape1, nullptr);
    QMetaObject::invokeMethod(en->Timer1, "timeout");
    EXPECT_TRUE(en->Shape1->isVisible());  // the square on EN stays still

    quendra::intake::cards::show(QStringLiteral("PG"));
    EXPECT_EQ(quendra::intake::cards::loaded().front()->Shape1, nullptr);
}

// The square of N is seen blinking: each hiding is followed by 200 ms hidden before the 200 ms
// timer shows it again (the two timers do not fire together).
TEST_F(CardsTest, TheFirstCardsSquareStaysHiddenBetweenTheTicks)
{
    quendra::intake::cards::show(QStringLiteral("N"));
    LandmarkCard* n = quendra::intake::cards::loaded().front();
    ASSERT_TRUE(n->Timer1->isActive());
    ASSERT_TRUE(n->Timer2->isActive());
    bool hiddenAtHiding = false;
    int showingDueIn = -1;
    QObject::connect(n->Timer1, &QTimer::timeout, n, [&] {
        hiddenAtHiding = !n->Shape1->isVisible();
        showingDueIn = n->Timer2->remainingTime();
    });
    QSignalSpy hides(n->Timer1, &QTimer::timeout);
    ASSERT_TRUE(hides.wait(2000));
    EXPECT_TRUE(hiddenAtHiding);
    EXPECT_GE(showingDueIn, 150);  // the next showing is a full tick away, not at once
    QSignalSpy shows(n->Timer2, &QTimer::timeout);
    ASSERT_TRUE(shows.wait(2000));
    EXPECT_TRUE(n->Shape1->isVisible());
}

// The next-point rule runs on every mouse move: a card on screen is not shown, raised or
// activated again, and no card takes the focus or the activation from the digitising form.
TEST_F(CardsTest, CardsNeverTakeTheDigitisingFormsFocus)
{
    auto& pictura = Forms::show<frmPictura>();
    pictura.Picture1->setFocus(Qt::OtherFocusReason);
    for (const char* lm : {"N", "EN", "NM", "S", "PT"}) {
        quendra::intake::cards::show(QString::fromLatin1(lm));
        for (int i = 0; i < 5; ++i) {
            QTest::mouseMove(pictura.Picture1, QPoint(20 + i, 20));
            quendra::intake::cards::show(QString::fromLatin1(lm));
        }
        LandmarkCard* card = quendra::intake::cards::loaded().front();
        EXPECT_TRUE(card->isVisible()) << lm;
        EXPECT_TRUE(card->testAttribute(Qt::WA_ShowWithoutActivating)) << lm;
        EXPECT_EQ(card->focusPolicy(), Qt::NoFocus) << lm;
        EXPECT_EQ(Forms::active(), &pictura) << lm;
    }
    Forms::unload<frmPictura>();
}

// A card that comes back is the same window, loaded again, not a new one.
TEST_F(CardsTest, CardWindowsAreReused)
{
    quendra::intake::cards::show(QStringLiteral("N"));
    LandmarkCard* first = quendra::intake::cards::loaded().front();
    quendra::intake::cards::show(QStringLiteral("EN"));
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(first->Timer1->isActive());
    quendra::intake::cards::show(QStringLiteral("N"));
    EXPECT_EQ(quendra::intake::cards::loaded().front(), first);
    EXPECT_EQ(loadedNames(), QStringList{QStringLiteral("N")});
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->Timer1->isActive());
    EXPECT_EQ(first->pos(), QPoint(8000 / 15, 800 / 15));
}
