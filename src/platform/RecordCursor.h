#pragma once
// The record cursor under a data control: a position on a record source of the patient database,
// the current row, the edits begun on it and the writes that save them. No widgets: the data
// control adds the bound controls, the events and the navigator on top of it.
//
// Two ways of walking a source stand behind one interface (RecordSet below):
//  - a table is walked as a keyset: the keys in key order ("PrimaryKey" = `ID`) are read once
//    when it opens, each row is read afresh when the cursor stands on it; rows other cursors
//    added are found by a seek, rows they deleted are skipped; its large columns (rich-text
//    notes, pictures) are left out of that read and read one by one when value() is first asked
//    for them, so a cursor that only walks or shows small fields never reads a note;
//  - a view or a query built by code is walked as a row cache: its rows are kept as they are
//    read, in blocks that each run the statement afresh and let it go; it is read-only.
// No statement stays open between two calls (an open read would keep the file as it was and
// refuse every later write of the program).
//
// Where the cursor stands is one state (Position) with an index in the source's order. Getters
// never open or move anything and read nothing but a large column asked for; the data control
// opens the source on first use.
//
// Every failure sets lastError() and is handed to the error sink at the point it happens, so the
// data control raises its Error event in the same order as the rest of the operation.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Database.h"

namespace quendra {

// Error numbers raised by the data control (the engine numbers the windows test).
namespace DataError {
inline constexpr int None = 0;
inline constexpr int InvalidArgument = 3001;   // unsupported comparison, bad key
inline constexpr int NoCurrentRecord = 3021;   // the operation needs a current record
inline constexpr int DuplicateKey = 3022;      // the key already exists
inline constexpr int ReadOnly = 3027;          // the source cannot be changed
inline constexpr int CannotOpen = 3078;        // the record source cannot be opened
inline constexpr int SyntaxError = 3075;       // the query text is malformed
inline constexpr int ItemNotFound = 3265;      // no field of that name
inline constexpr int WriteFailed = 3197;       // the database refused the write
inline constexpr int NotADate = 3421;          // a date field holds a text that is no date
inline constexpr int NotTable = 3251;          // Seek/Index on a source that is no table
inline constexpr int ActionCancelled = 3426;   // a Validate handler cancelled the operation
inline constexpr int Locked = 3260;            // another program holds a lock on the database
inline constexpr int OtherRecord = 3200;       // a window of one record stands on another one
}  // namespace DataError

// How a source is walked: by its keys (a table) or by its rows kept as read (a view, a query).
class RecordSet {
public:
    enum class Read { Found, Missing, Failed };
    using ErrorSink = std::function<void(int number, const QString& description)>;

    virtual ~RecordSet();
    // Runs the source's statement; false after reporting why.
    virtual bool open(const ErrorSink& fail) = 0;
    virtual bool isReadOnly() const = 0;
    // Columns of the source in their stored spelling.
    virtual const QStringList& columns() const = 0;
    // Records known now (a row cache not read to its end knows its count from the database).
    virtual qint64 count() const = 0;
    // The row at `index`, or the nearest one in `direction` (+1 or -1) when rows there have gone
    // meanwhile; `index` is moved to where the row was found. Missing: no row there.
    virtual Read rowAt(qint64& index, int direction, QVariantList& row, const ErrorSink& fail) = 0;
    // Reads the source to its end (nothing to do for a keyset).
    virtual void readAll() = 0;
};

class RecordCursor {
public:
    enum class Position {
        Empty,        // the source has no records (before the first and after the last at once)
        BeforeFirst,  // before the first record
        OnRecord,     // on the record at index()
        AfterLast,    // after the last record; also after a seek or find that found nothing
        Deleted,      // the record at index() was deleted; index() now holds the one after it
        NewRecord,    // a record begun by beginNew(), not yet written
        OffRecord,    // no record, between moves: a new record begun at index() was just
                      // written or dropped; the next move counts from index()
    };
    using Read = RecordSet::Read;
    using ErrorSink = RecordSet::ErrorSink;
    struct Error {
        int number = DataError::None;
        QString description;
    };
    enum class Seek { Found, NotFound, Failed };

    RecordCursor();
    ~RecordCursor();
    RecordCursor(const RecordCursor&) = delete;
    RecordCursor& operator=(const RecordCursor&) = delete;

    // Every failure is also given to `sink` (the data control's Error event).
    void setErrorSink(ErrorSink sink) { m_sink = std::move(sink); }

    // ---- source (takes effect at the next open) ------------------------------------------------
    void setTable(const QString& tableOrView);
    // Read-only; the columns take their kinds from `kindsFrom` (a table name; none: text, ID a
    // counter).
    void setQuery(const QString& sql, const QVariantList& params, const QString& kindsFrom);
    QString source() const { return m_source; }
    // A table (not a view, not a query): keys, seeks and writes exist.
    bool isTableSource() const { return m_mode == Mode::Table && !m_isView; }
    bool isReadOnly() const { return !isTableSource(); }

    // Opens the source on the program's open connection and stands on its first record.
    bool open();
    // Forgets the source's rows and every edit; the next open() starts afresh.
    void close();
    bool isOpen() const { return m_set != nullptr; }

    // ---- where it stands (no side effects) -----------------------------------------------------
    Position position() const { return m_state; }
    qint64 index() const { return m_pos; }
    qint64 count() const;
    bool isBof() const;
    bool isEof() const;
    bool hasCurrent() const { return m_state == Position::OnRecord; }
    bool isNew() const { return m_state == Position::NewRecord; }
    // The last seek or find found nothing.
    bool noMatch() const { return m_noMatch; }
    // Key of the current record (invalid without one) and of the record written last.
    QVariant bookmark() const;
    QVariant lastModified() const { return m_lastModified; }
    const Error& lastError() const { return m_error; }

