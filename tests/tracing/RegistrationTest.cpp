// The registration of a tracing on S by a right click on the plain background, and the six
// buttons that move and turn the working tracing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tracing/TracingTexts.h"
#include "tracing/TracingFixture.h"

using namespace quendra;
using namespace quendra::test;

namespace {

class Registration : public TracingTest {};

const QPoint At(212, 180);

}  // namespace

TEST_F(Registration, ARightClickRegistersTheCurrentPatientOnce)
{
    const qint64 a = addTraced(QStringLiteral("Rossi"), QStringLiteral("Anna"));
    makeCurrent(a);
    const QStringList before = storedLandmarks(a);
    frmTrace& t = plainBackground();
    EXPECT_TRUE(t.picDisInFront());
    EXPECT_FALSE(t.LabelClick->isHidden());
    EXPECT_FALSE(t.LabelClickBis->isHidden());
    EXPECT_TRUE(t.Label2Click->isHidden());

    // the left button drags the surface and registers nothing
    click(t.PicDis, At);
    EXPECT_FALSE(tracing::FrmPuntiBis().holdsTracing());
    EXPECT_FALSE(t.LabelClick->isHidden());

    rightClick(t.PicDis, At);
    const QPointF clicked = clickedUnits(t, At);
    EXPECT_EQ(t.lblX->text(), formatOneDecimal(t.PicDis->fromPixels(QPointF(At)).x()));
    expectRegistered(working(), live(), clicked);
    EXPECT_TRUE(t.LabelClick->isHidden());
    EXPECT_TRUE(t.LabelClickBis->isHidden());
    EXPECT_TRUE(t.Label2Click->isHidden());
    EXPECT_EQ(t.lblLabels[5]->text(), "Analisi comparate");

    // one-shot: a second click elsewhere only writes the caption again
    const RecordPunti first = working();
    tracing::tracingSurface().setMethod(QStringLiteral("Steiner"));
    rightClick(t.PicDis, QPoint(40, 40));
    EXPECT_EQ(working(), first);
    EXPECT_EQ(t.lblLabels[5]->text(), "Analisi comparate");

    // the LS placeholder is the working copy's alone
    EXPECT_EQ(working().text(RecordPunti::LS), formatGeneral(0.001 + double(float(clicked.x() - *parseNumber(live().text(RecordPunti::S))))));
    EXPECT_TRUE(live().text(RecordPunti::LS).isEmpty());
    EXPECT_TRUE(live().text(35).isEmpty());
    EXPECT_EQ(live().text(RecordPunti::ID), QString::number(a));
    Forms::unloadAll();  // every data control saves what it holds
    EXPECT_EQ(storedLandmarks(a), before);
    EXPECT_TRUE(stored(a, QStringLiteral("LS")).toString().isEmpty());
}

TEST_F(Registration, AClickOnSItselfCopiesTheRecordWithThePlaceholderInLs)
{
    const qint64 a = addTraced(QStringLiteral("Rossi"), QStringLiteral("Anna"));
    makeCurrent(a);
    frmTrace& t = plainBackground();
    // the record's S put where the click lands (one decimal, as the click is kept)
    const QPointF at = clickedUnits(t, At);
    intake::landmarkRecord().setText(RecordPunti::S, formatGeneral(at.x()));
    intake::landmarkRecord().setText(49, formatGeneral(at.y()));
    rightClick(t.PicDis, At);
    for (int x : tracing::workingPointSlots()) {
        const int y = RecordPunti::yOf(x);
        if (x == RecordPunti::CC)
            continue;  // the drawing writes the CC of the drawn points
        if (x == RecordPunti::LS) {
            EXPECT_EQ(working().text(x), "0.001");
            EXPECT_EQ(working().text(y), "0.001");
        } else {
            EXPECT_DOUBLE_EQ(*parseNumber(working().text(x)), *parseNumber(live().text(x))) << x;
            EXPECT_DOUBLE_EQ(*parseNumber(working().text(y)), *parseNumber(live().text(y))) << y;
        }
    }
}

