#include "personal/frmMisure.h"

#include <QSqlQuery>
#include <QVBoxLayout>

#include "common/CodedItems.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsPort.h"
#include "patients/port/ProgramEnd.h"
#include "personal/PersonalTexts.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"

using namespace quendra;

frmMisure::frmMisure()
{
    Data1 = new DataControl(this);
    Data1->setRecordSource(QStringLiteral("Misure"));
    DataXY = new DataControl(this);
    DataXY->setRecordSource(QStringLiteral("TuttiPunti"));
    DataXY->setCaption(QStringLiteral("DataXY"));
    auto* central = new QWidget(this);
    auto* col = new QVBoxLayout(central);
    TextID = new QLineEdit(central);
    TextX = new QLineEdit(central);
    TextY = new QLineEdit(central);
    for (QLineEdit* e : {TextID, TextX, TextY}) {
        e->hide();
        col->addWidget(e);
    }
    col->addStretch(1);
    DataXY->bind(QStringLiteral("ID"), TextID);
    DataXY->bind(QStringLiteral("X"), TextX);
    DataXY->bind(QStringLiteral("Y"), TextY);
    setCentralWidget(central);
    resize(640, 480);
}

std::vector<qint64> frmMisure::personalPointRows(qint64 patientId)
{
    std::vector<qint64> rows;
    const qint64 base = patientId * 1000000;
    QSqlQuery q(Database::open());
    // The last measure first, then the others in order, as the editor walks them.
    q.prepare(QStringLiteral("SELECT \"Punto1\", \"Punto2\", \"Punto3\", \"Punto4\", \"PuntoCostruito\" "
                             "FROM \"Misure\" ORDER BY \"ID\""));
    if (!q.exec())
        return rows;
    std::vector<std::vector<QString>> measures;
    while (q.next())
        measures.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString(), q.value(4).toString()});
    if (measures.empty())
        return rows;
    std::vector<size_t> order{measures.size() - 1};
    for (size_t i = 0; i + 1 < measures.size(); ++i)
        order.push_back(i);
    for (size_t m : order) {
        for (int p = 0; p < 5; ++p) {
            const QString& entry = measures[m][p];
            const bool excluded = entry.trimmed() == QLatin1String("EXCLUDED");
            if ((p == 2 || p == 3) && excluded)
                continue;
            rows.push_back(base + codeFromEntry(entry).value_or(0));
        }
    }
    return rows;
}

void frmMisure::CANCELLAPUNTIPERSONAL()
{
    const qint64 patient = CurrentPatient::id();
    // the card's pending edits are kept before the program ends
    DataControl& card = CurrentPatient::cursor();
    if (card.hasCurrentRecord())
        card.UpdateRecord();
    if (patient > 0) {
        // every stored point of the patient, whatever its code: the patient's whole key range
        QSqlQuery del(Database::open());
        del.prepare(QStringLiteral("DELETE FROM \"TuttiPunti\" WHERE \"ID\" >= ? AND \"ID\" < ?"));
        del.addBindValue(patient * 1000000);
        del.addBindValue((patient + 1) * 1000000);
        del.exec();
    }
    Dialogs::msgBox(personal::texts::RunAgain, MsgButtons::OK);
    patients::parkAndEmptyPictureHolders();
    unloadAllAndEnd();
}
