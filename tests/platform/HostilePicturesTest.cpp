// One table of hostile pictures over every road a picture takes into the program: each is
// answered at once, nothing it refers to is opened, and what is beyond the cap is refused before
// it is decoded.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImageReader>
#include <QMimeData>
#include <QSet>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QLabel>
#include <functional>
#include <QtEndian>
#include <gtest/gtest.h>
#include <unistd.h>

#include "MemoryPeak.h"
#include "imaging/ImagingTexts.h"
#include "imaging/core/CodecUtil.h"
#include "imaging/core/DecoderProcess.h"
#include "imaging/core/DemoMenuPictures.h"
#include "imaging/core/ImageCodecs.h"
#include "imaging/core/ImageMetadata.h"
#include "imaging/core/PictureGuard.h"
#include "imaging/core/PictureHeader.h"
#include "imaging/core/SvgDocument.h"
#include "patients/core/CanvasDrawing.h"
#include "platform/BoundControl.h"
#include "platform/PictureFile.h"
#include "platform/PlatformTexts.h"
#include "platform/RichTextBox.h"
#include "support/BlockingFiles.h"
#include "support/HostilePictures.h"
#include "support/PendingPictures.h"
#include "support/PictureBytes.h"

using namespace quendra;
using quendra::test::MemoryPeak;
using quendra::test::OpenWatch;
namespace hostile = quendra::test::hostile;

namespace {

// Restores the picture cap however the test ends.
struct CapGuard {
    qint64 before = imaging::maxPictureBytes();
    ~CapGuard() { imaging::setMaxPictureBytes(before); }
};

// What a road gave: the picture (null when refused) and, where the road tells it, whether the
// refusal was for the picture's size, or for a damaged picture.
struct Answer {
    QImage image;
    std::optional<bool> tooLarge;
    std::optional<bool> damaged = std::nullopt;
};

struct Road {
    const char* name;
    std::function<Answer(const QByteArray& bytes, const QString& file)> read;
};

Answer fromDecode(const DecodeResult& r)
{
    if (r.ok())
        return {r.pages.first().image, false, false};
    return {QImage(), r.error.number == imaging_errors::OutOfMemory, r.error.number == imaging_errors::InvalidPicture};
}

Answer fromPicture(const PictureResult& r)
{
    return {r.image, r.status == PictureLoad::TooLarge, r.gate == imaging::PictureGate::Invalid};
}

// Every road, named by who takes it.
std::vector<Road> roads(const QString& folder)
{
    return {
        {"image window Load Picture, slide show, alpha masks, textures (codecs::readFile)",
         [](const QByteArray&, const QString& f) { return fromDecode(codecs::readFile(f)); }},
        {"picture from an address (codecs::readBytes)",
         [](const QByteArray& b, const QString&) { return fromDecode(codecs::readBytes(b, QStringLiteral("x"))); }},
        {"setup, personal points, picture boxes, example textures (readPictureFile)",
         [](const QByteArray&, const QString& f) { return fromPicture(readPictureFile(f)); }},
        {"stored picture fields (readPictureData)",
         [](const QByteArray& b, const QString&) { return fromPicture(readPictureData(b)); }},
        {"stored-picture preview (readPicturePreview)",
         [](const QByteArray& b, const QString&) { return Answer{readPicturePreview(b, 64), {}}; }},
        {"card and clinical record: a chosen file into a picture holder",
         [](const QByteArray&, const QString& f) {
             QByteArray bytes;
             if (const PictureLoad got = readPictureFileBytes(f, &bytes); got != PictureLoad::Ok)
                 return Answer{QImage(), got == PictureLoad::TooLarge, {}};
             PictureHolder holder;
             holder.setPictureBytes(bytes);
             return Answer{holder.image(), {}, holder.lastRefusal() == imaging::PictureGate::Invalid};
         }},
        {"card: the small copy of a stored picture",
         [](const QByteArray& b, const QString&) {
             PictureHolder holder;
             holder.setShownSideLimit(48);
             holder.loadStoredPicture(b);
             return Answer{holder.image(), {}};
         }},
        {"pasted from another program (clipboard)",
         [](const QByteArray& b, const QString&) {
             auto* data = new QMimeData;
             data->setData(b.startsWith("\x89PNG") ? QStringLiteral("image/png") : QStringLiteral("image/svg+xml"), b);
             QApplication::clipboard()->setMimeData(data);
             QImage img;
             imaging::clipboardPicture(img);
             QApplication::clipboard()->clear();
             return Answer{img, {}};
         }},
        {"thumbnail among a picture's tags",
         [](const QByteArray& b, const QString&) {
             ImageMetadata m;
             m.thumbnail = b;
             return Answer{metadata::thumbnailImage(m), {}};
         }},
        {"clinical record notes and any rich text (an embedded picture)",
         [](const QByteArray& b, const QString&) {
             const QString src = QStringLiteral("data:image/x;base64,") + QString::fromLatin1(b.toBase64());
             RichTextBox note;
             note.setHtml(QStringLiteral("<p>Note <img src=\"%1\"></p>").arg(src));
             note.resize(200, 100);
             note.document()->resource(QTextDocument::ImageResource, QUrl(src));  // (asked for)
             test::picturesArrived(note);  // (decoded in the background)
             const QImage img = note.document()->resource(QTextDocument::ImageResource, QUrl(src)).value<QImage>();
             // refused: the reason in its place
             const bool refused = !note.pictures()->refusal(src).isEmpty() || img.size() == QSize(1, 1);
             return Answer{refused ? QImage() : img, {}};
         }},
        {"demo pictures beside the program",
         [folder](const QByteArray&, const QString& f) {
             const QImage drawn(1, 1, QImage::Format_RGB32);
             const QImage img = imaging::demo::loadDemoPicture({folder}, QFileInfo(f).fileName(), drawn);
             return Answer{img.size() == drawn.size() ? QImage() : img, {}};
         }},
    };
}

QString writeTo(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

}  // namespace

// Under a cap of 8 MiB: an SVG whose embedded SVG refers to a device, a FIFO or a file is drawn
// on every road without what its inner document refers to (the embedded SVG passes the same gate
// as the outer one, so its own drawing stays), without waiting and without the file ever being
// opened; a compressed embedded SVG unpacking beyond the cap, an embedded or plain 16-bit PNG
// whose pixels take 12 bytes each once opened, and SVGs declaring 10000 x 10000 are refused on
// every road before they are decoded. A picture cut short, or whose chunk runs on past the file's
// end (the PNG the fuzzing found, whose sixth text claims 913,047,715 bytes, cut to any length), is
// refused as damaged on every road that tells why, its decoding process answering under 100 MB
// though the cap is the program's own.
TEST(HostilePictures, EveryRoadAnswersEveryHostilePictureWithinTheCapAndOpensNothingItRefersTo)
{
    const CapGuard cap;
    imaging::setMaxPictureBytes(hostile::kCap);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_TRUE(test::makeFifo(fifo));
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    QTemporaryDir secretDir;  // apart, so that nothing written beside the pictures is watched
    ASSERT_TRUE(secretDir.isValid());
    const QString secret = secretDir.filePath(QStringLiteral("secret.png"));
    ASSERT_TRUE(red.save(secret, "PNG"));
    OpenWatch watch(secret);
    ASSERT_TRUE(watch.watching());
    ASSERT_FALSE(watch.touched());

    const auto table = hostile::pictures("/dev/zero", QFile::encodeName(fifo), QFile::encodeName(secret));
    int n = 0;
    for (const hostile::Picture& picture : table) {
        const QString file = writeTo(dir, QStringLiteral("hostile%1.svg").arg(++n), picture.bytes);
        // a damaged picture under the program's own cap (1 GiB), which lets the decoder take what
        // a chunk claims: it must take nothing
        const bool damaged = picture.expected == hostile::Expected::Damaged;
        imaging::setMaxPictureBytes(damaged ? cap.before : hostile::kCap);
        for (const Road& road : roads(dir.path())) {
            SCOPED_TRACE(testing::Message() << picture.name << " on " << road.name);
            test::FifoWatchdog watchdog(fifo);
            MemoryPeak peak;
            const Answer got = road.read(picture.bytes, file);
            watchdog.finished();
            EXPECT_FALSE(watchdog.blocked());
            EXPECT_FALSE(watch.touched());
            if (damaged) {
                EXPECT_TRUE(got.image.isNull());
                if (got.damaged) {
                    EXPECT_TRUE(*got.damaged);
                }
                continue;
            }
            if (picture.expected == hostile::Expected::OverTheCap) {
                EXPECT_TRUE(got.image.isNull());
                if (got.tooLarge) {
                    EXPECT_TRUE(*got.tooLarge);
                }
                // (where freed memory stays resident, the peak counts everything a road allocated,
                // which grows with how long it waits for its decoder and turns events meanwhile:
                // no measure of what is held, so there the plain build's run is the check)
                if (peak.supported() && !test::kFreedMemoryStaysResident) {
                    EXPECT_LT(peak.riseBytes(), hostile::kCap);
                }
                continue;
            }
            // the outer picture, blue on the left; the embedded one, green, on the right
            ASSERT_EQ(got.image.size(), QSize(40, 20));
            const QImage img = got.image.convertToFormat(QImage::Format_ARGB32);
            EXPECT_EQ(img.pixel(10, 10), qRgb(0, 0, 255));
            EXPECT_EQ(img.pixel(30, 10), qRgb(0, 255, 0));
        }
        if (damaged) {
            // the decoding process answers, having taken nothing for the picture
            SCOPED_TRACE(picture.name);
            imaging::PictureGate why = imaging::PictureGate::Ok;
            EXPECT_TRUE(imaging::decodeGuarded(picture.bytes, &why).isNull());
            EXPECT_EQ(why, imaging::PictureGate::Invalid);
            const imaging::decoder::Outcome o = imaging::decoder::lastOutcome();
            EXPECT_EQ(o.ended, imaging::decoder::Ended::Answered);
            if (!test::kFreedMemoryStaysResident) {
                EXPECT_LT(o.peakBytes - o.sharedBytes, 100 * 1000 * 1000);
            }
        }
    }
}

// An embedded SVG passes the gate in its turn, and so does one embedded in that; deeper than that
// it is dropped, so that no nesting makes the gate's work unbounded.
TEST(HostilePictures, EmbeddedSvgIsPreparedInItsTurnDownToABoundedDepth)
{
    const QByteArray green = hostile::svgDeclaring(10, 10);  // its rectangle is green
    QByteArray nested = green;
    // level 0 holds level 1, which holds level 2: drawn; level 3 is dropped
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        nested = hostile::svgEmbedding(nested);
        const QImage img = readPictureData(nested).image.convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(img.size(), QSize(40, 20));
        EXPECT_EQ(img.pixel(10, 10), qRgb(0, 0, 255));
        // the innermost green shows through every level that is drawn
        EXPECT_EQ(img.pixel(37, 10) == qRgb(0, 255, 0), level <= 2);
    }

