// Pictures from outside are decoded in the decoding process (imaging/core/DecoderProcess.h): each
// hostile file ends refused or decoded with the process within its memory and CPU limits as the
// system reports them, and the program's own memory grown by the picture alone; a Stop ends the
// process at once and changes nothing; a process killed mid-decode costs only that picture; two
// decodes at once each get their own picture.
#include <QBuffer>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <pthread.h>
#include <cstdio>
#include <limits>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <set>
#include <thread>
#include <unistd.h>
#include <zlib.h>

#if defined(QUENDRA_TEST_HAVE_LIBJPEG)
#include <jpeglib.h>
#endif

#include "MemoryPeak.h"
#include "imaging/ImagingTexts.h"
#include "imaging/core/DecoderProcess.h"
#include "imaging/core/ImageCodecs.h"
#include "imaging/core/ImageMetadata.h"
#include "imaging/core/ImagingDocument.h"
#include "imaging/core/PendingDecode.h"
#include "imaging/core/PictureGuard.h"
#include "patients/port/ProgramEnd.h"
#include "platform/BoundControl.h"
#include "platform/Dialogs.h"
#include "platform/PictureFile.h"
#include "platform/ScriptedDialogs.h"
#include "support/BlockingFiles.h"
#include "support/Deadline.h"
#include "support/DecoderSettings.h"
#include "support/HostilePictures.h"
#include "support/PendingPictures.h"

using namespace quendra;
using quendra::test::MemoryPeak;
namespace hostile = quendra::test::hostile;
namespace decoder = quendra::imaging::decoder;

namespace {

// The cap and the decoder's limits as they were, however the test ends.
struct LimitsGuard {
    qint64 cap = imaging::maxPictureBytes();
    decoder::Limits limits = decoder::limits();
    ~LimitsGuard()
    {
        imaging::setMaxPictureBytes(cap);
        decoder::setLimits(limits);
    }
};

QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray out;
    hostile::putPngChunk(out, type, data);
    return out;
}

// A 16 x 16 PNG carrying `chunks` compressed text chunks, each unpacking to 7.5 MB of zeros (the
// most the PNG library unpacks of one): a few KB a chunk, each inflated in full as the file is read.
QByteArray pngTextFlood(int chunks)
{
    const QByteArray whole = hostile::pngOfZeros(16, 16, 8);
    const qsizetype afterHeader = 8 + 25;  // signature, IHDR
    const QByteArray z = qCompress(QByteArray(7'500'000, '\0'), 9).mid(4);  // zlib data alone
    const QByteArray one = pngChunk("zTXt", QByteArray("Comment\0\0", 9) + z);
    return whole.left(afterHeader) + one.repeated(chunks) + whole.mid(afterHeader);
}

// A sound 1000 x 1000 PNG whose picture data runs on with `zeroMiB` MiB of zeros, which the
// reader reads to their end: a decode of seconds a gigabyte that no judgement before it refuses.
QByteArray slowPng(qint64 zeroMiB) { return hostile::pngRunningOnWithZeros(1000, 1000, zeroMiB); }

// An MNG of one 1 x 1 frame size and no frame at all, told to repeat without end.
QByteArray mngEndlessLoop()
{
    QByteArray mng("\x8aMNG\r\n\x1a\n", 8);
    QByteArray mhdr;
    for (quint32 v : {1u, 1u, 1000u, 0u, 0u, 0u, 0u})
        hostile::putBe32(mhdr, v);
    mng += pngChunk("MHDR", mhdr);
    QByteArray loop(1, '\0');  // nest level 0, then the iterations
    hostile::putBe32(loop, 0x7FFFFFFF);
    mng += pngChunk("LOOP", loop);
    mng += pngChunk("ENDL", QByteArray(1, '\0'));
    QByteArray term("\x03\x00", 2);  // repeat, then show the last frame
    hostile::putBe32(term, 0);
    hostile::putBe32(term, 0x7FFFFFFF);
    mng += pngChunk("TERM", term);
    mng += pngChunk("MEND", {});
    return mng;
}

// A progressive JPEG of w x h in one flat colour from Qt's writer, with its second scan repeated
// `repeats` more times and a stray byte after its start marker (which the JPEG decoder steps over).
QByteArray jpegStrayByteScanFlood(int w, int h, int repeats)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(qRgb(90, 120, 150));
    return hostile::jpegWithStrayBytes(hostile::jpegRepeatingAScan(img, repeats), 0, QByteArray(1, '\0'));
}

// An animated WebP: a canvas of w x h and `frames` frames of one 1 x 1 lossless picture each.
QByteArray webpAnimated(int w, int h, int frames)
{
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(qRgb(0, 128, 255));
    QByteArray still;
    QBuffer buf(&still);
    buf.open(QIODevice::WriteOnly);
    QImageWriter writer(&buf, "webp");
    writer.setQuality(100);  // lossless
    if (!writer.write(pixel))
        return {};
    // the picture's own chunk (VP8L), after RIFF, its size and WEBP
    const QByteArray bitstream = still.mid(12);
    auto le = [](QByteArray& b, quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.append(char((v >> (8 * i)) & 0xff));
    };
    auto chunk = [&](const char* fourcc, const QByteArray& data) {
        QByteArray c(fourcc, 4);
        le(c, quint32(data.size()), 4);
        c += data;
        if (data.size() % 2)
            c.append('\0');
        return c;
    };
    QByteArray vp8x(1, char(0x02));  // animation
    vp8x += QByteArray(3, '\0');
    le(vp8x, quint32(w - 1), 3);
    le(vp8x, quint32(h - 1), 3);
    QByteArray anim;
    le(anim, 0, 4);  // background
    le(anim, 0, 2);  // loop for ever
    QByteArray body = QByteArray("WEBP") + chunk("VP8X", vp8x) + chunk("ANIM", anim);
    for (int i = 0; i < frames; ++i) {
        QByteArray frame;
        le(frame, 0, 3);
        le(frame, 0, 3);
        le(frame, 0, 3);  // 1 x 1
        le(frame, 0, 3);
        le(frame, 0, 3);  // duration
        frame.append(char(0x01));  // dispose to the background
        body += chunk("ANMF", frame + bitstream);
    }
    QByteArray riff("RIFF");
    le(riff, quint32(body.size()), 4);
    return riff + body;
}

// A JPEG whose Photoshop resource block holds `entries` empty IPTC entries, spread over as many
// APP13 segments as it takes (the metadata reader joins them).
QByteArray jpegIptcFlood(int entries)
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::gray);
    QByteArray jpeg;
    QBuffer buf(&jpeg);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG");
    QByteArray iptc;
    const QByteArray entry("\x1C\x02\x19\x00\x00", 5);  // a keyword (which may repeat), empty
    iptc = entry.repeated(entries);
    QByteArray resource("8BIM\x04\x04\x00\x00", 8);  // IPTC, empty name
    hostile::putBe32(resource, quint32(iptc.size()));
    resource += iptc;
    QByteArray segments;
    constexpr qsizetype kPiece = 65000;
    const QByteArray head("Photoshop 3.0\0", 14);
    for (qsizetype at = 0; at < resource.size(); at += kPiece) {
        const QByteArray payload = head + resource.mid(at, kPiece);
        segments += QByteArray("\xFF\xED", 2);
        segments.append(char(((payload.size() + 2) >> 8) & 0xff)).append(char((payload.size() + 2) & 0xff));
        segments += payload;
    }
    return jpeg.left(2) + segments + jpeg.mid(2);
}

#if defined(QUENDRA_TEST_HAVE_LIBJPEG)
// A progressive CMYK JPEG of w x h written by the JPEG library itself (Qt writes no CMYK).
QByteArray jpegProgressiveCmyk(int w, int h)
{
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = 4;
    c.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 80, TRUE);
    jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(size_t(w) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            row[size_t(x) * 4 + 0] = (unsigned char)(x * 7);
            row[size_t(x) * 4 + 1] = (unsigned char)(y * 5);
            row[size_t(x) * 4 + 2] = (unsigned char)((x ^ y) & 0xff);
            row[size_t(x) * 4 + 3] = 40;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    const QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    free(out);
    return bytes;
}
#endif

