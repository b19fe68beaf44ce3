#pragma once
// The data control: a window's own cursor on a record source of the patient database, with
// controls bound to the fields of its current record.
//
// Typical use in a window (names as the windows use them):
//  (a window saves its controls in Form::onUnload with Data1->unload(); the destructor also
//   saves, with the last values the bound widgets reported if they are already gone)
//
//     Data1 = new quendra::DataControl(this);        // create it before its bound controls
//     Data1->setRecordSource(table);                 // a table, a view, or setQuery()
//     Data1->bind("ID", txtFields[0]);
//     Data1->bind("cognome", txtFields[1]);           // field names are case-insensitive
//     ...
//     if (!Data1->seekKey(frmScheda->txtFields[0]->text()))   // text or number, blanks trimmed
//         ...                                                 // NoMatch() or lastError() say why
//
// Record sources:
//  - a table name: the control walks the table in key order ("PrimaryKey" = `ID`), sees every
//    row (also rows other controls added, when it seeks them or after Refresh) and can add,
//    change and delete rows;
//  - a view name (a stored query) or a query built by code (setQuery with bound parameters): rows
//    are read-only; edits made in bound controls are not written.
// The source is opened on first use (any move, any read, bind()) and the control then stands
// on its first record; Refresh() opens it again.
//
// Reading and writing:
//  - every positioning (move, seek, find, bookmark, refresh) reads the row afresh from the
//    database and shows it in the bound controls; an empty field shows as an empty text, an
//    unticked box or no picture;
//  - leaving a record (any positioning, AddNew, Refresh, unload, destruction) first raises
//    Validate and then saves the record when a bound control or setValue() changed a field;
//  - a save writes ONLY the fields changed through this control (compared with what it loaded),
//    so controls on the same row never overwrite each other's fields with stale values;
//  - a save that fails keeps the record and its edits, raises Error and the operation that
//    wanted to leave the record returns false (the control does not move);
//  - a seek or find that finds nothing leaves NO current record: bound controls go empty and
//    nothing is written anywhere until the control is positioned again (edits made meanwhile
//    are dropped);
//  - numbers and dates are stored in one fixed form ('.' decimals, ISO dates) and shown in the
//    user's locale by the bound controls; a date field is never given a text that is no date:
//    such a save fails with NotADate and the record keeps its edits; pictures are stored as the bytes they came with and
//    written back only when set or cleared; rich text is HTML.
//
// New records: AddNew() begins an empty record (bound controls go empty). As soon as one of its
// fields is edited the next counter value shows in the controls bound to `ID`; the row is
// written when the control leaves it or on Update()/UpdateRecord() and the control then stands
// on it. A new record nobody edited is dropped without writing anything.
//
// One record per window: a control on a table named by bindWindowsToOneRecord (the patient table)
// shows one record, the one its window was filled for: seekKey binds it to the key it sought, and
// it writes only to that record. Standing on another record (a move, a navigator, a bookmark
// took it there), it writes nothing: a save is refused with OtherRecord, the edits are dropped
// and the bound controls show what that record holds. The control that chooses the record (the
// patient card, the landmark record's walker) says so with setChoosesRecord: its moves bind it.
//
// Every operation returns false on failure after setting lastError() and emitting Error.
// Error numbers are those of DataError (platform/RecordCursor.h). The control stands on a
// RecordCursor (the source, where it stands, the row and its edits) and converts values with
// platform/FieldCodec; it adds the bound controls, the events and the navigator.
#include <QHash>
#include <QSet>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

#include "platform/BoundControl.h"
#include "platform/Database.h"
#include "platform/RecordCursor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

namespace quendra {

struct NoteReadLink;

class DataControl : public QObject {
    Q_OBJECT
public:
    // What is about to happen when Validate is raised.
    enum class Action {
        MoveFirst,
        MovePrevious,
        MoveNext,
        MoveLast,
        AddNew,
        Update,
        Delete,
        Find,
        Bookmark,
        Seek,
        Refresh,
        Unload,
    };
    Q_ENUM(Action)

