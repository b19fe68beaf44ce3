#pragma once
// The live landmark record of the current patient. The landmark-record window's text boxes show
// it and its data control stores it with the patient; every other window reads and writes the
// landmarks here. It also holds the mark of the last stored landmark (the x box shown in red).
#include <QObject>

#include "common/RecordPunti.h"

namespace quendra::intake {

class PuntiModel : public QObject {
    Q_OBJECT
public:
    explicit PuntiModel(QObject* parent = nullptr);

    const RecordPunti& record() const { return m_record; }
    const QString& text(int slot) const { return m_record.text(slot); }
    // Writes one slot; the last writer wins.
    void setText(int slot, const QString& text);
    // Replaces every slot (a data control that moved to another patient).
    void setRecord(const RecordPunti& record);
    // Empties slots 0..63 and 68..71; the spare slots and the ID stay.
    void clearLandmarks();
    // Empties every slot and drops the mark (the window showing the record was unloaded).
    void reset();

    bool isPlaced(int xSlot) const { return m_record.isPlaced(xSlot); }
    bool isComplete() const { return m_record.isComplete(); }
    std::optional<int> firstMissingSlot() const { return m_record.firstMissingSlot(); }

    // The x slot shown in red as the last stored landmark; -1 when none.
    int markedSlot() const { return m_marked; }
    void setMarkedSlot(int xSlot);

signals:
    void slotChanged(int slot, const QString& text);
    void markChanged(int xSlot);

private:
    RecordPunti m_record;
    int m_marked = -1;
};

// The landmark record of the current patient (shown and stored by the landmark-record window).
// The tracing view's working and frozen copies are the tracing's own (tracing/core/TracingCopies).
PuntiModel& landmarkRecord();

}  // namespace quendra::intake