    // ---- fields (no side effects) ----------------------------------------------------------------
    const QStringList& columns() const;
    // The stored spelling of a field given in any case; empty when there is none.
    QString resolveField(const QString& field) const;
    FieldKind fieldKind(const QString& field) const;
    // The stored value of a field of the current or new record, edits included. A large column
    // of a table's record is read on the first ask and kept until the cursor moves, reads the
    // record again or lets it go (releaseLargeValues); a read that fails is raised, gives an
    // invalid value, and write() then refuses to store that field.
    QVariant value(const QString& canonical) const;
    // The same, but a table's rich-text column as its stored UTF-8 bytes (QByteArray), as the
    // bound controls take it: a note of pictures is never turned into a string whole.
    QVariant storedValue(const QString& canonical) const;
    // A read of a table's note (a rich-text column) of the current record, the bytes storedValue
    // gives, that may run on another thread (on a connection of its own), and the size they have
    // now; none where the note is read here only (edits pending on it, no current record, a note
    // kept otherwise or none).
    std::function<std::optional<QByteArray>()> storedBytesReader(const QString& canonical, qint64* size) const;
    // Lets go of the large values read for the current record (their holders keep their copies);
    // the next value() reads them again.
    void releaseLargeValues();
    // Large values read from the database since the cursor was made (to check that none is read
    // that nobody asked for).
    qint64 largeValuesRead() const { return m_largeReads; }

    // ---- moves ---------------------------------------------------------------------------------
    // Stands on the record at `index` (or the nearest one in `direction` when rows there have
    // gone); out of range: before the first or after the last. False when none was found.
    bool moveTo(qint64 index, int direction);
    // Stands on no record: after the last (true) or before the first.
    void moveNowhere(bool afterLast);
    // Reads the source to its end (a row cache), so count() is exact.
    void readAll();
    // A table: stands on the record with that key (also one another cursor added since this one
    // opened), or after the last with noMatch() when there is none. Failed: a read failed and
    // the cursor stays where it was.
    Seek seekKey(std::optional<qint64> key);
    // A table: the key of the first record in key order whose field equals `value` (stored
    // form, text compared without regard to case, NULL matching NULL); the cursor does not
    // move (the data control seeks the key). Failed: the statement failed.
    Seek findKey(const QString& canonical, const QVariant& value, qint64& key);
    // A row cache: stands on the first row whose field equals `value`; false (and no move) when
    // there is none.
    bool findRow(const QString& canonical, const QVariant& value);
    void setNoMatch(bool noMatch) { m_noMatch = noMatch; }

    // ---- edits ---------------------------------------------------------------------------------
    // Begins a new, empty record where the cursor stands.
    void beginNew();
    // Drops a new record and returns to where it was begun.
    void cancelNew();
    // The current record is being edited (EditMode Edit).
    void markEditing()
    {
        if (m_state == Position::OnRecord)
            m_editing = true;
    }
    bool isEditing() const { return m_editing; }
    // Sets a field from code, written at the next write().
    void setPending(const QString& canonical, const QVariant& stored) { m_pending.insert(canonical, stored); }
    const QHash<QString, QVariant>& pending() const { return m_pending; }
    // Drops the edits made from code.
    void dropEdits();
    // A new record's ID as the counter will give it; true when it was taken just now.
    bool predictId();
    // Reads the current row again (after a write, or to drop edits).
    Read reread();
    // Writes the changed fields of the current or new record (stored form): an UPDATE of those
    // fields only, or an INSERT; a new record with nothing in it writes nothing. A rich-text
    // field given as UTF-8 bytes (QByteArray) is stored as text, those bytes. Afterwards a
    // new record is OffRecord (or Deleted, when it was begun where a record had been deleted).
    bool write(QStringList fields, QVariantList values);
    // Deletes the current record; the cursor is then Deleted.
    bool remove();

private:
    enum class Mode { Table, Query };
    enum class Large : char { InRow, Unread, Read, Failed };
    bool fail(int number, const QString& description) const;
    void standOn(qint64 index, QVariantList row);  // the row just read is the current record
    void clearRecord();          // no row, no edits; the index stays
    void settle(qint64 index);   // stands on no record at index
    Read readKey(qint64 key, QVariantList& row);
    qint64 nextCounterValue() const;

    QString m_source;  // table or view name, or the query text
    QString m_kindsFrom;
    QVariantList m_params;
    Mode m_mode = Mode::Table;
    bool m_isView = false;

    std::unique_ptr<RecordSet> m_set;
    class KeysetRecords* m_keyset = nullptr;  // m_set when the source is a table
    QHash<QString, int> m_colIndex;           // lower-case name -> column
    int m_keyCol = -1;                        // the column "ID"
    bool m_autoIncrement = true;

    Position m_state = Position::Empty;
    qint64 m_pos = -1;
    bool m_fromHole = false;  // the new record was begun where a record had been deleted
    bool m_noMatch = false;
    mutable QVariantList m_values;  // the current row as read, in column order
    mutable std::vector<Large> m_large;  // per column; empty: every value is in m_values
    mutable qint64 m_largeReads = 0;
    QHash<QString, QVariant> m_pending;  // canonical field -> stored value set by code
    bool m_editing = false;
    QVariant m_predictedId;
    QVariant m_lastModified;

    mutable Error m_error;
    ErrorSink m_sink;
    int m_closeListener = 0;
};

}  // namespace quendra