    // Edit state of the current record.
    enum class EditMode { None, Edit, AddNew };

    explicit DataControl(QObject* parent = nullptr);
    ~DataControl() override;  // saves pending edits (as on unloading the window)

    // ---- record source ---------------------------------------------------------------------

    // A table or a view by name. Takes effect at the next use (or Refresh()). The record shown
    // so far is saved first; false (and nothing changes) when that save fails.
    bool setRecordSource(const QString& tableOrView);
    // A query built by code; every value that came from the user is a bound parameter ("?" in
    // the text). Read-only. `kindsFrom` names the table whose field kinds the columns take;
    // without one every column but `ID` is text.
    bool setQuery(const QString& sql, const QVariantList& params = {},
                  const QString& kindsFrom = QString());
    QString recordSource() const { return m_cursor.source(); }
    bool isReadOnly() const;

    // ---- bound controls (by field name, without regard to case) ------------------------------
    void bind(const QString& field, QLineEdit* w);
    // A label shows text, or a picture when the field is a picture field.
    void bind(const QString& field, QLabel* w);
    void bind(const QString& field, QCheckBox* w);
    void bind(const QString& field, QComboBox* w);
    void bind(const QString& field, QTextEdit* w);  // rich text (HTML)
    void bind(const QString& field, QPlainTextEdit* w);  // plain text over several lines
    // PictureHolder, the drawing surface PictureBox, the picture view ImageBox, or any other
    // widget implementing BindablePicture.
    void bind(const QString& field, BindablePicture* w);
    void bind(const QString& field, PictureHolder* w) { bind(field, static_cast<BindablePicture*>(w)); }
    // Any other kind of control: the data control takes ownership of the adapter.
    void bind(const QString& field, std::unique_ptr<BoundControl> adapter);
    // Drops every binding of that widget.
    void unbind(QObject* widget);

    // ---- movement ----------------------------------------------------------------------------
    bool MoveFirst();
    bool MoveLast();
    bool MoveNext();
    bool MovePrevious();
    bool BOF_();   // before the first record (also true on an empty source)
    bool EOF_();   // after the last record (also true on an empty source, and after a failed
                   // seek or find)

    // Only "PrimaryKey" (the key field `ID`) exists; false with NotTable/InvalidArgument else.
    bool setIndex(const QString& name);
    QString Index() const { return m_index; }
    // Seek on the key. Only "=" is supported. The key may be a number or a text; blanks around
    // it are ignored. NoMatch() tells whether it was found.
    bool Seek(const QString& comparison, const QVariant& key);
    // The first record, in the source's order, whose field equals value (a bound parameter;
    // text compared without regard to case; value in stored form).
    bool FindFirst(const QString& field, const QVariant& value);
    bool NoMatch() const { return m_cursor.noMatch(); }
    // setIndex("PrimaryKey") and Seek("=", key) in one: true when the record was found. False
    // with NoMatch() when there is none, or with lastError() when the seek could not run (no
    // table, a Validate handler cancelled, the record left could not be saved).
    bool seekKey(const QVariant& key);

    // ---- editing -----------------------------------------------------------------------------
    bool AddNew();
    bool Edit();
    // Writes the record begun by AddNew/Edit (and every change of the bound controls); the
    // control stays on it.
    bool Update();
    // The data control's own "update record": the same as Update().
    bool UpdateRecord() { return Update(); }
    // Saves the edits of the current record, as leaving it would, and stays on it: true when
    // they were written or there were none to write (a read-only source, edits refused as
    // another record's and dropped); false when the save failed and the record keeps its edits.
    bool saveEdits();
    // Drops the changes since the last save; a record begun by AddNew is dropped and the control
    // returns to the record it stood on before.
    bool CancelUpdate();
    // Removes the current record. The control then stands on no record until it is moved
    // (MoveNext goes to the record that followed, MovePrevious to the one before).
    bool Delete();
    EditMode editMode() const;
    // The current record holds edits not yet written (a bound control's or setValue()'s).
    bool hasChanges();

