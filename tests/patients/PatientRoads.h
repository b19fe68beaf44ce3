#pragma once
// The roads the program offers the user to make another patient current, as a table: the patient
// list, the search window, the card's navigator, the "&Patient form" of the clinical record, and
// the start menu (which puts the card on no patient) followed by the list. Each road leaves the
// given patient current; the change is announced when the event loop turns again.
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QSqlQuery>
#include <QTest>

#include "patients/core/PatientList.h"
#include "patients/core/SearchResults.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmCerca.h"
#include "patients/frmElenco.h"
#include "patients/frmInizio.h"
#include "patients/frmScheda.h"
#include "platform/Database.h"
#include "platform/Forms.h"

namespace quendra::test {

struct Road {
    const char* name;
    void (*go)(qint64 patient);
};

inline void byList(qint64 patient)
{
    auto& list = Forms::show<frmElenco>();
    for (int r = 0; r < list.rows->rowCount(); ++r)
        if (list.rows->cellText(r, 1).toLongLong() == patient)
            list.gridDoubleClick(r, 1);
}

// Types the start of the patient's surname and picks his entry.
inline void bySearch(qint64 patient)
{
    QSqlQuery q(Database::open());
    q.prepare(QStringLiteral("SELECT \"cognome\" FROM \"Pazienti\" WHERE \"ID\" = ?"));
    q.addBindValue(patient);
    const QString surname = q.exec() && q.next() ? q.value(0).toString() : QString();
    auto& search = Forms::show<frmCerca>();
    search.ComboCerca->lineEdit()->clear();
    QTest::keyClicks(search.ComboCerca->lineEdit(), surname.left(3));
    for (int r = 0; r < search.entries->rowCount(); ++r)
        if (search.entries->id(r) == patient)
            search.List1->setCurrentIndex(search.entries->index(r));
    search.dblClickList();
}

// Forward from where the card stands.
inline void byCardNavigation(qint64 patient)
{
    auto& card = Forms::show<frmScheda>();
    while (card.txtFields[0]->text().toLongLong() != patient && card.Data1->MoveNext() && !card.Data1->EOF_()) {
    }
}

inline void byPatientForm(qint64 patient)
{
    Forms::get<frmCartellaClinica>().mnuScheda->trigger();
    byCardNavigation(patient);
}

inline void byStartMenu(qint64 patient)
{
    Forms::show<frmInizio>();  // the card goes to the reserved record: no patient
    byList(patient);
}

inline const Road kRoads[] = {{"list", &byList},
                              {"search", &bySearch},
                              {"card navigation", &byCardNavigation},
                              {"patient form", &byPatientForm},
                              {"start menu", &byStartMenu}};

// A test name part for a road ("card navigation" -> "card_navigation").
inline std::string roadName(const Road& road)
{
    std::string name = road.name;
    for (char& c : name)
        if (c == ' ')
            c = '_';
    return name;
}

}  // namespace quendra::test
