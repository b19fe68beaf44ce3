// The sample picture of the alpha demonstration, as written beside the program: a figure on pure
// white whose white patch survives the JPEG round trip and lies where the demonstration's line
// paints it back.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "imaging/core/DemoPictures.h"

using namespace quendra;

namespace {

TEST(DemoPictures, GirlIsAFigureOnPureWhiteWithAWhitePatchUnderTheCleaningLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(imaging::demoGirlRelativePath());
    ASSERT_TRUE(imaging::writeDemoGirlPicture(path));
    const QImage img(path);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(240, 300));
    // the background away from the figure is pure white, as a match on white needs
    for (const QPoint p : {QPoint(0, 0), QPoint(239, 0), QPoint(5, 150), QPoint(234, 150)})
        EXPECT_EQ(img.pixel(p), qRgb(255, 255, 255)) << p.x() << "," << p.y();
    // the patch is white and the figure around it is not
    const QRect patch = imaging::demoGirlWhitePatch();
    const QRgb inside = img.pixel(patch.center());
    EXPECT_GE(qRed(inside) + qGreen(inside) + qBlue(inside), 3 * 252);
    for (const QPoint p : {patch.topLeft() + QPoint(-4, 0), patch.bottomRight() + QPoint(4, 0),
                           QPoint(patch.center().x(), patch.top() - 20)}) {
        const QRgb c = img.pixel(p);
        EXPECT_LT(qGreen(c), 230) << p.x() << "," << p.y();
    }
    // every corner of the patch lies within half the line's 70 pixels of the line from
    // (108, 126) to (125, 145)
    const QPointF a(108, 126), b(125, 145);
    for (const QPoint c : {patch.topLeft(), patch.topRight(), patch.bottomLeft(), patch.bottomRight()}) {
        const QPointF ab = b - a, ac = QPointF(c) - a;
        const double t = std::clamp(QPointF::dotProduct(ac, ab) / QPointF::dotProduct(ab, ab), 0.0, 1.0);
        const QPointF foot = a + t * ab;
        EXPECT_LT(std::hypot(c.x() - foot.x(), c.y() - foot.y()), 35.0);
    }
}

}  // namespace
