// The patient search and the patient list on 100,000 patients.
//
// Targets: a search as the typing rule runs it (three letters typed, the list of matches filled
// and its first entry selected) under 10 ms; the first screen of the patient list, sorted on the
// surname with the record count, under 100 ms.
#include <QApplication>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "Composition.h"
#include "patients/core/PatientSearch.h"
#include "patients/frmCerca.h"
#include "patients/frmElenco.h"
#include "platform/Database.h"
#include "platform/Forms.h"

namespace {

constexpr int kPatients = 100000;

const char* const kSurnames[] = {
    "Rossi",  "Russo",   "Ferrari", "Esposito", "Bianchi", "Romano",   "Colombo", "Ricci",
    "Marino", "Greco",   "Bruno",   "Gallo",    "Conti",   "De Luca",  "Mancini", "Costa",
    "Giordano", "Rizzo", "Lombardi", "Moretti", "Barbieri", "Fontana", "Santoro", "Mariani",
    "Rinaldi", "Caruso", "D'Amico", "Galli",    "Martini", "Leone",    "Niccolò", "Gentile",
};
const char* const kNames[] = {"Anna", "Marco", "Giulia", "Luca", "Sara", "Nicolò", "Elena", "Andrea"};

QString g_folder;

void ensurePopulated()
{
    if (!g_folder.isEmpty())
        return;
    static QTemporaryDir dir;
    g_folder = dir.path();
    quendra::Database::closeForTests();
    qputenv("XDG_DATA_HOME", g_folder.toLocal8Bit());
    QSqlDatabase db = quendra::Database::open();
    db.transaction();
    QStringList cols = {QStringLiteral("cognome"), QStringLiteral("Nome"), QStringLiteral("Telefono"),
                        QStringLiteral("Data di nascita"), QStringLiteral("Data RX"),
                        QStringLiteral("Maschile"), QStringLiteral("Operatore"), QStringLiteral("IndirIZZO")};
    const QStringList landmarks = {"N", "NY", "EN", "ENY", "A", "AY", "B", "BY", "S", "SY", "PO", "POY",
                                   "OR", "ORY", "GO", "GOY", "ME", "MEY", "IS", "ISY", "II", "IIY"};
    cols += landmarks;
    QStringList quoted, marks;
    for (const QString& c : cols) {
        quoted << quendra::Database::quoted(c);
        marks << QStringLiteral("?");
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO \"Pazienti\" (%1) VALUES (%2)").arg(quoted.join(u','), marks.join(u',')));
    auto* rng = QRandomGenerator::global();
    for (int i = 0; i < kPatients - 1; ++i) {
        q.addBindValue(QString::fromUtf8(kSurnames[rng->bounded(32)]) + QString::number(i % 97));
        q.addBindValue(QString::fromUtf8(kNames[rng->bounded(8)]));
        q.addBindValue(QStringLiteral("0%1").arg(rng->bounded(100000000)));
        q.addBindValue(QStringLiteral("20%1-0%2-1%3").arg(rng->bounded(10)).arg(1 + rng->bounded(9)).arg(rng->bounded(10)));
        q.addBindValue(QStringLiteral("2020-03-01"));
        q.addBindValue(i % 2);
        q.addBindValue(QStringLiteral("Dr. Neri"));
        q.addBindValue(QStringLiteral("Via Roma %1, Milano").arg(i));
        for (int l = 0; l < landmarks.size(); ++l)
            q.addBindValue(QString::number(20.0 + rng->bounded(800) / 10.0, 'f', 1));
        if (!q.exec())
            qFatal("populate: %s", qPrintable(q.lastError().text()));
    }
    db.commit();
    // how SQLite reads the names for the search: the covering index of the names, not the
    // patient rows
    QSqlQuery plan(db);
    plan.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT \"ID\", \"cognome\", \"Nome\" FROM \"Pazienti\" "
                             "WHERE \"cognome\" <> ''"));
    while (plan.next())
        std::fprintf(stderr, "names read: %s\n", qPrintable(plan.value(3).toString()));
}

const char* const kTyped[] = {"ros", "GAL", "nic", "d'a"};

// The search alone: three letters, every match read with its ID.
void BM_SearchThreeLetters(benchmark::State& state)
{
    ensurePopulated();
    int i = 0;
    double hits = 0;
    for (auto _ : state) {
        const auto out = quendra::patients::searchPatients(quendra::patients::NameField::Surname,
                                                           QString::fromUtf8(kTyped[i++ % 4]));
        hits += double(out.hits.size());
    }
    state.counters["matches"] = hits / double(state.iterations());
}
BENCHMARK(BM_SearchThreeLetters)->Unit(benchmark::kMillisecond);

// The first search after a patient record was written: the names are read again.
void BM_SearchAfterAWrite(benchmark::State& state)
{
    ensurePopulated();
    QSqlQuery touch(quendra::Database::open());
    touch.prepare(QStringLiteral("UPDATE \"Pazienti\" SET \"Telefono\" = ? WHERE \"ID\" = 2"));
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        touch.addBindValue(QString::number(i));
        touch.exec();
        state.ResumeTiming();
        benchmark::DoNotOptimize(quendra::patients::searchPatients(
            quendra::patients::NameField::Surname, QString::fromUtf8(kTyped[i++ % 4])));
    }
}
BENCHMARK(BM_SearchAfterAWrite)->Unit(benchmark::kMillisecond);

// The typing rule on the search window: the third letter typed, the list filled, its first
// entry selected.
void BM_TypingRuleSearchListFilled(benchmark::State& state)
{
    ensurePopulated();
    auto& f = quendra::Forms::get<frmCerca>();
    int i = 0;
    double listed = 0;
    for (auto _ : state) {
        const QString text = QString::fromUtf8(kTyped[i++ % 4]);
        f.ComboCerca->lineEdit()->setText(text);
        emit f.ComboCerca->lineEdit()->textEdited(text);
        listed += f.entries->count();
    }
    state.counters["entries"] = listed / double(state.iterations());
    quendra::Forms::unload(f);
}
BENCHMARK(BM_TypingRuleSearchListFilled)->Unit(benchmark::kMillisecond);

// The patient list shown: the query read again, the record count, the rows sorted on the
// surname and the first screen (30 rows of every column) read.
void BM_ListFirstScreen(benchmark::State& state)
{
    ensurePopulated();
    auto& l = quendra::Forms::get<frmElenco>();
    for (auto _ : state) {
        l.onActivate();
        for (int r = 0; r < 30; ++r)
            for (int c = 1; c <= 5; ++c)
                benchmark::DoNotOptimize(l.rows->cellText(r, c));
    }
    state.counters["patients"] = l.Label2->text().toDouble();
    quendra::Forms::unload(l);
}
BENCHMARK(BM_ListFirstScreen)->Unit(benchmark::kMillisecond);

}  // namespace