    // Opens the source again (saving pending edits first) and stands on its first record.
    bool Refresh();

    // Saves pending edits and closes the source (the window is unloaded). Bound controls stay
    // as they are; the next use opens the source again.
    bool unload();
    // Drops the unsaved edits and closes the source without writing anything (the user chose to
    // go on without them).
    void discard();

    // ---- notes read when seen -----------------------------------------------------------------
    // While deferred (its window hidden: nobody sees its notes), a move reads no rich-text field
    // (a note of pictures is megabytes): its bound boxes are emptied and stand as not read, and
    // are read when the notes are wanted again (setNotesDeferred(false), the window shown). A box
    // not read is never written and counts as no change. Every other field is read as always.
    void setNotesDeferred(bool deferred);
    bool notesDeferred() const { return m_notesDeferred; }
    // A note of many megabytes (a few photographs) is read on another thread when the deferral
    // ends, so the window answers at once whatever its notes' size: its box stands empty and
    // read-only until the note is there (a move meanwhile drops the read), and what is typed into
    // it meanwhile is kept and put after the note once it arrives (the caret after it). A save
    // meanwhile (leaving the record, the window's end) reads the note at once for that typing.
    static constexpr qint64 kNoteReadApart = 8 * 1024 * 1024;
    // A note is being read on another thread for a box, or laid into it (its document made on
    // that thread too, then taken by the box in one step and laid out by parts: what is typed
    // meanwhile is still kept, so a key typed as the note arrives never reaches its text).
    bool readingNotes() const;
    // The program's end: no note read apart is made ready any more, and those under way are
    // waited for (a note's document is built with the program's fonts, which go with it).
    static void endReadsApart();
    // Tests: run on the reading thread before each note read apart, so a test can hold a read
    // under way for as long as it looks at the window meanwhile (empty: none).
    static void setNoteReadHookForTests(std::function<void()> hook);
    // How many times a bound box was given a note read from the record since the control was made.
    qint64 notesRead() const { return m_notesRead; }

    // ---- one record per window -----------------------------------------------------------------
    // The table whose controls are each bound to the record their window was filled for.
    static void bindWindowsToOneRecord(const QString& table);
    // This control chooses the record (every move binds it), as the patient card does.
    void setChoosesRecord(bool chooses) { m_choosesRecord = chooses; }
    // The key this control writes to; none before it was sought (or when it chooses its record).
    std::optional<qint64> boundKey() const { return m_boundKey; }
    // Bound to one record and standing on another one (nothing it holds may be written).
    bool standsOffItsRecord();

    // ---- positions ---------------------------------------------------------------------------
    int RecordCount();
    // Position of the current record from 0 to 100 (AbsolutePosition / RecordCount x 100);
    // 0 when there is no current record.
    double PercentPosition();
    // Position counted from 0; -1 when there is no current record.
    int AbsolutePosition();
    bool hasCurrentRecord();

    // Key (`ID`) of the current record, and of the record written last by this control.
    QVariant Bookmark();
    QVariant LastModified() const { return m_cursor.lastModified(); }
    bool setBookmark(const QVariant& key);

    // ---- fields ------------------------------------------------------------------------------
    // The value of a field of the current record in stored form (code edits included);
    // invalid when there is no current record or no such field.
    QVariant value(const QString& field);
    // The value as a bound text box would show it (locale form).
    QString displayText(const QString& field);
    // Sets a field of the current (or new) record from code, in stored form; written at the next
    // save. False when there is no current record or no such field.
    bool setValue(const QString& field, const QVariant& storedValue);
    QStringList fieldNames();
    FieldKind fieldKind(const QString& field);