    // what the gate hands on names exactly the bytes it judged: a reference Qt's reader would
    // decode after the last "base64," is written again as plain embedded data
    QByteArray out;
    const QByteArray sly = hostile::svgHead(20, 20) +
                           "<image width='20' height='20' xlink:href='data:text/plain,x base64," +
                           hostile::svgReferringTo("/dev/zero").toBase64() + "'/></svg>";
    ASSERT_EQ(imaging::prepareSvg(sly, 1 << 20, &out), imaging::SvgPrepared::Ok);
    EXPECT_TRUE(out.contains("data:image/svg+xml;base64,"));
    EXPECT_FALSE(QByteArray::fromBase64(out.mid(out.indexOf("base64,") + 7).split('"').first()).contains("/dev/zero"));
}

// However large the cap, an SVG is read only up to 32 MiB of text, counted unpacked, and 50,000
// elements: a compressed document of exactly 32 MiB of text (mostly blanks) is prepared, one byte
// more is refused; so is a document of its root and 50,000 groups, while one group fewer is read.
TEST(HostilePictures, SvgTextAndElementsHaveTheirOwnCeilings)
{
    const QByteArray head = hostile::svgHead(20, 20);
    const QByteArray tail = "<rect width='20' height='20' fill='#00ff00'/></svg>";
    const qint64 ceiling = 32 * 1024 * 1024;
    const qint64 bigCap = qint64(1024) * 1024 * 1024;
    struct Case {
        const char* name;
        QByteArray bytes;
        imaging::SvgPrepared expected;
    };
    const Case cases[] = {
        {"32 MiB of text", hostile::gzipWithBlanks(head, ceiling - head.size() - tail.size(), tail),
         imaging::SvgPrepared::Ok},
        {"32 MiB and a byte", hostile::gzipWithBlanks(head, ceiling + 1 - head.size() - tail.size(), tail),
         imaging::SvgPrepared::TooComplex},
        {"50,000 elements", hostile::svgOfElements(49'999), imaging::SvgPrepared::Ok},
        {"50,001 elements", hostile::svgOfElements(50'000), imaging::SvgPrepared::TooComplex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray out;
        EXPECT_EQ(imaging::prepareSvg(c.bytes, bigCap, &out), c.expected);
        EXPECT_EQ(out.isEmpty(), c.expected != imaging::SvgPrepared::Ok);
    }
}

// A picture's texts count against one budget of unpacked bytes (8,000,000) before any reader is
// given it: a PNG of 1000 compressed texts of a mebibyte each (a megabyte of file), or of two of
// 8 MiB, is too complex at the gate, each text unpacked only up to the budget and a byte past it,
// whatever the texts would unpack to; eight texts of 1,000,000 bytes are exactly the budget and
// read (texts and all), one byte of text more is past it, and so is a ninth compressed text
// marked in an iTXt. The size the flood's header tells is read without unpacking any of it. An
// icon's PNG pictures and the pictures an SVG embeds share the budget. A PNG with a few ordinary
// texts, as Qt's writer puts them, reads with its texts.
TEST(HostilePictures, APicturesTextsCountAgainstABudgetOfUnpackedBytes)
{
    ASSERT_EQ(imaging::kMaxPngTextBytes, 8'000'000);
    const qint64 past = imaging::kMaxPngTextBytes + 1;
    const QByteArray eight = hostile::pngWithTexts(8, 1'000'000);
    const qsizetype afterHeader = 8 + 25;
    struct Case {
        const char* name;
        QByteArray bytes;
        qint64 textBytes;  // as pngTextBytes counts them, up to the budget and a byte past it
        imaging::PictureGate gate;
    };
    const Case cases[] = {
        {"1000 texts of 1 MiB", hostile::pngWithTexts(1000, 1024 * 1024), past, imaging::PictureGate::TooComplex},
        {"2 texts of 8 MiB", hostile::pngWithTexts(2, 8 * 1024 * 1024), past, imaging::PictureGate::TooComplex},
        {"8 texts of 1,000,000 bytes", eight, imaging::kMaxPngTextBytes, imaging::PictureGate::Ok},
        {"and a plain text of one byte",
         eight.left(afterHeader) + hostile::pngTextChunk("tEXt", 1) + eight.mid(afterHeader), past,
         imaging::PictureGate::TooComplex},
        {"9 compressed iTXt of 1,000,000 bytes", hostile::pngWithTexts(9, 1'000'000, "iTXt"), past,
         imaging::PictureGate::TooComplex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(imaging::pngTextBytes(c.bytes), c.textBytes);
        // told at the gate, before the reader is asked anything
        imaging::GuardedReader guarded(c.bytes);
        EXPECT_EQ(guarded.gate(), c.gate);
        imaging::PictureGate why = imaging::PictureGate::Ok;
        const QImage img = imaging::decodeGuarded(c.bytes, &why);
        EXPECT_EQ(why, c.gate);
        EXPECT_EQ(img.size(), c.gate == imaging::PictureGate::Ok ? QSize(16, 16) : QSize(0, 0));
        if (c.gate == imaging::PictureGate::Ok) {
            EXPECT_EQ(guarded.readPage(&why).text(QStringLiteral("Comment")).size(), 1'000'000);
        }
    }

    // the size its header tells (the slide show's look before it decodes) is read from the
    // header alone, in the program's own process: no text is unpacked there
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString flood = writeTo(dir, QStringLiteral("flood.png"), cases[0].bytes);
    {
        MemoryPeak peak;
        EXPECT_EQ(imaging::pictureSizeFromHeader(flood), QSize(16, 16));
        if (peak.supported() && !test::kFreedMemoryStaysResident) {
            EXPECT_LT(peak.riseBytes(), 4 * 1024 * 1024);
        }
    }

    // an icon whose picture is the flood; an SVG embedding two PNGs of 5,000,000 bytes of text
    // (one is drawn)
    QByteArray format;
    EXPECT_EQ(imaging::judgeContent(hostile::icoHolding(cases[0].bytes), {}, &format), imaging::PictureGate::TooComplex);
    const QByteArray five = hostile::pngWithTexts(5, 1'000'000);
    const QByteArray one = hostile::svgEmbedding(five, "image/png");
    QByteArray two = one;
    two.insert(two.lastIndexOf("</svg>"), "<image x='0' y='0' width='20' height='20' xlink:href='data:image/png;base64," +
                                             five.toBase64() + "'/>");
    QByteArray out;
    EXPECT_EQ(imaging::prepareSvg(one, qint64(64) * 1024 * 1024, &out), imaging::SvgPrepared::Ok);
    EXPECT_EQ(imaging::prepareSvg(two, qint64(64) * 1024 * 1024, &out), imaging::SvgPrepared::TooComplex);

    // as Qt's writer puts a few texts (a long one compressed)
    QImage written(16, 16, QImage::Format_RGB32);
    written.fill(Qt::blue);
    written.setText(QStringLiteral("Title"), QStringLiteral("Panoramic"));
    written.setText(QStringLiteral("Description"), QStringLiteral("Upper and lower arch. ").repeated(500));
    written.setText(QStringLiteral("Author"), QStringLiteral("Studio"));
    const QByteArray png = test::fileBytesOf(written, "PNG");
    imaging::GuardedReader guarded(png);
    ASSERT_EQ(guarded.gate(), imaging::PictureGate::Ok);
    imaging::PictureGate got = imaging::PictureGate::Invalid;
    const QImage read = guarded.readPage(&got);
    EXPECT_EQ(got, imaging::PictureGate::Ok);
    EXPECT_EQ(read.size(), QSize(16, 16));
    EXPECT_EQ(read.text(QStringLiteral("Title")), QStringLiteral("Panoramic"));
    EXPECT_EQ(read.text(QStringLiteral("Description")), written.text(QStringLiteral("Description")));
    EXPECT_EQ(read.text(QStringLiteral("Author")), QStringLiteral("Studio"));
}

// A compressed SVG is measured before it is parsed, unpacked no further than what it may take: a
// megabyte of file holding a comment of 1 GiB is too complex under any cap (32 MiB of text), too
// large under one of 8 MiB, while the process's peak rises by less than 4 MiB (the parser, given
// the comment, would hold it and its UTF-16 copy).
TEST(HostilePictures, ACompressedSvgIsRefusedAsSoonAsItUnpacksPastTheCap)
{
    const QByteArray bomb = hostile::svgzOfLongComment(1024);
    ASSERT_LT(bomb.size(), 2 * 1024 * 1024);
    for (const auto& [cap, expected] : {std::pair{qint64(1024) * 1024 * 1024, imaging::SvgPrepared::TooComplex},
                                        std::pair{hostile::kCap, imaging::SvgPrepared::TooLarge}}) {
        SCOPED_TRACE(cap);
        QByteArray out;
        MemoryPeak peak;
        EXPECT_EQ(imaging::prepareSvg(bomb, cap, &out), expected);
        if (peak.supported() && !test::kFreedMemoryStaysResident) {
            EXPECT_LT(peak.riseBytes(), 4 * 1024 * 1024);
        }
        EXPECT_TRUE(out.isEmpty());
    }
    // the same document of a comment of 1 MiB is drawn
    QByteArray out;
    EXPECT_EQ(imaging::prepareSvg(hostile::svgzOfLongComment(1), hostile::kCap, &out), imaging::SvgPrepared::Ok);
    EXPECT_TRUE(out.contains("rect"));
}

// A progressive JPEG as Qt writes it reads; the same picture with its first scan of fine detail
// repeated 3000 times (each scan decoded over the whole picture, far more than any writer makes)
// is refused before it is decoded, and the image window's reader says why.
TEST(HostilePictures, AJpegOfFarMoreScansThanAnyWriterMakesIsRefusedWithItsReason)
{
    const QByteArray written = hostile::jpegRepeatingAScan(0);
    ASSERT_FALSE(written.isEmpty());  // Qt's writer made a progressive picture
    EXPECT_EQ(readPictureData(written).image.size(), QSize(16, 16));
    const QByteArray repeated = hostile::jpegRepeatingAScan(3000);
    EXPECT_EQ(readPictureData(repeated).status, PictureLoad::TooLarge);
    const DecodeResult r = codecs::readBytes(repeated, QStringLiteral("x.jpg"));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error.number, imaging_errors::OutOfMemory);
    EXPECT_EQ(r.error.description, imaging::texts::tooComplex());
}

// Each scan costs the whole picture, so the scans a JPEG may have shrink as its picture grows,
// down to what an encoder writes: worked by hand from 2,000,000,000 pixel-scans, between 16 and 300.
TEST(HostilePictures, TheScansAJpegMayHaveShrinkWithItsPicture)
{
    const struct {
        qint64 pixels;
        int scans;
    } limits[] = {
        {0, 300},            {16 * 16, 300},       {2000 * 2000, 300},   {6'666'667, 299},
        {10'000'000, 200},   {8000LL * 8000, 31},  {10000LL * 10000, 20}, {125'000'000, 16},
        {400'000'000, 16},
    };
    for (const auto& l : limits)
        EXPECT_EQ(imaging::jpegScanLimit(l.pixels), l.scans) << l.pixels;

    // the 16 x 16 picture with 30 more scans reads; told by its frame header that it is
    // 8000 x 8000, the same scans (40) are more than such a picture may have, and it is refused
    // before it is decoded, with the reason
    const QByteArray fewMore = hostile::jpegRepeatingAScan(30);
    ASSERT_FALSE(fewMore.isEmpty());
    qint64 pixels = 0;
    EXPECT_EQ(imaging::jpegScanCount(fewMore, imaging::kMaxJpegScans, &pixels), 10 + 30);
    EXPECT_EQ(pixels, 16 * 16);
    EXPECT_EQ(readPictureData(fewMore).image.size(), QSize(16, 16));
    QByteArray large = fewMore;
    const qsizetype frame = large.indexOf("\xFF\xC2");
    ASSERT_GT(frame, 0);
    for (int i : {5, 7})  // height, then width, each 8000 (0x1F40)
        large[frame + i] = char(0x1F), large[frame + i + 1] = char(0x40);
    EXPECT_EQ(imaging::jpegScanCount(large, imaging::kMaxJpegScans, &pixels), 40);
    EXPECT_EQ(pixels, 8000LL * 8000);
    EXPECT_TRUE(imaging::jpegHasTooManyScans(large));
    const DecodeResult r = codecs::readBytes(large, QStringLiteral("x.jpg"));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error.description, imaging::texts::tooComplex());
    // as an encoder writes it (10 scans), the same large picture is no complex one
    QByteArray written = hostile::jpegRepeatingAScan(0);
    const qsizetype writtenFrame = written.indexOf("\xFF\xC2");
    ASSERT_GT(writtenFrame, 0);
    for (int i : {5, 7})
        written[writtenFrame + i] = char(0x1F), written[writtenFrame + i + 1] = char(0x40);
    EXPECT_FALSE(imaging::jpegHasTooManyScans(written));
}

// A stored drawing's picture passes the same gate: a 16-bit PNG of 1000 x 1000 (12,000,000 bytes
// once opened) makes the drawing unreadable under a cap of 8 MiB, before it is decoded; the same
// picture at 8 bits a channel (4,000,000 bytes) is within it and reads.
TEST(HostilePictures, AStoredDrawingsPictureBeyondTheCapIsRefusedBeforeItIsDecoded)
{
    const CapGuard cap;
    imaging::setMaxPictureBytes(hostile::kCap);
    QImage small(4, 3, QImage::Format_RGB32);
    small.fill(Qt::blue);
    patients::CanvasDrawing drawing;
    ASSERT_TRUE(drawing.addPicture(small));
    const QByteArray svg = drawing.toSvg();
    const QByteArray prefix = "data:image/png;base64,";
    const qsizetype at = svg.indexOf(prefix);
    ASSERT_GE(at, 0);
    const qsizetype end = svg.indexOf('"', at);
    auto withPicture = [&](const QByteArray& png) {
        QByteArray out = svg;
        return out.replace(at, end - at, prefix + png.toBase64());
    };
    std::vector<patients::DrawingItem> read;
    ASSERT_TRUE(patients::readDrawingSvg(svg, &read));

    MemoryPeak peak;
    EXPECT_FALSE(patients::readDrawingSvg(withPicture(hostile::pngOfZeros(1000, 1000, 16)), &read));
    if (peak.supported()) {
        EXPECT_LT(peak.riseBytes(), 4 * 1024 * 1024);
    }
    ASSERT_TRUE(patients::readDrawingSvg(withPicture(hostile::pngOfZeros(1000, 1000, 8)), &read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read.front().picture.size(), QSize(1000, 1000));
}

// Rich text (the clinical record's notes are stored as HTML, and text can be pasted into them)
// asks for its pictures through the picture gate: a picture it names by a file, a file URL, a
// device or a FIFO is never opened, and shows as nothing; an embedded one is drawn. A label that
// shows a stored value shows it as text, so the same value opens nothing there either.
TEST(HostilePictures, RichTextReadsNoPictureFromAFileAndEmbeddedOnesThroughTheGate)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_TRUE(test::makeFifo(fifo));
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString secret = dir.filePath(QStringLiteral("secret.png"));
    ASSERT_TRUE(red.save(secret, "PNG"));
    OpenWatch watch(secret);
    ASSERT_TRUE(watch.watching());
    ASSERT_FALSE(watch.touched());
    QImage green(4, 4, QImage::Format_RGB32);
    green.fill(Qt::green);
    QByteArray png;
    {
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        ASSERT_TRUE(green.save(&buf, "PNG"));
    }
    const QString embedded = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    const QString names[] = {secret, QUrl::fromLocalFile(secret).toString(), fifo, QStringLiteral("/dev/zero"),
                             QStringLiteral("secret.png")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        test::FifoWatchdog watchdog(fifo);
        RichTextBox note;
        note.document()->setBaseUrl(QUrl::fromLocalFile(dir.path() + QLatin1Char('/')));
        note.setHtml(QStringLiteral("<p><img src=\"%1\"> and <img src=\"%2\"></p>").arg(name, embedded));
        note.resize(200, 100);
        QImage shown(200, 100, QImage::Format_RGB32);
        note.render(&shown);  // lays the note out and draws it, pictures and all
        EXPECT_TRUE(test::picturesArrived(note));
        watchdog.finished();
        EXPECT_FALSE(watchdog.blocked());
        EXPECT_FALSE(watch.touched());
        const QImage nothing = note.document()->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
        EXPECT_EQ(nothing.size(), QSize(1, 1));  // one clear pixel
        EXPECT_EQ(nothing.isNull() ? -1 : qAlpha(nothing.pixel(0, 0)), 0);
        EXPECT_EQ(note.document()->resource(QTextDocument::ImageResource, QUrl(embedded)).value<QImage>().pixel(1, 1),
                  qRgb(0, 255, 0));

        test::FifoWatchdog labelWatchdog(fifo);
        QLabel label;
        LabelBinding binding(&label);
        const QString stored = QStringLiteral("<img src=\"%1\">").arg(name);
        binding.load(stored);
        label.resize(200, 100);
        label.render(&shown);
        labelWatchdog.finished();
        EXPECT_FALSE(labelWatchdog.blocked());
        EXPECT_FALSE(watch.touched());
        EXPECT_EQ(label.text(), stored);
    }
}

// An SVG's embedded pictures are decoded with the document and kept beside the picture it draws:
// both count against one cap. A 1000 x 1000 document embedding a 1000 x 1000 picture takes
// 4,000,000 bytes for each (4 a pixel), 8,000,000 and its text together: refused under a cap of
// 6,000,000, which either alone would fit, and read under one of 8,500,000, on every road.
TEST(HostilePictures, AnSvgAndItsEmbeddedPicturesShareTheCap)
{
    const CapGuard cap;
    const QByteArray svg = hostile::svgHead(1000, 1000) +
                           "<image width='1000' height='1000' xlink:href='data:image/png;base64," +
                           hostile::pngOfZeros(1000, 1000, 8).toBase64() + "'/></svg>";
    imaging::setMaxPictureBytes(6'000'000);
    EXPECT_EQ(readPictureData(svg).status, PictureLoad::TooLarge);
    EXPECT_TRUE(readPicturePreview(svg, 30).isNull());
    EXPECT_EQ(codecs::readBytes(svg, QStringLiteral("x.svg")).error.number, imaging_errors::OutOfMemory);
    imaging::setMaxPictureBytes(8'500'000);
    const PictureResult r = readPictureData(svg);
    ASSERT_EQ(r.status, PictureLoad::Ok);
    EXPECT_EQ(r.image.size(), QSize(1000, 1000));
    EXPECT_EQ(readPicturePreview(svg, 31).size(), QSize(31, 31));
}

namespace {

// Three pictures that each fit a cap of 400,000 bytes, any two of them together as well, but not
// all three: 200 x 200, 200 x 201 and 200 x 202 at 4 bytes a pixel take 160,000, 160,800 and
// 161,600; the first two leave 79,200.
constexpr qint64 kCapOfTwo = 400'000;

std::vector<QImage> threePictures()
{
    std::vector<QImage> out;
    for (int h : {200, 201, 202}) {
        QImage img(200, h, QImage::Format_RGB32);
        img.fill(QColor(h, 90, 40));
        out.push_back(img);
    }
    return out;
}

QString embedded(const QImage& img)
{
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(encodePng(img).toBase64());
}

QSize shownIn(const QTextEdit& note, const QImage& img)
{
    return note.document()->resource(QTextDocument::ImageResource, QUrl(embedded(img))).value<QImage>().size();
}

}  // namespace

// The pictures of one note, and of one drawing, are one document's: under a cap that holds two of
// three, the note draws two and in the third's place why it is not shown, and the drawing of three is refused
// where the drawing of two reads (the editor refuses the third as it is added). The note set anew
// gives its pictures back.
TEST(HostilePictures, ANotesOrADrawingsPicturesShareOneCap)
{
    const CapGuard cap;
    imaging::setMaxPictureBytes(kCapOfTwo);
    const std::vector<QImage> pictures = threePictures();

    RichTextBox note;
    QString html = QStringLiteral("<p>");
    for (const QImage& img : pictures)
        html += QStringLiteral("<img src=\"%1\">").arg(embedded(img));
    note.setHtml(html);
    note.resize(400, 300);
    QImage drawn(400, 300, QImage::Format_RGB32);
    note.render(&drawn);  // lays the note out: its pictures are asked for, in the text's order
    ASSERT_TRUE(test::picturesArrived(note));
    EXPECT_EQ(shownIn(note, pictures[0]), QSize(200, 200));
    EXPECT_EQ(shownIn(note, pictures[1]), QSize(200, 201));
    EXPECT_EQ(note.pictures()->refusal(embedded(pictures[2])),
              platform::texts::StoredPictureNotShown.arg(platform::texts::StoredPictureTooLarge));
    EXPECT_NE(shownIn(note, pictures[2]), QSize(200, 202));
    note.setHtml(QStringLiteral("<p><img src=\"%1\"></p>").arg(embedded(pictures[2])));
    note.render(&drawn);
    ASSERT_TRUE(test::picturesArrived(note));
    EXPECT_EQ(shownIn(note, pictures[2]), QSize(200, 202));

    // the editor refuses the third picture as it comes; a drawing of three made under a larger
    // cap is refused as it is read
    patients::CanvasDrawing two;
    for (size_t i = 0; i < 2; ++i)
        ASSERT_TRUE(two.addPicture(pictures[i]));
    EXPECT_FALSE(two.addPicture(pictures[2]));
    patients::CanvasDrawing three;
    imaging::setMaxPictureBytes(2 * kCapOfTwo);
    for (const QImage& picture : pictures)
        ASSERT_TRUE(three.addPicture(picture));
    imaging::setMaxPictureBytes(kCapOfTwo);
    std::vector<patients::DrawingItem> read;
    ASSERT_TRUE(patients::readDrawingSvg(two.toSvg(), &read));
    EXPECT_EQ(read.size(), 2u);
    EXPECT_FALSE(patients::readDrawingSvg(three.toSvg(), &read));
}

// A note's translucent pictures are kept in the form the box draws, made from the page the
// decoding process hands back through a converted copy: page and copy stand together for a moment,
// and the note's budget holds that moment too. Under a cap of 64 MiB, pictures of 2048 x 2048 at 4
// bytes a pixel take 16 MiB kept and 32 while converted: three are kept (the third converted with
// 32 MiB left), and the fourth, which would stand at 48 + 32 = 80 MiB while converted, is told as
// too large in its place; the program's memory never rises past the cap beside a little for the text.
TEST(HostilePictures, ANotesPicturesNeverStandTwiceInMemoryPastItsCap)
{
    constexpr qint64 kMiB = 1024 * 1024;
    const CapGuard cap;
    imaging::setMaxPictureBytes(64 * kMiB);
    std::vector<QString> sources;
    QString html = QStringLiteral("<p>");
    for (int i = 0; i < 4; ++i) {
        QImage img(2048, 2048, QImage::Format_ARGB32);
        img.fill(QColor(60 * i, 90, 40, 160));
        sources.push_back(embedded(img));
        html += QStringLiteral("<img src=\"%1\">").arg(sources.back());
    }
    MemoryPeak peak;
    RichTextBox note;
    note.setHtml(html);
    note.resize(400, 300);
    ASSERT_TRUE(test::picturesShown(note));
    const auto shown = [&note](const QString& source) {
        return note.document()->resource(QTextDocument::ImageResource, QUrl(source)).value<QPixmap>().size();
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(shown(sources[i]), QSize(2048, 2048)) << i;
    EXPECT_EQ(note.pictures()->refusal(sources[3]),
              platform::texts::StoredPictureNotShown.arg(platform::texts::StoredPictureTooLarge));
    EXPECT_NE(shown(sources[3]), QSize(2048, 2048));
    if (peak.supported() && !test::kFreedMemoryStaysResident) {
        EXPECT_LE(peak.riseBytes(), 72 * kMiB);
    }
}

namespace {

// The pictures a text box's document lays out, in the text's order: each one's name and what the
// document was handed for it.
std::vector<std::pair<QString, QImage>> picturesLaidOut(const QTextEdit& box)
{
    std::vector<std::pair<QString, QImage>> out;
    QTextDocument* doc = box.document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            const QVariant shown = doc->resource(QTextDocument::ImageResource, QUrl(name));
            out.emplace_back(name, shown.typeId() == QMetaType::QPixmap ? shown.value<QPixmap>().toImage()
                                                                        : shown.value<QImage>());
        }
    }
    return out;
}

}  // namespace

// A note's picture that cannot be shown tells why where the picture would stand, in the words the
// card's viewers use: a box (more than the clear pixel that stands in while it is decoded) with
// the reason drawn in it. A sound picture beside them is shown, and the note stored again is the
// note as it came, byte for byte, the refused pictures' text in it.
TEST(HostilePictures, ANotesRefusedPictureTellsWhyInItsPlaceAndIsStoredAsItCame)
{
    namespace t = platform::texts;
    const CapGuard cap;
    imaging::setMaxPictureBytes(400'000);
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    struct Case {
        const char* name;
        QByteArray bytes;
        QString why;  // empty: shown
    };
    const std::vector<Case> cases{
        {"damaged", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(300, 'x'),
         t::StoredPictureNotShown.arg(t::StoredPictureDamaged)},
        {"beyond the cap (1000 x 1000 takes 4,000,000)", hostile::pngOfZeros(1000, 1000, 8),
         t::StoredPictureNotShown.arg(t::StoredPictureTooLarge)},
        {"a kind the program does not read (PPM)", QByteArray("P6\n2 2\n255\n") + QByteArray(12, '\x40'),
         t::StoredPictureNotShown.arg(t::StoredPictureNoPicture)},
        {"sound", encodePng(red), QString()},
    };
    QString html = QStringLiteral("<p>Before");
    for (const Case& c : cases)
        html += QStringLiteral(" <img src=\"data:image/png;base64,%1\" />").arg(QString::fromLatin1(c.bytes.toBase64()));
    html += QStringLiteral(" after.</p>");
    QTextDocument plain;  // (the note as a plain rich-text box stores it)
    plain.setHtml(html);
    const QByteArray stored = plain.toHtml().toUtf8();

    RichTextBox note;
    note.setStoredText(stored);
    note.resize(500, 400);
    ASSERT_TRUE(test::picturesShown(note));
    const auto laid = picturesLaidOut(note);
    ASSERT_EQ(laid.size(), cases.size());
    const QFontMetrics metrics(QGuiApplication::font());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto& [name, shown] = laid[i];
        EXPECT_EQ(note.pictures()->refusal(name), cases[i].why);
        if (cases[i].why.isEmpty()) {
            EXPECT_EQ(shown.size(), QSize(4, 4));
            continue;
        }
        // a box wide enough for words, at least two lines tall, something drawn in it
        EXPECT_GE(shown.width(), 20 * metrics.averageCharWidth());
        EXPECT_GE(shown.height(), 2 * metrics.height());
        const QImage box = shown.convertToFormat(QImage::Format_RGB32);
        QSet<QRgb> colours;
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x)
                colours.insert(box.pixel(x, y));
        EXPECT_GE(colours.size(), 3) << "frame, ground and words";
    }
    EXPECT_EQ(note.storedUtf8(), stored);
    // typed at the end, the note keeps every picture's text as it came
    QTextCursor end(note.document());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral("!"));
    plain.setHtml(QString::fromUtf8(stored));
    QTextCursor plainEnd(&plain);
    plainEnd.movePosition(QTextCursor::End);
    plainEnd.insertText(QStringLiteral("!"));
    EXPECT_EQ(note.storedUtf8(), plain.toHtml().toUtf8());
}

