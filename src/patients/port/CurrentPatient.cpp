/*
 * Every read of the current patient goes through model(), which first calls ensurePositioned() on
 * the shared current-patient model and then returns that same model, so each getter answers from
 * wherever it stands at the moment of the call. The age getters also check that the shared age
 * model was computed for this patient's ID. Making a patient current and saving the card's edits
 * are handed on to the patients links.
 */
#include "patients/port/CurrentPatient.h"

#include "patients/core/PatientModels.h"
#include "patients/port/PatientsLinks.h"
#include "platform/FieldCodec.h"

namespace quendra::CurrentPatient {

namespace {
// Positioning comes before each read, so no getter depends on an earlier call having positioned
// the model.
const patients::CurrentPatientModel& model()
{
    patients::currentPatient().ensurePositioned();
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

// The age model holds the age last computed; it is this patient's only when computed for it.
QString ageYears()
{
    const auto& age = patients::age();
    // For example, if the age was last computed for patient 12 and the model now stands on 15,
    // both age getters return an empty string.
    return age.isFor(model().id()) ? age.yearsText() : QString();
}

QString ageMonths()
{
    const auto& age = patients::age();
    return age.isFor(model().id()) ? age.monthsText() : QString();
}

bool makeCurrent(const QString& id)
{
    const std::optional<qint64> key = fieldcodec::key(id);
    // Text that fieldcodec::key cannot turn into a key, such as "abc", is passed on as -1.
    return makeCurrent(key ? *key : qint64(-1));
}

bool makeCurrent(qint64 id)
{
    return patients::links::makeCurrent(id);
}

void saveCardEdits()
{
    patients::links::saveCardEdits();
}

}  // namespace quendra::CurrentPatient
