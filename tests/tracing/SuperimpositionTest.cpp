// The superimposition of two tracings: the superimposition form, the frozen first tracing, the
// tracing search and the right double click that places the second record's tracing.
#include <gtest/gtest.h>

#include "patients/frmSelez.h"
#include "tracing/TracingFixture.h"
#include "tracing/TracingTexts.h"
#include "tracing/port/TracingPort.h"

using namespace quendra;
using namespace quendra::test;

namespace {

class Superimposition : public TracingTest {
protected:
    // Picks the first entry the tracing search lists for `typed` (typed letter by letter).
    void pickInSearch(const QString& typed)
    {
        frmSelez& f = Forms::get<frmSelez>();
        ASSERT_TRUE(f.isVisible());
        QTest::keyClicks(f.ComboCerca->lineEdit(), typed);
        ASSERT_EQ(f.entries->count(), 1);
        f.List1->setCurrentIndex(f.entries->index(0));
        f.dblClickList();
    }

    static int pixelsOf(const QImage& image, QRgb colour)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return n;
    }
};

const QPoint AtA(212, 180);
const QPoint AtB(260, 200);
const QColor Chosen(200, 0, 200);

}  // namespace

// Patient A's tracing frozen, patient B (a surname with an apostrophe) found and laid over it in
// the chosen colour; the live landmark record, the card and the database stay on A throughout.
TEST_F(Superimposition, ASecondPatientsTracingIsLaidOverTheFrozenFirstAndEverythingStaysOnTheFirst)
{
    const qint64 a = addTraced(QStringLiteral("Rossi"), QStringLiteral("Anna"));
    const qint64 b = addTraced(QStringLiteral("D'Amico"), QStringLiteral("Bruno"), 3.2, -1.7);
    makeCurrent(a);

    // only trace: a plain surface that takes no registration (it stores A's CC as it draws it)
    frmTrace& t = Forms::show<frmTrace>();
    t.Data1->seekKey(CurrentPatient::idText());
    t.toolbarButton(QStringLiteral("Freeform"))->trigger();
    rightClick(t.PicDis, AtA);
    EXPECT_FALSE(tracing::FrmPuntiBis().holdsTracing());
    const QStringList storedA = storedLandmarks(a);
    const QStringList storedB = storedLandmarks(b);
    const RecordPunti liveA = live();

    // the plain background: a right click registers A
    t.mnufreefile->trigger();
    rightClick(t.PicDis, AtA);
    expectRegistered(working(), liveA, clickedUnits(t, AtA));

    // the superimposition form on the current patient; A's tracing frozen
    t.mnusovrbianco->trigger();
    frmSovrapp& s = Forms::get<frmSovrapp>();
    ASSERT_TRUE(s.isVisible());
    EXPECT_EQ(s.TextID->text(), QString::number(a));
    EXPECT_EQ(s.Label2->text(), "Anna,   Rossi");
    EXPECT_TRUE(s.CommandOK->isEnabled());
    EXPECT_TRUE(t.LabelClick->isHidden() && t.Label2Click->isHidden() && t.LabelClickBis->isHidden());
    EXPECT_FALSE(tracing::FrmPuntiTer().holdsTracing());
    QTest::mouseClick(s.CommandBlocca, Qt::LeftButton);
    const RecordPunti frozenA = frozen();
    expectRegistered(frozenA, liveA, clickedUnits(t, AtA));

    // B found by its surname, apostrophe and all
    QTest::mouseClick(s.CmdCerca, Qt::LeftButton);
    pickInSearch(QStringLiteral("d'a"));
    EXPECT_TRUE(dlg->messages().empty());
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(s.TextID->text(), QString::number(b));
    EXPECT_EQ(s.Label2->text(), QStringLiteral("D'Amico,    Bruno;     ID:      %1").arg(b));
    EXPECT_EQ(live().text(RecordPunti::ID), QString::number(a));

    dlg->answerColor(Chosen);
    QTest::mouseClick(s.cmdColor, Qt::LeftButton);
    QTest::mouseClick(s.CommandOK, Qt::LeftButton);
    EXPECT_FALSE(s.isVisible());
    EXPECT_TRUE(t.picDisInFront());
    EXPECT_FALSE(t.Label2Click->isHidden());
    EXPECT_FALSE(t.LabelClickBis->isHidden());

    // the right double click places B with S on the point; only its second half registers
    rightDoubleClick(t.PicDis, AtB);
    RecordPunti recordB;
    for (int slot = 0; slot < RecordPunti::SlotCount; ++slot)
        if (const QString f = RecordPunti::fieldName(slot); !f.isEmpty())
            recordB.setText(slot, stored(b, f).toString());
    expectRegistered(working(), recordB, clickedUnits(t, AtB));
    EXPECT_TRUE(t.Label2Click->isHidden() && t.LabelClickBis->isHidden() && t.LabelClick->isHidden());
    EXPECT_TRUE(s.isVisible());
    EXPECT_GT(pixelsOf(t.PicDis->image(), Chosen.rgb()), 50);

    // a move draws both again: B in the chosen colour, the frozen A in black
    QTest::mouseClick(t.cmdDX, Qt::LeftButton);
    const QImage both = t.PicDis->image();
    EXPECT_GT(pixelsOf(both, Chosen.rgb()), 50);
    EXPECT_GT(pixelsOf(both, qRgb(0, 0, 0)), 50);
    for (int x : tracing::workingPointSlots()) {
        if (x != RecordPunti::CC) {
            EXPECT_EQ(frozen().text(x), frozenA.text(x)) << x;
        }
    }

    // the live record, the card and the landmark window's data control stand on A
    EXPECT_EQ(live(), liveA);
    EXPECT_EQ(CurrentPatient::idText(), QString::number(a));
    EXPECT_EQ(Forms::get<frmPunti>().Data1->value(QStringLiteral("ID")).toLongLong(), a);
    EXPECT_TRUE(live().text(RecordPunti::LS).isEmpty());
    Forms::unloadAll();  // every data control saves what it holds
    EXPECT_EQ(storedLandmarks(a), storedA);
    EXPECT_EQ(storedLandmarks(b), storedB);
}