// A preview holds its scaled copy beside the picture it is made from: 200 x 200 at 8 bits a
// channel takes 160,000 and its copy of 199 x 199 158,404; at 16 bits the picture counts 12 bytes
// a pixel as it is opened (480,000) and the copy keeps 8 (316,808). One byte less than both is
// refused for the preview, though the picture itself reads.
TEST(HostilePictures, APreviewsScaledCopyCountsBesideItsPicture)
{
    const CapGuard cap;
    struct Case {
        char depth;
        qint64 picture;
        qint64 copy;
    };
    for (const Case& c : {Case{8, 160'000, 158'404}, Case{16, 480'000, 316'808}}) {
        SCOPED_TRACE(int(c.depth));
        const QByteArray png = hostile::pngOfZeros(200, 200, c.depth);
        imaging::setMaxPictureBytes(c.picture + c.copy - 1);
        EXPECT_EQ(readPictureData(png).status, PictureLoad::Ok);
        EXPECT_TRUE(readPicturePreview(png, 199).isNull());
        imaging::setMaxPictureBytes(c.picture + c.copy);
        EXPECT_EQ(readPicturePreview(png, 199).size(), QSize(199, 199));
    }
}

// The previews kept for showing again are told apart by their bytes: two pictures of one size
// and one byte count each show their own.
TEST(HostilePictures, PreviewsOfEqualSizeShowEachItsOwnPicture)
{
    auto bmpOf = [](QRgb colour) {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(colour);
        return test::fileBytesOf(img, "BMP");  // uncompressed: the byte count is the size's
    };
    const QRgb first = qRgb(17, 140, 201);
    const QRgb second = qRgb(201, 17, 140);
    const QByteArray a = bmpOf(first);
    const QByteArray b = bmpOf(second);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_NE(a, b);
    for (int round = 0; round < 2; ++round) {  // decoded, then from the kept copies
        EXPECT_EQ(readPicturePreview(a, 6).pixel(2, 2), first);
        EXPECT_EQ(readPicturePreview(b, 6).pixel(2, 2), second);
    }
}

