#pragma once
// The stored drawings (a patient's drawing or superimposition picture) the user has seen in this
// run: shown by the drawing editor, or stored by the program at his word. Only a stored drawing
// so known may be replaced without asking; one stored by another run, or changed since, is not
// known, whatever it holds.
#include <QByteArray>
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
    // What is stored there could not be shown: it is not known, whatever was seen before.
    void forget(qint64 patient, DrawingField field) { m_seen.erase({patient, field}); }
    // Whether the field's stored bytes are the ones last shown or stored for the patient.
    bool known(qint64 patient, DrawingField field, const QByteArray& bytes) const;
    // A new run: nothing seen.
    void reset() { m_seen.clear(); }

private:
    std::map<std::pair<qint64, DrawingField>, QByteArray> m_seen;  // the bytes' digest
};

SeenDrawings& seenDrawings();

}  // namespace quendra::patients
