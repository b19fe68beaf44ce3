// The patient card showing a patient whose stored pictures are huge (9999 x 9999 pixels, a few
// hundred kilobytes as JPEG): from positioning the card on the patient to both viewers filled.
// Every showing is of a patient not shown before, whose pictures are bytes never decoded before
// (the kept copies forgotten too), so each showing decodes both pictures: no cache is measured.
// Beside it, the time the card takes to answer again after the positioning (the pictures are
// decoded in the background meanwhile).
//
// Target: under 100 ms at each showing, both viewers filled.
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <vector>

#include "patients/frmScheda.h"
#include "platform/Database.h"
#include "platform/Forms.h"
#include "platform/PictureFile.h"

namespace {

constexpr int kShowings = 16;

QByteArray hugeJpeg(QRgb colour)
{
    QImage img(9999, 9999, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG", 90);
    return out;
}

// The same picture in bytes of its own: a comment naming the showing right after the start.
QByteArray ownBytes(const QByteArray& jpeg, int n)
{
    const QByteArray text = "showing " + QByteArray::number(n);
    QByteArray comment("\xFF\xFE", 2);
    comment.append(char((text.size() + 2) >> 8)).append(char((text.size() + 2) & 0xff)).append(text);
    return jpeg.left(2) + comment + jpeg.mid(2);
}

qint64 addPatient(const QString& surname, const QByteArray& first, const QByteArray& second)
{
    QSqlQuery q(quendra::Database::open());
    q.prepare(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"imm1\", \"foto3\") "
                             "VALUES (?, 'Anna', ?, ?)"));
    q.addBindValue(surname);
    q.addBindValue(first);
    q.addBindValue(second);
    q.exec();
    return q.lastInsertId().toLongLong();
}

bool viewersFilled(const frmScheda& card)
{
    return !card.Picture5->isDecoding() && !card.Picture1->isDecoding() && !card.ImagingCtrl1->pixmap().isNull() &&
           !card.ImagingCtrl2->pixmap().isNull();
}

void BM_CardShowsHugeStoredPicturesOfANewPatient(benchmark::State& state)
{
    QTemporaryDir dir;
    quendra::Database::closeForTests();
    qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
    const QByteArray red = hugeJpeg(qRgb(200, 30, 30));
    const QByteArray green = hugeJpeg(qRgb(30, 200, 30));
    std::vector<qint64> ids;
    for (int i = 0; i <= kShowings; ++i)
        ids.push_back(addPatient(QStringLiteral("Grande %1").arg(i), ownBytes(red, 2 * i), ownBytes(green, 2 * i + 1)));
    auto& card = quendra::Forms::show<frmScheda>();
    // a first showing, so the card and the decoding processes are there before the measure
    card.Data1->seekKey(ids.back());
    card.onActivate();
    while (!viewersFilled(card))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    size_t next = 0;
    double answeredMs = 0;
    double worstMs = 0;
    for (auto _ : state) {
        quendra::forgetPicturePreviews();
        QElapsedTimer clock;
        clock.start();
        card.Data1->seekKey(ids.at(next++ % kShowings));
        card.onActivate();
        answeredMs = std::max(answeredMs, clock.nsecsElapsed() / 1e6);
        while (!viewersFilled(card)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            QThread::usleep(200);
        }
        const double ms = clock.nsecsElapsed() / 1e6;
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["worst_ms"] = worstMs;
    state.counters["answers_ms"] = answeredMs;  // the slowest return of the positioning
    state.SetLabel(worstMs < 100 ? "target < 100 ms: met" : "target < 100 ms: MISSED");
    quendra::Forms::unloadAll();
    quendra::Forms::flushDestroyed();
    quendra::Database::closeForTests();
}
BENCHMARK(BM_CardShowsHugeStoredPicturesOfANewPatient)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kShowings);

}  // namespace
