#include "patients/core/SeenDrawings.h"

#include <QCryptographicHash>

namespace quendra::patients {

namespace {

QByteArray digest(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

}  // namespace

void SeenDrawings::seen(qint64 patient, DrawingField field, const QByteArray& bytes)
{
    if (patient != 0 && !bytes.isEmpty())
        m_seen[{patient, field}] = digest(bytes);
}

bool SeenDrawings::known(qint64 patient, DrawingField field, const QByteArray& bytes) const
{
    const auto it = m_seen.find({patient, field});
    return it != m_seen.end() && it->second == digest(bytes);
}

SeenDrawings& seenDrawings()
{
    static SeenDrawings seen;
    return seen;
}

}  // namespace quendra::patients
