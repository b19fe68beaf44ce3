// The landmark tables, the point-store keys, the help texts and the drawn pictures.
#include "intake/IntakeTexts.h"
#include "intake/core/CardPicture.h"
#include "intake/core/DemoRadiograph.h"
#include "intake/core/Landmarks.h"
#include "intake/core/SkullModel.h"

#include <QBuffer>
#include <QDir>
#include <QSet>
#include <gtest/gtest.h>

using namespace quendra::intake;

// The key is the patient ID times one million plus the landmark code, so patient 25 with code 3
// gives 25 × 1,000,000 + 3 = 25000003. Patient 2148 already gives 2148000003, which is above the
// 32-bit maximum of 2147483647; that is why the key is qint64.
TEST(PointStoreKey, PatientTimesMillionPlusCode)
{
    struct Case { qint64 id; int code; qint64 key; };
    const Case cases[] = {
        {25, 3, 25000003},          {25, 10, 25000010},        {1, 77, 1000077},
        {2147, 77, 2147000077},     {2148, 3, 2148000003LL},   {32767, 71, 32767000071LL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pointStoreKey(c.id, c.code), c.key) << c.id << " " << c.code;
    // The first key past the 32-bit range is a patient that the program supports.
    EXPECT_GT(pointStoreKey(2148, 3), qint64(std::numeric_limits<qint32>::max()));
}

// pointCodes() lists the points in the order they are visited. XI never appears in it, and no code
// is repeated.
TEST(PointCodes, VisitOrderSlotsAndCodes)
{
    const auto& codes = pointCodes();
    QSet<int> seenCodes;
    for (const PointCode& c : codes) {
        EXPECT_NE(QString::fromLatin1(c.landmark), QStringLiteral("XI"));
        EXPECT_FALSE(seenCodes.contains(c.code)) << c.landmark;
        seenCodes.insert(c.code);
        // TMJ is the one entry whose y slot is not x slot + 30: it uses slots 63 and 71.
        if (QLatin1String(c.landmark) == QLatin1String("TMJ")) {
            EXPECT_EQ(c.xSlot, 63);
            EXPECT_EQ(c.ySlot, 71);
        } else {
            EXPECT_EQ(c.ySlot, c.xSlot + 30) << c.landmark;
        }
    }
    // The table starts at N (code 3), has LS (code 41) sixth, and ends at TMJ (code 10), so a code
    // says nothing about a point's place in the visit order.
    EXPECT_EQ(QString::fromLatin1(codes.front().landmark), QStringLiteral("N"));
    EXPECT_EQ(codes.front().code, 3);
    EXPECT_EQ(QString::fromLatin1(codes[5].landmark), QStringLiteral("LS"));
    EXPECT_EQ(codes[5].code, 41);
    EXPECT_EQ(QString::fromLatin1(codes.back().landmark), QStringLiteral("TMJ"));
    EXPECT_EQ(codes.back().code, 10);
}

TEST(CardFamily, NamesAndHelpTexts)
{
    const auto& family = cardFamily();
    // Form names do not follow one casing rule ("FrmB", "frm6s", "frmLs"), so each is checked as
    // written. CC, a constructed point, has no card form.
    EXPECT_EQ(cardFormFor(QStringLiteral("B")), QStringLiteral("FrmB"));
    EXPECT_EQ(cardFormFor(QStringLiteral("6S")), QStringLiteral("frm6s"));
    EXPECT_EQ(cardFormFor(QStringLiteral("LS")), QStringLiteral("frmLs"));
    EXPECT_TRUE(cardFormFor(QStringLiteral("CC")).isEmpty());
    // LS is the only card in the family whose help text is empty.
    for (const CardEntry& c : family) {
        const QString text = texts::helpText(QString::fromLatin1(c.landmark));
        EXPECT_EQ(text.isEmpty(), QLatin1String(c.landmark) == QLatin1String("LS")) << c.landmark;
    }
    // The blanks push the definition of N onto the card's second line.
    EXPECT_EQ(texts::helpText(QStringLiteral("N")),
              QStringLiteral("Click On N Point:") + QString(50, QLatin1Char(' '))
                  + QStringLiteral("The Most anterior point of the Nasofrontal Suture"));
    EXPECT_EQ(texts::helpText(QStringLiteral("PM")),
              QStringLiteral("Point on the anterior borderd of the symphysis where the curvature "
                             "changes from concave to convex"));
}

// Every card picture has the same size. Its landmark's pixel is black, and the pixel three in from
// the bottom-left corner is cardGround.
TEST(CardPictures, EveryLandmarkIsDrawnWithItsDotInside)
{
    const QSize size = cardPictureSize();
    for (const CardEntry& c : cardFamily()) {
        const QString lm = QString::fromLatin1(c.landmark);
        const QImage img = drawCardPicture(lm);
        ASSERT_FALSE(img.isNull()) << c.landmark;
        EXPECT_EQ(img.size(), size);
        const QPointF at = cardPicturePoint(lm);
        ASSERT_TRUE(QRectF(QPointF(0, 0), size).contains(at)) << c.landmark;
        EXPECT_EQ(img.pixel(at.toPoint()), qRgb(0, 0, 0)) << c.landmark;  // the black dot
        EXPECT_EQ(img.pixel(3, size.height() - 3), cardGround);
        if (!qEnvironmentVariableIsEmpty("QUENDRA_DUMP_PICTURES"))
            img.save(qEnvironmentVariable("QUENDRA_DUMP_PICTURES") + "/card_" + lm + ".png");
    }
    // A point without a card, such as CC, gets a null image rather than a blank one.
    EXPECT_TRUE(drawCardPicture(QStringLiteral("CC")).isNull());
    // N sits under the square that the first two cards draw over it.
    const QPointF n = cardPicturePoint(QStringLiteral("N"));
    // N must sit at about 74% of the width and 13% of the height, within 2% each way.
    EXPECT_NEAR(n.x() / size.width(), 0.74, 0.02);
    EXPECT_NEAR(n.y() / size.height(), 0.13, 0.02);
}

TEST(DemoRadiograph, FitsTheSurfaceAndHoldsEveryLandmark)
{
    const QImage img = drawDemoRadiograph();
    EXPECT_EQ(img.width(), demoRadiographPixels);
    EXPECT_EQ(img.height(), demoRadiographPixels);
    EXPECT_LE(img.width(), 520);
    EXPECT_TRUE(img.isGrayscale());
    // At 96 pixels per inch and 25.4 mm per inch, each pixel is 25.4/96 ≈ 0.265 mm. A 520-pixel
    // side, for example, would be about 137.6 mm, and every landmark must lie at least 1 mm inside
    // it.
    const double sideMm = demoRadiographPixels * 25.4 / 96.0;
    for (const CardEntry& c : cardFamily()) {
        const QPointF mm = demoLandmarkMm(QString::fromLatin1(c.landmark));
        EXPECT_GT(mm.x(), 1.0) << c.landmark;
        EXPECT_GT(mm.y(), 1.0) << c.landmark;
        EXPECT_LT(mm.x(), sideMm - 1) << c.landmark;
        EXPECT_LT(mm.y(), sideMm - 1) << c.landmark;
    }
    // Grey on dark: the corner in front of the face is dark, the teeth are bright.
    EXPECT_LT(qGray(img.pixel(510, 10)), 40);
    // The incisor is taken as the midpoint of IS and AIS in millimetres, then scaled back to
    // pixels with 96/25.4 so it can be looked up in the image.
    const QPointF incisor = (demoLandmarkMm(QStringLiteral("IS")) + demoLandmarkMm(QStringLiteral("AIS"))) / 2
                            * (96.0 / 25.4);
    EXPECT_GT(qGray(img.pixel(incisor.toPoint())), 150);
    // The same picture on every run, and a valid PNG.
    EXPECT_EQ(drawDemoRadiograph(), img);
    QImage back;
    ASSERT_TRUE(back.loadFromData(demoRadiographPng(), "PNG"));
    EXPECT_EQ(back.size(), img.size());
    if (!qEnvironmentVariableIsEmpty("QUENDRA_DUMP_PICTURES"))
        img.save(qEnvironmentVariable("QUENDRA_DUMP_PICTURES") + "/demo_radiograph.png");
}
