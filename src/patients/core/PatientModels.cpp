#include "patients/core/PatientModels.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include "common/NumberText.h"
#include "common/TextParts.h"
#include "patients/core/PatientTables.h"
#include "platform/FieldCodec.h"
#include "platform/RecordCursor.h"

namespace quendra::patients {

qint64 CurrentPatientModel::id() const
{
    bool ok = false;
    const qint64 v = m_fields.idText.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

CurrentPatientModel::CurrentPatientModel(QObject* parent) : QObject(parent) {}

CurrentPatientModel::~CurrentPatientModel() = default;

void CurrentPatientModel::setFields(const Fields& fields)
{
    m_known = true;
    m_positionedKey.reset();
    if (fields == m_fields)
        return;
    m_fields = fields;
    emit changed();
    scheduleAnnouncement();
}

void CurrentPatientModel::reset()
{
    m_known = false;
    m_positionedKey.reset();
    if (m_cursor)
        m_cursor->close();
    if (m_fields == Fields{})
        return;
    m_fields = {};
    emit changed();
    scheduleAnnouncement();
}

CurrentPatientModel::Hold::Hold(CurrentPatientModel& model) : m_model(model)
{
    ++m_model.m_holds;
}

CurrentPatientModel::Hold::~Hold()
{
    if (--m_model.m_holds == 0)
        m_model.scheduleAnnouncement();
}

CurrentPatientModel::NewRecord::NewRecord(CurrentPatientModel& model) : m_model(model), m_hold(model)
{
    ++m_model.m_newRecords;
}

CurrentPatientModel::NewRecord::~NewRecord()
{
    --m_model.m_newRecords;
}

qint64 CurrentPatientModel::patientId() const
{
    const qint64 now = id();
    return m_newRecords > 0 || now == kReservedPatientId ? 0 : now;
}

void CurrentPatientModel::scheduleAnnouncement()
{
    if (m_holds > 0 || id() == m_announced)
        return;
    // The card writes its boxes one by one: the change is announced once they all show the
    // new patient, when the event loop turns again.
    if (!QCoreApplication::instance()) {
        announce();
        return;
    }
    if (m_scheduled)
        return;
    m_scheduled = true;
    const int level = QThread::currentThread()->loopLevel();
    QTimer::singleShot(0, this, [this, level] { announceAtLevel(level); });
}

void CurrentPatientModel::announceAtLevel(int level)
{
    // A modal box that the same command shows (a message after the card stored the record) turns
    // a loop of its own: the holders' questions wait until it is closed, so that one box never
    // opens over another. The announcement comes at the first turn of the command's own loop
    // after the box, which the dispatcher's wake-up tells without a timer that would spin there.
    if (QThread::currentThread()->loopLevel() > level) {
        if (m_waitForBoxes)
            return;
        auto* dispatcher = QAbstractEventDispatcher::instance();
        if (!dispatcher) {
            m_scheduled = false;
            announce();
            return;
        }
        m_waitForBoxes = connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this, level] {
            if (QThread::currentThread()->loopLevel() > level)
                return;
            disconnect(m_waitForBoxes);
            m_waitForBoxes = {};
            QTimer::singleShot(0, this, [this, level] { announceAtLevel(level); });
        });
        return;
    }
    m_scheduled = false;
    announce();
}

void CurrentPatientModel::announce()
{
    if (m_holds > 0)
        return;
    const qint64 now = id();
    if (now == m_announced)
        return;
    m_announced = now;
    emit patientChanged(now);
}

bool CurrentPatientModel::readRow(RecordCursor& cursor)
{
    Fields fields;
    const bool found = cursor.hasCurrent();
    if (found) {
        auto shown = [&cursor](const char* field) {
            const QString canonical = cursor.resolveField(QString::fromLatin1(field));
            return fieldcodec::shown(cursor.fieldKind(canonical), cursor.value(canonical));
        };
        fields = {shown("ID").toString(),          shown("cognome").toString(), shown("Nome").toString(),
                  shown("Data di nascita").toString(), shown("Data RX").toString(), shown("Maschile").toBool(),
                  shown("Femminile").toBool()};
    }
    const std::optional<qint64> key = found ? std::optional(cursor.bookmark().toLongLong()) : std::nullopt;
    setFields(fields);
    m_positionedKey = key;
    return found;
}