// The pages of one file share one cap and each is judged before it is taken: two pages of
// 1250 x 1000 (5,000,000 bytes each) read under a cap of 10,000,000; under 8 MiB the file is
// refused for its size without the second page ever being taken.
TEST(HostilePictures, ThePagesOfOneFileShareOneCap)
{
    const CapGuard cap;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("pages.tif"));
    {
        QImage page(1250, 1000, QImage::Format_RGB32);
        page.fill(Qt::black);
        SaveOptions options;
        options.tiffCompression = TiffCompression::Deflate;
        ImagingError err;
        ASSERT_TRUE(codecs::writeFile(page, ImageType::Rgb24, path, format_codes::Tif, options, &err));
        ASSERT_TRUE(codecs::appendTiffPage(page, ImageType::Rgb24, path, options, &err));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_LT(bytes.size(), 200'000);

    imaging::setMaxPictureBytes(10'000'000);
    const DecodeResult both = codecs::readBytes(bytes, QStringLiteral("pages.tif"));
    ASSERT_TRUE(both.ok());
    EXPECT_EQ(both.pages.size(), 2);

    imaging::setMaxPictureBytes(hostile::kCap);
    MemoryPeak peak;
    const DecodeResult refused = codecs::readBytes(bytes, QStringLiteral("pages.tif"));
    EXPECT_TRUE(refused.pages.isEmpty());
    EXPECT_EQ(refused.error.number, imaging_errors::OutOfMemory);
    if (peak.supported()) {
        EXPECT_LT(peak.riseBytes(), 7'500'000);
    }
}

// Every kind of picture an installed reader takes but no file dialog of the program offers (each
// made here by Qt's writer of it, the MNG by hand) is refused by the gate itself, before any reader
// decodes it, and for its kind: on every road, whatever the file's name says (a cursor too, though
// an icon's reader reads it); embedded in an SVG
// it is not drawn; the slide show takes it for no picture. Each fixture is a real picture of its
// kind: Qt's reader of that kind decodes it.
TEST(HostilePictures, KindsNoDialogOffersAreRefusedBeforeAnyDecodingWithTheReason)
{
    // the dialogs' kinds, and SVG, the form the program stores its drawings in
    const QSet<QByteArray> offered = {"bmp", "gif", "ico", "jpeg", "jpg", "png", "tif",
                                      "tiff", "tga", "wbmp", "svg", "svgz"};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int refused = 0;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        if (offered.contains(format))
            continue;
        SCOPED_TRACE(format.toStdString());
        QByteArray bytes = format == "mng" ? hostile::mngOfOnePicture() : hostile::written(format.constData());
        if (format == "cur")  // Qt's writer writes an icon: its directory says cursor with a 2
            bytes[2] = 2;
        ASSERT_FALSE(bytes.isEmpty()) << "no picture of this kind to show it refused";
        ASSERT_FALSE(QImage::fromData(bytes, format.constData()).isNull());
        ++refused;

        const imaging::GuardedReader guarded(bytes);
        EXPECT_EQ(guarded.gate(), imaging::PictureGate::NotSupported);
        imaging::PictureGate why = imaging::PictureGate::Ok;
        EXPECT_TRUE(imaging::decodeGuarded(bytes, &why).isNull());
        EXPECT_EQ(why, imaging::PictureGate::NotSupported);
        EXPECT_EQ(readPictureData(bytes).status, PictureLoad::InvalidPicture);
        EXPECT_TRUE(readPicturePreview(bytes, 8).isNull());
        for (const QString& name : {QStringLiteral("x.") + QString::fromLatin1(format), QStringLiteral("x.png"),
                                    QStringLiteral("x.wbmp")}) {
            SCOPED_TRACE(name.toStdString());
            const DecodeResult r = codecs::readBytes(bytes, name);
            EXPECT_FALSE(r.ok());
            EXPECT_EQ(r.error.number, imaging_errors::NotSupported);
            EXPECT_EQ(r.error.description, imaging::texts::notOfferedKind());
        }
        const QImage svg =
            readPictureData(hostile::svgEmbedding(bytes, "image/png")).image.convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(svg.size(), QSize(40, 20));
        EXPECT_EQ(svg.pixel(10, 10), qRgb(0, 0, 255));
        EXPECT_EQ(qAlpha(svg.pixel(30, 10)), 0);
        const QString file = writeTo(dir, QStringLiteral("picture.") + QString::fromLatin1(format), bytes);
        EXPECT_FALSE(imaging::looksLikePicture(file));
        EXPECT_FALSE(imaging::pictureSizeFromHeader(file).isValid());
    }
    EXPECT_GT(refused, 0);
}

