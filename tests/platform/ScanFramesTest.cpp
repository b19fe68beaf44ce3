// Conversion of raw scanner frames into pictures, with made-up frames (no scanner needed).
#include <QRgba64>
#include <cstring>
#include <gtest/gtest.h>

#include "platform/acquire/ScanFrames.h"

using namespace quendra::scan;

namespace {

// Builds a Frame from its parts, so each case gives kind, bit depth, pixels per line, bytes per
// line and raw data in one call; the data is moved in rather than copied.
Frame frame(FrameKind kind, int depth, int ppl, int bpl, QByteArray data)
{
    Frame f;
    f.kind = kind;
    f.depth = depth;
    f.pixelsPerLine = ppl;
    f.bytesPerLine = bpl;
    f.data = std::move(data);
    return f;
}

// Packs each 16-bit value into two bytes with memcpy, so the buffer holds them in host byte order;
// three values make six bytes.
QByteArray words(std::initializer_list<quint16> v)
{
    QByteArray b(int(v.size()) * 2, '\0');
    int i = 0;
    for (quint16 w : v)
        std::memcpy(b.data() + 2 * i++, &w, 2);  // machine byte order, as scanners send it
    return b;
}

// Builds a byte array from ints, each cut to a char, so bytes up to 255 can be written as plain
// numbers.
QByteArray bytes(std::initializer_list<int> v)
{
    QByteArray b;
    for (int x : v)
        b.append(char(x));
    return b;
}

}  // namespace

TEST(ScanFramesTest, GreyDepthsBecomeTheirPictures)
{
    // 1-bit: 1 is black; three pixels per line, lines padded to 2 bytes.
    QImage mono = assemblePage({frame(FrameKind::Gray, 1, 3, 2, bytes({0xA0, 0xFF, 0x40, 0x00}))});
    ASSERT_EQ(mono.format(), QImage::Format_Mono);
    ASSERT_EQ(mono.size(), QSize(3, 2));
    const QRgb k = qRgb(0, 0, 0), w = qRgb(255, 255, 255);
    EXPECT_EQ(mono.pixel(0, 0), k);
    EXPECT_EQ(mono.pixel(1, 0), w);
    EXPECT_EQ(mono.pixel(2, 0), k);
    EXPECT_EQ(mono.pixel(0, 1), w);
    EXPECT_EQ(mono.pixel(1, 1), k);  // the padding byte 0xFF of line 0 is not a pixel

    QImage g8 = assemblePage({frame(FrameKind::Gray, 8, 2, 3, bytes({10, 200, 99, 30, 40, 99}))});
    ASSERT_EQ(g8.format(), QImage::Format_Grayscale8);
    ASSERT_EQ(g8.size(), QSize(2, 2));
    EXPECT_EQ(qGray(g8.pixel(1, 0)), 200);
    EXPECT_EQ(qGray(g8.pixel(0, 1)), 30);

    // Two 16-bit pixels fill the 4-byte line exactly, so the four words make two lines.
    QImage g16 = assemblePage({frame(FrameKind::Gray, 16, 2, 4, words({0x0000, 0xFFFF, 0x8000, 0x1234}))});
    ASSERT_EQ(g16.format(), QImage::Format_Grayscale16);
    // Reads the raw 16-bit samples to show they arrive unchanged rather than reduced to 8 bits.
    const auto* l1 = reinterpret_cast<const quint16*>(g16.constScanLine(1));
    EXPECT_EQ(l1[0], 0x8000);
    EXPECT_EQ(l1[1], 0x1234);
    // pixel() returns 8-bit ARGB, so a 0xFFFF sample reads as white.
    EXPECT_EQ(g16.pixel(1, 0), w);
}