TEST_F(Registration, AMissingPointGivesOneMessageAndLeavesThePromptAndTheTracing)
{
    const qint64 a = addTraced(QStringLiteral("Rossi"), QStringLiteral("Anna"));
    makeCurrent(a);
    frmTrace& t = plainBackground();
    for (int slot : {RecordPunti::CC, RecordPunti::OCLAY, RecordPunti::N}) {
        SCOPED_TRACE(slot);
        dlg->clear();
        const QString kept = live().text(slot);
        intake::landmarkRecord().setText(slot, QString());
        dlg->answerMsgBox(MsgResult::OK);
        rightClick(t.PicDis, At);
        ASSERT_EQ(dlg->messages().size(), 1u);
        const QString point = RecordPunti::landmarkName(slot == RecordPunti::OCLAY ? RecordPunti::OCLA : slot);
        EXPECT_EQ(dlg->messages()[0].text, tracing::texts::cannotRegister.arg(point));
        EXPECT_FALSE(tracing::FrmPuntiBis().holdsTracing());
        EXPECT_FALSE(t.LabelClick->isHidden());
        EXPECT_FALSE(t.LabelClickBis->isHidden());
        intake::landmarkRecord().setText(slot, kept);
    }
    // with the point back the same prompt registers
    rightClick(t.PicDis, At);
    EXPECT_TRUE(tracing::FrmPuntiBis().holdsTracing());
    EXPECT_TRUE(t.LabelClick->isHidden());
}