bool CurrentPatientModel::positionOn(std::optional<qint64> key)
{
    if (!m_cursor)
        m_cursor = std::make_unique<RecordCursor>();
    if (!m_cursor->isOpen()) {
        m_cursor->setTable(QStringLiteral("Pazienti"));
        m_cursor->open();
    }
    if (m_cursor->isOpen() && m_cursor->seekKey(key ? key : std::optional<qint64>(-1)) == RecordCursor::Seek::Failed)
        m_cursor->moveNowhere(true);
    return readRow(*m_cursor);
}

void CurrentPatientModel::ensurePositioned()
{
    if (m_known)
        return;
    if (!m_cursor)
        m_cursor = std::make_unique<RecordCursor>();
    m_cursor->setTable(QStringLiteral("Pazienti"));
    m_cursor->open();  // stands on the first record
    readRow(*m_cursor);
}

void AgeModel::setAge(int years, int months)
{
    const qint64 patient = currentPatient().id();
    if (m_known && years == m_years && months == m_months && patient == m_patient)
        return;
    m_known = true;
    m_patient = patient;
    m_years = years;
    m_months = months;
    emit changed();
}

void AgeModel::reset()
{
    if (!m_known)
        return;
    m_known = false;
    m_patient = 0;
    m_years = m_months = 0;
    emit changed();
}

QString CalibrationModel::factorText() const
{
    if (!m_factor)
        return {};
    return m_shown.isEmpty() ? formatCalibration(*m_factor) : m_shown;
}

void CalibrationModel::setFactor(std::optional<double> factor, const QString& shownText,
                                 std::optional<qint64> patient)
{
    const QString shown = factor ? shownText : QString();
    const qint64 owner = factor ? patient.value_or(currentPatient().id()) : 0;
    if (factor == m_factor && shown == m_shown && owner == m_patient)
        return;
    m_factor = factor;
    m_shown = shown;
    m_patient = owner;
    emit changed();
}

CurrentPatientModel& currentPatient()
{
    // Never destroyed: its cursor must not outlive the database's own state at the program's end.
    static CurrentPatientModel* model = new CurrentPatientModel;
    return *model;
}

AgeModel& age()
{
    static AgeModel model;
    return model;
}

CalibrationModel& workingCalibration()
{
    static CalibrationModel model;
    return model;
}

PatientBinding::PatientBinding(QObject* owner, std::function<void(qint64)> onOtherPatient)
    : PatientBinding(owner, UnsavedWork{}, std::move(onOtherPatient))
{
}

namespace {

// Every binding alive, in the order they were made: the program's end asks them all.
std::vector<PatientBinding*>& allBindings()
{
    static std::vector<PatientBinding*> bindings;
    return bindings;
}

}  // namespace

PatientBinding::PatientBinding(QObject* owner, UnsavedWork work, std::function<void(qint64)> onOtherPatient)
    : QObject(owner), m_work(std::move(work)), m_onOtherPatient(std::move(onOtherPatient))
{
    connect(&currentPatient(), &CurrentPatientModel::patientChanged, this, [this] { sync(); });
    allBindings().push_back(this);
}

PatientBinding::~PatientBinding()
{
    std::erase(allBindings(), this);
}

bool PatientBinding::holdsAskedWork() const
{
    if (!m_work.ask)
        return false;
    // nobody's work is lost with the program as much as a patient's is: it is asked about too
    if (m_patient == 0)
        return m_work.pendingForNobody && m_work.pendingForNobody();
    return !m_work.keep && m_work.pending && m_work.pending();
}

EndSettlement PatientBinding::settleAllBeforeProgramEnd(const std::function<void()>& answeredToEnd)
{
    // a copy: an answer may unload a window, and its binding with it
    std::vector<QPointer<PatientBinding>> bindings;
    for (PatientBinding* b : allBindings())
        bindings.emplace_back(b);
    for (const QPointer<PatientBinding>& b : bindings)
        if (b && b->holdsAskedWork() && !b->settleUnsavedWork(UnsavedMoment::ProgramEnd, answeredToEnd))
            return b ? b->lastUnsettled() : EndSettlement::Stayed;
    return EndSettlement::Settled;
}

void PatientBinding::stayedInThisAction()
{
    // asked once in one user action: the other holders' moves and this holder's further uses in
    // the same action find it staying; the next action asks again
    if (m_stayed)
        return;
    m_stayed = true;
    endActionLater();
}