TEST_F(Superimposition, AllOfTheFormsCommandsAndTexts)
{
    const qint64 a = addTraced(QStringLiteral("Rossi"), QStringLiteral("Anna"));
    makeCurrent(a);
    frmSovrapp& s = Forms::show<frmSovrapp>();
    EXPECT_EQ(s.windowTitle(), "Superimposition");
    EXPECT_EQ(s.cmdColor->text(), "&Select colour");
    EXPECT_EQ(s.CmdCerca->text(), "&Find tracing");
    EXPECT_EQ(s.CommandOK->text(), "Show &Tracing");
    EXPECT_EQ(s.CommandBlocca->text(), "Sa&ve first tracing");
    EXPECT_EQ(s.Command3->text(), "C&ancel");
    EXPECT_EQ(s.mnuinfo->text(), "&?");
    EXPECT_FALSE(s.TextID->isEnabled());
    // no ID: "Show &Tracing" cannot be used; an ID written at any time makes it usable
    EXPECT_FALSE(s.CommandOK->isEnabled());
    s.TextID->setText(QString::number(a));
    EXPECT_TRUE(s.CommandOK->isEnabled());

    dlg->answerMsgBox(MsgResult::OK);
    s.mnuinfo->trigger();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text.size(), 729);
    EXPECT_TRUE(dlg->messages()[0].text.startsWith("To view the first tracing, if you want it"));
    EXPECT_TRUE(dlg->messages()[0].text.endsWith("at the top left of the screen. "));
    EXPECT_EQ(dlg->messages()[0].title, "Quendra");
    EXPECT_EQ(dlg->messages()[0].buttons, MsgButtons::OK);

    // a cancelled colour dialog keeps the colour; a chosen one counts until the form is unloaded
    dlg->cancelColor();
    QTest::mouseClick(s.cmdColor, Qt::LeftButton);
    EXPECT_FALSE(tracing::superimpositionColour().colour().has_value());
    dlg->answerColor(Chosen);
    QTest::mouseClick(s.cmdColor, Qt::LeftButton);
    EXPECT_EQ(tracing::superimpositionColour().colour(), Chosen);
    dlg->cancelColor();
    QTest::mouseClick(s.cmdColor, Qt::LeftButton);
    EXPECT_EQ(tracing::superimpositionColour().colour(), Chosen);

    // "Sa&ve first tracing" with no working tracing freezes none
    QTest::mouseClick(s.CommandBlocca, Qt::LeftButton);
    EXPECT_FALSE(tracing::FrmPuntiTer().holdsTracing());

    // the close box unloads the form: ID and colour are gone
    s.close();
    EXPECT_FALSE(tracing::superimpositionColour().colour().has_value());
    frmSovrapp& again = Forms::get<frmSovrapp>();
    EXPECT_TRUE(again.TextID->text().isEmpty());
    EXPECT_TRUE(again.Label2->text().isEmpty());
}

