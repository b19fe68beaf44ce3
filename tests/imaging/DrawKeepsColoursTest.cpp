// Drawing on a picture with alpha leaves the pixels it does not touch exactly as they were, the
// colour of transparent pixels included, so that inverting or clearing the alpha afterwards
// shows the colour the picture was made with.
#include <gtest/gtest.h>

#include "imaging/core/ops/Draw.h"

using namespace quendra;

namespace {

TEST(DrawKeepsColours, PixelsAwayFromTheDrawingKeepTheirColourAndAlpha)
{
    QImage base(40, 30, QImage::Format_ARGB32);
    base.fill(qRgba(72, 104, 134, 0));
    base.setPixel(39, 29, qRgba(200, 10, 60, 3));  // faint, would be rounded when premultiplied
    const ops::Picture in{base, ImageType::Rgba32};
    ops::DrawSettings s;
    s.colour = qRgba(0, 0, 0, 255);
    s.font.size = 10;

    QImage square(4, 4, QImage::Format_RGB32);
    square.fill(qRgb(10, 20, 30));
    struct Case {
        const char* what;
        ops::Result result;
    };
    const Case cases[] = {
        {"line", ops::drawLine(in, s, QPoint(2, 2), QPoint(10, 2))},
        {"rectangle", ops::drawRectangle(in, s, QPoint(2, 2), QPoint(12, 10))},
        {"text", ops::drawText(in, s, 1, 1, QStringLiteral("i"))},
        {"picture", ops::drawImage(in, square, 1, 1, std::nullopt, 255)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.result.ok()) << c.what;
        const QImage out = c.result.picture.image.convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(out.pixel(30, 20), qRgba(72, 104, 134, 0)) << c.what;
        EXPECT_EQ(out.pixel(39, 29), qRgba(200, 10, 60, 3)) << c.what;
        // and the drawing itself is there
        int inked = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                inked += qAlpha(out.pixel(x, y)) > 128 ? 1 : 0;
        EXPECT_GT(inked, 0) << c.what;
    }
}

}  // namespace