bool processGone(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// The decoding program as it was, however the test ends (the idle processes of another go).
struct ProgramGuard {
    QString program = decoder::program();
    ~ProgramGuard() { decoder::setProgram(program); }
};

// The state letter of /proc/<pid>/stat ('Z' once it has ended and waits to be reaped); 0 when gone.
char processState(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = f.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() ? line.at(close + 2) : 0;
}

// Stops a process (SIGSTOP) and waits, 2 s at most, until the system shows it stopped: a stopped
// decoder cannot answer before the test ends it.
void stopAndWaitStopped(qint64 pid)
{
    ::kill(pid_t(pid), SIGSTOP);
    QElapsedTimer t;
    t.start();
    while (processState(pid) != 'T' && t.elapsed() < 2'000)
        QThread::msleep(1);
}

// A soft limit of a process from /proc/<pid>/limits (its line's name: "Max cpu time" in seconds,
// "Max data size" in bytes); -1 when unknown.
qint64 softLimitOf(qint64 pid, const QByteArray& name)
{
    QFile f(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).simplified().split(' ').value(0).toLongLong();
    return -1;
}
qint64 cpuLimitOf(qint64 pid) { return softLimitOf(pid, "Max cpu time"); }
qint64 dataLimitOf(qint64 pid) { return softLimitOf(pid, "Max data size"); }

// The shared memory a process holds resident (RssShmem), in bytes.
qint64 shmemOf(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("RssShmem:"))
            return line.mid(9).simplified().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

QByteArray pngOf(const QImage& img)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return out;
}

// The sound small picture the decoding tests send: 7 x 5, blue.
QImage bluePicture()
{
    QImage blue(7, 5, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    return blue;
}

// A PNG of 7 x 5 blue pixels, decoded once by a fresh process, which is idle now: *pid, 0 when
// the decode failed.
QByteArray blueDecodedByAFreshProcess(qint64* pid)
{
    const QImage blue = bluePicture();
    const QByteArray png = pngOf(blue);
    decoder::endIdle();
    const bool decoded = !imaging::decodeGuarded(png).isNull();
    *pid = decoded && decoder::lastOutcome().ended == decoder::Ended::Answered ? decoder::lastOutcome().pid : 0;
    return png;
}

}  // namespace

// Under a cap of 8 MiB, a memory margin of 16 MiB for the decoder itself and a CPU limit of 2 s,
// every hostile file of the project's table and the ones only a decode tells about (an MNG that
// repeats for ever, 400 compressed text chunks of 7.5 MB, an animated WebP whose frames each
// take the canvas, a progressive CMYK JPEG, a scan flood behind a stray byte, an IPTC flood of
// 1.5 million entries) is refused or decoded through the decoding process, which ends within its
// memory and time: its peak as the system reports it stays within the cap and the margin, and the
// program's own memory grows by the picture it gets back alone.
TEST(DecoderProcess, EveryHostileFileEndsWithinTheProcesssLimits)
{
    // (where a sanitizer keeps freed memory and its shadow resident, the decoder itself takes more)
    const qint64 kMargin = (test::kFreedMemoryStaysResident ? 256 : 16) * 1024 * 1024;
    const LimitsGuard guard;
    imaging::setMaxPictureBytes(hostile::kCap);
    decoder::setLimits({kMargin, 2, 60'000});
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_TRUE(test::makeFifo(fifo));
    const QString secret = dir.filePath(QStringLiteral("secret.png"));

    struct Row {
        std::string name;
        QByteArray bytes;
        bool metadata = false;
    };
    std::vector<Row> rows;
    for (const hostile::Picture& p : hostile::pictures("/dev/zero", QFile::encodeName(fifo), QFile::encodeName(secret)))
        rows.push_back({p.name, p.bytes});
    rows.push_back({"MNG repeating for ever", mngEndlessLoop()});
    rows.push_back({"PNG of 400 compressed text chunks", pngTextFlood(400)});
    rows.push_back({"animated WebP of 1400 x 1400, 20 frames", webpAnimated(1400, 1400, 20)});
    rows.push_back({"stray byte and 5000 scans, 1400 x 1400", jpegStrayByteScanFlood(1400, 1400, 5000)});
    rows.push_back({"IPTC of 1.5 million entries (tags)", jpegIptcFlood(1'500'000), true});
#if defined(QUENDRA_TEST_HAVE_LIBJPEG)
    rows.push_back({"progressive CMYK JPEG of 1400 x 1400", jpegProgressiveCmyk(1400, 1400)});
#endif
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_FALSE(row.bytes.isEmpty());
        MemoryPeak peak;
        qint64 kept = 0;
        if (row.metadata) {
            const metadata::ReadResult m = metadata::read(row.bytes);
            ASSERT_TRUE(m.data);
            // what the program keeps of the tags: the JPEG's markers, to be written again on saving
            for (const JpegSegment& s : m.data->markers)
                kept += s.payload.size();
            EXPECT_LT(m.data->iptc.size(), 1'500'000);
        } else {
            const DecodeResult r = codecs::readBytes(row.bytes, QStringLiteral("x"));
            EXPECT_TRUE(r.ok() || r.error.isSet());
            for (const DecodedPage& p : r.pages)
                kept += p.image.sizeInBytes();
            EXPECT_LE(kept, hostile::kCap);
        }
        const decoder::Outcome o = decoder::lastOutcome();
        // (the wall-clock end, where a loaded machine gives the decoder less than its CPU time)
        EXPECT_TRUE(o.ended == decoder::Ended::Answered || o.ended == decoder::Ended::MemoryLimit ||
                    o.ended == decoder::Ended::CpuLimit || o.ended == decoder::Ended::TimedOut)
            << int(o.ended);
        EXPECT_EQ(o.limitBytes, hostile::kCap + kMargin);
        EXPECT_GT(o.peakBytes, 0);
        EXPECT_LE(o.peakBytes - o.sharedBytes, o.limitBytes);
        if (peak.supported() && !test::kFreedMemoryStaysResident) {
            EXPECT_LT(peak.riseBytes(), kept + 4 * 1024 * 1024);
        }
    }
}

// A file the picture reader takes seconds to read (4 GiB of picture data) is read with a progress
// box: it comes within the set delay, and its Stop ends the decoding process at once; the image
// window keeps the picture it had, and the next picture decodes in a fresh process.
TEST(DecoderProcess, StopDuringALongDecodeEndsItAtOnceAndChangesNothing)
{
    const LimitsGuard guard;
    decoder::Limits l = decoder::limits();
    l.progressAfterMs = 100;
    decoder::setLimits(l);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage green(30, 20, QImage::Format_RGB32);
    green.fill(Qt::green);
    const QString first = dir.filePath(QStringLiteral("first.png"));
    const QString flood = dir.filePath(QStringLiteral("flood.png"));
    ASSERT_TRUE(green.save(first, "PNG"));
    {
        QFile f(flood);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(slowPng(4 * 1024));
    }

    ImagingDocument doc;
    ASSERT_TRUE(doc.loadFile(first));
    int calls = 0;
    int callsAfterStop = 0;
    bool stopped = false;
    bool shownAtZero = false;
    bool endedAt100 = false;
    qint64 pid = 0;
    QElapsedTimer sinceStop;
    doc.setProgressHandler([&](int percent, const QString&, bool& cancel) {
        if (stopped && percent < 100)
            ++callsAfterStop;
        if (percent <= 0)
            shownAtZero = true;
        if (percent >= 100) {
            endedAt100 = true;
            return;
        }
        if (++calls == 3) {  // a few calls into the decode: the user presses Stop
            ASSERT_EQ(decoder::busyProcesses().size(), 1u);
            pid = decoder::busyProcesses().front();
            cancel = true;
            stopped = true;
            sinceStop.start();
        }
    });
    {
        const test::Deadline deadline(20'000, "the stopped decode");
        EXPECT_FALSE(doc.loadFile(flood));
    }
    const qint64 stopMs = sinceStop.elapsed();
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(shownAtZero);
    EXPECT_TRUE(endedAt100);
    EXPECT_EQ(callsAfterStop, 0);
    EXPECT_EQ(doc.lastError().number, imaging_errors::Cancelled);
    EXPECT_EQ(decoder::lastOutcome().ended, decoder::Ended::Stopped);
    EXPECT_TRUE(processGone(pid));
    // at once: some 30 ms on an idle machine, a quarter second with four sanitized tests a core
    EXPECT_LT(stopMs, 1000);
    // nothing changed: the picture it had
    EXPECT_EQ(doc.width(), 30);
    EXPECT_EQ(doc.height(), 20);
    EXPECT_EQ(QColor(doc.pixel(5, 5)), QColor(Qt::green));
    // the next picture, in a fresh process
    doc.setProgressHandler({});
    EXPECT_TRUE(doc.loadFile(first));
    EXPECT_NE(decoder::lastOutcome().pid, pid);
}

// A decoding process ended from outside while it reads a sound picture (SIGKILL as its request
// goes, as the system's out-of-memory killer ends one) costs the picture nothing the first time:
// the request goes to a fresh process, and the picture decodes. Ended there too, the picture is
// told as one the decoder ended on, with how it ended, on every road (the gate with its box's
// words and title, the card's stored picture, the bytes of "Load Picture", the image window's
// loading, the tags), never as damaged; the decoder, which still reads a picture of one pixel, is
// not told as missing; the next picture decodes.
TEST(DecoderProcess, ADecoderEndedFromOutsideIsTriedOnceMoreThenToldByHowItEnded)
{
    auto* dlg = dynamic_cast<ScriptedDialogs*>(&Dialogs::service());
    ASSERT_NE(dlg, nullptr);
    dlg->clear();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage blue = bluePicture();
    const QByteArray png = pngOf(blue);
    const QString file = dir.filePath(QStringLiteral("blue.png"));
    ASSERT_TRUE(blue.save(file, "PNG"));
    const QString how = imaging::texts::decoderSignalled(SIGKILL, QString::fromLocal8Bit(strsignal(SIGKILL)));
    const QString told = imaging::texts::decoderEnded(how);
    EXPECT_EQ(told.toStdString(),
              "The picture decoder ended while it read the picture (it was ended by signal 9, Killed): the picture is "
              "not read.");

    std::vector<qint64> killed;
    int kills = 0;  // how many processes of each decode are ended as their request goes
    const std::thread::id here = std::this_thread::get_id();  // (a window's background decodes go on)
    auto ending = [&] { return std::this_thread::get_id() == here && int(killed.size()) < kills; };
    // stopped before the request goes (it could answer a small picture before a signal sent after it
    // came), and ended once it went
    decoder::testing::setHooks({{},
                                [&](qint64 pid) {
                                    if (!ending())
                                        return;
                                    stopAndWaitStopped(pid);
                                },
                                [&](qint64 pid) {
                                    if (!ending())
                                        return;
                                    ::kill(pid_t(pid), SIGKILL);
                                    killed.push_back(pid);
                                }});
    struct Road {
        const char* name;
        std::function<void(bool decodes)> read;
    };
    const Road roads[] = {
        {"the gate",
         [&](bool decodes) {
             imaging::PictureGate why = imaging::PictureGate::Invalid;
             const QImage got = imaging::decodeGuarded(png, &why);
             if (decodes) {
                 EXPECT_EQ(why, imaging::PictureGate::Ok);
                 EXPECT_EQ(QColor(got.pixel(3, 3)), QColor(Qt::blue));
                 return;
             }
             EXPECT_EQ(why, imaging::PictureGate::DecoderEnded);
             EXPECT_EQ(imaging::refusalText(why), told);
             EXPECT_EQ(imaging::refusalTitle(why), QStringLiteral("Picture Decoder Ended"));
             EXPECT_EQ(storedPictureReason(why).toStdString(),
                       "The stored picture cannot be shown: the picture decoder ended while it read it (it was ended "
                       "by signal 9, Killed). It stays stored as it is.");
             EXPECT_EQ(decoder::lastOutcome().ended, decoder::Ended::Crashed);
         }},
        {"a stored picture's bytes",
         [&](bool decodes) {
             EXPECT_EQ(readPictureData(png).gate, decodes ? imaging::PictureGate::Ok : imaging::PictureGate::DecoderEnded);
         }},
        {"the bytes of \"Load Picture\"",
         [&](bool decodes) {
             const DecodeResult r = codecs::readBytes(png, QStringLiteral("blue.png"));
             EXPECT_EQ(r.ok(), decodes);
             if (!decodes) {
                 EXPECT_EQ(r.error.number, imaging_errors::DecoderEnded);
                 EXPECT_EQ(r.error.description, told);
                 EXPECT_EQ(imaging::refusalTitle(r.error), QStringLiteral("Picture Decoder Ended"));
             }
         }},
        {"the image window",
         [&](bool decodes) {
             ImagingDocument doc;
             EXPECT_EQ(doc.loadFile(file), decodes);
             if (!decodes) {
                 EXPECT_EQ(doc.lastError().number, imaging_errors::DecoderEnded);
                 EXPECT_EQ(doc.lastError().description, told);
             }
         }},
        {"the tags",
         [&](bool decodes) {
             const metadata::ReadResult m = metadata::read(jpegIptcFlood(10));
             EXPECT_EQ(m.error.isEmpty(), decodes) << m.error.toStdString();
             if (!decodes) {
                 EXPECT_EQ(m.error, told);
             }
         }},
    };
    for (const int k : {1, 2}) {
        kills = k;
        for (const Road& road : roads) {
            SCOPED_TRACE(std::string(road.name) + (k == 1 ? ", ended once" : ", ended twice"));
            killed.clear();
            const test::Deadline deadline(60'000, std::string("the decode through ") + road.name);
            road.read(k == 1);
            ASSERT_EQ(int(killed.size()), k);
            for (const qint64 pid : killed)
                EXPECT_TRUE(processGone(pid));
        }
    }
    decoder::testing::setHooks({});
    EXPECT_TRUE(dlg->messages().empty());
    EXPECT_FALSE(decoder::notWorking());

    const DecodeResult next = codecs::readBytes(png, QStringLiteral("next.png"));
    ASSERT_TRUE(next.ok());
    EXPECT_EQ(QColor(next.pages.front().image.pixel(3, 3)), QColor(Qt::blue));
}

#if defined(QUENDRA_STAND_IN_DECODER)
// A decoder that ends on every picture it reads (a stand-in that crashes at each request) does not
// work: the picture's two processes end, and so does the one that reads the built-in picture of one
// pixel. It is told once, in the box of a missing decoder, naming the program and how it ended;
// every decode after says so by every road, without a box, never as a damaged picture; and once it
// answers again, pictures decode.
TEST(DecoderProcess, ADecoderThatEndsOnEveryPictureIsToldOnceAsNotWorking)
{
    const ProgramGuard program;
    auto* dlg = dynamic_cast<ScriptedDialogs*>(&Dialogs::service());
    ASSERT_NE(dlg, nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray works = QFile::encodeName(dir.filePath(QStringLiteral("works")));
    const QString path = test::decoderScript(dir, QStringLiteral("crashing-decoder"),
                                             "if [ -e " + works + " ]; then exec " + QFile::encodeName(program.program) +
                                                 "; fi\nexec " QUENDRA_STAND_IN_DECODER " 0 crash 11");
    ASSERT_FALSE(path.isEmpty());
    decoder::setProgram(path);
    dlg->clear();
    dlg->answerMsgBox(MsgResult::OK);
    const QImage blue = bluePicture();
    const QByteArray png = pngOf(blue);
    const QString reason = imaging::texts::decoderNotWorking(
        path, imaging::texts::decoderSignalled(SIGSEGV, QString::fromLocal8Bit(strsignal(SIGSEGV))));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const test::Deadline deadline(60'000, "the decodes of a decoder that crashes");
        imaging::PictureGate why = imaging::PictureGate::Ok;
        EXPECT_TRUE(imaging::decodeGuarded(png, &why).isNull());
        EXPECT_EQ(why, imaging::PictureGate::NoDecoder);
        EXPECT_EQ(imaging::refusalText(why).toStdString(), reason.toStdString());
        EXPECT_EQ(storedPictureReason(why).toStdString(),
                  "The stored picture cannot be shown: the picture decoder does not work. It stays stored as it is.");
        const DecodeResult r = codecs::readBytes(png, QStringLiteral("blue.png"));
        EXPECT_EQ(r.error.number, imaging_errors::NoDecoder);
        EXPECT_EQ(r.error.description, reason);
        EXPECT_EQ(metadata::read(jpegIptcFlood(10)).error, reason);
        EXPECT_TRUE(decoder::notWorking());
    }
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages().front().text, reason);
    EXPECT_EQ(dlg->messages().front().title, QStringLiteral("Picture Decoder Missing"));

    // it answers again: pictures decode, and it is no longer taken for one that does not work
    QFile mark(QFile::decodeName(works));
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    mark.close();
    imaging::PictureGate why = imaging::PictureGate::Invalid;
    const QImage got = imaging::decodeGuarded(png, &why);
    EXPECT_EQ(why, imaging::PictureGate::Ok);
    EXPECT_EQ(QColor(got.pixel(3, 3)), QColor(Qt::blue));
    EXPECT_FALSE(decoder::notWorking());
    EXPECT_EQ(dlg->messages().size(), 1u);
}
#endif

// A second picture asked for while the first one is still decoding (another window, from the
// first's progress box) is decoded by a second process; each caller gets its own picture.
TEST(DecoderProcess, TwoDecodesAtOnceEachGetTheirOwnPicture)
{
    const LimitsGuard guard;
    decoder::Limits l = decoder::limits();
    l.progressAfterMs = 0;
    decoder::setLimits(l);
    QImage red(2500, 2500, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(60, 40, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QByteArray redPng = pngOf(red);
    const QByteArray bluePng = pngOf(blue);

    QImage second;
    qint64 firstPid = 0;
    qint64 secondPid = 0;
    imaging::PictureGate why = imaging::PictureGate::Invalid;
    const QImage first = decoder::decodePicture(redPng, {}, 0, nullptr, &why, [&](int percent, const QString&, bool&) {
        if (percent >= 100 || !second.isNull())  // from the box's first showing
            return;
        ASSERT_EQ(decoder::busyProcesses().size(), 1u);
        firstPid = decoder::busyProcesses().front();
        second = imaging::decodeGuarded(bluePng);
        secondPid = decoder::lastOutcome().pid;
    });
    ASSERT_EQ(why, imaging::PictureGate::Ok);
    ASSERT_FALSE(second.isNull()) << "the first decode was over before its progress came";
    EXPECT_NE(firstPid, secondPid);
    EXPECT_EQ(decoder::lastOutcome().pid, firstPid);
    ASSERT_EQ(first.size(), QSize(2500, 2500));
    EXPECT_EQ(QColor(first.pixel(2499, 2499)), QColor(Qt::red));
    ASSERT_EQ(second.size(), QSize(60, 40));
    EXPECT_EQ(QColor(second.pixel(30, 20)), QColor(Qt::blue));
}

// The decoding process lays out an SVG's text in the families the program maps the Windows fonts
// to, as the program itself would: a drawing's text reads the same wherever it is decoded.
TEST(DecoderProcess, AnSvgsTextIsDrawnInTheProgramsFontFamilies)
{
    for (const char* family : {"Comic Sans MS", "Times New Roman", "MS Sans Serif"}) {
        SCOPED_TRACE(family);
        const QByteArray svg = QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="240" height="60">)"
                                          R"(<rect width="240" height="60" fill="white"/>)"
                                          R"(<text x="4" y="44" font-size="36" font-family=")")
                               + family + R"(">Wag 4fx</text></svg>)";
        imaging::PictureGate inWhy = imaging::PictureGate::Invalid;
        imaging::PictureGate outWhy = imaging::PictureGate::Invalid;
        const QImage here = imaging::decodeGuardedInProcess(svg, &inWhy);
        const QImage there = imaging::decodeGuarded(svg, &outWhy);
        ASSERT_EQ(inWhy, imaging::PictureGate::Ok);
        ASSERT_EQ(outWhy, imaging::PictureGate::Ok);
        ASSERT_EQ(here.size(), there.size());
        EXPECT_EQ(here.convertToFormat(QImage::Format_ARGB32), there.convertToFormat(QImage::Format_ARGB32));
    }
}

// Rich text asks for its pictures while it lays itself out: a box there would turn the event loop
// and let the text change under the layout (a crash in Qt's layout). Such a decode shows no box;
// the same bytes asked for by any other caller do.
TEST(DecoderProcess, APictureRichTextAsksForWhileItIsLaidOutShowsNoBox)
{
    const LimitsGuard guard;
    decoder::Limits l = decoder::limits();
    l.progressAfterMs = 0;
    decoder::setLimits(l);
    const auto before = decoder::defaultProgress();
    int calls = 0;
    decoder::setDefaultProgress([&calls](int, const QString&, bool&) { ++calls; });
    const QByteArray slow = slowPng(512);
    int duringLayout = 0;
    {
        const decoder::UserWaits waits;
        imaging::textPicture(QUrl(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(slow.toBase64())));
        duringLayout = calls;
        imaging::decodeGuarded(slow);
    }
    decoder::setDefaultProgress(before);
    EXPECT_EQ(duringLayout, 0);
    EXPECT_GT(calls, 0);
}

// The box with Stop is put up only on a road where the user waits for the picture: a window that
// shows pictures in itself (no UserWaits) turns no event loop for them.
TEST(DecoderProcess, OnlyARoadWhereTheUserWaitsGetsTheBoxWithStop)
{
    const LimitsGuard guard;
    decoder::Limits l = decoder::limits();
    l.progressAfterMs = 0;
    decoder::setLimits(l);
    const auto before = decoder::defaultProgress();
    int calls = 0;
    decoder::setDefaultProgress([&calls](int, const QString&, bool&) { ++calls; });
    const QByteArray slow = slowPng(512);
    imaging::decodeGuarded(slow);
    const int inAWindow = calls;
    {
        const decoder::UserWaits waits;
        imaging::decodeGuarded(slow);
    }
    decoder::setDefaultProgress(before);
    EXPECT_EQ(inAWindow, 0);
    EXPECT_GT(calls, 0);
}

// A decoder that does not answer and spends no CPU (here a program that only sleeps) is ended at
// the wall-clock end of the wait, twice its CPU limit, and the picture is told as taking too
// long: on a road with no box (a window's picture) and on one with the box with Stop, whose CPU
// limit is the generous one of a decode the user can stop.
TEST(DecoderProcess, ADecoderThatDoesNotAnswerIsEndedAtTheWallClockEnd)
{
    const LimitsGuard guard;
    const ProgramGuard program;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sleeper = test::sleepingDecoder(dir);
    ASSERT_FALSE(sleeper.isEmpty());
    decoder::Limits l = decoder::limits();
    l.cpuSeconds = 1;
    l.cpuSecondsWithStop = 2;
    l.progressAfterMs = 0;
    decoder::setLimits(l);
    decoder::setProgram(sleeper);
    const QImage blue = bluePicture();
    const QByteArray png = pngOf(blue);

    // a window's picture: no box
    imaging::PictureGate why = imaging::PictureGate::Ok;
    EXPECT_TRUE(imaging::decodeGuarded(png, &why).isNull());
    EXPECT_EQ(why, imaging::PictureGate::TookTooLong);
    EXPECT_EQ(decoder::lastOutcome().ended, decoder::Ended::TimedOut);
    EXPECT_TRUE(processGone(decoder::lastOutcome().pid));

    // a road with the box with Stop: the user has it while the decoder sleeps, under the CPU limit
    // of such a road; the wait still ends
    qint64 limitSeen = -1;
    bool shown = false;
    const DecodeResult r = codecs::readBytes(png, QStringLiteral("blue.png"), [&](int percent, const QString&, bool&) {
        if (percent <= 0)
            shown = true;
        if (percent > 0 && percent < 100 && limitSeen < 0 && decoder::busyProcesses().size() == 1)
            limitSeen = cpuLimitOf(decoder::busyProcesses().front());
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(limitSeen, 2);  // (the sleeper has spent no CPU second before)
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error.number, imaging_errors::TookTooLong);
    EXPECT_EQ(r.error.description, imaging::texts::tookTooLong());
    EXPECT_EQ(imaging::refusalTitle(r.error), QStringLiteral("Picture Took Too Long"));
    EXPECT_EQ(decoder::lastOutcome().ended, decoder::Ended::TimedOut);
    EXPECT_TRUE(processGone(decoder::lastOutcome().pid));
    EXPECT_TRUE(decoder::busyProcesses().empty());
}

// A decoder that cannot be started is told once, in a box naming the program looked for, and
// every road then gives that reason, never "corrupt"; once it can be started, pictures decode.
TEST(DecoderProcess, AMissingDecoderIsToldOnceAndEveryDecodeSaysSo)
{
    const ProgramGuard program;
    auto* dlg = dynamic_cast<ScriptedDialogs*>(&Dialogs::service());
    ASSERT_NE(dlg, nullptr);
    const QString missing = QStringLiteral("/nonexistent/folder/quendra-decoder");
    decoder::setProgram(missing);
    dlg->answerMsgBox(MsgResult::OK);
    const QImage blue = bluePicture();
    const QByteArray png = pngOf(blue);
    const QString reason = imaging::texts::noDecoder(missing);
    EXPECT_TRUE(reason.contains(missing));

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        imaging::PictureGate why = imaging::PictureGate::Ok;
        EXPECT_TRUE(imaging::decodeGuarded(png, &why).isNull());
        EXPECT_EQ(why, imaging::PictureGate::NoDecoder);
        EXPECT_EQ(decoder::lastOutcome().ended, decoder::Ended::NotStarted);
        const DecodeResult r = codecs::readBytes(png, QStringLiteral("blue.png"));
        EXPECT_EQ(r.error.number, imaging_errors::NoDecoder);
        EXPECT_EQ(r.error.description, reason);
        EXPECT_EQ(imaging::refusalTitle(r.error), QStringLiteral("Picture Decoder Missing"));
        const metadata::ReadResult m = metadata::read(jpegIptcFlood(10));
        EXPECT_EQ(m.error, reason);
    }
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages().front().text, reason);
    EXPECT_EQ(dlg->messages().front().title, QStringLiteral("Picture Decoder Missing"));

    decoder::setProgram(program.program);
    const QImage got = imaging::decodeGuarded(png);
    ASSERT_EQ(got.size(), QSize(7, 5));
    EXPECT_EQ(QColor(got.pixel(3, 3)), QColor(Qt::blue));
    EXPECT_EQ(dlg->messages().size(), 1u);
}

// An idle decoding process ended from outside is reaped as it ends, with no picture asked for (not
// left a zombie until the next one); the next picture decodes in a fresh process, and the reaped
// number, which may be another process's by then, is never signalled.
TEST(DecoderProcess, AnIdleProcessEndedFromOutsideIsReapedAsItEnds)
{
    qint64 idle = 0;
    const QByteArray png = blueDecodedByAFreshProcess(&idle);
    ASSERT_GT(idle, 0);
    ASSERT_EQ(::kill(pid_t(idle), SIGKILL), 0);
    QElapsedTimer t;
    t.start();
    while (processState(idle) != 0 && t.elapsed() < 5'000)
        QThread::msleep(2);
    EXPECT_EQ(processState(idle), 0) << "the idle process ended from outside was not reaped within 5 s";
    std::vector<qint64> signalled;
    decoder::testing::setHooks({[&signalled](qint64 pid) { signalled.push_back(pid); }, {}, {}});
    imaging::PictureGate why = imaging::PictureGate::Invalid;
    const QImage got = imaging::decodeGuarded(png, &why);
    decoder::endIdle();  // (its replacement is signalled: the one number that must not be is the reaped one)
    decoder::testing::setHooks({});
    EXPECT_EQ(std::count(signalled.begin(), signalled.end(), idle), 0);
    EXPECT_FALSE(signalled.empty());
    ASSERT_EQ(why, imaging::PictureGate::Ok);
    ASSERT_EQ(got.size(), QSize(7, 5));
    EXPECT_EQ(QColor(got.pixel(3, 3)), QColor(Qt::blue));
    EXPECT_NE(decoder::lastOutcome().pid, idle);
    EXPECT_TRUE(processGone(idle));
}

// While the program ends no decoding process is started: not the one started ahead for the first
// picture, nor one for a picture, which is told as stopped (nobody waits for it); the end called
// off (a test's), pictures decode again.
TEST(DecoderProcess, NoDecoderIsStartedWhileTheProgramEnds)
{
    const ProgramGuard program;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray started = QFile::encodeName(dir.filePath(QStringLiteral("started")));
    const QString path = test::decoderScript(dir, QStringLiteral("marking-decoder"),
                                             ": >> " + started + "\nexec " + QFile::encodeName(program.program));
    ASSERT_FALSE(path.isEmpty());
    decoder::setProgram(path);  // (the idle processes of the program before go)
    const QImage blue = bluePicture();
    const QByteArray png = pngOf(blue);

    beginProgramEnd();
    decoder::warmUp();
    imaging::PictureGate why = imaging::PictureGate::Invalid;
    EXPECT_TRUE(imaging::decodeGuarded(png, &why).isNull());
    EXPECT_EQ(why, imaging::PictureGate::Stopped);
    EXPECT_EQ(codecs::readBytes(png, QStringLiteral("blue.png")).error.number, imaging_errors::Cancelled);
    EXPECT_FALSE(QFile::exists(QFile::decodeName(started)));
    EXPECT_TRUE(decoder::busyProcesses().empty());

    setProgramEndAction([] {});  // (the end called off, as every test begins)
    const QImage got = imaging::decodeGuarded(png, &why);
    EXPECT_EQ(why, imaging::PictureGate::Ok);
    EXPECT_EQ(QColor(got.pixel(3, 3)), QColor(Qt::blue));
    EXPECT_TRUE(QFile::exists(QFile::decodeName(started)));
}

// A decoder started for a thread that blocks every signal (a pool's worker may) blocks none: its
// signal mask is its own, empty (SigBlk in its /proc status).
TEST(DecoderProcess, ADecoderStartedFromAThreadThatBlocksSignalsBlocksNone)
{
    const QImage blue = bluePicture();
    const QByteArray png = pngOf(blue);
    decoder::endIdle();
    qint64 pid = 0;
    std::thread([&] {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);
        if (!imaging::decodeGuarded(png).isNull())
            pid = decoder::lastOutcome().pid;
    }).join();
    ASSERT_GT(pid, 0);
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    QByteArray blocked;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigBlk:"))
            blocked = line.mid(7).trimmed();
    EXPECT_EQ(blocked.toStdString(), "0000000000000000");
}

// A decoding process whose own memory grew far past a fresh one's on a picture (a preview of a
// 4000 x 4000 PNG is decoded whole in its own memory, 64 MB, before it is scaled) is not kept
// idle: the next picture gets a fresh process, and the grown one is gone. One that stayed small
// is kept for the next picture. A fresh process's size is read when it is ready, before any
// picture: when the heavy picture is a fresh process's first, it is not taken for that size.
TEST(DecoderProcess, AnIdleProcessThatGrewIsNotKept)
{
    const LimitsGuard guard;
    decoder::Limits l = decoder::limits();
    l.idleGrowthBytes = 32 * 1024 * 1024;
    decoder::setLimits(l);
    const QImage blue = bluePicture();
    const QByteArray small = pngOf(blue);
    QImage large(4000, 4000, QImage::Format_RGB32);
    large.fill(Qt::red);
    const QByteArray big = pngOf(large);
    large = QImage();
    decoder::endIdle();
    ASSERT_EQ(imaging::decodeGuarded(big, nullptr, 64).size(), QSize(64, 64));
    EXPECT_TRUE(processGone(decoder::lastOutcome().pid));  // (grown on its first picture)

    decoder::endIdle();
    ASSERT_FALSE(imaging::decodeGuarded(small).isNull());
    const qint64 first = decoder::lastOutcome().pid;
    ASSERT_FALSE(imaging::decodeGuarded(small).isNull());
    EXPECT_EQ(decoder::lastOutcome().pid, first);  // kept

    const QImage preview = imaging::decodeGuarded(big, nullptr, 64);
    ASSERT_EQ(preview.size(), QSize(64, 64));
    const decoder::Outcome grew = decoder::lastOutcome();
    EXPECT_EQ(grew.pid, first);
    EXPECT_GT(grew.peakBytes - grew.sharedBytes, 4000LL * 4000 * 4);
    EXPECT_TRUE(processGone(grew.pid));
    ASSERT_FALSE(imaging::decodeGuarded(small).isNull());
    EXPECT_NE(decoder::lastOutcome().pid, first);
}

// The page a decoder decodes into shared memory counts against its limit with its own data: a
// progressive JPEG of 3500 x 3500 holds its coefficients while it is read (3500 x 3500 x 2 bytes
// of brightness and two quarters of that of colour, 36.75 MB) and then fills its page (49 MB).
// Under a cap of 64 MiB and a margin of 8 MiB (72 MiB) the two together are too large, though
// either alone fits: the process is ended while it fills the page, having held no more than its
// limit and a few MB; under a margin of 128 MiB it decodes, its data limit lowered as the page
// grows.
TEST(DecoderProcess, ThePageDecodedIntoSharedMemoryCountsAgainstTheLimit)
{
    if (test::kFreedMemoryStaysResident)
        GTEST_SKIP() << "a sanitizer's own memory is far beyond these figures";
    const LimitsGuard guard;
    QImage img(3500, 3500, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb((x * 7) & 0xff, (y * 5) & 0xff, ((x ^ y) * 3) & 0xff));
    QByteArray jpeg;
    {
        QBuffer buf(&jpeg);
        buf.open(QIODevice::WriteOnly);
        QImageWriter writer(&buf, "jpeg");
        writer.setProgressiveScanWrite(true);
        ASSERT_TRUE(writer.write(img));
    }
    img = QImage();
    imaging::setMaxPictureBytes(64 * 1024 * 1024);
    struct Case {
        qint64 margin;
        imaging::PictureGate gate;
    };
    for (const Case c : {Case{8 * 1024 * 1024, imaging::PictureGate::TooLarge}, Case{128 * 1024 * 1024, imaging::PictureGate::Ok}}) {
        SCOPED_TRACE(c.margin);
        decoder::setLimits({c.margin, 30, 60'000});
        decoder::endIdle();
        imaging::PictureGate why = imaging::PictureGate::Invalid;
        const QImage got = imaging::decodeGuarded(jpeg, &why);
        EXPECT_EQ(why, c.gate);
        EXPECT_EQ(got.isNull(), c.gate != imaging::PictureGate::Ok);
        const decoder::Outcome o = decoder::lastOutcome();
        EXPECT_EQ(o.ended, c.gate == imaging::PictureGate::Ok ? decoder::Ended::Answered : decoder::Ended::MemoryLimit);
        // ended while it ran, not after: what it held (its page with its own data) stayed within its
        // limit and what it can take between two looks of the watchdog
        EXPECT_LE(o.peakBytes - o.codeBytes - jpeg.size(), o.limitBytes + 8 * 1024 * 1024);
    }

    // and the system's limit on its data is lowered as its page grows: looked at while it works
    // (the box's progress), its data limit and the page it fills never add up past its limit
    decoder::setLimits({128 * 1024 * 1024, 30, 0});
    decoder::endIdle();
    qint64 mostPages = 0;
    qint64 mostOver = std::numeric_limits<qint64>::min();
    const DecodeResult r = codecs::readBytes(jpeg, QStringLiteral("x.jpg"), [&](int percent, const QString&, bool&) {
        const std::vector<qint64> busy = decoder::busyProcesses();
        if (percent <= 0 || percent >= 100 || busy.size() != 1)
            return;
        const qint64 dataLimit = dataLimitOf(busy.front());
        const qint64 pages = std::max<qint64>(0, shmemOf(busy.front()) - jpeg.size());
        mostPages = std::max(mostPages, pages);
        if (pages > 0)
            mostOver = std::max(mostOver, dataLimit + pages - (64 + 128) * 1024 * 1024);
    });
    EXPECT_TRUE(r.ok());
    if (mostPages > 8 * 1024 * 1024) {  // (seen while its page grew: not on a machine that fast)
        EXPECT_LE(mostOver, 4 * 1024 * 1024);
    }
}

// A preview is decoded at the size it is shown where the format allows it: a JPEG of 9999 x 9999
// (400 MB of pixels in full) comes back at most 340 a side, and the decoding process, fresh for
// it, never held the full picture (it decodes at an eighth by the JPEG's own scaling).
TEST(DecoderProcess, APreviewOfAHugeJpegIsDecodedAtTheSizeItIsShown)
{
    QImage img(9999, 9999, QImage::Format_RGB32);
    img.fill(qRgb(30, 120, 200));
    QByteArray jpeg;
    {
        QBuffer buf(&jpeg);
        buf.open(QIODevice::WriteOnly);
        ASSERT_TRUE(img.save(&buf, "JPG", 90));
    }
    img = QImage();
    forgetPicturePreviews();
    decoder::endIdle();
    const QImage preview = readPicturePreview(jpeg, 340);
    ASSERT_FALSE(preview.isNull());
    EXPECT_LE(std::max(preview.width(), preview.height()), 340);
    const decoder::Outcome o = decoder::lastOutcome();
    EXPECT_EQ(o.ended, decoder::Ended::Answered);
    EXPECT_GT(o.peakBytes, 0);
    EXPECT_LT(o.peakBytes, qint64(9999) * 9999 * 4 / 2);
}

// The kernel ends a process with the thread that started it: a decoding process started by a
// thread that has ended since (a pool's worker that expired) still answers, idle as it was, and a
// later decode from another thread is given to it.
TEST(DecoderProcess, ADecoderOutlivesTheThreadThatAskedForIt)
{
    const QImage blue = bluePicture();
    const QByteArray png = pngOf(blue);
    decoder::endIdle();
    qint64 started = 0;
    std::thread([&] {
        if (!imaging::decodeGuarded(png).isNull())
            started = decoder::lastOutcome().pid;
    }).join();
    ASSERT_GT(started, 0);
    // (the kernel's signal comes as the thread ends: it would have ended the process by now)
    QElapsedTimer t;
    t.start();
    while (processState(started) != 'Z' && processState(started) != 0 && t.elapsed() < 200)
        QThread::msleep(5);
    EXPECT_NE(processState(started), 'Z');
    EXPECT_FALSE(processGone(started));
    imaging::PictureGate why = imaging::PictureGate::Invalid;
    const QImage got = imaging::decodeGuarded(png, &why);
    ASSERT_EQ(why, imaging::PictureGate::Ok);
    EXPECT_EQ(QColor(got.pixel(3, 3)), QColor(Qt::blue));
    EXPECT_EQ(decoder::lastOutcome().pid, started);
}

// A decoder that ends on its own before it is ready, twice running (its lock-down failing with
// exit 70, another exit, a signal), is told as a decoder that cannot be started: once in the box,
// naming the program and what became of it, and by every road after; never as a damaged picture.
// One that fails only once is started again, and the picture decodes.
TEST(DecoderProcess, ADecoderThatEndsBeforeItIsReadyIsToldAsNotStarted)
{
    const ProgramGuard program;
    auto* dlg = dynamic_cast<ScriptedDialogs*>(&Dialogs::service());
    ASSERT_NE(dlg, nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto script = [&dir](const QString& name, const QByteArray& body) { return test::decoderScript(dir, name, body); };
    const QImage blue = bluePicture();
    const QByteArray png = pngOf(blue);
    struct Case {
        const char* name;
        QByteArray body;
        QString what;
    };
    const Case cases[] = {
        {"unprotected", "exit 70", imaging::texts::decoderUnprotected()},
        {"exits", "exit 3", imaging::texts::decoderExited(3)},
        {"killed", "kill -SEGV $$", imaging::texts::decoderSignalled(SIGSEGV, QString::fromLocal8Bit(strsignal(SIGSEGV)))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = script(QString::fromLatin1(c.name), c.body);
        ASSERT_FALSE(path.isEmpty());
        decoder::setProgram(path);
        dlg->clear();
        dlg->answerMsgBox(MsgResult::OK);
        const QString reason = imaging::texts::noDecoder(path, c.what);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            imaging::PictureGate why = imaging::PictureGate::Ok;
            EXPECT_TRUE(imaging::decodeGuarded(png, &why).isNull());
            EXPECT_EQ(why, imaging::PictureGate::NoDecoder);
            EXPECT_EQ(imaging::refusalText(why), reason);
            const DecodeResult r = codecs::readBytes(png, QStringLiteral("blue.png"));
            EXPECT_EQ(r.error.number, imaging_errors::NoDecoder);
            EXPECT_EQ(r.error.description, reason);
            EXPECT_EQ(metadata::read(jpegIptcFlood(10)).error, reason);
        }
        ASSERT_EQ(dlg->messages().size(), 1u);
        EXPECT_EQ(dlg->messages().front().text, reason);
        EXPECT_EQ(dlg->messages().front().title, QStringLiteral("Picture Decoder Missing"));
    }

    // once only: started again, and it decodes
    const QString once = script(QStringLiteral("once"), "if [ ! -e " + QFile::encodeName(dir.filePath("failed")) +
                                                            " ]; then : > " + QFile::encodeName(dir.filePath("failed")) +
                                                            "; exit 3; fi\nexec " + QFile::encodeName(program.program));
    ASSERT_FALSE(once.isEmpty());
    decoder::setProgram(once);
    dlg->clear();
    imaging::PictureGate why = imaging::PictureGate::Invalid;
    const QImage got = imaging::decodeGuarded(png, &why);
    EXPECT_EQ(why, imaging::PictureGate::Ok);
    EXPECT_EQ(QColor(got.pixel(3, 3)), QColor(Qt::blue));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("failed"))));
    EXPECT_TRUE(dlg->messages().empty());
}

// A ready idle process that goes between its check and the request (here ended just before the
// request is sent) costs nothing: the request goes to a fresh process, and the picture decodes.
TEST(DecoderProcess, ARequestWhoseProcessWentBeforeItWasSentGoesToAFreshOne)
{
    qint64 idle = 0;
    const QByteArray png = blueDecodedByAFreshProcess(&idle);
    ASSERT_GT(idle, 0);
    std::vector<qint64> sentTo;
    decoder::testing::setHooks({{}, [&sentTo](qint64 pid) {
                                    if (sentTo.empty()) {  // the first: it goes now
                                        ::kill(pid_t(pid), SIGKILL);
                                        QElapsedTimer t;
                                        t.start();
                                        while (processState(pid) != 'Z' && t.elapsed() < 2'000)
                                            QThread::msleep(1);
                                    }
                                    sentTo.push_back(pid);
                                }, {}});
    imaging::PictureGate why = imaging::PictureGate::Invalid;
    const QImage got = imaging::decodeGuarded(png, &why);
    decoder::testing::setHooks({});
    ASSERT_EQ(sentTo.size(), 2u);
    EXPECT_EQ(sentTo.front(), idle);
    EXPECT_NE(sentTo.back(), idle);
    EXPECT_EQ(why, imaging::PictureGate::Ok);
    EXPECT_EQ(QColor(got.pixel(3, 3)), QColor(Qt::blue));
    EXPECT_EQ(decoder::lastOutcome().pid, sentTo.back());
    EXPECT_TRUE(processGone(idle));
}

namespace {

// The program's child processes now (every decoding process among them).
std::set<qint64> childProcesses()
{
    std::set<qint64> out;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(task + QStringLiteral("/children")));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& pid : f.readAll().split(' '))
            if (!pid.trimmed().isEmpty())
                out.insert(pid.trimmed().toLongLong());
    }
    return out;
}

}  // namespace