TEST_F(Registration, TheSixButtonsMoveEveryPointButNeverTheFrozenOrTheLiveRecord)
{
    const qint64 a = addTraced(QStringLiteral("Rossi"), QStringLiteral("Anna"));
    makeCurrent(a);
    frmTrace& t = plainBackground();
    for (QPushButton* b : {t.cmdDX, t.cmdSX, t.CmdRuotaAntior, t.CmdRuotaOrario, t.cmdSu, t.cmdGIU}) {
        EXPECT_TRUE(b->isEnabled());
        EXPECT_FALSE(b->isHidden());
        EXPECT_EQ(b->toolTip(), "Muove il tracciato nella direzione della freccia");
    }

    // no tracing yet: nothing moves
    QTest::mouseClick(t.cmdDX, Qt::LeftButton);
    EXPECT_FALSE(tracing::FrmPuntiBis().holdsTracing());

    rightClick(t.PicDis, At);
    tracing::FrmPuntiTer().setPoints(tracing::frozenFrom(tracing::FrmPuntiBis().points(), tracing::FrmPuntiTer().points()),
                                         tracing::FrmPuntiBis().patientId());
    const RecordPunti frozenBefore = frozen();
    const RecordPunti liveBefore = live();
    const double c = std::cos(3.1415 / 2000), s = std::sin(3.1415 / 2000);
    struct Case {
        QPushButton* button;
        std::function<QPointF(QPointF)> expected;
    } cases[] = {
        {t.cmdDX, [](QPointF p) { return p + QPointF(0.3, 0); }},
        {t.cmdSX, [](QPointF p) { return p - QPointF(0.3, 0); }},
        {t.cmdSu, [](QPointF p) { return p - QPointF(0, 0.3); }},
        {t.cmdGIU, [](QPointF p) { return p + QPointF(0, 0.3); }},
        {t.CmdRuotaOrario, [&](QPointF p) { return QPointF(p.x() * c - p.y() * s, p.x() * s + p.y() * c); }},
        {t.CmdRuotaAntior, [&](QPointF p) { return QPointF(p.x() * c + p.y() * s, -p.x() * s + p.y() * c); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.button->geometry().x());
        const RecordPunti before = working();
        QTest::mouseClick(k.button, Qt::LeftButton);
        for (int x : tracing::workingPointSlots()) {
            const int y = RecordPunti::yOf(x);
            const QPointF e = k.expected({*parseNumber(before.text(x)), *parseNumber(before.text(y))});
            // CC is drawn again from the moved points, so it may differ in its last digits
            const double tolerance = x == RecordPunti::CC ? 1e-4 : 1e-12;
            EXPECT_NEAR(*parseNumber(working().text(x)), e.x(), tolerance) << x;
            EXPECT_NEAR(*parseNumber(working().text(y)), e.y(), tolerance) << y;
        }
        for (int spare : {64, 65, 66, 67, 72, 73, 74, 75, 76})
            EXPECT_EQ(working().text(spare), before.text(spare));
        EXPECT_EQ(live(), liveBefore);
        // the frozen tracing keeps its points (its CC is recomputed from them when it is drawn)
        for (int x : tracing::workingPointSlots())
            if (x != RecordPunti::CC) {
                EXPECT_EQ(frozen().text(x), frozenBefore.text(x));
                EXPECT_EQ(frozen().text(RecordPunti::yOf(x)), frozenBefore.text(RecordPunti::yOf(x)));
            }
    }
    EXPECT_EQ(live().text(RecordPunti::ID), QString::number(a));
}

// The two turn buttons show opposite curved arrows, so the user can tell clockwise from
// anticlockwise; the four move buttons show four different arrows.
TEST_F(Registration, EachButtonShowsItsOwnDirection)
{
    frmTrace& t = Forms::get<frmTrace>();
    auto picture = [](QPushButton* b) { return b->icon().pixmap(QSize(16, 16)).toImage(); };
    const QImage clockwise = picture(t.CmdRuotaOrario);
    const QImage anticlockwise = picture(t.CmdRuotaAntior);
    ASSERT_FALSE(clockwise.isNull());
    EXPECT_FALSE(clockwise == anticlockwise);
    EXPECT_TRUE(clockwise.mirrored(true, false) == anticlockwise);
    const QPushButton* all[] = {t.cmdDX, t.cmdSX, t.CmdRuotaAntior, t.CmdRuotaOrario, t.cmdSu, t.cmdGIU};
    for (size_t i = 0; i < std::size(all); ++i)
        for (size_t j = i + 1; j < std::size(all); ++j)
            EXPECT_FALSE(all[i]->icon().pixmap(QSize(16, 16)).toImage() ==
                         all[j]->icon().pixmap(QSize(16, 16)).toImage())
                << i << " " << j;
    for (const QPushButton* b : all)
        EXPECT_TRUE(b->text().isEmpty());
}

// The plain background measures in the radiograph's millimetres: a tracing registered with S
// where S lies on the radiograph is drawn the size it has there and lies whole on the surface.
TEST_F(Registration, APlainTracingHasItsRadiographSizeAndFits)
{
    const qint64 a = addTraced(QStringLiteral("Rossi"), QStringLiteral("Anna"));
    makeCurrent(a);
    frmTrace& t = plainBackground();
    const QPointF corner(t.PicDis->width(), t.PicDis->height());
    EXPECT_EQ(t.PicDis->fromPixels(corner), t.Picture1->fromPixels(corner));
    // 530 pixels of 25.4/96 mm
    EXPECT_NEAR(t.PicDis->fromPixels(corner).x(), 530 * 25.4 / 96, 1e-9);

    const double sx = *parseNumber(live().text(RecordPunti::S));
    const double sy = *parseNumber(live().text(RecordPunti::yOf(RecordPunti::S)));
    const QPoint atS = t.PicDis->toPixels(QPointF(sx, sy)).toPoint();
    rightClick(t.PicDis, atS);
    ASSERT_TRUE(tracing::FrmPuntiBis().holdsTracing());
    const QPointF far = t.PicDis->fromPixels(corner);
    for (int x : tracing::workingPointSlots()) {
        if (x == RecordPunti::LS)
            continue;
        const double px = *parseNumber(working().text(x));
        const double py = *parseNumber(working().text(RecordPunti::yOf(x)));
        EXPECT_GT(px, 0) << RecordPunti::landmarkName(x).toStdString();
        EXPECT_LT(px, far.x()) << RecordPunti::landmarkName(x).toStdString();
        EXPECT_GT(py, 0) << RecordPunti::landmarkName(x).toStdString();
        EXPECT_LT(py, far.y()) << RecordPunti::landmarkName(x).toStdString();
        // the same place as on the radiograph, within the click's pixel (CC is the drawing's)
        if (x != RecordPunti::CC) {
            EXPECT_NEAR(px, *parseNumber(live().text(x)), 0.3);
            EXPECT_NEAR(py, *parseNumber(live().text(RecordPunti::yOf(x))), 0.3);
        }
    }
}
