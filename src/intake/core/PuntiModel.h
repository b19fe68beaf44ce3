#pragma once
// The live landmark record of the current patient. It reads the landmark fields of a patient row
// through a cursor of its own and stores them there, so no window is needed to read, place or
// take back a landmark; the landmark-record window's text boxes only show it. Every other window
// reads and writes the landmarks here. It also holds the age used by the analyses (`Eta`, stored
// with the landmarks), the eleven class flags the automatic diagnosis gave the patient (stored
// with the landmarks; the window's check boxes only show them) and the mark of the last stored
// landmark (the x box shown in red).
//
// The texts are as the boxes show them (numbers in the locale); they are stored with '.'
// decimals. Like a data control, the record saves what changed before it moves to another
// patient, and a save the database refuses keeps the texts and cancels the move.
#include <QList>
#include <QObject>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "common/LandmarkSet.h"
#include "common/RecordPunti.h"

namespace quendra {
class RecordCursor;
}

namespace quendra::intake {

class PuntiModel : public QObject {
    Q_OBJECT
public:
    explicit PuntiModel(QObject* parent = nullptr);
    ~PuntiModel() override;

    const RecordPunti& record() const { return m_record; }
    // The landmarks as numbers, read once from the texts in the locale that shows them.
    const LandmarkSet& landmarks() const;
    const QString& text(int slot) const { return m_record.text(slot); }
    // Writes one slot; the last writer wins. Stored by store() or by the next move.
    void setText(int slot, const QString& text);
    // Replaces every slot.
    void setRecord(const RecordPunti& record);
    // Empties slots 0..63 and 68..71; the spare slots and the ID stay.
    void clearLandmarks();
    // Forgets the record: every slot empty, no mark, no patient (the window showing it was
    // unloaded). Nothing is stored.
    void reset();

    // The age in years the analyses used (`Eta`), as text.
    const QString& eta() const { return m_eta; }
    void setEta(const QString& eta);

    // The eleven class flags in their stored order: first, second and third class; hypo-, normo-
    // and hyperdivergent mandible; hypo-, normo- and hyperdivergent maxilla; class II division 1
    // and division 2. Stored by store() or by the next move.
    static constexpr int FlagCount = 11;
    QList<bool> flags() const;
    bool flag(int i) const { return m_flags.at(size_t(i)); }
    void setFlag(int i, bool on);
    // The first `flags.size()` flags (at most eleven); the others stay.
    void setFlags(const QList<bool>& flags);
    void clearFlags() { setFlags(QList<bool>(FlagCount, false)); }

    // ---- the patient row ------------------------------------------------------------------
    // Stands on the patient with this key (its landmarks read afresh, the ones of the patient
    // left stored first); false when there is no such patient (every stored slot then empty)
    // or the record left could not be stored (the record stays where it was).
    bool positionOn(std::optional<qint64> key);
    bool positionOn(const QString& idText);
    // A record nobody has positioned stands on the first record of the table, where the
    // landmark-record window stands when it is loaded.
    void ensurePositioned();
    bool isPositioned() const { return m_positioned; }
    // The patient the record stands on (none: no patient).
    std::optional<qint64> key() const { return m_key; }
    // Writes the changed slots (and the age) to the patient row now; false when it stands on no
    // patient or the database refused (lastError() says why, the error handler was told).
    bool store();
    // Places a landmark: its x and y (as shown) into the x slot and its y slot, stored at once.
    bool place(int xSlot, const QString& x, const QString& y);
    // Takes a point back: its x slot emptied, stored at once.
    bool remove(int xSlot);
    // Why the last store failed (empty when it did not).
    QString lastError() const { return m_error; }
    // Told every failure of the database (the windows show it); none: nobody is told.
    void setErrorHandler(std::function<void(const QString&)> handler) { m_onError = std::move(handler); }
    // While quiet, failures are only kept in lastError() (a caller that asks the user itself).
    void setErrorsQuiet(bool quiet) { m_quiet = quiet; }

    // ---- queries ------------------------------------------------------------------------------
    bool isPlaced(int xSlot) const { return m_record.isPlaced(xSlot); }
    bool isComplete() const { return m_record.isComplete(); }
    std::optional<int> firstMissingSlot() const { return m_record.firstMissingSlot(); }

    // The x slot shown in red as the last stored landmark; -1 when none.
    int markedSlot() const { return m_marked; }
    void setMarkedSlot(int xSlot);

signals:
    void slotChanged(int slot, const QString& text);
    void markChanged(int xSlot);
    void etaChanged(const QString& eta);
    void flagChanged(int i, bool on);
    // The record stands on another patient (or again on the same one, read afresh).
    void positioned(std::optional<qint64> key);

private:
    bool ensureCursor();
    void readRow();
    bool fail(const QString& description);

    RecordPunti m_record;
    mutable std::optional<LandmarkSet> m_landmarks;  // read from m_record when first asked
    mutable QString m_landmarksLocale;
    RecordPunti m_loaded;  // the slots as last read or stored
    QString m_eta;
    QString m_loadedEta;
    std::array<bool, FlagCount> m_flags{};
    std::array<bool, FlagCount> m_loadedFlags{};
    int m_marked = -1;
    bool m_positioned = false;
    std::optional<qint64> m_key;
    std::unique_ptr<RecordCursor> m_cursor;
    QString m_error;
    std::function<void(const QString&)> m_onError;
    bool m_quiet = false;
};

// The landmark record of the current patient (shown by the landmark-record window).
// The tracing view's working and frozen copies are the tracing's own (tracing/core/TracingCopies).
PuntiModel& landmarkRecord();

}  // namespace quendra::intake
