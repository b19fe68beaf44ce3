/*
 * Keeps the letterhead's four lines and colour in memory, read lazily from the lowest-ID record of
 * the settings table by ensureLoaded, which every getter, setter and save calls first. Setters
 * change only that copy and emit changed when the value really differs. save writes the copy back
 * by updating that same record, or by inserting one when the table has none. The single instance
 * clears its loaded flag when the database closes, as reset does, so the next use reads the record
 * afresh.
 */
#include "patients/core/Letterhead.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "common/Units.h"
#include "platform/Database.h"
#include "platform/FieldCodec.h"

namespace quendra::patients {

namespace {

// The name is quoted because it contains a hyphen, which SQL would otherwise read as a minus.
const QString kTable = QStringLiteral("\"Impost-Taratura\"");

// The settings record is the first record of its table.
std::optional<qint64> settingsRecordId(QSqlDatabase& db)
{
    QSqlQuery q(db);
    // Lowest ID first, the same record ensureLoaded reads; a table with no record gives no value,
    // and save then inserts one.
    if (!q.exec(QStringLiteral("SELECT \"ID\" FROM %1 ORDER BY \"ID\" LIMIT 1").arg(kTable)) || !q.next())
        return std::nullopt;
    return q.value(0).toLongLong();
}

}  // namespace

Letterhead& Letterhead::instance()
{
    static Letterhead* model = [] {
        auto* m = new Letterhead();
        // the next database is another file: read afresh, but open nothing while closing
        Database::addCloseListener([m] { m->m_loaded = false; });
        return m;
    }();
    return *model;
}

Letterhead::Letterhead() = default;

void Letterhead::ensureLoaded()
{
    if (m_loaded)
        return;
    // Set before reading, so a database that does not open or an empty table leaves empty lines
    // and no colour, without reading again until reset or a close.
    m_loaded = true;
    m_lines = {};
    m_colour.reset();
    QSqlDatabase db = Database::open();
    if (!db.isOpen())
        return;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT \"Int1\", \"Int2\", \"Int3\", \"Int4\", \"Colore\" FROM %1 "
                               "ORDER BY \"ID\" LIMIT 1")
                    .arg(kTable)) ||
        !q.next())
        return;
    for (int i = 0; i < kLines; ++i)
        m_lines[size_t(i)] = q.value(i).toString();
    bool ok = false;
    // Only a whole number from 0 to 0xFFFFFF is kept: an empty field, "abc" or "-1" leaves no
    // colour.
    const qint64 colour = q.value(4).toString().trimmed().toLongLong(&ok);
    if (ok && colour >= 0 && colour <= 0xFFFFFF)
        m_colour = quint32(colour);
}

QString Letterhead::line(int number)
{
    if (number < 1 || number > kLines)
        return QString();
    ensureLoaded();
    return m_lines[size_t(number - 1)];
}

QStringList Letterhead::lines()
{
    ensureLoaded();
    return QStringList(m_lines.begin(), m_lines.end());
}

std::optional<quint32> Letterhead::colourNumber()
{
    ensureLoaded();
    return m_colour;
}

QColor Letterhead::textColour(const QColor& fallback)
{
    const auto c = colourNumber();
    return c ? fromVbColor(*c) : fallback;
}

void Letterhead::setLine(int number, const QString& text)
{
    if (number < 1 || number > kLines)
        return;
    ensureLoaded();
    QString& slot = m_lines[size_t(number - 1)];
    if (slot == text)
        return;
    slot = text;
    emit changed();
}

void Letterhead::setColourNumber(quint32 vbColour)
{
    ensureLoaded();
    if (m_colour == vbColour)
        return;
    m_colour = vbColour;
    emit changed();
}

bool Letterhead::save()
{
    ensureLoaded();
    m_lastError.clear();
    QSqlDatabase db = Database::open();
    if (!db.isOpen()) {
        m_lastError = Database::lastOpenError();
        return false;
    }
    // No colour is written as an empty text, which ensureLoaded reads back as no colour because it
    // is no number.
    const QVariant colour = m_colour ? QVariant(QString::number(*m_colour)) : QVariant(QString());
    QSqlQuery q(db);
    if (const auto id = settingsRecordId(db)) {
        q.prepare(QStringLiteral("UPDATE %1 SET \"Int1\" = ?, \"Int2\" = ?, \"Int3\" = ?, \"Int4\" = ?, "
                                 "\"Colore\" = ? WHERE \"ID\" = ?")
                      .arg(kTable));
        for (const QString& l : m_lines)
            q.addBindValue(fieldcodec::wellFormedText(l));
        q.addBindValue(colour);
        q.addBindValue(*id);
    } else {
        q.prepare(QStringLiteral("INSERT INTO %1 (\"Int1\", \"Int2\", \"Int3\", \"Int4\", \"Colore\") "
                                 "VALUES (?, ?, ?, ?, ?)")
                      .arg(kTable));
        for (const QString& l : m_lines)
            q.addBindValue(fieldcodec::wellFormedText(l));
        q.addBindValue(colour);
    }
    if (Database::execWrite(q))
        return true;
    m_lastError = Database::describeError(q.lastError());
    return false;
}

void Letterhead::reset()
{
    // Observers are told only when something had been read, since nothing was shown from an
    // unloaded model.
    const bool had = m_loaded;
    m_loaded = false;
    m_lines = {};
    m_colour.reset();
    if (had)
        emit changed();
}

}  // namespace quendra::patients