    // ---- the control itself ------------------------------------------------------------------
    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    // A navigation bar (first, previous, caption, next, last) showing this control; owned by
    // `parent`. Its arrows stop at the first and last record.
    QWidget* createNavigator(QWidget* parent);

    struct ErrorInfo {
        int number = DataError::None;
        QString description;
    };
    ErrorInfo lastError() const { return m_lastError; }
    // True when the last failure came from the database file itself (a lock, write protection,
    // a full disk, damage, a file that could not be opened): trying again later may succeed.
    bool lastErrorIsFileTrouble() const;
    // While quiet, failures set lastError() without raising Error (a caller that tells the user
    // itself); Validate and the other events are raised as always.
    void setErrorsQuiet(bool quiet) { m_quietErrors = quiet; }

signals:
    // Raised after every move (including to no record).
    void Reposition();
    // Raised before the control leaves or saves the record; set *cancel to stop the action
    // (the operation then fails with DataError::ActionCancelled).
    void Validate(quendra::DataControl::Action action, bool* cancel);
    // Raised for every failed operation.
    void Error(int number, const QString& description);
    void captionChanged(const QString& caption);
    void enabledChanged(bool enabled);
    void visibleChanged(bool visible);

private:
    // Clears the last error and checks the control can be written: open, and not read-only.
    bool beginChange();
    struct Binding {
        QString field;  // as given; resolved at load
        std::unique_ptr<BoundControl> control;
        bool unread = false;  // a note left unread while deferred (its box empty)
        quint64 reading = 0;  // its read on another thread under way
        quint64 layingIn = 0;  // that read shown, laid in by parts (typing still kept)
        int layingInTurns = 0;
    };
    void readApart(Binding& b, std::function<std::optional<QByteArray>()> read);
    void readArrived(quint64 ticket, const std::optional<QByteArray>& bytes,
                     const std::shared_ptr<PreparedValue>& prepared);
    void laidInSoon(quint64 ticket);
    // The note read apart is laid in: its box takes typing again, what was kept put after it.
    void endLayingIn(Binding& b);

    bool ensureOpen();
    bool openSource();
    bool fail(int number, const QString& description);
    void clearError() { m_lastError = {}; }

    // Leaves the current record: Validate, then save when changed. False: stay.
    bool leaveRecord(Action action);
    // storedAsShown: the controls whose rich text was written as they show it.
    bool save(QSet<const BoundControl*>* storedAsShown = nullptr);
    // Moves the cursor and shows where it stands in the bound controls.
    void positionAt(qint64 index, int direction);
    void positionNowhere(bool afterLast);
    // Shows the current record in the bound controls; those in storedAsShown keep what they
    // show (it was stored just now) and only count it as loaded.
    void loadBindings(const QSet<const BoundControl*>& storedAsShown = {});
    // withKeptTyping: what was typed into the box while its note was read goes after the value
    // (read even while notes are deferred); else it is dropped with the value shown before.
    void loadBinding(Binding& b, bool withKeptTyping = false);
    void showPredictedId();
    void onEdited();
    QString resolveField(const QString& field);

    bool isOneRecordControl() const;

    RecordCursor m_cursor;  // source, position, row and edits
    QString m_index;
    bool m_choosesRecord = false;
    std::optional<qint64> m_boundKey;
    std::optional<qint64> m_seekingKey;  // the key seekKey binds to once it stands there
    bool m_inLoad = false;
    bool m_notesDeferred = false;
    qint64 m_notesRead = 0;
    quint64 m_readTicket = 0;
    std::shared_ptr<NoteReadLink> m_readLink;  // what a read apart hands its note through

    std::vector<Binding> m_bindings;

    QString m_caption;
    bool m_enabled = true;
    bool m_visible = true;
    ErrorInfo m_lastError;
    bool m_quietErrors = false;
};

}  // namespace quendra