// The JPEG decoder skips whatever is no marker between segments (with a warning) and reads on, and
// so does the scan count: the 16 x 16 picture with one scan 3000 times more (10 + 3000 scans)
// behind one stray byte after the start marker, a run of them after its first segment, or a
// stuffed zero and fill bytes there, is refused as too complex; the picture as written, behind the
// same bytes, reads.
TEST(HostilePictures, AScanFloodBehindStrayBytesIsCountedAsTheDecoderReadsIt)
{
    const QByteArray flood = hostile::jpegRepeatingAScan(3000);
    const QByteArray plain = hostile::jpegRepeatingAScan(0);
    ASSERT_FALSE(flood.isEmpty());
    struct Case {
        const char* name;
        int after;
        QByteArray stray;
    };
    const Case cases[] = {
        {"one byte after the start marker", 0, QByteArray(1, '\0')},
        {"a run after the first segment", 1, QByteArray("stray bytes")},
        {"a stuffed zero and fill bytes after the first segment", 1, QByteArray("\xFF\x00\xFF\xFF", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray hidden = hostile::jpegWithStrayBytes(flood, c.after, c.stray);
        EXPECT_EQ(imaging::jpegScanCount(hidden, 100'000), 3010);
        EXPECT_EQ(readPictureData(hidden).status, PictureLoad::TooLarge);
        const DecodeResult r = codecs::readBytes(hidden, QStringLiteral("x.jpg"));
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error.description, imaging::texts::tooComplex());
        const QByteArray read = hostile::jpegWithStrayBytes(plain, c.after, c.stray);
        EXPECT_EQ(imaging::jpegScanCount(read, 100'000), 10);
        EXPECT_EQ(readPictureData(read).image.size(), QSize(16, 16));
    }
}

// libtiff hands each strip or tile of a JPEG-compressed TIFF to the JPEG decoder (the old style
// builds its JPEG from the interchange stream and the strips), so the JPEG there is held to the
// scan rule of any JPEG: a 16 x 16 strip, tile or old-style stream of 3010 scans is refused as too
// complex, on the image window's road with that reason; as written (10 scans) it passes, and in a
// strip it reads.
TEST(HostilePictures, TheJpegInATiffIsHeldToTheScanRuleOfAnyJpeg)
{
    using codecs::detail::TiffCheck;
    const QByteArray flood = hostile::jpegRepeatingAScan(3000);
    const QByteArray plain = hostile::jpegRepeatingAScan(0);
    ASSERT_FALSE(flood.isEmpty());
    const std::pair<const char*, hostile::JpegTiff> kinds[] = {
        {"strip", hostile::JpegTiff::Strips}, {"tile", hostile::JpegTiff::Tiles},
        {"old style", hostile::JpegTiff::OldStyle}};
    for (const auto& [name, kind] : kinds) {
        SCOPED_TRACE(name);
        const QByteArray tif = hostile::tiffOfJpeg(flood, kind);
        EXPECT_EQ(codecs::detail::checkTiff(tif), TiffCheck::TooComplex);
        EXPECT_EQ(readPictureData(tif).status, PictureLoad::TooLarge);
        EXPECT_TRUE(readPicturePreview(tif, 8).isNull());
        const DecodeResult r = codecs::readBytes(tif, QStringLiteral("x.tif"));
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error.description, imaging::texts::tooComplex());
        EXPECT_EQ(codecs::detail::checkTiff(hostile::tiffOfJpeg(plain, kind)), TiffCheck::Ok);
    }
    const PictureResult read = readPictureData(hostile::tiffOfJpeg(plain, hostile::JpegTiff::Strips));
    EXPECT_EQ(read.image.size(), QSize(16, 16));

    // The strips of a page together are one JPEG of all their pixels: strips whose frames say
    // 2000 x 2000, each of 100 scans (within the 300 such a JPEG may have), take 400,000,000
    // pixel-scans each. Four (1,600,000,000) are within the 2,000,000,000 one JPEG of their
    // 16,000,000 pixels may take; ten (4,000,000,000) are not.
    QByteArray large = hostile::jpegRepeatingAScan(90);
    ASSERT_EQ(imaging::jpegScanCount(large), 100);
    const qsizetype frame = large.indexOf("\xFF\xC2");
    ASSERT_GT(frame, 0);
    for (int i : {5, 7})  // height, then width: 2000 (0x07D0)
        large[frame + i] = char(0x07), large[frame + i + 1] = char(0xD0);
    EXPECT_EQ(codecs::detail::checkTiff(hostile::tiffOfJpeg(large, hostile::JpegTiff::Strips, 4)), TiffCheck::Ok);
    EXPECT_EQ(codecs::detail::checkTiff(hostile::tiffOfJpeg(large, hostile::JpegTiff::Strips, 10)),
              TiffCheck::TooComplex);
}

// A TIFF's strips may all point into the same bytes: 4000 strips of 16 x 16 each naming the one
// JPEG of 10 scans the file holds make the JPEG decoder run 4000 times over bytes read once. Each
// strip and the page's scans (10 a pixel) are within the rules of one JPEG; the strips walked over
// many times the file's size are not, and are refused before any decoding, with that reason on
// the image window's road. The same 4000 strips each of its own bytes read.
TEST(HostilePictures, TiffStripsRepeatingTheSameBytesAreRefusedBeforeDecoding)
{
    using codecs::detail::TiffCheck;
    const QByteArray jpeg = hostile::jpegRepeatingAScan(0);
    ASSERT_EQ(imaging::jpegScanCount(jpeg), 10);
    constexpr int kStrips = 4000;
    const QByteArray repeating = hostile::littleTiff(
        [&](quint32 at) {
            const std::vector<quint32> offsets(kStrips, at);
            const std::vector<quint32> counts(kStrips, quint32(jpeg.size()));
            return std::vector<hostile::TiffField>{
                {256, 3, {16}}, {257, 3, {quint32(16 * kStrips)}}, {258, 3, {8, 8, 8}}, {259, 3, {7}},
                {262, 3, {6}},  {273, 4, offsets}, {277, 3, {3}}, {278, 3, {16}}, {279, 4, counts},
            };
        },
        jpeg);
    // the strips walk 4000 times the JPEG, past twice the file and 64 KiB
    ASSERT_GT(qint64(kStrips) * jpeg.size(), 2 * repeating.size() + 64 * 1024);
    EXPECT_EQ(codecs::detail::checkTiff(repeating), TiffCheck::TooComplex);
    const DecodeResult r = codecs::readBytes(repeating, QStringLiteral("x.tif"));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error.description, imaging::texts::tooComplex());

    const QByteArray own = hostile::tiffOfJpeg(jpeg, hostile::JpegTiff::Strips, kStrips);
    EXPECT_EQ(codecs::detail::checkTiff(own), TiffCheck::Ok);
    const DecodeResult read = codecs::readBytes(own, QStringLiteral("x.tif"));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.pages.front().image.size(), QSize(16, 16 * kStrips));
}

// An ICO tells its pictures' sizes in its directory, but an entry that is a PNG is decoded at the
// PNG's own size: one claiming 16 x 16 that holds a 510 x 500 PNG (1,020,000 bytes at 4 a pixel)
// passes the directory's checks and Qt's allocation limit (whole megabytes: 1,048,576) under a cap
// of 1,000,000 bytes, and is refused for the PNG's own size before the picture goes anywhere; so
// under a budget with 100,000 of 1,100,000 taken. Under a cap of 1,020,000 it reads.
TEST(HostilePictures, APictureWhoseSizeOnlyItsDecodeTellsIsJudgedAfterIt)
{
    const CapGuard cap;
    const QByteArray ico = hostile::icoHolding(hostile::written("png", 510, 500));
    imaging::setMaxPictureBytes(1'000'000);
    {
        const imaging::GuardedReader guarded(ico);
        ASSERT_EQ(guarded.gate(), imaging::PictureGate::Ok);
    }
    imaging::PictureGate why = imaging::PictureGate::Ok;
    EXPECT_TRUE(imaging::decodeGuarded(ico, &why).isNull());
    EXPECT_EQ(why, imaging::PictureGate::TooLarge);
    EXPECT_EQ(readPictureData(ico).status, PictureLoad::TooLarge);
    EXPECT_TRUE(readPicturePreview(ico, 8).isNull());
    EXPECT_EQ(codecs::readBytes(ico, QStringLiteral("x.ico")).error.number, imaging_errors::OutOfMemory);
    imaging::PictureBudget budget(1'100'000);
    budget.take(100'000);
    EXPECT_TRUE(imaging::decodeGuarded(ico, &why, 0, &budget).isNull());
    EXPECT_EQ(why, imaging::PictureGate::TooLarge);
    EXPECT_EQ(budget.taken(), 100'000);

    imaging::setMaxPictureBytes(1'020'000);
    EXPECT_EQ(readPictureData(ico).image.size(), QSize(510, 500));
}

// An SVG is parsed a piece at a time, a compressed one unpacked as it goes, never held whole nor
// handed to the parser whole (which would hold it again as UTF-16): 24 MiB of comments (no blanks
// to shorten, and dropped from the document written again), plain or in a few tens of KB of
// compressed file, are prepared under a cap of 64 MiB while the process's peak rises by less than
// 4 MiB beside the bytes given.
TEST(HostilePictures, AnSvgIsParsedAPieceAtATime)
{
    const qint64 comments = 24 * 1024;
    const QByteArray head = hostile::svgHead(20, 20);
    const QByteArray comment = "<!--" + QByteArray(1017, 'x') + "-->";  // 1 KiB
    const QByteArray tail = "<rect width='20' height='20' fill='#00ff00'/></svg>";
    const QByteArray svgz = hostile::deflateRepeating(16 + MAX_WBITS, head, comment, comments, tail);
    ASSERT_LT(svgz.size(), 256 * 1024);
    const QByteArray svg = head + comment.repeated(comments) + tail;
    for (const auto& [name, bytes] : {std::pair{"compressed", svgz}, std::pair{"plain", svg}}) {
        SCOPED_TRACE(name);
        QByteArray out;
        MemoryPeak peak;
        ASSERT_EQ(imaging::prepareSvg(bytes, qint64(64) * 1024 * 1024, &out), imaging::SvgPrepared::Ok);
        if (peak.supported() && !test::kFreedMemoryStaysResident) {
            EXPECT_LT(peak.riseBytes(), 4 * 1024 * 1024);
        }
        EXPECT_LT(out.size(), 1024);
        EXPECT_TRUE(out.contains("rect"));
    }
}

// The parser reads a token that a piece ends inside of again from its start at each piece it is
// given: the pieces double while no token comes, so a comment of 4 MiB (one token, plain or
// compressed) is read again less than twice its length (the pieces of 128 KiB, 256 KiB... 2 MiB
// that came before the next, 7,296 KiB in all, where pieces of 64 KiB each would have it read
// again some 2000 times 64 KiB, 126 MiB). Counted, not timed.
TEST(HostilePictures, ALongTokenIsReadAgainAboutAsMuchAsItsLength)
{
    constexpr qint64 kComment = 4 * 1024 * 1024;
    const QByteArray head = hostile::svgHead(20, 20) + "<!--";
    const QByteArray tail = "--><rect width='20' height='20' fill='#00ff00'/></svg>";
    const QByteArray plain = head + QByteArray(kComment, 'x') + tail;
    const QByteArray packed = hostile::svgzOfLongComment(kComment / (1024 * 1024));
    for (const auto& [name, bytes] : {std::pair{"plain", plain}, std::pair{"compressed", packed}}) {
        SCOPED_TRACE(name);
        const qint64 before = imaging::testing::svgBytesReadAgain();
        QByteArray out;
        ASSERT_EQ(imaging::prepareSvg(bytes, qint64(64) * 1024 * 1024, &out), imaging::SvgPrepared::Ok);
        EXPECT_TRUE(out.contains("rect"));
        const qint64 again = imaging::testing::svgBytesReadAgain() - before;
        EXPECT_GT(again, kComment);  // (read again it is: the count sees it)
        EXPECT_LT(again, 2 * kComment);
    }
}

namespace {

// An 8-bit run-length encoded BMP of 4 x 2, grey: `rows` (by default each row four pixels of
// colour 1 and its end), then the bitmap's end mark (`withEnd`).
QByteArray rle8Bmp(bool withEnd, QByteArray rows = QByteArray::fromHex("04010000" "04010000"))
{
    if (withEnd)
        rows += QByteArray::fromHex("0001");
    QByteArray info;
    hostile::putLe32(info, 40);
    hostile::putLe32(info, 4);
    hostile::putLe32(info, 2);
    hostile::putLe16(info, 1);
    hostile::putLe16(info, 8);
    hostile::putLe32(info, 1);  // run-length encoded, 8 bits
    hostile::putLe32(info, quint32(rows.size()));
    info += QByteArray(16, '\0');  // resolution, 0 colours (all 256), all important
    const QByteArray colours = QByteArray::fromHex("00000000" "80808000").leftJustified(256 * 4, '\0');
    QByteArray bmp("BM");
    hostile::putLe32(bmp, quint32(14 + info.size() + colours.size() + rows.size()));
    hostile::putLe32(bmp, 0);
    hostile::putLe32(bmp, quint32(14 + info.size() + colours.size()));
    return bmp + info + colours + rows;
}

// A progressive JPEG with a comment holding the bytes of an end marker after its first scan.
QByteArray jpegCommentingAnEnd()
{
    const QByteArray jpeg = hostile::jpegRepeatingAScan(0);
    const std::vector<QByteArray> parts = hostile::jpegSegments(jpeg);
    const auto firstScan = std::find_if(parts.begin(), parts.end(), [](const QByteArray& p) { return p.startsWith("\xFF\xDA"); });
    return hostile::jpegWithStrayBytes(jpeg, int(firstScan - parts.begin()), QByteArray::fromHex("FFFE0004FFD9"));
}

}  // namespace

// A BMP, PNG, JPEG, GIF or TIFF cut short is told from its bytes (Qt's readers would show it
// whole, the missing rows black or grey, a TIFF as its pages before the cut), and so is a PNG
// whose chunk runs on past its end (the PNG library would take what it claims); whole ones, one
// with bytes after its end, and one whose every pixel is there without the end mark its writer
// left out (a run-length BMP, a GIF), are not. The gate refuses every one told as damaged, before
// any reader sees it; the others read whole.
TEST(HostilePictures, APictureCutShortIsToldFromItsBytes)
{
    const QImage img = test::noisy(64, 48);
    const QByteArray bmp = test::fileBytesOf(img, "BMP");
    const QByteArray png = test::fileBytesOf(img, "PNG");
    const QByteArray jpeg = test::fileBytesOf(img, "JPEG");
    // a 24-bit BMP of 64 x 48: 54 header bytes and 48 rows of 192 bytes, 9,270 bytes in all
    ASSERT_EQ(bmp.size(), 54 + 48 * 192);
    // one of 5 x 3: rows of 15 bytes padded to 16, the reader reads each whole (the last row's
    // padding missing, it leaves that row black)
    const QByteArray padded = test::fileBytesOf(test::noisy(5, 3), "BMP");
    ASSERT_EQ(padded.size(), 54 + 3 * 16);
    // a GIF of 64 x 48 (3,086 codes of 9 bits in 13 sub-blocks of 255 bytes and one of 157), a TIFF of three
    // pages (each directory of 114 bytes before its strip of 3,072), and the same as a big TIFF
    // (directories of 196 bytes)
    const QByteArray gif = hostile::gifOf(64, 48);
    ASSERT_EQ(gif.size(), 13 + 768 + 10 + 1 + 13 * 256 + 158 + 1 + 1);
    const QByteArray tiff = hostile::tiffOfPages(3, 64, 48);
    ASSERT_EQ(tiff.size(), 8 + 3 * (114 + 3072));
    const QByteArray bigTiff = hostile::tiffOfPages(3, 64, 48, true);
    ASSERT_EQ(bigTiff.size(), 16 + 3 * (196 + 3072));
    const qsizetype secondPage = 8 + 114 + 3072;  // where the second page's directory begins
    const qsizetype bigSecondPage = 16 + 196 + 3072;
    // a tiled TIFF of 64 x 48 in two tiles of 64 x 32, whose second tile's count runs `overrun`
    // bytes past the end
    const auto tiled = [](qint32 overrun) {
        const QByteArray tiles(2 * 64 * 32, char(0x80));
        return hostile::littleTiff(
            [&](quint32 at) {
                return std::vector<hostile::TiffField>{
                    {256, 3, {64}}, {257, 3, {48}}, {258, 3, {8}}, {259, 3, {1}}, {262, 3, {1}}, {277, 3, {1}},
                    {322, 3, {64}}, {323, 3, {32}}, {324, 4, {at, at + 64 * 32}},
                    {325, 4, {64 * 32, quint32(64 * 32 + overrun)}}};
            },
            tiles);
    };
    // a JPEG whose first segment holds an end marker of its own (as a thumbnail's), cut after
    // its scan began
    QByteArray withThumbnail = jpeg.left(2);
    withThumbnail += QByteArray::fromHex("FFE10008") + QByteArray::fromHex("FFD8FFD9");
    withThumbnail += jpeg.mid(2);
    const QByteArray commenting = jpegCommentingAnEnd();
    // the found PNG's sixth text claiming one byte more than its data, its check sum after it
    const QByteArray text = QByteArray("Comment\0\0", 9) + qCompress(QByteArray("a comment")).mid(4);
    const QByteArray pngClaimingOneMore =
        hostile::pngUpToAClaimedText(quint32(text.size() + 1)) + text + QByteArray(4, '\0');
    // its header claiming sides whose rows would take more bytes than 64 bits count (32 bits a
    // pixel, 2,147,483,647 a side), and the same file turned top-down (a negative height)
    const auto claiming = [&bmp](qint32 width, qint32 height, quint16 bits) {
        QByteArray b = bmp;
        qToLittleEndian(width, b.data() + 18);
        qToLittleEndian(height, b.data() + 22);
        qToLittleEndian(bits, b.data() + 28);
        return b;
    };
    const struct {
        const char* name;
        QByteArray bytes;
        bool cut;
    } cases[] = {
        {"BMP claiming 2147483647 x 2147483647", claiming(2147483647, 2147483647, 32), true},
        {"BMP claiming 2147483647 x -2147483648", claiming(2147483647, -2147483647 - 1, 32), true},
        {"BMP top-down whole", claiming(64, -48, 24), false},
        {"BMP whole", bmp, false},
        {"BMP one byte short", bmp.left(bmp.size() - 1), true},
        {"BMP cut to 900 bytes", bmp.left(900), true},
        {"BMP header only", bmp.left(20), true},
        {"PNG whole", png, false},
        {"PNG without its end chunk", png.left(png.size() - 12), true},
        {"PNG cut to half", png.left(png.size() / 2), true},
        {"JPEG whole", jpeg, false},
        {"JPEG with bytes after its end", jpeg + QByteArray(100, 'x'), false},
        {"JPEG without its end marker", jpeg.left(jpeg.size() - 2), true},
        {"JPEG cut to half", jpeg.left(jpeg.size() / 2), true},
        {"JPEG with a thumbnail, whole", withThumbnail, false},
        {"JPEG with a thumbnail, cut to half", withThumbnail.left(withThumbnail.size() / 2), true},
        {"BM and words: a header cut short", QByteArray("BMnot a bitmap at all, only words"), true},
        {"BMP of 5 x 3 whole", padded, false},
        {"BMP of 5 x 3 without its last row's padding byte", padded.left(padded.size() - 1), true},
        {"BMP run-length encoded, whole", rle8Bmp(true), false},
        {"BMP run-length encoded, its rows all drawn, without its end mark", rle8Bmp(false), false},
        {"BMP run-length encoded, its last row drawn without its end, without the mark",
         rle8Bmp(false, QByteArray::fromHex("04010000" "0401")), false},
        {"BMP run-length encoded, its first row only", rle8Bmp(false, QByteArray::fromHex("04010000")), true},
        {"BMP run-length encoded, its last row half drawn", rle8Bmp(false, QByteArray::fromHex("04010000" "0201")), true},
        {"BMP run-length encoded, cut inside four pixels as they stand",
         rle8Bmp(false, QByteArray::fromHex("04010000" "00040101")), true},
        {"BMP run-length encoded, its first row left by a move up, its last drawn, without the mark",
         rle8Bmp(false, QByteArray::fromHex("00020001" "0401")), false},
        {"GIF whole", gif, false},
        {"GIF without its trailer", gif.left(gif.size() - 1), false},
        {"GIF with bytes after its trailer", gif + QByteArray(100, 'x'), false},
        {"GIF cut a byte inside its last sub-block", gif.left(gif.size() - 3), true},
        {"GIF cut to half", gif.left(gif.size() / 2), true},
        {"GIF cut to 900 bytes", gif.left(900), true},
        {"GIF cut inside its colours", gif.left(400), true},
        {"GIF with no image", gif.left(13 + 768) + QByteArray(1, char(0x3B)), true},
        {"GIF whose second image is cut", hostile::gifOf(64, 48, true, 2).left(gif.size() + 1000), true},
        {"GIF of two images, whole", hostile::gifOf(64, 48, true, 2), false},
        {"TIFF of three pages, whole", tiff, false},
        {"TIFF of three pages cut inside its second page's strip", tiff.left(secondPage + 114 + 1000), true},
        {"TIFF of three pages cut inside its second page's directory", tiff.left(secondPage + 50), true},
        {"TIFF of three pages cut inside its third page's strip", tiff.left(tiff.size() - 1), true},
        {"TIFF of three pages cut where its second page begins", tiff.left(secondPage), true},
        {"big TIFF of three pages, whole", bigTiff, false},
        {"big TIFF of three pages cut inside its second page's strip", bigTiff.left(bigSecondPage + 196 + 1000),
         true},
        {"tiled TIFF, whole", tiled(0), false},
        {"tiled TIFF whose last tile runs a byte past the end", tiled(1), true},
        {"progressive JPEG with an end marker in a comment, whole", commenting, false},
        {"progressive JPEG with an end marker in a comment, cut in its last scan", commenting.left(commenting.size() - 8),
         true},
        {"PNG whose sixth text claims 913,047,715 bytes, past its end", hostile::pngTextPastItsEnd(), true},
        {"PNG whose sixth text claims 1 byte past its end", pngClaimingOneMore, true},
        {"plain text", QByteArray("hello"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(imaging::endsBeforeItsPixels(c.bytes), c.cut);
        QByteArray format;
        if (c.cut) {
            EXPECT_EQ(imaging::judgeContent(c.bytes, {}, &format), imaging::PictureGate::Invalid);
        } else if (!imaging::offeredFormat(c.bytes).isEmpty()) {
            EXPECT_EQ(imaging::judgeContent(c.bytes, {}, &format), imaging::PictureGate::Ok);
            EXPECT_FALSE(readPictureData(c.bytes).image.isNull());
        }
    }
    // the whole GIF and each page of the whole TIFF read pixel for pixel, and so does the
    // run-length BMP without its end mark
    const auto greys = [](const QImage& got, int page) {
        const QImage grey = got.convertToFormat(QImage::Format_Grayscale8);
        int wrong = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                wrong += grey.pixelColor(x, y).red() == hostile::greyAt(x, y, page) ? 0 : 1;
        return wrong;
    };
    const DecodeResult gifRead = codecs::readBytes(gif, QStringLiteral("x"));
    ASSERT_TRUE(gifRead.ok());
    EXPECT_EQ(greys(gifRead.pages.first().image, 0), 0);
    for (const QByteArray& pages : {tiff, bigTiff}) {
        const DecodeResult tiffRead = codecs::readBytes(pages, QStringLiteral("x"));
        ASSERT_TRUE(tiffRead.ok());
        ASSERT_EQ(tiffRead.pages.size(), 3);
        for (int page = 0; page < 3; ++page)
            EXPECT_EQ(greys(tiffRead.pages.at(page).image, page), 0) << page;
    }
    const QImage rle = readPictureData(rle8Bmp(false)).image;
    ASSERT_EQ(rle.size(), QSize(4, 2));
    EXPECT_EQ(rle.pixel(0, 0), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(rle.pixel(3, 0), qRgb(0x80, 0x80, 0x80));
    // cut anywhere after its signature, each is told (a PNG until its end chunk begins)
    const struct {
        const char* name;
        QByteArray bytes;
        qsizetype from, to;
    } prefixes[] = {{"BMP", bmp, 2, bmp.size() - 1},
                    {"PNG", png, 8, png.size() - 12},
                    {"JPEG", jpeg, 3, jpeg.size() - 1},
                    {"GIF", gif, 6, gif.size() - 2},
                    {"TIFF", tiff, 4, tiff.size() - 1},
                    {"big TIFF", bigTiff, 4, bigTiff.size() - 1},
                    {"PNG whose sixth text runs past its end", hostile::pngTextPastItsEnd(), 8, 65536}};
    for (const auto& p : prefixes) {
        SCOPED_TRACE(p.name);
        int told = 0;
        int refused = 0;
        for (qsizetype n = p.from; n <= p.to; ++n) {
            const QByteArray cut = QByteArray::fromRawData(p.bytes.constData(), n);
            told += imaging::endsBeforeItsPixels(cut) ? 1 : 0;
            QByteArray format;
            refused += imaging::judgeContent(cut, {}, &format) == imaging::PictureGate::Invalid ? 1 : 0;
        }
        EXPECT_EQ(told, p.to - p.from + 1);
        EXPECT_EQ(refused, p.to - p.from + 1);
    }
}

namespace {

// An icon of the given pictures, one entry each, laid out after the directory in order; entry
// i claims claimed(i, its picture's size) bytes (its own size by default).
QByteArray iconOfPictures(const std::vector<QByteArray>& pictures,
                          const std::function<quint32(int, quint32)>& claimed = {})
{
    QByteArray ico;
    hostile::putLe16(ico, 0);
    hostile::putLe16(ico, 1);
    hostile::putLe16(ico, quint32(pictures.size()));
    quint32 at = 6 + 16 * quint32(pictures.size());
    for (int i = 0; i < int(pictures.size()); ++i) {
        const quint32 size = quint32(pictures[size_t(i)].size());
        ico.append(char(16)).append(char(16)).append('\0').append('\0');
        hostile::putLe16(ico, 1);
        hostile::putLe16(ico, 32);
        hostile::putLe32(ico, claimed ? claimed(i, size) : size);
        hostile::putLe32(ico, at);
        at += size;
    }
    for (const QByteArray& p : pictures)
        ico += p;
    return ico;
}

}  // namespace

// An icon's entries are judged on the bytes the file holds: an entry (a PNG or a bitmap) whose
// picture is whole within them loads though it claims more than the file holds (8 bytes, as a
// writer's miscount leaves it, or 4 GiB, for which nothing takes memory: the decoding process
// stays under 100 MB); a PNG cut short inside its entry (the found PNG whose text claims 913 MB
// among them), an entry that begins at or past the file's end, and a directory of more entries
// than the file holds are damaged, whatever the bytes after the file's end in memory would say.
TEST(HostilePictures, AnIconIsJudgedOnTheBytesItHolds)
{
    QImage blue(16, 16, QImage::Format_ARGB32);
    blue.fill(qRgb(0, 0, 255));
    const QByteArray png = test::fileBytesOf(blue, "PNG");
    const QByteArray qtIcon = test::fileBytesOf(blue, "ICO");  // one bitmap entry
    ASSERT_EQ(quint8(qtIcon[4]), 1);
    const QByteArray bitmap = qtIcon.mid(qFromLittleEndian<quint32>(qtIcon.constData() + 18));
    ASSERT_TRUE(bitmap.startsWith(QByteArray("\x28\0\0\0", 4)));  // its header of 40 bytes
    const auto lastClaims = [](qint64 more) {
        return [more](int i, quint32 size) { return i == 1 ? quint32(size + more) : size; };
    };
    const struct {
        const char* name;
        QByteArray bytes;
        imaging::PictureGate gate;
    } cases[] = {
        {"a PNG and a bitmap", iconOfPictures({png, bitmap}), imaging::PictureGate::Ok},
        {"its last entry, a bitmap, claiming 8 bytes more than the file holds",
         iconOfPictures({png, bitmap}, lastClaims(8)), imaging::PictureGate::Ok},
        {"its last entry, a PNG, claiming 8 bytes more", iconOfPictures({bitmap, png}, lastClaims(8)),
         imaging::PictureGate::Ok},
        {"its last entry, a PNG, claiming 4 GiB", iconOfPictures({bitmap, png}, [](int i, quint32 size) {
             return i == 1 ? 0xFFFFFFF0u : size;
         }), imaging::PictureGate::Ok},
        {"its last entry, a PNG cut short", iconOfPictures({bitmap, png.left(png.size() - 20)}, lastClaims(20)),
         imaging::PictureGate::Invalid},
        {"a PNG whose text claims 913,047,715 bytes past its end", hostile::icoHolding(hostile::pngTextPastItsEnd()),
         imaging::PictureGate::Invalid},
        {"a PNG claiming less than it is", iconOfPictures({bitmap, png}, lastClaims(-12)),
         imaging::PictureGate::Invalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray format;
        EXPECT_EQ(imaging::judgeContent(c.bytes, {}, &format), c.gate);
        imaging::PictureGate why = imaging::PictureGate::Ok;
        const QImage img = imaging::decodeGuarded(c.bytes, &why);
        EXPECT_EQ(why, c.gate);
        const imaging::decoder::Outcome o = imaging::decoder::lastOutcome();
        EXPECT_EQ(o.ended, imaging::decoder::Ended::Answered);
        if (!test::kFreedMemoryStaysResident) {
            EXPECT_LT(o.peakBytes - o.sharedBytes, 100 * 1000 * 1000);
        }
        if (c.gate == imaging::PictureGate::Ok) {
            ASSERT_EQ(img.size(), QSize(16, 16));
            EXPECT_EQ(img.pixel(8, 8), qRgb(0, 0, 255));
        }
    }

    // begun at or past the end, or a directory past it, with the bytes after the file's end in
    // memory an entry that would pass (its picture at the start, of no bytes)
    const QByteArray whole = iconOfPictures({png});
    const auto startingAt = [&whole](quint32 at) {
        QByteArray b = whole;
        qToLittleEndian(at, b.data() + 6 + 12);
        return b;
    };
    QByteArray benign;  // a second entry: of no bytes, at the file's start
    benign.append(char(16)).append(char(16)).append('\0').append('\0');
    hostile::putLe16(benign, 1);
    hostile::putLe16(benign, 32);
    hostile::putLe32(benign, 0);
    hostile::putLe32(benign, 0);
    // a directory of two entries of which the file holds the first, whose picture is the file
    // itself (no PNG: the gate leaves it to the reader), and after it in memory the benign one
    QByteArray memory;
    hostile::putLe16(memory, 0);
    hostile::putLe16(memory, 1);
    hostile::putLe16(memory, 2);
    memory.append(char(16)).append(char(16)).append('\0').append('\0');
    hostile::putLe16(memory, 1);
    hostile::putLe16(memory, 32);
    hostile::putLe32(memory, 22);
    hostile::putLe32(memory, 0);
    const qsizetype fileBytes = memory.size();
    memory += benign;
    const struct {
        const char* name;
        QByteArray bytes;
    } damaged[] = {
        {"its entry beginning at the file's end", startingAt(quint32(whole.size()))},
        {"its entry beginning 1000 bytes past the file's end", startingAt(quint32(whole.size() + 1000))},
        {"its entry beginning 4 GiB on", startingAt(0xFFFFFFF0u)},
        {"its directory claiming an entry more than the file holds",
         QByteArray::fromRawData(memory.constData(), fileBytes)},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.name);
        QByteArray format;
        EXPECT_EQ(imaging::judgeContent(c.bytes, {}, &format), imaging::PictureGate::Invalid);
        EXPECT_TRUE(readPictureData(c.bytes).image.isNull());
    }
}
