// The patient database and the data control on 100,000 patients.
//
// Targets: seek, move and save under 1 ms each; a surname search under 50 ms; the first screen
// of the patient list under 200 ms.
#include <QApplication>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "platform/DataControl.h"
#include "platform/Database.h"

namespace {

constexpr int kPatients = 100000;

const char* const kSurnames[] = {
    "Rossi",  "Russo",   "Ferrari", "Esposito", "Bianchi", "Romano",   "Colombo", "Ricci",
    "Marino", "Greco",   "Bruno",   "Gallo",    "Conti",   "De Luca",  "Mancini", "Costa",
    "Giordano", "Rizzo", "Lombardi", "Moretti", "Barbieri", "Fontana", "Santoro", "Mariani",
    "Rinaldi", "Caruso", "Ferrara", "Galli",    "Martini", "Leone",    "Longo",   "Gentile",
};
const char* const kNames[] = {"Anna", "Marco", "Giulia", "Luca", "Sara", "Paolo", "Elena", "Andrea"};

QString g_populated;  // data folder holding the 100,000-patient database

// Closes the current connection before changing XDG_DATA_HOME, so the next Database::open starts
// from the new folder instead of going on with the one already open.
void useFolder(const QString& folder)
{
    quendra::Database::closeForTests();
    qputenv("XDG_DATA_HOME", folder.toLocal8Bit());
}

// Builds the big database once: names, dates and a full landmark record per patient.
void populate()
{
    // Static, so the folder and its database last until the program exits and every later
    // benchmark finds them; a local QTemporaryDir would delete them on return.
    static QTemporaryDir dir;
    g_populated = dir.path();
    useFolder(g_populated);
    QSqlDatabase db = quendra::Database::open();
    // All the inserts go in one transaction, committed together at the end.
    db.transaction();
    // The column order here is the order of the addBindValue calls below: a column added or moved
    // here needs its value added or moved there.
    QStringList cols = {QStringLiteral("cognome"), QStringLiteral("Nome"), QStringLiteral("Telefono"),
                        QStringLiteral("Data di nascita"), QStringLiteral("Data RX"),
                        QStringLiteral("Maschile"), QStringLiteral("Operatore")};
    // Landmark columns, each name followed by its Y partner ("N", "NY"); each gets one value per
    // patient.
    const QStringList landmarks = {"N", "NY", "EN", "ENY", "A", "AY", "B", "BY", "S", "SY", "PO", "POY",
                                   "OR", "ORY", "GO", "GOY", "ME", "MEY", "IS", "ISY", "II", "IIY"};
    cols += landmarks;
    QStringList quoted, marks;
    for (const QString& c : cols) {
        // Quoted because some names contain spaces, such as "Data di nascita".
        quoted << quendra::Database::quoted(c);
        marks << QStringLiteral("?");
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO \"Pazienti\" (%1) VALUES (%2)")
                  .arg(quoted.join(u','), marks.join(u',')));
    auto* rng = QRandomGenerator::global();
    for (int i = 0; i < kPatients - 1; ++i) {
        // The index into kSurnames must stay below its 32 entries. The suffix i % 97 turns, for
        // example, patient 200 into "Rossi6" (200 % 97 = 6), while a prefix search on the bare
        // surname still matches.
        q.addBindValue(QString::fromUtf8(kSurnames[rng->bounded(32)]) + QString::number(i % 97));
        q.addBindValue(QString::fromUtf8(kNames[rng->bounded(8)]));
        q.addBindValue(QStringLiteral("0%1").arg(rng->bounded(100000000)));
        // The year runs 2000 to 2009, the month 01 to 09 and the day 10 to 19: draws 3, 4 and 5
        // give "2023-05-15".
        q.addBindValue(QStringLiteral("20%1-0%2-1%3").arg(rng->bounded(10)).arg(1 + rng->bounded(9)).arg(rng->bounded(10)));
        q.addBindValue(QStringLiteral("2020-03-01"));
        q.addBindValue(i % 2);
        q.addBindValue(QStringLiteral("Dr. Neri"));
        for (int l = 0; l < landmarks.size(); ++l)
            q.addBindValue(QString::number(20.0 + rng->bounded(800) / 10.0, 'f', 1));
        // Stops at the first failing insert, so no benchmark runs on a partly filled table.
        if (!q.exec())
            qFatal("populate: %s", qPrintable(q.lastError().text()));
    }
    db.commit();
}

// Builds the big database on the first call only. On later calls it switches back to that folder
// when BM_CreateDatabase, or anything else, left another one open.
void ensurePopulated()
{
    if (g_populated.isEmpty())
        populate();
    if (!quendra::Database::isOpen() || !quendra::Database::path().startsWith(g_populated))
        useFolder(g_populated);
    // Only the side effect of an open connection is needed; the result is dropped.
    quendra::Database::open();
}

