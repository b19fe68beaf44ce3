#pragma once
// The state of the current patient that many windows share. The patient card writes it, other
// windows read it or observe it: a writer includes this header, never a window's.
//  - CurrentPatientModel: the record the card stands on, as the card shows it.
//  - AgeModel: the age the card (or the methodology dialog) last computed; every report header
//    and tracing form shows it.
//  - CalibrationModel: the working calibration factor every analysis multiplies its distances by.
//  - PatientBinding: what binds a window (or any other holder of one patient's data) to one
//    patient: the holder follows, empties or closes itself when the current patient changes.
// Each model has one instance for the program (currentPatient(), age(), workingCalibration()).
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace quendra {
class RecordCursor;
}

namespace quendra::patients {

class CurrentPatientModel : public QObject {
    Q_OBJECT
public:
    explicit CurrentPatientModel(QObject* parent = nullptr);
    ~CurrentPatientModel() override;

    // The fields as the card shows them (dates day first, as typed).
    struct Fields {
        QString idText;
        QString surname;
        QString firstName;
        QString birthDate;
        QString xrayDate;
        bool male = false;
        bool female = false;
        bool operator==(const Fields&) const = default;
    };

    const Fields& fields() const { return m_fields; }
    QString idText() const { return m_fields.idText; }
    // The ID as a number; 0 when it is empty or no number.
    qint64 id() const;
    QString surname() const { return m_fields.surname; }
    QString firstName() const { return m_fields.firstName; }
    QString birthDate() const { return m_fields.birthDate; }
    QString xrayDate() const { return m_fields.xrayDate; }
    bool male() const { return m_fields.male; }
    bool female() const { return m_fields.female; }

    // The card writes what its boxes show; the last writer wins.
    void setFields(const Fields& fields);
    // No patient (the card was unloaded).
    void reset();

    // Positions the model's own cursor on the patient with this key and takes the fields from
    // the stored row, as the card would show them; false (and no patient) when there is none.
    // The card, loaded later, stands on this patient.
    bool positionOn(std::optional<qint64> key);
    // Makes sure there is a patient to read: a model nobody has written or positioned stands on
    // the first record of the table, where the card stands when it is loaded.
    void ensurePositioned();
    // The patient the model's own cursor was positioned on (none once the card wrote or the
    // model was reset).
    std::optional<qint64> positionedKey() const { return m_positionedKey; }
    // Written or positioned since the last reset.
    bool isKnown() const { return m_known; }

    // While a hold lives, a change of the patient ID is not announced: the card steps off its
    // record and back to save it, which is no change of patient. Holds nest.
    class Hold {
    public:
        explicit Hold(CurrentPatientModel& model);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        CurrentPatientModel& m_model;
    };

    // The card's new record while it is typed (from "New" or "Add new patient" until it is
    // stored or left): its ID shows at the first key, but it is nobody's record yet. Holds the
    // announcement as a Hold does, and patientId() is none meanwhile.
    class NewRecord {
    public:
        explicit NewRecord(CurrentPatientModel& model);
        ~NewRecord();
        NewRecord(const NewRecord&) = delete;
        NewRecord& operator=(const NewRecord&) = delete;

    private:
        CurrentPatientModel& m_model;
        Hold m_hold;
    };
    // The current patient as the bound holders see him: the ID, or 0 when none is current (no
    // ID, the reserved record the start menu puts the card on, a new record being typed).
    qint64 patientId() const;

    // The ID last announced by patientChanged (what the bound holders follow).
    qint64 announcedId() const { return m_announced; }
    // Announces a change of the patient ID now, instead of when the event loop turns again (a
    // holder that is about to be used calls PatientBinding::sync instead).
    void announce();

signals:
    void changed();
    // The current patient is another one (its ID changed), announced once the change has
    // settled: after the user's action, never in the middle of the card's moves.
    void patientChanged(qint64 id);

private:
    bool readRow(RecordCursor& cursor);
    void scheduleAnnouncement();
    // Announces once no modal box opened since the change (at a deeper event loop than `level`,
    // where it was scheduled) is open any more.
    void announceAtLevel(int level);

    Fields m_fields;
    qint64 m_announced = 0;
    int m_holds = 0;
    int m_newRecords = 0;
    bool m_scheduled = false;
    QMetaObject::Connection m_waitForBoxes;
    bool m_known = false;
    std::optional<qint64> m_positionedKey;
    std::unique_ptr<RecordCursor> m_cursor;
};

class AgeModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Whole years and remaining months as shown ("12", "6"); empty until an age is computed.
    QString yearsText() const { return m_known ? QString::number(m_years) : QString(); }
    QString monthsText() const { return m_known ? QString::number(m_months) : QString(); }
    bool isKnown() const { return m_known; }
    // The age in fractional years (Eta): months / 12, uncapped.
    double eta() const { return m_known ? (12.0 * m_years + m_months) / 12.0 : 0.0; }
    // The patient whose age it is (the current patient when it was computed); 0 for none.
    qint64 patient() const { return m_known ? m_patient : 0; }
    // Known, and computed for this patient: a window shows the age only beside its own patient.
    bool isFor(qint64 patient) const { return m_known && patient != 0 && m_patient == patient; }

