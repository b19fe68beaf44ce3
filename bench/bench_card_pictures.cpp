// The patient card showing a patient whose stored pictures are huge (9999 x 9999 pixels, a few
// hundred kilobytes as JPEG): from positioning the card on the patient to both viewers filled.
// Two such patients are shown in turn, as a user going back and forth between them.
//
// Target: under 100 ms at each showing.
#include <QBuffer>
#include <QImage>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "patients/frmScheda.h"
#include "platform/Database.h"
#include "platform/Forms.h"

namespace {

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

void BM_CardShowsHugeStoredPictures(benchmark::State& state)
{
    QTemporaryDir dir;
    quendra::Database::closeForTests();
    qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
    const qint64 ids[] = {addPatient(QStringLiteral("Grande"), hugeJpeg(qRgb(200, 30, 30)), hugeJpeg(qRgb(30, 200, 30))),
                          addPatient(QStringLiteral("Enorme"), hugeJpeg(qRgb(30, 30, 200)), hugeJpeg(qRgb(200, 200, 30)))};
    auto& card = quendra::Forms::show<frmScheda>();
    int i = 0;
    for (auto _ : state) {
        card.Data1->seekKey(ids[i++ % 2]);
        card.onActivate();
    }
    quendra::Forms::unloadAll();
    quendra::Forms::flushDestroyed();
    quendra::Database::closeForTests();
}
BENCHMARK(BM_CardShowsHugeStoredPictures)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