// A decoding process ended from outside while it reads a picture is replaced by a fresh one, never
// by one kept idle (which may have met what ended the first, and was started for another): here
// one is idle as the first ends (started as the request went), and the picture is decoded by a
// process started after the first ended.
TEST(DecoderProcess, ThePictureOfADecoderEndedFromOutsideGoesToAFreshProcessNotAnIdleOne)
{
    qint64 first = 0;
    const QByteArray png = blueDecodedByAFreshProcess(&first);
    ASSERT_GT(first, 0);
    std::vector<qint64> sentTo;
    std::set<qint64> before;  // the processes there as the first ends, the idle one among them
    qint64 idle = 0;
    decoder::testing::setHooks({{},
                                [&](qint64 pid) {
                                    sentTo.push_back(pid);
                                    if (sentTo.size() != 1)
                                        return;
                                    // (stopped, so that it cannot answer before it is ended)
                                    stopAndWaitStopped(pid);
                                },
                                [&](qint64 pid) {
                                    if (sentTo.size() != 1)
                                        return;
                                    const std::set<qint64> was = childProcesses();
                                    decoder::warmUp();  // one idle now (the first was taken)
                                    for (const qint64 child : childProcesses())
                                        if (!was.count(child))
                                            idle = child;
                                    before = childProcesses();
                                    ::kill(pid_t(pid), SIGKILL);
                                }});
    imaging::PictureGate why = imaging::PictureGate::Invalid;
    const QImage got = imaging::decodeGuarded(png, &why);
    decoder::testing::setHooks({});
    ASSERT_GT(idle, 0) << "a process kept idle as the first ended";
    ASSERT_EQ(sentTo.size(), 2u);
    EXPECT_EQ(sentTo.front(), first);
    EXPECT_NE(sentTo.back(), idle) << "the picture went to the idle process";
    EXPECT_FALSE(before.count(sentTo.back())) << "the picture went to a process there before";
    EXPECT_EQ(why, imaging::PictureGate::Ok);
    EXPECT_EQ(QColor(got.pixel(3, 3)), QColor(Qt::blue));
    EXPECT_TRUE(processGone(first));
    decoder::endIdle();
}