    // The age of the current patient; the last writer wins.
    void setAge(int years, int months);
    void reset();

signals:
    void changed();

private:
    bool m_known = false;
    qint64 m_patient = 0;
    int m_years = 0;
    int m_months = 0;
};

class CalibrationModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The working factor; none until one has been chosen.
    std::optional<double> factor() const { return m_factor; }
    // The patient it was chosen for (the current patient when it was set); 0 for none.
    qint64 patient() const { return m_factor ? m_patient : 0; }
    // The working factor only when it was chosen for this patient.
    std::optional<double> factorFor(qint64 patient) const
    {
        return m_factor && patient != 0 && m_patient == patient ? m_factor : std::nullopt;
    }
    // The factor as the calibration form shows it: the text it was read from (the digits it was
    // stored with, in the locale), or three decimals when it was set as a bare number; empty for
    // none.
    QString factorText() const;

    // The last writer wins; the factor is the current patient's unless another is named.
    void setFactor(std::optional<double> factor, const QString& shownText = {},
                   std::optional<qint64> patient = std::nullopt);
    void reset() { setFactor(std::nullopt); }

signals:
    void changed();

private:
    std::optional<double> m_factor;
    qint64 m_patient = 0;
    QString m_shown;
};

CurrentPatientModel& currentPatient();
AgeModel& age();
CalibrationModel& workingCalibration();

// What a holder does with work the user made for its patient and has not stored, before it
// follows another patient. Nothing the user made goes without a question:
//  - `store` alone: stored for the holder's own patient at once (the holder has a save that needs
//    no choice);
//  - `ask` and `store`: the user chooses (through the dialog service's one question,
//    Dialogs::askUnsaved, which names the window and the patient) to store it for the holder's
//    patient, to discard it, or to stay on that patient;
//  - `keep`: put aside for the holder's patient (an unfinished measurement); the holder offers it
//    again when that patient is current.
// A store that fails is a stay: the work is kept, and the failure was told by the store.
// The question is asked at a settled moment only: when a change of patient has been announced
// (after the user's action, never while the card's new record is being typed), when the holder
// is next used (sync()), or when the program is about to end. It is asked at most once per
// holder in one user action: after "stay" the holder is not asked again until the event loop the
// action runs in has turned (a modal box the action shows turns a loop of its own, which does not
// end the action). Enter and Escape answer "stay"; no letter answers it (store and discard take a
// click, or Alt+S and Alt+D). After "store" or "discard" the holder follows the current patient;
// "stay" keeps it on its own patient with its work, naming him on screen, and stops the command
// that asked (at the program's end: the program goes on).
enum class UnsavedChoice { Store, Discard, Stay };
// What the program's end met asking every holder: all answered (stored, discarded, put aside or
// nothing to ask), one the user stayed with, or one whose store the user chose and which failed
// (the store said why).
enum class EndSettlement { Settled, Stayed, NotStored };
// Why the question is asked: another patient became current (or the holder is used for him), or
// the program is about to end (staying then means not ending it).
enum class UnsavedMoment { OtherPatient, ProgramEnd };
// The patient as a question about his work names him: "first surname (ID)", or the ID alone.
QString patientNamed(const QString& firstName, const QString& surname, qint64 id);
struct UnsavedWork {
    // The holder holds such work now.
    std::function<bool()> pending;
    // Stores it for the holder's own patient (the ID given); false when it was not stored.
    std::function<bool(qint64 own)> store;
    // Asks what to do with it, for the holder's own patient.
    std::function<UnsavedChoice(qint64 own, UnsavedMoment when)> ask;
    // Puts it aside for the holder's own patient.
    std::function<void(qint64 own)> keep;
    // The holder stayed on its own patient while another is current (optional): it names him.
    std::function<void(qint64 own)> stayed;
    // Work the holder holds while it is bound to nobody (optional; a free picture edited since it
    // was loaded or shown, a record the card refuses to store). A road that would replace it,
    // and the program's end, ask through `ask` with own 0, which offers no store: discard, or
    // stay with it. A change of patient asks nothing about it.
    std::function<bool()> pendingForNobody;
};