void PatientBinding::endActionLater()
{
    // The action ends when the event loop it runs in turns again. A modal box the same action
    // shows (the refusal after "stay", a command's own question) turns a loop of its own inside
    // it, and the rest of the action still runs once the box closes: a turn of a deeper loop is
    // no end of the action, so look again shortly (a timer of no delay would spin there).
    const int level = QThread::currentThread()->loopLevel();
    QTimer::singleShot(0, this, [this, level] { endActionAt(level); });
}

void PatientBinding::endActionAt(int level)
{
    if (QThread::currentThread()->loopLevel() > level) {
        QTimer::singleShot(20, this, [this, level] { endActionAt(level); });
        return;
    }
    m_stayed = false;
}

bool PatientBinding::isCurrent() const
{
    return m_patient != 0 && m_patient == currentPatient().patientId();
}

QString patientNamed(const QString& firstName, const QString& surname, qint64 id)
{
    // each name typed is isolated: a control or a right-to-left letter in one moves neither the
    // other nor the ID, in a title or a question that names him
    const QString first = firstName.trimmed();
    const QString last = surname.trimmed();
    QString names = isolatedField(first);
    if (!first.isEmpty() && !last.isEmpty())
        names += QLatin1Char(' ');
    names += isolatedField(last);
    return names.isEmpty() ? QString::number(id) : names + QStringLiteral(" (") + QString::number(id) + QLatin1Char(')');
}

bool PatientBinding::holdsUnstoredWork() const
{
    return m_patient != 0 && (m_work.ask || m_work.keep) && m_work.pending && m_work.pending();
}

bool PatientBinding::standsOnAnother() const
{
    if (m_patient == 0)
        return false;
    const qint64 now = currentPatient().patientId();
    // none current: a holder with work of its patient's not stored stays his, as with another
    return now == 0 ? holdsUnstoredWork() : now != m_patient;
}

bool PatientBinding::settleUnsavedWork(UnsavedMoment when, const std::function<void()>& answeredToEnd)
{
    const qint64 own = m_patient;
    if (own == 0) {
        // nobody's work: it cannot be stored or put aside for anyone, only discarded or kept
        if (!m_work.ask || !m_work.pendingForNobody || !m_work.pendingForNobody())
            return true;
    } else if (!m_work.pending || !m_work.pending()) {
        return true;
    }
    if (m_work.keep && own != 0) {
        m_work.keep(own);
        return true;
    }
    // stayed earlier in this action: the user has answered already (the program's end asks anew)
    if (m_stayed && when == UnsavedMoment::OtherPatient) {
        m_lastUnsettled = EndSettlement::Stayed;
        return false;
    }
    UnsavedChoice choice = UnsavedChoice::Store;
    if (m_work.ask)
        choice = m_work.ask(own, when);
    if (when == UnsavedMoment::ProgramEnd && choice != UnsavedChoice::Stay && answeredToEnd)
        answeredToEnd();
    // a holder that cannot store must not drop what it holds: it stays
    const bool settled = choice == UnsavedChoice::Discard
                         || (choice == UnsavedChoice::Store && own != 0 && m_work.store && m_work.store(own));
    if (settled)
        return true;
    m_lastUnsettled = choice == UnsavedChoice::Store ? EndSettlement::NotStored : EndSettlement::Stayed;
    stayedInThisAction();
    if (m_work.stayed && when == UnsavedMoment::OtherPatient && own != 0 && m_patient == own)
        m_work.stayed(own);
    return false;
}

bool PatientBinding::sync()
{
    CurrentPatientModel& model = currentPatient();
    model.ensurePositioned();
    const qint64 now = model.patientId();
    if (m_patient == now)
        return now != 0;
    // None current: the holder keeps what it holds until a patient is current again.
    if (now == 0)
        return false;
    // the question may turn the event loop and the patient change once more meanwhile: the
    // holder follows the one current then
    follow([&model] { return model.patientId(); });
    return m_patient != 0 && m_patient == model.patientId();
}

bool PatientBinding::followTo(qint64 patient)
{
    if (patient == 0 || m_patient == patient)
        return m_patient == patient;
    follow([patient] { return patient; });
    return m_patient == patient;
}

void PatientBinding::follow(const std::function<qint64()>& target)
{
    if (m_following || !m_onOtherPatient)
        return;
    m_following = true;
    // a second announcement while the question is open finds us following; a holder bound to
    // nobody loses nothing by following (its work of nobody's is asked about where it is replaced)
    const bool go = m_patient == 0 || settleUnsavedWork();
    const qint64 to = target();
    if (go && to != m_patient && to != 0)
        m_onOtherPatient(to);
    m_following = false;
}

}  // namespace quendra::patients
