// Speed of the imaging core against the plain Qt call that does the same work, on a 4000 x 3000
// photograph made here: open a JPEG, rotate 90 degrees, flip, convert to grey, resize to half
// with the default method, save as PNG. After the run a table gives each ratio; the program
// fails when one of them is 2 or more.
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRadialGradient>
#include <QTemporaryDir>
#include <QTransform>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

#include "imaging/core/ImageCodecs.h"
#include "imaging/core/ImagingDocument.h"

#include "support/ImageBench.h"

using namespace quendra;

namespace {

QTemporaryDir& tempDir()
{
    // Static, so all benchmarks share one folder, which is removed at program exit.
    static QTemporaryDir dir;
    return dir;
}

QString jpegPath() { return tempDir().filePath(QStringLiteral("photo.jpg")); }

// A photograph-like picture: gradients and shapes, so the JPEG has real work to do.
const QImage& photo()
{
    // Built once, on the first call. The call also writes photo.jpg, so every benchmark that opens
    // the file calls photo() first.
    static const QImage img = [] {
        QImage p(4000, 3000, QImage::Format_RGB32);
        QPainter g(&p);
        QLinearGradient lin(0, 0, 4000, 3000);
        lin.setColorAt(0, QColor(30, 60, 90));
        lin.setColorAt(1, QColor(220, 200, 160));
        g.fillRect(p.rect(), lin);
        for (int i = 0; i < 60; ++i) {
            // Centres and radii are spread by multiplying the index: i = 1 gives a centre at (733,
            // 419) and a radius of 187.
            QRadialGradient rad(QPointF((i * 733) % 4000, (i * 419) % 3000), 150 + (i * 37) % 300);
            rad.setColorAt(0, QColor((i * 50) % 256, (i * 90) % 256, (i * 130) % 256));
            rad.setColorAt(1, Qt::transparent);
            g.setBrush(rad);
            g.setPen(Qt::NoPen);
            g.drawEllipse(rad.center(), rad.radius(), rad.radius());
        }
        g.end();
        p.save(jpegPath(), "JPEG", 90);
        return p;
    }();
    return img;
}

// Hands back one shared document, reset each time: contents cleared, undo history dropped, then
// the picture imported. Each call resets the object returned by earlier calls.
ImagingDocument& documentWith(const QImage& img)
{
    static ImagingDocument doc;
    doc.clear(QStringLiteral("no undo"));
    doc.clearUndo();
    doc.importImage(img, QStringLiteral("no undo"));
    return doc;
}

// ---- open ----
void Open_Qt(benchmark::State& state)
{
    photo();
    for (auto _ : state) {
        QImage img(jpegPath());
        benchmark::DoNotOptimize(img.bits());
    }
}
void Open_Quendra(benchmark::State& state)
{
    photo();
    for (auto _ : state) {
        DecodeResult r = codecs::readFile(jpegPath());
        // Takes the first page of the decoded file; the JPEG written by photo() supplies it.
        benchmark::DoNotOptimize(r.pages.front().image.constBits());
    }
}

// ---- operations on the current image, each with its undo step as in ordinary use ----
template <class Fn>
void onDocument(benchmark::State& state, Fn op)
{
    const QImage& src = photo();
    for (auto _ : state) {
        // The reset and import are kept off the clock, so only the operation and its undo step are
        // timed.
        state.PauseTiming();
        ImagingDocument& doc = documentWith(src);
        state.ResumeTiming();
        op(doc);
        benchmark::DoNotOptimize(doc.picture().constBits());
    }
}
template <class Fn>
void onImage(benchmark::State& state, Fn op)
{
    const QImage& src = photo();
    for (auto _ : state) {
        QImage out = op(src);
        benchmark::DoNotOptimize(out.constBits());
    }
}

// The names pair up as "<operation>_Qt" and "<operation>_Quendra"; main finds each pair by these
// names, so renaming one drops it from the table.
void Rotate90_Qt(benchmark::State& s) { onImage(s, [](const QImage& i) { return i.transformed(QTransform().rotate(90)); }); }
void Rotate90_Quendra(benchmark::State& s) { onDocument(s, [](ImagingDocument& d) { d.rotate(90, QString()); }); }
void Flip_Qt(benchmark::State& s) { onImage(s, [](const QImage& i) { return i.mirrored(true, false); }); }
void Flip_Quendra(benchmark::State& s) { onDocument(s, [](ImagingDocument& d) { d.flip(0, QString()); }); }
void Grey_Qt(benchmark::State& s) { onImage(s, [](const QImage& i) { return i.convertToFormat(QImage::Format_Grayscale8); }); }
void Grey_Quendra(benchmark::State& s) { onDocument(s, [](ImagingDocument& d) { d.convertTo(ImageType::Grey8, QString()); }); }
void ResizeHalf_Qt(benchmark::State& s)
{
    // Half size in each direction, with Qt's smooth scaling set against the document's default
    // resize method.
    onImage(s, [](const QImage& i) { return i.scaled(2000, 1500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation); });
}
void ResizeHalf_Quendra(benchmark::State& s) { onDocument(s, [](ImagingDocument& d) { d.resize(2000, 1500, QString()); }); }

void SavePng_Qt(benchmark::State& state)
{
    const QImage& src = photo();
    const QString path = tempDir().filePath(QStringLiteral("qt.png"));
    for (auto _ : state)
        benchmark::DoNotOptimize(src.save(path, "PNG"));
}
void SavePng_Quendra(benchmark::State& state)
{
    // Set up once, outside the loop: each iteration saves the same picture over the same file.
    ImagingDocument& doc = documentWith(photo());
    const QString path = tempDir().filePath(QStringLiteral("ours.png"));
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.save(path, format_codes::Png));
}

BENCHMARK(Open_Qt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Open_Quendra)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Rotate90_Qt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Rotate90_Quendra)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Flip_Qt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Flip_Quendra)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Grey_Qt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Grey_Quendra)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ResizeHalf_Qt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ResizeHalf_Quendra)->Unit(benchmark::kMillisecond)->UseRealTime();
// The saves run a fixed three iterations.
BENCHMARK(SavePng_Qt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(SavePng_Quendra)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bool ok = true;
    std::printf("\n%-12s %12s %12s %8s\n", "operation", "Qt (ms)", "Quendra (ms)", "ratio");
    for (const char* op : {"Open", "Rotate90", "Flip", "Grey", "ResizeHalf", "SavePng"}) {
        const auto qt = reporter.times.find(std::string(op) + "_Qt");
        const auto ours = reporter.times.find(std::string(op) + "_Quendra");
        // A pair with a side that did not run, for example when a filter chose only some
        // benchmarks, is left out and does not fail the run.
        if (qt == reporter.times.end() || ours == reporter.times.end())
            continue;
        // Quendra's time over Qt's: 30 ms against 20 ms gives 1.5, which passes, while any ratio
        // of 2.0 or more fails the program.
        const double ratio = ours->second / qt->second;
        std::printf("%-12s %12.2f %12.2f %8.2f%s\n", op, qt->second, ours->second, ratio, ratio < 2.0 ? "" : "  TOO SLOW");
        ok = ok && ratio < 2.0;
    }
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
