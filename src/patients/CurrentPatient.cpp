/*
 * Reads the current patient from the clinical record form obtained through Forms::get. The ID,
 * names and dates come from fixed txtFields indices, sex from the two check boxes and age from two
 * labels, so each call returns what the form shows at that moment. positionOn moves a given data
 * control onto that patient's record.
 */
#include "patients/CurrentPatient.h"

#include "patients/frmScheda.h"
#include "platform/DataControl.h"
#include "platform/Forms.h"

namespace quendra::CurrentPatient {

namespace {
frmScheda& card()
{
    return Forms::get<frmScheda>();
}
}  // namespace

QString idText()
{
    return card().txtFields[0]->text();
}

qint64 id()
{
    bool ok = false;
    // Trimmed before parsing, so " 42 " gives 42. Empty or unparsable text such as "12a" gives 0.
    const qint64 v = idText().trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

QString surname()
{
    return card().txtFields[1]->text();
}

QString firstName()
{
    return card().txtFields[2]->text();
}

QString birthDate()
{
    return card().txtFields[6]->text();
}

QString xrayDate()
{
    return card().txtFields[7]->text();
}

bool male()
{
    return card().Check1->isChecked();
}

bool female()
{
    return card().Check2->isChecked();
}

QString ageYears()
{
    return card().Label2->text();
}

QString ageMonths()
{
    return card().Label4->text();
}

DataControl& cursor()
{
    return *card().Data1;
}

bool positionOn(DataControl& data)
{
    const QString id = idText();
    // Switches the given control's index as a side effect, then seeks the untrimmed ID text. The
    // result is true only when the seek succeeds and finds a match.
    data.setIndex(QStringLiteral("PrimaryKey"));
    return data.Seek(QStringLiteral("="), id) && !data.NoMatch();
}

}  // namespace quendra::CurrentPatient
