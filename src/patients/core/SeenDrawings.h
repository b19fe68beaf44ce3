#pragma once
// The stored drawings (a patient's drawing or superimposition picture) the user has seen in this
// run: shown by the drawing editor, or stored by the program at his word. Only a stored drawing
// so known may be replaced without asking; one stored by another run, or changed since, is not
// known, whatever it holds.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <map>
#include <utility>

namespace quendra::patients {

enum class DrawingField { Drawing, Superimposition };
inline DrawingField drawingField(bool superimposition)
{
    return superimposition ? DrawingField::Superimposition : DrawingField::Drawing;
}

class SeenDrawings {
public:
    // These stored bytes of the patient's field were shown or stored.
    void seen(qint64 patient, DrawingField field, const QByteArray& bytes);
    // These stored bytes could not be shown, for `why` (the drawing editor's words): not known,
    // whatever was seen before, and the reason kept with them, so that a road that must not
    // decode them again (the program's end, when no decoder starts) can still say why.
    void notShown(qint64 patient, DrawingField field, const QByteArray& bytes, const QString& why);
    // Whether the field's stored bytes are the ones last shown or stored for the patient.
    bool known(qint64 patient, DrawingField field, const QByteArray& bytes) const;
    // Why these stored bytes could not be shown when last read in this run (empty: they were
    // shown, or not read, or other bytes are stored there now).
    QString notShownWhy(qint64 patient, DrawingField field, const QByteArray& bytes) const;
    // A new run: nothing seen.
    void reset() { m_seen.clear(); }

private:
    struct Read {
        QByteArray digest;  // the bytes'
        bool shown = false;
        QString why;  // not shown: why
    };
    std::map<std::pair<qint64, DrawingField>, Read> m_seen;
};

SeenDrawings& seenDrawings();

}  // namespace quendra::patients
