#pragma once
// Finding patients by a part of the surname or of the first name, without a window.
//
// The typed text is matched anywhere in the name, without regard to case or accents ("NICOLÒ"
// finds "Nicolò", "nicolo" too). It always reaches SQL as a bound parameter and is matched as
// plain text, so apostrophes, '%', '_', '*' and '[' are letters like any other ("D'Amico").
// The search walks a folded copy of every patient's names, read once through a covering index
// and read again after any write to the database. The statement a data control runs for the
// same search (searchQuery) matches inside SQLite through a function of ours registered on the
// program's connection, with the same folding.
//
// Each match carries its patient ID; the entry shown in the lists is built from it
// (common/CodedItems.h: surname ",    " first name ";     " "ID:      " ID) and the ID is never
// read back from a fixed number of characters.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "platform/Database.h"
#include <vector>

namespace quendra::patients {

enum class NameField { Surname, FirstName };

struct SearchHit {
    qint64 id = 0;
    QString surname;
    QString firstName;
    // The list entry of this patient.
    QString entry() const;
};

struct SearchOutcome {
    bool ok = true;  // false: the database could not run the search (error says why)
    QString error;
    std::vector<SearchHit> hits;  // patients with a non-empty surname, in ID order
    QStringList entries() const;
};

// The text as the search compares it: accents taken off (canonical decomposition without the
// combining marks) and case folded.
QString foldForMatch(const QString& text);
// The same on UTF-8 text, as the matching inside SQLite does it (a short route for the usual
// letters, the same result as foldForMatch()).
QByteArray foldUtf8ForMatch(const QByteArray& utf8);

// The statement and its parameters that select the matching patients (every field of
// `Pazienti`), for a data control that is to stand on the search result.
struct SearchQuery {
    QString sql;
    QVariantList params;
};
SearchQuery searchQuery(NameField field, const QString& typed);

// Every patient whose surname (or first name) contains the typed text and whose surname is not
// empty. An empty text gives every patient with a surname. The names are read once and kept
// until anything is written to the database, so searching again as the user types is quick.
SearchOutcome searchPatients(NameField field, const QString& typed);
// Reads the names for the next search ahead of time (a search window being shown).
bool preloadSearch();

// Whether the x of the patient's landmark S is stored; no value when there is no such patient
// or the database cannot be read.
std::optional<bool> landmarkSPlaced(qint64 id);

// Registers the matching function on a connection (searchPatients and searchQuery users call it;
// calling it again costs nothing). False when the connection is not SQLite.
bool installMatchFunction(const QSqlDatabase& db);

// The schema step that adds the covering name indexes; the program's start-up registers it with
// every other step.
MigrationStep searchIndexesStep();

}  // namespace quendra::patients