// A window's background decodes hand their pictures (and the work's results) back on the thread
// the window lives on, never on the worker that decoded them.
TEST(DecoderProcess, BackgroundDecodesHandBackOnTheOwnersThread)
{
    const QImage blue = bluePicture();
    imaging::PendingDecodes pending;
    QThread* picturesThread = nullptr;
    QThread* workThread = nullptr;
    QThread* workersThread = nullptr;
    QImage got;
    QObject::connect(&pending, &imaging::PendingDecodes::ready,
                     [&](quint64, const QImage& image, imaging::PictureGate) {
                         picturesThread = QThread::currentThread();
                         got = image;
                     });
    imaging::PendingDecodes::Request r;
    r.bytes = pngOf(blue);
    pending.start(r);
    pending.run([&]() -> imaging::PendingDecodes::Delivery {
        workersThread = QThread::currentThread();
        return [&](quint64) { workThread = QThread::currentThread(); };
    });
    ASSERT_TRUE(test::turnEventsUntil([&pending] { return pending.pendingCount() == 0; }, 20'000));
    EXPECT_EQ(picturesThread, QThread::currentThread());
    EXPECT_EQ(workThread, QThread::currentThread());
    EXPECT_NE(workersThread, QThread::currentThread());
    EXPECT_EQ(QColor(got.pixel(3, 3)), QColor(Qt::blue));
}

namespace {

// A GIF of one pixel on a logical screen of w x h (the screen is the picture its reader makes).
QByteArray gifOnAScreenOf(quint16 w, quint16 h)
{
    QByteArray gif("GIF89a");
    auto le16 = [&gif](quint16 v) { gif.append(char(v & 0xff)).append(char(v >> 8)); };
    le16(w);
    le16(h);
    gif.append(char(0x80)).append('\0').append('\0');  // a global table of two colours
    gif.append(QByteArray("\0\0\0\xff\xff\xff", 6));
    gif.append(',');
    le16(0);
    le16(0);
    le16(1);
    le16(1);
    gif.append('\0');
    gif.append(QByteArray("\x02\x02\x44\x01\x00", 5));  // LZW: one pixel of colour 0
    gif.append(';');
    return gif;
}

}  // namespace

// Each picture is told by what it is, on every road (the gate, a stored field and its preview,
// the bytes of "Load Picture", the image window's loading): a PNG of a 16 x 16 picture and 2000
// compressed text chunks is too complex (its text is the flood, not its pixels); a GIF whose
// screen is 65535 x 65535 and a PNG whose header says 100000 x 100000, both legal, are too large
// for the cap, never damaged.
TEST(DecoderProcess, APictureIsToldByWhatItIsOnEveryRoad)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Row {
        const char* name;
        QByteArray bytes;
        imaging::PictureGate gate;
        QString text;
    };
    const Row rows[] = {
        {"text flood", pngTextFlood(2000), imaging::PictureGate::TooComplex, imaging::texts::tooComplex()},
        {"GIF screen", gifOnAScreenOf(65535, 65535), imaging::PictureGate::TooLarge, imaging::texts::tooLarge()},
        {"PNG header", hostile::pngClaiming(100000, 100000, 8), imaging::PictureGate::TooLarge,
         imaging::texts::tooLarge()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        imaging::PictureGate why = imaging::PictureGate::Ok;
        EXPECT_TRUE(imaging::decodeGuarded(row.bytes, &why).isNull());
        EXPECT_EQ(why, row.gate);
        why = imaging::PictureGate::Ok;
        forgetPicturePreviews();
        EXPECT_TRUE(readPicturePreview(row.bytes, 340, &why).isNull());
        EXPECT_EQ(why, row.gate);
        EXPECT_EQ(readPictureData(row.bytes).gate, row.gate);
        const DecodeResult r = codecs::readBytes(row.bytes, QStringLiteral("x"));
        EXPECT_EQ(r.error.description.toStdString(), row.text.toStdString());
        const QString file = dir.filePath(QString::fromLatin1(row.name));
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(row.bytes);
        }
        ImagingDocument doc;
        EXPECT_FALSE(doc.loadFile(file));
        EXPECT_EQ(doc.lastError().description.toStdString(), row.text.toStdString());
    }
}

namespace {

bool ranOutOfTime(decoder::Ended e)
{
    return e == decoder::Ended::CpuLimit || e == decoder::Ended::TimedOut;
}

// Decodes go to `program`, each picture held to one second of CPU time, with no progress box.
void decodeWithinOneCpuSecond(const QString& program)
{
    decoder::Limits l = decoder::limits();
    l.cpuSeconds = 1;
    l.cpuSecondsWithStop = 1;
    l.progressAfterMs = 600'000;
    decoder::setLimits(l);
    decoder::setProgram(program);
}

}  // namespace

// A decode that runs into its CPU limit (here a decoder that only spins) is told as taking too
// long on every road: the gate, "Load Picture"'s bytes and the image window's loading. (On a
// loaded machine the wall-clock end, twice the CPU limit, may come first: told the same.)
TEST(DecoderProcess, TheCpuLimitIsToldAsTakingTooLongOnEveryRoad)
{
    const LimitsGuard guard;
    const ProgramGuard program;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString spinner = test::decoderScript(dir, QStringLiteral("spinning-decoder"), "while :; do :; done");
    ASSERT_FALSE(spinner.isEmpty());
    decodeWithinOneCpuSecond(spinner);
    const QImage blue = bluePicture();
    const QByteArray png = pngOf(blue);
    const QString file = dir.filePath(QStringLiteral("blue.png"));
    ASSERT_TRUE(blue.save(file, "PNG"));

    imaging::PictureGate why = imaging::PictureGate::Ok;
    EXPECT_TRUE(imaging::decodeGuarded(png, &why).isNull());
    EXPECT_EQ(why, imaging::PictureGate::TookTooLong);
    EXPECT_TRUE(ranOutOfTime(decoder::lastOutcome().ended));
    ImagingDocument doc;
    doc.setProgressHandler([](int, const QString&, bool&) {});
    EXPECT_FALSE(doc.loadFile(file));
    EXPECT_EQ(doc.lastError().number, imaging_errors::TookTooLong);
    EXPECT_EQ(doc.lastError().description, imaging::texts::tookTooLong());
    EXPECT_TRUE(ranOutOfTime(decoder::lastOutcome().ended));
}

#if defined(QUENDRA_STAND_IN_DECODER)
// A decoder the system ends at its CPU limit (SIGXCPU) is told as taking too long on every road:
// here a stand-in that says it is ready three quarters of a second of CPU time in and then spins.
// Its picture's limit is the whole second after its ready, at 2 s: the system ends it there, a
// quarter second before the watchdog's own end (0.75 s + 1 s + 0.5 s); told by that signal, never
// as damaged, nor as a decoder that ended. (On a loaded machine the wall-clock end may come first:
// told the same.)
TEST(DecoderProcess, ADecoderEndedAtItsCpuLimitIsToldAsTakingTooLongOnEveryRoad)
{
    const LimitsGuard guard;
    const ProgramGuard program;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString spinner =
        test::decoderScript(dir, QStringLiteral("ready-then-spinning"), "exec " QUENDRA_STAND_IN_DECODER " 750 spin");
    ASSERT_FALSE(spinner.isEmpty());
    decodeWithinOneCpuSecond(spinner);
    const QImage blue = bluePicture();
    const QByteArray png = pngOf(blue);
    const QString file = dir.filePath(QStringLiteral("blue.png"));
    ASSERT_TRUE(blue.save(file, "PNG"));
    int cpuLimits = 0;  // of the ends, those the system made
    auto outOfTime = [&cpuLimits] {
        const decoder::Ended e = decoder::lastOutcome().ended;
        cpuLimits += e == decoder::Ended::CpuLimit ? 1 : 0;
        return ranOutOfTime(e);
    };

    const test::Deadline deadline(60'000, "the decodes of a spinning decoder");
    imaging::PictureGate why = imaging::PictureGate::Ok;
    EXPECT_TRUE(imaging::decodeGuarded(png, &why).isNull());
    EXPECT_EQ(why, imaging::PictureGate::TookTooLong);
    EXPECT_TRUE(outOfTime());
    const DecodeResult r = codecs::readBytes(png, QStringLiteral("blue.png"));
    EXPECT_EQ(r.error.number, imaging_errors::TookTooLong);
    EXPECT_EQ(r.error.description, imaging::texts::tookTooLong());
    EXPECT_TRUE(outOfTime());
    ImagingDocument doc;
    doc.setProgressHandler([](int, const QString&, bool&) {});
    EXPECT_FALSE(doc.loadFile(file));
    EXPECT_EQ(doc.lastError().number, imaging_errors::TookTooLong);
    EXPECT_TRUE(outOfTime());
    EXPECT_EQ(metadata::read(jpegIptcFlood(10)).error, imaging::texts::tookTooLong());
    EXPECT_TRUE(outOfTime());
    std::printf("[ INFO ] %d of 4 ended by the system at the CPU limit\n", cpuLimits);
}

// Loading what it decodes with is not the picture's time: a stand-in that spends 1.2 s of CPU time
// before it says it is ready and 0.5 s on the picture answers under a CPU limit of 1 s, on a road
// without a box and on one with it (its loading held to kLoadingCpuSeconds, 2 s, the picture's
// second from its ready: counted from its start, the 1.7 s would pass the second and its half
// second of grace). The picture's half second leaves its clock, two seconds, room on a busy machine.
TEST(DecoderProcess, LoadingIsNotCountedAsThePicturesTime)
{
    const LimitsGuard guard;
    const ProgramGuard program;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString slow = test::decoderScript(dir, QStringLiteral("slow-to-load"),
                                             "exec " QUENDRA_STAND_IN_DECODER " 1200 answer 500");
    ASSERT_FALSE(slow.isEmpty());
    decodeWithinOneCpuSecond(slow);
    const QImage blue = bluePicture();
    const QByteArray png = pngOf(blue);
    const test::Deadline deadline(60'000, "the decodes of a decoder slow to load");

    decoder::endIdle();
    imaging::PictureGate why = imaging::PictureGate::Invalid;
    const QImage got = imaging::decodeGuarded(png, &why);
    EXPECT_EQ(why, imaging::PictureGate::Ok) << int(decoder::lastOutcome().ended);
    EXPECT_EQ(QColor(got.pixel(0, 0)), QColor(Qt::blue));

    decoder::endIdle();
    const DecodeResult r = codecs::readBytes(png, QStringLiteral("blue.png"), [](int, const QString&, bool&) {});
    ASSERT_TRUE(r.ok()) << r.error.description.toStdString();
    EXPECT_EQ(QColor(r.pages.front().image.pixel(0, 0)), QColor(Qt::blue));
}
#endif

// A process that answered goes from the processes at work to the idle ones in one step: whoever
// looks at the pool finds it at work or idle, never in neither list while it lives on (a wait for
// the processes at work, then an end of the idle ones, would miss it and leave it running). Each
// change of the lists is seen as it leaves them; no process kept idle was ever seen in neither.
TEST(DecoderProcess, AnAnsweredProcessIsNeverInNeitherListOnItsWayToTheIdleOnes)
{
    decoder::endIdle();
    std::mutex seenMutex;
    std::vector<std::pair<std::vector<qint64>, std::vector<qint64>>> seen;  // at work, idle
    decoder::testing::watchLists([&](const std::vector<qint64>& atWork, const std::vector<qint64>& idle) {
        std::lock_guard lock(seenMutex);
        seen.emplace_back(atWork, idle);
    });
    const QByteArray png = pngOf(bluePicture());
    for (int i = 0; i < 3; ++i) {
        imaging::PictureGate why = imaging::PictureGate::Invalid;
        EXPECT_FALSE(imaging::decodeGuarded(png, &why).isNull());
        EXPECT_EQ(why, imaging::PictureGate::Ok);
    }
    decoder::testing::watchLists({});
    decoder::endIdle();
    std::lock_guard lock(seenMutex);
    auto holds = [](const std::vector<qint64>& v, qint64 pid) { return std::find(v.begin(), v.end(), pid) != v.end(); };
    std::set<qint64> atWorkOnce, lostFromWork, keptIdle;
    for (const auto& [atWork, idle] : seen) {
        for (qint64 pid : idle) {
            EXPECT_FALSE(lostFromWork.count(pid)) << "process " << pid << " was in neither list on its way to the idle ones";
            if (atWorkOnce.count(pid))
                keptIdle.insert(pid);
        }
        for (qint64 pid : atWorkOnce)
            if (!holds(atWork, pid) && !holds(idle, pid))
                lostFromWork.insert(pid);
        for (qint64 pid : atWork) {
            atWorkOnce.insert(pid);
            lostFromWork.erase(pid);
        }
    }
    EXPECT_FALSE(keptIdle.empty()) << "no process went from work to the idle ones: the test saw nothing";
}

// A wait in the box with Stop may begin while another stands in it (a stored picture a window
// loads in the first one's turn of the event loop): the inner one's end takes the box from
// neither, and is no Stop of the wait around it, which goes on to its picture.
TEST(DecoderProcess, AWaitThatEndsInsideAnotherStopsNotTheOneAroundIt)
{
    const LimitsGuard guard;
    decoder::Limits l = decoder::limits();
    l.progressAfterMs = 0;
    decoder::setLimits(l);
    const QByteArray slow = slowPng(512);
    imaging::PictureGate innerWhy = imaging::PictureGate::Invalid;
    bool innerRan = false;
    QTimer::singleShot(0, [&] {
        const decoder::UserWaits waits;
        innerRan = true;
        EXPECT_FALSE(imaging::decodeGuarded(slow, &innerWhy).isNull());
    });
    imaging::PictureGate outerWhy = imaging::PictureGate::Invalid;
    QImage outer;
    {
        const decoder::UserWaits waits;
        outer = imaging::decodeGuarded(slow, &outerWhy);
    }
    ASSERT_TRUE(innerRan) << "the outer decode turned no event loop";
    EXPECT_EQ(innerWhy, imaging::PictureGate::Ok);
    EXPECT_EQ(outerWhy, imaging::PictureGate::Ok) << "the inner wait's end stopped the one around it";
    EXPECT_FALSE(outer.isNull());
    QCoreApplication::processEvents();
}
