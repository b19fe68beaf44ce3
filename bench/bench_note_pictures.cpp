// The clinical record of a patient whose diary holds three large pictures: three PNGs of about
// 8.4 MB (photographs of 2660 x 1830 pixels), 33 MB of note as it is stored. The card stands on
// the patient; its "Case history" opens the record on the diary, a few keys are typed at the
// note's end, and "File" -> "List" leaves it (storing what was typed) half a second after the last
// key, as a user's click comes after the typing. Measured at each round:
//   shown: from "Case history" to the record on screen with the event loop answering again;
//   key: from a key pressed in the note to the note drawn again (the worst of the round's keys);
//   leave: from "List" to the list on screen with the event loop answering again (the worst of
//     all rounds, and of the rounds after the first);
//   leave faults: the minor page faults of the window's thread over the leave, large pages off
//     (the fresh memory the store touches, 4 KB a fault; the machine's load does not change
//     them): the first round's apart, and the worst of the others' (also counted for the whole
//     program). The run's first store takes the text's buffer and SQLite's row made on a worker
//     while the user typed, the later ones those the store before kept; the first still grows
//     the connection's page cache by the pages of the note it writes;
//   resident memory before the record is opened, while it shows its pictures, and after leaving.
// A second benchmark leaves the record while its pictures are still decoded, and measures how
// long their decoding processes live on after "List".
//
// Targets: shown under 300 ms, a key under 30 ms, leaving under 300 ms, a note stored again under
// 2,000 faults of the window's thread, and the program back within 100 MB of where it was before
// the record was opened.
#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include "imaging/core/DecoderProcess.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmElenco.h"
#include "patients/frmScheda.h"
#include "platform/Database.h"
#include "platform/Forms.h"
#include "platform/Memory.h"
#include "platform/RichTextBox.h"

using namespace quendra;

namespace {

constexpr int kRounds = 4;
constexpr int kKeys = 8;
const QString kNote = QStringLiteral("Diario clinico");

// A photograph-like picture whose PNG takes about 8.4 MB: a gradient under a few bits of noise.
QByteArray largePng(quint32 seed)
{
    QImage img(2660, 1830, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const quint32 noise = random.generate();
            line[x] = qRgb((x / 12 + (noise & 15)) & 255, (y / 8 + ((noise >> 4) & 15)) & 255,
                           ((x + y) / 20 + ((noise >> 8) & 15)) & 255);
        }
    }
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG", 50);
    return png;
}

// The note as a rich-text box stores it: three paragraphs of words, each with its picture.
QString noteWithPictures(double* megabytes, double* pngMegabytes)
{
    QString html = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
        "<html><head><meta name=\"qrichtext\" content=\"1\" /></head><body>\n");
    for (quint32 i = 0; i < 3; ++i) {
        const QByteArray png = largePng(17 + i);
        *pngMegabytes = png.size() / 1e6;
        html += QStringLiteral("<p>Control %1: the upper arch after the expansion. "
                               "<img src=\"data:image/png;base64,%2\" /></p>\n")
                    .arg(i + 1)
                    .arg(QString::fromLatin1(png.toBase64()));
    }
    html += QStringLiteral("<p>Next control in four weeks.</p></body></html>");
    *megabytes = html.size() / 1e6;
    return html;
}

qint64 addPatient(const QString& surname, const QString& note)
{
    QSqlQuery q(Database::open());
    q.prepare(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Maschile\", \"Data di nascita\", "
                             "\"Data RX\", \"Diario clinico\") VALUES (?, 'Ada', 1, '2001-05-01', '2012-06-01', ?)"));
    q.addBindValue(surname);
    q.addBindValue(note.isEmpty() ? QVariant() : QVariant(note));
    q.exec();
    return q.lastInsertId().toLongLong();
}

// Minor page faults so far of the calling thread (`thread`) or of the whole program.
long minorFaults(bool thread)
{
    rusage use{};
    getrusage(thread ? RUSAGE_THREAD : RUSAGE_SELF, &use);
    return use.ru_minflt;
}

double residentMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

// The event loop turned until a call posted now has run: the window answers again.
void untilAnswering()
{
    bool answered = false;
    QTimer::singleShot(0, [&answered] { answered = true; });
    while (!answered)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void turnEventsFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
}

template <class Done>
bool turnEventsUntil(Done done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(500);
    }
    return true;
}

