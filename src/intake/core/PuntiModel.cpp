/*
 * Keeps one patient's landmark texts, age and class flags in memory and syncs them with that
 * patient's Pazienti row through a lazily opened RecordCursor. readRow copies a row into both the
 * live values and the m_loaded/m_loadedEta/m_loadedFlags snapshot. store writes only the fields
 * whose live value differs from that snapshot, then resets it. positionOn stores before it seeks,
 * so edits go to the patient they were made on; the setters signal only a real change.
 */
#include "intake/core/PuntiModel.h"

#include "platform/FieldCodec.h"
#include "platform/RecordCursor.h"

namespace quendra::intake {

namespace {

const QString kTable = QStringLiteral("Pazienti");
const QString kEta = QStringLiteral("Eta");
// the fields of the class flags, in the order of PuntiModel::flags()
const char* const kFlagFields[PuntiModel::FlagCount] = {
    "prima", "seconda", "terza", "ipomand", "normomand", "ipermand",
    "Ipomax", "Normomax", "Ipermax", "BL1_2", "BL1_3"};

// Slots without a field name are skipped by both readRow and store, so they are never read from or
// written to the row.
bool isStored(int slot)
{
    return !RecordPunti::fieldName(slot).isEmpty();
}

}  // namespace

PuntiModel::PuntiModel(QObject* parent) : QObject(parent) {}

PuntiModel::~PuntiModel() = default;

// An unchanged text returns early: no signal, and the parsed landmarks stay cached.
void PuntiModel::setText(int slot, const QString& text)
{
    if (m_record.text(slot) == text)
        return;
    m_record.setText(slot, text);
    m_landmarks.reset();
    emit slotChanged(slot, text);
}

const LandmarkSet& PuntiModel::landmarks() const
{
    const QLocale loc;
    // The cache is rebuilt when the locale's name differs from the one it was parsed in, because
    // the texts carry locale decimals.
    if (!m_landmarks || m_landmarksLocale != loc.name()) {
        m_landmarks = LandmarkSet(m_record, loc);
        m_landmarksLocale = loc.name();
    }
    return *m_landmarks;
}

void PuntiModel::setRecord(const RecordPunti& record)
{
    for (int i = 0; i < RecordPunti::SlotCount; ++i)
        setText(i, record.text(i));
}

void PuntiModel::clearLandmarks()
{
    RecordPunti cleared = m_record;
    cleared.clearLandmarks();
    setRecord(cleared);
}

void PuntiModel::setEta(const QString& eta)
{
    if (m_eta == eta)
        return;
    m_eta = eta;
    emit etaChanged(eta);
}

QList<bool> PuntiModel::flags() const
{
    return QList<bool>(m_flags.begin(), m_flags.end());
}

void PuntiModel::setFlag(int i, bool on)
{
    if (m_flags.at(size_t(i)) == on)
        return;
    m_flags.at(size_t(i)) = on;
    emit flagChanged(i, on);
}

void PuntiModel::setFlags(const QList<bool>& flags)
{
    for (int i = 0; i < FlagCount && i < flags.size(); ++i)
        setFlag(i, flags[i]);
}

void PuntiModel::reset()
{
    // With m_positioned false and no key, a later positionOn skips its store step, so the emptied
    // values never reach the row.
    m_positioned = false;
    m_key.reset();
    if (m_cursor)
        m_cursor->close();
    setRecord(RecordPunti());
    m_loaded = RecordPunti();
    setEta(QString());
    m_loadedEta.clear();
    clearFlags();
    m_loadedFlags = {};
    setMarkedSlot(-1);
}

void PuntiModel::setMarkedSlot(int xSlot)
{
    if (m_marked == xSlot)
        return;
    m_marked = xSlot;
    emit markChanged(xSlot);
}

// Always returns false so callers can write return fail(...); in quiet mode the handler is skipped
// but lastError() still holds the text.
bool PuntiModel::fail(const QString& description)
{
    m_error = description;
    if (m_onError && !m_quiet)
        m_onError(description);
    return false;
}

bool PuntiModel::ensureCursor()
{
    if (!m_cursor)
        m_cursor = std::make_unique<RecordCursor>();
    if (m_cursor->isOpen())
        return true;
    m_cursor->setTable(kTable);
    if (!m_cursor->open())
        return false;
    // opened again (the database was closed meanwhile): back on the patient it stood on
    if (m_key && m_cursor->seekKey(m_key) != RecordCursor::Seek::Found)
        m_cursor->moveNowhere(true);
    return true;
}

void PuntiModel::readRow()
{
    const RecordCursor& c = *m_cursor;
    const bool found = c.hasCurrent();
    auto shown = [&c, found](const QString& field) {
        if (!found)
            return QString();
        const QString canonical = c.resolveField(field);
        if (canonical.isEmpty())
            return QString();
        return fieldcodec::shown(c.fieldKind(canonical), c.value(canonical)).toString();
    };
    // The bookmark becomes the key. Without a current row there is no key and every stored field
    // reads as empty.
    m_key = found ? std::optional(c.bookmark().toLongLong()) : std::nullopt;
    RecordPunti read = m_record;  // the spare slots are stored nowhere and stay
    for (int slot = 0; slot < RecordPunti::SlotCount; ++slot)
        if (isStored(slot))
            read.setText(slot, shown(RecordPunti::fieldName(slot)));
    // The snapshot is taken before setRecord so that a following store() finds no difference
    // between what was read and the live values.
    m_loaded = read;
    m_loadedEta = shown(kEta);
    std::array<bool, FlagCount> flags{};
    for (int i = 0; i < FlagCount; ++i) {
        const QString canonical = found ? c.resolveField(QString::fromLatin1(kFlagFields[i])) : QString();
        // A flag whose field the table lacks reads as false.
        flags.at(size_t(i)) = !canonical.isEmpty() &&
                              fieldcodec::shown(c.fieldKind(canonical), c.value(canonical)).toBool();
    }
    m_loadedFlags = flags;
    setRecord(read);
    setEta(m_loadedEta);
    setFlags(QList<bool>(flags.begin(), flags.end()));
}

bool PuntiModel::positionOn(std::optional<qint64> key)
{
    m_error.clear();
    if (!ensureCursor())
        return fail(m_cursor->lastError().description);
    // leaving a patient stores what changed; a refused save keeps the record where it is
    if (m_positioned && m_key && !store())
        return false;
    // A missing key is sought as -1. Only a failed seek is an error; a key with no row still reads
    // (every stored slot empty) and returns false through m_key.
    if (m_cursor->seekKey(key ? key : std::optional<qint64>(-1)) == RecordCursor::Seek::Failed)
        return fail(m_cursor->lastError().description);
    readRow();
    m_positioned = true;
    emit positioned(m_key);
    return m_key.has_value();
}

bool PuntiModel::positionOn(const QString& idText)
{
    const std::optional<qint64> key = fieldcodec::key(idText);
    return positionOn(key ? key : std::optional<qint64>(-1));
}

void PuntiModel::ensurePositioned()
{
    if (m_positioned)
        return;
    m_error.clear();
    // Key and cursor are dropped so ensureCursor opens afresh without seeking back, leaving it on
    // the table's first record.
    m_key.reset();
    if (m_cursor)
        m_cursor->close();
    if (!ensureCursor()) {  // stands on the first record
        fail(m_cursor->lastError().description);
        return;
    }
    readRow();
    m_positioned = true;
    emit positioned(m_key);
}

bool PuntiModel::store()
{
    m_error.clear();
    // Without a patient this returns false without calling fail, so lastError() stays empty.
    if (!m_positioned || !m_key)
        return false;
    if (!ensureCursor())
        return fail(m_cursor->lastError().description);
    if (!m_cursor->hasCurrent())
        return false;
    QStringList fields;
    QVariantList values;
    auto put = [&](const QString& field, const QVariant& shown) {
        const QString canonical = m_cursor->resolveField(field);
        if (canonical.isEmpty())
            return;
        fields << canonical;
        values << fieldcodec::stored(m_cursor->fieldKind(canonical), shown);
    };
    for (int slot = 0; slot < RecordPunti::SlotCount; ++slot)
        if (slot != RecordPunti::ID && isStored(slot) && m_record.text(slot) != m_loaded.text(slot))
            put(RecordPunti::fieldName(slot), m_record.text(slot));
    if (m_eta != m_loadedEta)
        put(kEta, m_eta);
    for (int i = 0; i < FlagCount; ++i)
        if (m_flags.at(size_t(i)) != m_loadedFlags.at(size_t(i)))
            put(QString::fromLatin1(kFlagFields[i]), m_flags.at(size_t(i)));
    if (fields.isEmpty())
        return true;
    if (!m_cursor->write(fields, values))
        return fail(m_cursor->lastError().description);
    m_cursor->reread();
    // After a write the snapshot equals the live values, so the next store writes nothing until
    // something changes.
    m_loaded = m_record;
    m_loadedEta = m_eta;
    m_loadedFlags = m_flags;
    return true;
}

bool PuntiModel::place(int xSlot, const QString& x, const QString& y)
{
    setText(xSlot, x);
    // Both slots change before the single store, so x and y go to the row in one write.
    setText(RecordPunti::yOf(xSlot), y);
    return store();
}

bool PuntiModel::remove(int xSlot)
{
    // Only the x slot is emptied; the y text stays in the record.
    setText(xSlot, QString());
    return store();
}

PuntiModel& landmarkRecord()
{
    // Never destroyed: its cursor must not outlive the database's own state at the program's end.
    static PuntiModel* patient = new PuntiModel;
    return *patient;
}

}  // namespace quendra::intake