// Binds one holder of patient data (a window, a drawing, a panel) to one patient ID, set when the
// holder is filled. When the current patient becomes another one, `onOtherPatient` runs with the
// new ID: the holder reloads from that patient's record, empties itself or closes, as its road
// requires (it rebinds with bindTo when it is filled again). Before it does, the holder's unsaved
// work is dealt with as its UnsavedWork says; when the user chose to stay (or a store failed) the
// holder stays bound to its patient with its work, shows that patient, writes nowhere else, and
// is asked again the next time it follows in a later action. A holder about to show or write
// calls sync(), which runs the same follow at once when the announcement has not come yet. The
// binding belongs to its owner (a QObject child) and goes with it.
//
// One rule over the three states of the current patient (CurrentPatientModel::patientId()):
//
//   current patient          holder with unstored work         holder without it
//                            (asked or kept)
//   its own                  works for him                     works for him
//   another                  asked when it follows (sync, an   follows him
//                            announcement); stays: names its
//                            own, hands nothing on
//   none: no ID, the         as another, without the question: keeps what it holds, hands on
//   reserved record, a new   names its own, refuses every      as before (nothing of it
//   record being typed       hand-over with the reason; asked  follows anyone)
//                            when a patient is next current
//
// standsOnAnother() is true in the cells that name the holder's own patient and refuse; sync()
// is true only in the first row. In every state a road that would empty or replace the work
// (the image window's picture: the start menu's image button, the card's "Image", a picture
// handed in) settles it first with the same question, and "stay" keeps it; so it does with work
// the holder holds while bound to nobody (UnsavedWork::pendingForNobody). A holder handed work
// for a patient other than the current one (the image window's picture, bound to its patient,
// given to the drawing editor while none is current) is bound to that patient by followTo(),
// never to whoever is made current next.
class PatientBinding : public QObject {
    Q_OBJECT
public:
    // A holder with no work of its own to lose.
    PatientBinding(QObject* owner, std::function<void(qint64 current)> onOtherPatient);
    PatientBinding(QObject* owner, UnsavedWork work, std::function<void(qint64 current)> onOtherPatient);
    ~PatientBinding() override;

    // Filled for this patient (0: for nobody).
    void bindTo(qint64 patient) { m_patient = patient; }
    void unbind() { m_patient = 0; }
    qint64 patient() const { return m_patient; }
    bool isBound() const { return m_patient != 0; }
    // Bound to the current patient.
    bool isCurrent() const;
    // Bound to a patient while another one is current (it stayed there), or while none is and it
    // holds unstored work of its patient's: nothing it holds may be shown or used for the current
    // patient (or for whoever is made current next), and nothing of his put into it.
    bool standsOnAnother() const;
    // Holds work of its patient's that is not stored and that the user decides about or that is
    // put aside for him (the UnsavedWork has `ask` or `keep`).
    bool holdsUnstoredWork() const;
    // Follows the current patient now when it is bound to another one; true when it stands on
    // the current patient afterwards. False also when the holder stayed on its own patient (the
    // user chose so now or earlier in this action, or its work could not be stored): callers
    // then show and write nothing of the current patient's.
    bool sync();
    // Follows this patient (not the current one) as it would follow him made current: its
    // unsaved work settled first, then `onOtherPatient` with his ID; true when it is bound to him
    // afterwards (false, as it was, when the user chose to stay).
    bool followTo(qint64 patient);
    // Deals with the unsaved work as before a follow, without following: true when nothing is
    // left unsaved that the holder may lose (stored, discarded, put aside or none), false to stay.
    // Bound to nobody, it asks about the work of nobody's (UnsavedWork::pendingForNobody).
    // At the program's end, `answeredToEnd` runs as soon as the user answered so that the program
    // may end (store or discard), before what he chose is done.
    bool settleUnsavedWork(UnsavedMoment when = UnsavedMoment::OtherPatient,
                           const std::function<void()>& answeredToEnd = {});
    // Why the last settleUnsavedWork() that returned false did: the user stayed (Stayed) or the
    // store he chose failed (NotStored).
    EndSettlement lastUnsettled() const { return m_lastUnsettled; }
    // The user chose to stay with the holder's work in the user action going on (it is not asked
    // again in it): a road that goes on in the same action leaves that work as it is.
    bool keptInThisAction() const { return m_stayed; }
    // The holder holds work that only the user can decide about (it would be asked): its
    // patient's, or, bound to nobody, the work of nobody's.
    bool holdsAskedWork() const;

    // Before the program ends: every holder with work the user must decide about is asked, one
    // after the other; as soon as one stays or its store fails, the rest are not asked (the
    // program must not end). The work of the holders that were answered is stored or may be
    // dropped with their windows. `answeredToEnd` runs at each answer that lets the program end,
    // before its store (the end is marked then: nothing may start for windows about to go).
    static EndSettlement settleAllBeforeProgramEnd(const std::function<void()>& answeredToEnd = {});

private:
    void follow(const std::function<qint64()>& target);
    void stayedInThisAction();
    void endActionLater();
    void endActionAt(int level);

    qint64 m_patient = 0;
    UnsavedWork m_work;
    std::function<void(qint64)> m_onOtherPatient;
    bool m_following = false;
    bool m_stayed = false;  // stayed in the user action going on: not asked again in it
    EndSettlement m_lastUnsettled = EndSettlement::Stayed;
};

}  // namespace quendra::patients