struct Patients {
    QTemporaryDir dir;
    qint64 withPictures = 0;
    qint64 other = 0;
    double noteMb = 0;
    double pngMb = 0;
};

Patients& patients()
{
    static Patients p = [] {
        Patients out;
        Database::closeForTests();
        qputenv("XDG_DATA_HOME", out.dir.path().toLocal8Bit());
        const QString note = noteWithPictures(&out.noteMb, &out.pngMb);
        out.other = addPatient(QStringLiteral("Neri"), QString());
        out.withPictures = addPatient(QStringLiteral("Foti"), note);
        return out;
    }();
    return p;
}

frmScheda& cardOn(qint64 id)
{
    auto& card = Forms::show<frmScheda>();
    card.Data1->seekKey(id);
    untilAnswering();
    return card;
}

// The record opened once on a patient without pictures, its diary page the one shown: the window
// itself is there before anything is measured.
frmCartellaClinica& recordReady(const Patients& p)
{
    frmScheda& card = cardOn(p.other);
    card.CaseHistory();
    auto& record = Forms::get<frmCartellaClinica>();
    for (int i = 0; i < record.SSTab1->count(); ++i)
        if (record.SSTab1->tabText(i) == QStringLiteral("Diary"))
            record.SSTab1->setCurrentIndex(i);
    untilAnswering();
    record.mnuelenco->trigger();
    untilAnswering();
    return record;
}

void BM_RecordWithLargeNotePictures(benchmark::State& state)
{
    Patients& p = patients();
    frmCartellaClinica& record = recordReady(p);
    double shownWorst = 0, keyWorst = 0, leaveWorst = 0, shownAll = 0;
    double start = -1, before = 0, showing = 0, after = 0, afterWorstRise = 0;
    long firstLeaveFaults = 0, leaveFaults = 0, leaveFaultsAll = 0;
    double leaveAgainWorst = 0;
    int round = 0;
    for (auto _ : state) {
        frmScheda& card = cardOn(p.withPictures);
        turnEventsFor(300);
        before = residentMb();
        if (start < 0)
            start = before;  // (the program before the record ever showed the pictures)

        QElapsedTimer clock;
        clock.start();
        card.CaseHistory();
        untilAnswering();
        const double shown = clock.nsecsElapsed() / 1e6;
        RichTextBox* note = record.notes.at(kNote);
        // (the note's words are read on another thread, then its pictures decoded)
        turnEventsUntil([&record, note] { return !record.Data1->readingNotes() && !note->decodingPictures(); }, 60'000);
        const double allShown = clock.nsecsElapsed() / 1e6;
        untilAnswering();
        showing = residentMb();

        note->setFocus();
        QTextCursor end(note->document());
        end.movePosition(QTextCursor::End);
        note->setTextCursor(end);
        for (int k = 0; k < kKeys; ++k) {
            QElapsedTimer key;
            key.start();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QApplication::sendEvent(note, &press);
            QApplication::sendEvent(note, &release);
            note->viewport()->repaint();
            untilAnswering();
            keyWorst = std::max(keyWorst, key.nsecsElapsed() / 1e6);
        }
        turnEventsFor(500);  // (the user's click on "List" comes a moment after the typing)

        // (left with large pages off: where the system gives them, 33 MB touched afresh is 17
        // faults, still zeroed whole, so only 4 KB pages make the faults count the fresh memory)
        prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
        const long threadFaults = minorFaults(true), allFaults = minorFaults(false);
        clock.restart();
        record.mnuelenco->trigger();
        untilAnswering();
        const double left = clock.nsecsElapsed() / 1e6;
        prctl(PR_SET_THP_DISABLE, 0, 0, 0, 0);
        const long faults = minorFaults(true) - threadFaults;
        if (round++ == 0) {
            firstLeaveFaults = faults;
        } else {
            leaveAgainWorst = std::max(leaveAgainWorst, left);
            leaveFaults = std::max(leaveFaults, faults);
            leaveFaultsAll = std::max(leaveFaultsAll, minorFaults(false) - allFaults);
        }
        turnEventsFor(500);
        after = residentMb();

        shownWorst = std::max(shownWorst, shown);
        shownAll = std::max(shownAll, allShown);
        leaveWorst = std::max(leaveWorst, left);
        afterWorstRise = std::max(afterWorstRise, after - start);
        state.SetIterationTime((shown + left) / 1000);
    }
    // A minute after the last store the buffers kept for the next one go back to the system: what
    // the program holds then is what leaving left for good.
    platform::handBackKeptBuffers();
    platform::handBackFreedMemory();
    turnEventsFor(500);
    const double backRise = residentMb() - start;
    state.counters["note_MB"] = p.noteMb;
    state.counters["png_MB"] = p.pngMb;
    state.counters["shown_ms"] = shownWorst;
    state.counters["pictures_ms"] = shownAll;
    state.counters["key_ms"] = keyWorst;
    state.counters["leave_ms"] = leaveWorst;
    state.counters["leave_again_ms"] = leaveAgainWorst;
    state.counters["first_leave_faults"] = double(firstLeaveFaults);
    state.counters["leave_faults"] = double(leaveFaults);
    state.counters["leave_faults_all"] = double(leaveFaultsAll);
    state.counters["rss_start_MB"] = start;
    state.counters["rss_before_MB"] = before;
    state.counters["rss_shown_MB"] = showing;
    state.counters["rss_after_MB"] = after;
    state.counters["rise_after_MB"] = afterWorstRise;  // (the kept buffers among it)
    state.counters["rise_kept_gone_MB"] = backRise;
    const bool met = shownWorst < 300 && keyWorst < 30 && leaveWorst < 300 && leaveFaults < 2000 &&
                     firstLeaveFaults < 2000 && backRise < 100;
    state.SetLabel(met ? "targets met" : "targets MISSED");
}
BENCHMARK(BM_RecordWithLargeNotePictures)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRounds);