// First start: the file with every table, the view and the starting rows.
void BM_CreateDatabase(benchmark::State& state)
{
    for (auto _ : state) {
        // Making the folder and closing the file are kept off the clock, so only the open on an
        // empty folder is timed. The folder is deleted at the end of each iteration, after the
        // close.
        state.PauseTiming();
        QTemporaryDir dir;
        useFolder(dir.path());
        state.ResumeTiming();
        benchmark::DoNotOptimize(quendra::Database::open().isOpen());
        state.PauseTiming();
        quendra::Database::closeForTests();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateDatabase)->Unit(benchmark::kMillisecond);

// A window's data control opened on the patient table, standing on its first record.
void BM_OpenPatientTable(benchmark::State& state)
{
    ensurePopulated();
    for (auto _ : state) {
        // A new control on each pass, so the timing covers setRecordSource and RecordCount from
        // scratch.
        quendra::DataControl dc;
        dc.setRecordSource(QStringLiteral("Pazienti"));
        benchmark::DoNotOptimize(dc.RecordCount());
    }
}
BENCHMARK(BM_OpenPatientTable)->Unit(benchmark::kMillisecond);

void BM_SeekById(benchmark::State& state)
{
    ensurePopulated();
    quendra::DataControl dc;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    QLineEdit surname, x;
    // Two bound boxes, so every seek also fills controls as a window would.
    dc.bind(QStringLiteral("cognome"), &surname);
    dc.bind(QStringLiteral("N"), &x);
    dc.setIndex(QStringLiteral("PrimaryKey"));
    auto* rng = QRandomGenerator::global();
    for (auto _ : state) {
        // A random ID from 1 to kPatients. NoMatch is read, so the result of the seek is used.
        dc.Seek(QStringLiteral("="), QString::number(1 + rng->bounded(kPatients)));
        benchmark::DoNotOptimize(dc.NoMatch());
    }
}
BENCHMARK(BM_SeekById)->Unit(benchmark::kMicrosecond);

void BM_MoveNextAcrossTheTable(benchmark::State& state)
{
    ensurePopulated();
    quendra::DataControl dc;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    QLineEdit surname, x;
    dc.bind(QStringLiteral("cognome"), &surname);
    dc.bind(QStringLiteral("N"), &x);
    for (auto _ : state) {
        dc.MoveNext();
        // Wraps at the end, so the loop keeps moving however many iterations run.
        if (dc.EOF_())
            dc.MoveFirst();
    }
}
BENCHMARK(BM_MoveNextAcrossTheTable)->Unit(benchmark::kMicrosecond);

// One field typed in a bound box and the record written (Update re-reads it).
void BM_SaveOneChangedField(benchmark::State& state)
{
    ensurePopulated();
    quendra::DataControl dc;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    QLineEdit surname;
    dc.bind(QStringLiteral("Operatore"), &surname);
    // Positioned once: every iteration rewrites this same record.
    dc.Seek(QStringLiteral("="), kPatients / 2);
    int i = 0;
    for (auto _ : state) {
        // A different text on each pass ("Dr. 1", "Dr. 2", ...), so each Update has a changed
        // field to write.
        surname.setText(QStringLiteral("Dr. %1").arg(++i));
        if (!dc.Update())
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveOneChangedField)->Unit(benchmark::kMicrosecond);

// The search forms: surnames beginning with the typed letters, as a bound parameter, all matches
// walked as the list is filled.
void BM_SurnamePrefixSearch(benchmark::State& state)
{
    ensurePopulated();
    quendra::DataControl dc;
    const QString sql = QStringLiteral("SELECT \"ID\", \"cognome\", \"Nome\" FROM \"Pazienti\" "
                                       "WHERE \"cognome\" LIKE ? ORDER BY \"cognome\"");
    const char* const typed[] = {"Ros", "gal", "Mar", "De L"};
    int i = 0;
    qint64 listed = 0;
    for (auto _ : state) {
        // The typed letters take turns (i % 4), each with "%" appended, as in "Ros%", and are
        // bound as the query parameter.
        dc.setQuery(sql, {QString::fromUtf8(typed[i++ % 4]) + u'%'}, QStringLiteral("Pazienti"));
        for (dc.MoveFirst(); !dc.EOF_(); dc.MoveNext())
            listed += dc.value(QStringLiteral("ID")).toLongLong() > 0;
    }
    // Reported as the average number of rows walked per search.
    state.counters["rows"] = double(listed) / double(state.iterations());
}
BENCHMARK(BM_SurnamePrefixSearch)->Unit(benchmark::kMillisecond);

// The patient list: the view IDFirst opened, its record count and the first 30 rows.
void BM_IdFirstFirstScreen(benchmark::State& state)
{
    ensurePopulated();
    for (auto _ : state) {
        quendra::DataControl dc;
        dc.setRecordSource(QStringLiteral("IDFirst"));
        benchmark::DoNotOptimize(dc.RecordCount());
        const QStringList cols = dc.fieldNames();
        // At most 30 rows, fewer if the view ends first, with every column read on each row.
        for (int row = 0; row < 30 && !dc.EOF_(); ++row, dc.MoveNext())
            for (const QString& c : cols)
                benchmark::DoNotOptimize(dc.value(c));
    }
}
BENCHMARK(BM_IdFirstFirstScreen)->Unit(benchmark::kMillisecond);

// The same first screen sorted on the surname, as the list shows it.
void BM_IdFirstSortedBySurname(benchmark::State& state)
{
    ensurePopulated();
    for (auto _ : state) {
        quendra::DataControl dc;
        dc.setQuery(QStringLiteral("SELECT * FROM \"IDFirst\" ORDER BY \"cognome\""), {},
                    QStringLiteral("Pazienti"));
        benchmark::DoNotOptimize(dc.RecordCount());
        for (int row = 0; row < 30 && !dc.EOF_(); ++row, dc.MoveNext())
            benchmark::DoNotOptimize(dc.value(QStringLiteral("cognome")));
    }
}
BENCHMARK(BM_IdFirstSortedBySurname)->Unit(benchmark::kMillisecond);

}  // namespace
