/*
 * Remembers, per patient and field, a SHA-256 digest of the stored bytes last read in this run,
 * whether they were shown, and why not; both queries answer only when the bytes now stored digest
 * the same.
 */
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
    // Patient 0 or empty bytes records nothing and leaves any earlier entry in place.
    if (patient != 0 && !bytes.isEmpty())
        m_seen[{patient, field}] = Read{digest(bytes), true, {}};
}

void SeenDrawings::notShown(qint64 patient, DrawingField field, const QByteArray& bytes, const QString& why)
{
    if (patient != 0 && !bytes.isEmpty())
        m_seen[{patient, field}] = Read{digest(bytes), false, why};
    else
        m_seen.erase({patient, field});
}

bool SeenDrawings::known(qint64 patient, DrawingField field, const QByteArray& bytes) const
{
    const auto it = m_seen.find({patient, field});
    // Changed bytes under the same key give false.
    return it != m_seen.end() && it->second.shown && it->second.digest == digest(bytes);
}

QString SeenDrawings::notShownWhy(qint64 patient, DrawingField field, const QByteArray& bytes) const
{
    const auto it = m_seen.find({patient, field});
    if (it == m_seen.end() || it->second.shown || it->second.digest != digest(bytes))
        return {};
    return it->second.why;
}

SeenDrawings& seenDrawings()
{
    // One instance for the whole program, built on the first call.
    static SeenDrawings seen;
    return seen;
}

}  // namespace quendra::patients