// Leaving while the pictures are decoded: how long their decoding processes live on after "List".
void BM_LeavingEndsTheNotesDecodes(benchmark::State& state)
{
    Patients& p = patients();
    frmCartellaClinica& record = recordReady(p);
    double worst = 0;
    bool ended = true;
    for (auto _ : state) {
        frmScheda& card = cardOn(p.withPictures);
        turnEventsFor(300);
        card.CaseHistory();
        untilAnswering();
        // (until a picture's process is at work)
        turnEventsUntil([] { return !imaging::decoder::busyProcesses().empty(); }, 10'000);
        QElapsedTimer clock;
        clock.start();
        record.mnuelenco->trigger();
        ended = turnEventsUntil([] { return imaging::decoder::busyProcesses().empty(); }, 30'000) && ended;
        const double ms = clock.nsecsElapsed() / 1e6;
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1000);
        turnEventsFor(300);
    }
    state.counters["ended_ms"] = worst;
    state.SetLabel(ended && worst < 100 ? "target < 100 ms: met" : "target < 100 ms: MISSED");
}
BENCHMARK(BM_LeavingEndsTheNotesDecodes)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRounds);

}  // namespace

namespace {
// Minor page faults of the program so far: what the system spends handing it memory, a figure
// the machine's load does not change.
long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// A card move measured: from the card sent to the patient to the window answering again (the
// records that follow the card moved with it), its page faults, and the resident memory it kept
// once the event loop had turned for a while.
struct Move {
    double ms = 0;
    long faults = 0;
    double keptMb = 0;
};

Move moveCard(frmScheda& card, qint64 id)
{
    turnEventsFor(300);
    const double before = residentMb();
    const long faultsBefore = minorFaults();
    QElapsedTimer clock;
    clock.start();
    card.Data1->seekKey(id);
    untilAnswering();
    Move m;
    m.ms = clock.nsecsElapsed() / 1e6;
    m.faults = minorFaults() - faultsBefore;
    turnEventsFor(300);
    m.keptMb = residentMb() - before;
    return m;
}


// The card moved to the patient with the 33 MB note once the clinical record was opened in the
// run (and left): the hidden record follows the card without reading the note, so the move costs
// what a move to a patient without notes costs. Each round moves to the patient with the note and
// back to the one without.
void BM_CardMoveWithHiddenRecord(benchmark::State& state)
{
    Patients& p = patients();
    recordReady(p);
    frmScheda& card = cardOn(p.other);
    Move noted, plain;
    for (auto _ : state) {
        const Move to = moveCard(card, p.withPictures);
        const Move back = moveCard(card, p.other);
        noted.ms = std::max(noted.ms, to.ms);
        noted.faults = std::max(noted.faults, to.faults);
        noted.keptMb = std::max(noted.keptMb, to.keptMb);
        plain.ms = std::max(plain.ms, back.ms);
        plain.faults = std::max(plain.faults, back.faults);
        plain.keptMb = std::max(plain.keptMb, back.keptMb);
        state.SetIterationTime(to.ms / 1000);
    }
    state.counters["note_move_ms"] = noted.ms;
    state.counters["note_move_faults"] = double(noted.faults);
    state.counters["note_move_kept_MB"] = noted.keptMb;
    state.counters["plain_move_ms"] = plain.ms;
    state.counters["plain_move_faults"] = double(plain.faults);
    state.counters["plain_move_kept_MB"] = plain.keptMb;
    // as for a patient without notes: no more than twice its time (or 20 ms over it) and its page
    // faults, and nothing kept
    const bool met = noted.ms <= std::max(2 * plain.ms, plain.ms + 20) &&
                     noted.faults <= std::max(2 * plain.faults, plain.faults + 500) && noted.keptMb < 8;
    state.SetLabel(met ? "targets met" : "targets MISSED");
}
BENCHMARK(BM_CardMoveWithHiddenRecord)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRounds);