TEST(ScanFramesTest, ColourFromOneFrameOrThreeInAnyOrder)
{
    // Two pixels: (255, 0, 10) and (1, 2, 3).
    const QImage one = assemblePage({frame(FrameKind::Rgb, 8, 2, 6, bytes({255, 0, 10, 1, 2, 3}))});
    ASSERT_EQ(one.format(), QImage::Format_RGB888);
    EXPECT_EQ(one.pixel(0, 0), qRgb(255, 0, 10));
    EXPECT_EQ(one.pixel(1, 0), qRgb(1, 2, 3));

    // The separate frames carry one sample per pixel each and arrive blue first; they must be
    // merged by kind, not by arrival order, and give exactly the interleaved image above.
    const QImage three = assemblePage({frame(FrameKind::Blue, 8, 2, 2, bytes({10, 3})),
                                       frame(FrameKind::Red, 8, 2, 2, bytes({255, 1})),
                                       frame(FrameKind::Green, 8, 2, 2, bytes({0, 2}))});
    EXPECT_EQ(three, one);

    // One 16-bit RGB pixel is six bytes: three words in red, green, blue order.
    const QImage deep = assemblePage({frame(FrameKind::Rgb, 16, 1, 6, words({0xFFFF, 0x0101, 0x00FF}))});
    ASSERT_EQ(deep.format(), QImage::Format_RGBX64);
    // Each RGBX64 pixel is a QRgba64, so it can be read straight from the scan line; alpha is
    // 0xFFFF because the format carries none.
    const QRgba64 px = reinterpret_cast<const QRgba64*>(deep.constScanLine(0))[0];
    EXPECT_EQ(px.red(), 0xFFFF);
    EXPECT_EQ(px.green(), 0x0101);
    EXPECT_EQ(px.blue(), 0x00FF);
    EXPECT_EQ(px.alpha(), 0xFFFF);

    const QImage deepThree = assemblePage({frame(FrameKind::Red, 16, 1, 2, words({0xFFFF})),
                                           frame(FrameKind::Green, 16, 1, 2, words({0x0101})),
                                           frame(FrameKind::Blue, 16, 1, 2, words({0x00FF}))});
    EXPECT_EQ(deepThree, deep);

    // 1-bit colour: bits R G B R G B, a set bit is full intensity: 101 011 -> magenta, cyan.
    const QImage bits = assemblePage({frame(FrameKind::Rgb, 1, 2, 1, bytes({0xAC}))});
    // 0xAC is 1010 1100; the top six bits hold the two pixels and the last two bits of the
    // one-byte line are not read as pixels.
    EXPECT_EQ(bits.pixel(0, 0), qRgb(255, 0, 255));
    EXPECT_EQ(bits.pixel(1, 0), qRgb(0, 255, 255));
}

TEST(ScanFramesTest, PartialLastLineIsDropped)
{
    // Five bytes at two per line are two whole lines plus one byte; the lone byte is dropped and
    // the page is still made, 2 by 2.
    const QImage img = assemblePage({frame(FrameKind::Gray, 8, 2, 2, bytes({1, 2, 3, 4, 5}))});
    EXPECT_EQ(img.size(), QSize(2, 2));
}

TEST(ScanFramesTest, FramesThatMakeNoPageAreRefused)
{
    // Rows that must be refused: depth 4 is not one of the handled depths, two 8-bit RGB pixels
    // need 6 bytes but the line has 5, and a 4-byte line never arrives whole from 2 bytes.
    const struct {
        const char* what;
        QList<Frame> frames;
    } cases[] = {
        {"no frames", {}},
        {"depth 4", {frame(FrameKind::Gray, 4, 2, 1, bytes({0, 0}))}},
        {"line shorter than its pixels", {frame(FrameKind::Rgb, 8, 2, 5, bytes({0, 0, 0, 0, 0}))}},
        {"no whole line", {frame(FrameKind::Gray, 8, 4, 4, bytes({1, 2}))}},
        {"blue missing", {frame(FrameKind::Red, 8, 1, 1, bytes({1})), frame(FrameKind::Green, 8, 1, 1, bytes({1}))}},
        {"red twice",
         {frame(FrameKind::Red, 8, 1, 1, bytes({1})), frame(FrameKind::Red, 8, 1, 1, bytes({1})),
          frame(FrameKind::Blue, 8, 1, 1, bytes({1}))}},
        {"channels of different widths",
         {frame(FrameKind::Red, 8, 1, 1, bytes({1})), frame(FrameKind::Green, 8, 2, 2, bytes({1, 1})),
          frame(FrameKind::Blue, 8, 1, 1, bytes({1}))}},
        {"grey with a second frame",
         {frame(FrameKind::Gray, 8, 1, 1, bytes({1})), frame(FrameKind::Gray, 8, 1, 1, bytes({1}))}},
    };
    // Each refusal must give a null image and also fill the reason, so a caller always has
    // something to show; the case name is printed on failure.
    for (const auto& c : cases) {
        QString why;
        EXPECT_TRUE(assemblePage(c.frames, &why).isNull()) << c.what;
        EXPECT_FALSE(why.isEmpty()) << c.what;
    }
}