TEST_F(Superimposition, TheBackgroundCommandsDropTheFrozenTracingAndOnlyOneKeepsTheForm)
{
    const qint64 a = addTraced(QStringLiteral("Rossi"), QStringLiteral("Anna"));
    makeCurrent(a);
    frmTrace& t = plainBackground();
    rightClick(t.PicDis, AtA);
    auto freeze = [&] {
        tracing::FrmPuntiTer().setPoints(tracing::frozenFrom(tracing::FrmPuntiBis().points(), tracing::FrmPuntiTer().points()),
                                         tracing::FrmPuntiBis().patientId());
        ASSERT_TRUE(tracing::FrmPuntiTer().holdsTracing());
    };

    // "Superinposition on plain background" keeps the form and its colour
    t.mnusovrbianco->trigger();
    dlg->answerColor(Chosen);
    QTest::mouseClick(Forms::get<frmSovrapp>().cmdColor, Qt::LeftButton);
    freeze();
    t.mnusovrbianco->trigger();
    EXPECT_FALSE(tracing::FrmPuntiTer().holdsTracing());
    EXPECT_NE(Forms::ifLoaded<frmSovrapp>(), nullptr);
    EXPECT_EQ(tracing::superimpositionColour().colour(), Chosen);

    // "Tracing on plain background" drops both, the colour with the form
    freeze();
    t.mnufreefile->trigger();
    EXPECT_FALSE(tracing::FrmPuntiTer().holdsTracing());
    EXPECT_EQ(Forms::ifLoaded<frmSovrapp>(), nullptr);
    EXPECT_FALSE(tracing::superimpositionColour().colour().has_value());

    // the predefined background too (no stored drawing; the question answered No)
    freeze();
    dlg->answerMsgBox(MsgResult::No);
    t.mnuTracesuDisegno->trigger();
    EXPECT_FALSE(tracing::FrmPuntiTer().holdsTracing());

    // "Tracing on RX" keeps the frozen tracing, the working one stays whatever happens
    freeze();
    t.mnuTracesuRx->trigger();
    EXPECT_TRUE(tracing::FrmPuntiTer().holdsTracing());
    EXPECT_TRUE(tracing::FrmPuntiBis().holdsTracing());

    // what the drawing editor's stored-drawing command asks: the superimposition ends
    t.mnusovrbianco->trigger();
    freeze();
    tracing::dropSuperimposition();
    EXPECT_FALSE(tracing::FrmPuntiTer().holdsTracing());
    EXPECT_EQ(Forms::ifLoaded<frmSovrapp>(), nullptr);
    EXPECT_TRUE(tracing::FrmPuntiBis().holdsTracing());
}

TEST_F(Superimposition, APartnerWithoutItsPointsIsRefusedAndNothingMoves)
{
    const qint64 a = addTraced(QStringLiteral("Rossi"), QStringLiteral("Anna"));
    const qint64 b = addTraced(QStringLiteral("Bianchi"), QStringLiteral("Bice"));
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"cfx\" = NULL WHERE \"ID\" = ?"), {b});
    ASSERT_TRUE(stored(b, QStringLiteral("cfx")).isNull());
    makeCurrent(a);
    const RecordPunti liveA = live();
    frmTrace& t = Forms::show<frmTrace>();
    t.Data1->seekKey(CurrentPatient::idText());
    t.mnusovrbianco->trigger();
    frmSovrapp& s = Forms::get<frmSovrapp>();

    // the current patient's own tracing by double click
    QTest::mouseClick(s.CommandOK, Qt::LeftButton);
    rightDoubleClick(t.PicDis, AtA);
    expectRegistered(working(), liveA, clickedUnits(t, AtA));
    const RecordPunti placedA = working();

    QTest::mouseClick(s.CmdCerca, Qt::LeftButton);
    pickInSearch(QStringLiteral("bia"));
    EXPECT_EQ(s.TextID->text(), QString::number(b));
    QTest::mouseClick(s.CommandOK, Qt::LeftButton);
    dlg->answerMsgBox(MsgResult::OK);
    rightDoubleClick(t.PicDis, AtB);
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, tracing::texts::cannotRegister.arg("CF"));
    EXPECT_EQ(working(), placedA);
    EXPECT_FALSE(t.Label2Click->isHidden());
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(live(), liveA);
    EXPECT_EQ(Forms::get<frmPunti>().Data1->value(QStringLiteral("ID")).toLongLong(), a);
}

TEST_F(Superimposition, CancelPutsTheWindowsBackOnTheTracingFormsPatient)
{
    const qint64 a = addTraced(QStringLiteral("Rossi"), QStringLiteral("Anna"));
    const qint64 b = addTraced(QStringLiteral("Bianchi"), QStringLiteral("Bice"));
    makeCurrent(a);
    frmTrace& t = Forms::show<frmTrace>();
    t.Data1->seekKey(CurrentPatient::idText());
    t.mnusovrbianco->trigger();
    frmSovrapp& s = Forms::get<frmSovrapp>();
    // the card and the landmark record wandered off to B
    CurrentPatient::makeCurrent(b);
    intake::positionLandmarksOn(QString::number(b));
    ASSERT_EQ(CurrentPatient::idText(), QString::number(b));
    QTest::mouseClick(s.Command3, Qt::LeftButton);
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(CurrentPatient::idText(), QString::number(a));
    EXPECT_EQ(live().text(RecordPunti::ID), QString::number(a));
}