// A photograph of 45 MB as a PNG: 4000 x 3750 pixels of noise, stored without compression.
QByteArray hugePng(quint32 seed)
{
    QImage img(4000, 3750, QImage::Format_RGB888);
    QRandomGenerator random(seed);
    for (int y = 0; y < img.height(); ++y)
        random.fillRange(reinterpret_cast<quint32*>(img.scanLine(y)), img.bytesPerLine() / 4);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG", 100);
    return png;
}

struct HugeNote {
    qint64 patient = 0;
    double noteMb = 0;
    double pngMb = 0;
};

// A patient whose diary holds three such pictures: 181 MB of note as stored.
const HugeNote& hugeNote()
{
    static const HugeNote made = [] {
        patients();  // (the database)
        HugeNote out;
        QString html = QStringLiteral("<html><head><meta name=\"qrichtext\" content=\"1\" /></head><body>\n");
        for (quint32 i = 0; i < 3; ++i) {
            const QByteArray png = hugePng(101 + i);
            out.pngMb = png.size() / 1e6;
            html += QStringLiteral("<p>Control %1. <img src=\"data:image/png;base64,%2\" /></p>\n")
                        .arg(i + 1)
                        .arg(QString::fromLatin1(png.toBase64()));
        }
        html += QStringLiteral("<p>Next control in four weeks.</p></body></html>");
        out.noteMb = html.size() / 1e6;
        out.patient = addPatient(QStringLiteral("Greco"), html);
        return out;
    }();
    return made;
}


// The record opened on the patient with the 181 MB note: it answers as soon as it is shown, its
// pictures filling in as they are decoded.
void BM_RecordWithHugeNote(benchmark::State& state)
{
    Patients& p = patients();
    const HugeNote& huge = hugeNote();
    frmCartellaClinica& record = recordReady(p);
    double shownWorst = 0, picturesWorst = 0, stallWorst = 0, wordsWorst = 0;
    for (auto _ : state) {
        frmScheda& card = cardOn(huge.patient);
        turnEventsFor(300);
        QElapsedTimer clock;
        clock.start();
        card.CaseHistory();
        untilAnswering();
        const double shown = clock.nsecsElapsed() / 1e6;
        RichTextBox* note = record.notes.at(kNote);
        // while the pictures fill in, the longest the window's thread is held at a time
        QElapsedTimer turn;
        double words = -1;
        while ((record.Data1->readingNotes() || note->decodingPictures()) && clock.elapsed() < 120'000) {
            turn.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            stallWorst = std::max(stallWorst, turn.nsecsElapsed() / 1e6);
            if (words < 0 && !record.Data1->readingNotes())
                words = clock.nsecsElapsed() / 1e6;
            QThread::usleep(500);
        }
        wordsWorst = std::max(wordsWorst, words);
        picturesWorst = std::max(picturesWorst, clock.nsecsElapsed() / 1e6);
        shownWorst = std::max(shownWorst, shown);
        state.SetIterationTime(shown / 1000);
        record.mnuelenco->trigger();
        untilAnswering();
        turnEventsFor(300);
    }
    state.counters["note_MB"] = huge.noteMb;
    state.counters["png_MB"] = huge.pngMb;
    state.counters["shown_ms"] = shownWorst;
    state.counters["words_ms"] = wordsWorst;
    state.counters["pictures_ms"] = picturesWorst;
    state.counters["stall_ms"] = stallWorst;
    state.SetLabel(shownWorst < 300 ? "target < 300 ms: met" : "target < 300 ms: MISSED");
}
BENCHMARK(BM_RecordWithHugeNote)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRounds);


