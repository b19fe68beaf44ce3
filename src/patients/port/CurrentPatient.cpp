#include "patients/port/CurrentPatient.h"

#include "patients/core/PatientModels.h"
#include "patients/port/PatientsPort.h"
#include "platform/DataControl.h"

namespace quendra::CurrentPatient {

namespace {
const patients::CurrentPatientModel& model()
{
    patients::loadCard();
    return patients::currentPatient();
}
}  // namespace

QString idText()
{
    return model().idText();
}

qint64 id()
{
    return model().id();
}

QString surname()
{
    return model().surname();
}

QString firstName()
{
    return model().firstName();
}

QString birthDate()
{
    return model().birthDate();
}

QString xrayDate()
{
    return model().xrayDate();
}

bool male()
{
    return model().male();
}

bool female()
{
    return model().female();
}

QString ageYears()
{
    patients::loadCard();
    return patients::age().yearsText();
}

QString ageMonths()
{
    patients::loadCard();
    return patients::age().monthsText();
}

DataControl& cursor()
{
    return patients::cardCursor();
}

bool positionOn(DataControl& data)
{
    const QString id = idText();
    return data.seekKey(id);
}

}  // namespace quendra::CurrentPatient