// A patient whose diary is 80,000 short paragraphs of words (13 MB as a rich-text box stores
// them), no picture.
qint64 longTextNotePatient(double* megabytes)
{
    static double mb = 0;
    static const qint64 id = [] {
        patients();  // (the database)
        QString html = QStringLiteral(
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
            "<html><head><meta name=\"qrichtext\" content=\"1\" /></head><body>\n");
        for (int i = 0; i < 80'000; ++i)
            html += QStringLiteral("<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; "
                                   "margin-right:0px; -qt-block-indent:0; text-indent:0px;\">Visit %1: arch "
                                   "checked, wire changed.</p>\n")
                        .arg(i + 1);
        html += QStringLiteral("</body></html>");
        mb = html.toUtf8().size() / 1e6;
        return addPatient(QStringLiteral("Lunghi"), html);
    }();
    *megabytes = mb;
    return id;
}

// The longest the window's thread is held at a time while a large note opens: from "Case history"
// until the note's words are read, laid into the box and laid out to their end, and its pictures
// shown. A timer ticking every 2 ms on the window's thread tells each hold by the gap between its
// ticks. Keys are typed into the note as it opens (every 30 ms), as a user does. Target: under
// 100 ms for the 13 MB text note and the 180 MB note with pictures.
void BM_LongestHoldWhileALargeNoteOpens(benchmark::State& state)
{
    Patients& p = patients();
    double textMb = 0;
    const qint64 text = longTextNotePatient(&textMb);
    const HugeNote& huge = hugeNote();
    frmCartellaClinica& record = recordReady(p);
    double worst[2] = {0, 0};
    double ready[2] = {0, 0};
    for (auto _ : state) {
        for (int which = 0; which < 2; ++which) {
            frmScheda& card = cardOn(which == 0 ? text : huge.patient);
            turnEventsFor(300);
            QElapsedTimer clock, sinceTick;
            double hold = 0;
            QTimer ticker;
            ticker.setTimerType(Qt::PreciseTimer);
            QObject::connect(&ticker, &QTimer::timeout, [&] {
                hold = std::max(hold, sinceTick.nsecsElapsed() / 1e6);
                sinceTick.restart();
            });
            clock.start();
            sinceTick.start();
            ticker.start(2);
            card.CaseHistory();
            RichTextBox* note = record.notes.at(kNote);
            note->setFocus();
            int typed = 0;
            const auto laidOut = [note] {
                const QTextBlock last = note->document()->lastBlock();
                return last.layout() && last.layout()->lineCount() > 0;
            };
            QElapsedTimer keyClock;
            keyClock.start();
            while (clock.elapsed() < 120'000 &&
                   (record.Data1->readingNotes() || note->decodingPictures() || !laidOut() || note->isReadOnly())) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                if (typed < 20 && keyClock.elapsed() >= 30) {
                    keyClock.restart();
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
                    QKeyEvent release(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
                    QApplication::sendEvent(note, &press);
                    QApplication::sendEvent(note, &release);
                    ++typed;
                }
                QThread::usleep(300);
            }
            ticker.stop();
            ready[which] = std::max(ready[which], clock.nsecsElapsed() / 1e6);
            worst[which] = std::max(worst[which], hold);
            // (left without storing the keys: the next round opens the same note)
            note->document()->setModified(false);
            record.Data1->discard();
            record.mnuelenco->trigger();
            untilAnswering();
            turnEventsFor(300);
        }
        state.SetIterationTime(std::max(worst[0], worst[1]) / 1000);
    }
    state.counters["text_note_MB"] = textMb;
    state.counters["text_hold_ms"] = worst[0];
    state.counters["text_ready_ms"] = ready[0];
    state.counters["pictures_note_MB"] = huge.noteMb;
    state.counters["pictures_hold_ms"] = worst[1];
    state.counters["pictures_ready_ms"] = ready[1];
    state.SetLabel(worst[0] < 100 && worst[1] < 100 ? "target < 100 ms: met" : "target < 100 ms: MISSED");
}
BENCHMARK(BM_LongestHoldWhileALargeNoteOpens)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
