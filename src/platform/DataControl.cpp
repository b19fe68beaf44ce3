#include "platform/DataControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QTextEdit>
#include <QTimer>
#include <QThreadPool>
#include <atomic>
#include <QToolButton>
#include <algorithm>
#include <mutex>

#include "platform/FieldCodec.h"
#include "platform/PlatformTexts.h"
#include "platform/TextLabel.h"

namespace quendra {

namespace {

// The navigation bar of a data control.
class DataNavigator : public QWidget {
public:
    DataNavigator(DataControl* dc, QWidget* parent) : QWidget(parent), m_dc(dc)
    {
        auto* lay = new QHBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        auto button = [&](const QString& text, auto fn) {
            auto* b = new QToolButton(this);
            b->setText(text);
            lay->addWidget(b);
            connect(b, &QToolButton::clicked, this, fn);
            return b;
        };
        button(QStringLiteral("|<"), [this] { if (m_dc) m_dc->MoveFirst(); });
        button(QStringLiteral("<"), [this] {
            if (!m_dc)
                return;
            if (m_dc->MovePrevious() && m_dc->BOF_())
                m_dc->MoveFirst();
        });
        m_caption = new TextLabel(dc->Caption(), this);
        m_caption->setFrameShape(QFrame::Panel);
        m_caption->setFrameShadow(QFrame::Sunken);
        lay->addWidget(m_caption, 1);
        button(QStringLiteral(">"), [this] {
            if (!m_dc)
                return;
            if (m_dc->MoveNext() && m_dc->EOF_())
                m_dc->MoveLast();
        });
        button(QStringLiteral(">|"), [this] { if (m_dc) m_dc->MoveLast(); });
        setEnabled(dc->Enabled());
        setVisible(dc->Visible());
        connect(dc, &DataControl::captionChanged, m_caption, &QLabel::setText);
        connect(dc, &DataControl::enabledChanged, this, &QWidget::setEnabled);
        connect(dc, &DataControl::visibleChanged, this, &QWidget::setVisible);
    }

private:
    QPointer<DataControl> m_dc;
    QLabel* m_caption;
};

// Trouble of the database file itself (a lock, write protection, a full disk, damage, a file
// that cannot be opened) is one fact for every window: it is told once per user action, however
// many data controls of that action meet it. The first control to meet it tells it; the others
// of the same action stay silent (their operations still fail and keep their edits) until the
// program is back in its event loop, where the next action of the user begins.
struct TroubleGate {
    bool told = false;
    bool reopenPosted = false;
};

TroubleGate& troubleGate()
{
    static TroubleGate* g = [] {
        auto* gate = new TroubleGate;
        // another file is another story: its trouble is told afresh
        Database::addCloseListener([gate] { gate->told = false; });
        return gate;
    }();
    return *g;
}

bool isFileTroubleText(int number, const QString& description)
{
    if (number == DataError::Locked)
        return true;
    const QString file = QDir::toNativeSeparators(Database::path());
    const QString notOpened = Database::lastOpenError();
    if (number == DataError::CannotOpen && !notOpened.isEmpty() &&
        (description == notOpened || description == platform::texts::DataStillUnavailable.arg(notOpened)))
        return true;
    return description == platform::texts::DataLocked ||
           description == platform::texts::DataFileReadOnly.arg(file) ||
           description == platform::texts::DataDiskFull.arg(file) ||
           description == platform::texts::DataDamagedInUse.arg(file);
}

void closeTroubleGate()
{
    TroubleGate& g = troubleGate();
    g.told = true;
    // the rest of this action does not wait for a lock again: it fails at once
    Database::setWaitForLocks(false);
    if (g.reopenPosted || !QCoreApplication::instance())
        return;
    g.reopenPosted = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        TroubleGate& gate = troubleGate();
        gate.told = false;
        gate.reopenPosted = false;
        Database::setWaitForLocks(true);
    });
}

}  // namespace

// ---- construction --------------------------------------------------------------------------

// What a note read on another thread is handed back through: the control, while it lives.
struct NoteReadLink {
    std::mutex mutex;
    DataControl* owner = nullptr;
};

namespace {

QThreadPool& noteReaders()
{
    static QThreadPool pool;
    static const bool sized = [] {
        pool.setMaxThreadCount(2);
        pool.setExpiryTimeout(10'000);
        return true;
    }();
    (void)sized;
    return pool;
}

// Set at the program's end: no note read apart is made ready any more.
std::atomic<bool>& readsApartEnding()
{
    static std::atomic<bool> ending{false};
    return ending;
}

struct NoteReadHook {
    std::mutex mutex;
    std::function<void()> hook;
};

NoteReadHook& noteReadHook()
{
    static NoteReadHook h;
    return h;
}

}  // namespace

void DataControl::setNoteReadHookForTests(std::function<void()> hook)
{
    std::lock_guard lock(noteReadHook().mutex);
    noteReadHook().hook = std::move(hook);
}

DataControl::DataControl(QObject* parent) : QObject(parent), m_readLink(std::make_shared<NoteReadLink>())
{
    m_readLink->owner = this;
    // the cursor's failures are this control's Error events, raised where they happen
    m_cursor.setErrorSink([this](int number, const QString& description) { fail(number, description); });
}

DataControl::~DataControl()
{
    {
        std::lock_guard lock(m_readLink->mutex);
        m_readLink->owner = nullptr;  // (a note still read is handed to nobody)
    }
    // The window may be half destroyed: save without raising events into it.
    blockSignals(true);
    if (m_cursor.isOpen())
        unload();
}

// ---- record source -------------------------------------------------------------------------

bool DataControl::setRecordSource(const QString& tableOrView)
{
    if (m_cursor.isOpen() && !unload())
        return false;
    m_cursor.setTable(tableOrView);
    return true;
}

bool DataControl::setQuery(const QString& sql, const QVariantList& params, const QString& kindsFrom)
{
    if (m_cursor.isOpen() && !unload())
        return false;
    m_cursor.setQuery(sql, params, kindsFrom);
    return true;
}

bool DataControl::isReadOnly() const
{
    return m_cursor.isReadOnly();
}

bool DataControl::ensureOpen()
{
    if (m_cursor.isOpen())
        return true;
    return openSource();
}

bool DataControl::openSource()
{
    m_cursor.close();
    if (m_cursor.source().isEmpty())
        return fail(DataError::CannotOpen, platform::texts::DataNoSource);
    QSqlDatabase db = Database::open();
    if (!db.isOpen()) {
        // A failed attempt is told by the first control that shows its errors; an action refused
        // because of a failure a moment before says so (once per action, like all trouble of
        // the file). A control nobody listens to leaves the report to one that shows it.
        // A failure not told yet is told as it is, whichever call met it first; a refusal in a
        // later action says it comes from that failure.
        const bool listening = isSignalConnected(QMetaMethod::fromSignal(&DataControl::Error));
        const bool fresh = listening && Database::takeOpenFailureToReport();
        const bool refused = !fresh && Database::lastOpenWasRefused() && !troubleGate().told;
        const QString text = refused ? platform::texts::DataStillUnavailable.arg(Database::lastOpenError())
                                     : Database::lastOpenError();
        if (!listening || (!fresh && !refused)) {
            m_lastError = {DataError::CannotOpen, text};
            return false;
        }
        fail(DataError::CannotOpen, text);
        return false;
    }
    if (!m_cursor.open())
        return false;  // the cursor has raised the error
    loadBindings();
    emit Reposition();
    return true;
}

bool DataControl::fail(int number, const QString& description)
{
    m_lastError = {number, description};
    if (m_quietErrors)
        return false;
    if (!isFileTroubleText(number, description)) {
        emit Error(number, description);
        return false;
    }
    if (troubleGate().told)
        return false;  // this action has told it already
    emit Error(number, description);
    // closed after the report: a message box shown for it runs events of its own
    if (isSignalConnected(QMetaMethod::fromSignal(&DataControl::Error)) && !signalsBlocked())
        closeTroubleGate();
    return false;
}

// ---- bindings ------------------------------------------------------------------------------

void DataControl::bind(const QString& field, std::unique_ptr<BoundControl> adapter)
{
    if (!adapter)
        return;
    adapter->m_onEdited = [this] { onEdited(); };
    m_bindings.push_back({field, std::move(adapter)});
    Binding& b = m_bindings.back();
    if (m_cursor.source().isEmpty() || !ensureOpen())
        return;  // loaded when the source opens
    if (resolveField(field).isEmpty())
        qWarning("DataControl: no field '%s' in '%s'", qPrintable(field), qPrintable(m_cursor.source()));
    loadBinding(b);
}

void DataControl::bind(const QString& field, QLineEdit* w)
{
    bind(field, std::make_unique<LineEditBinding>(w));
}

void DataControl::bind(const QString& field, QLabel* w)
{
    if (auto* holder = dynamic_cast<BindablePicture*>(w)) {
        bind(field, holder);
        return;
    }
    bind(field, std::make_unique<LabelBinding>(w));
}

void DataControl::bind(const QString& field, QCheckBox* w)
{
    bind(field, std::make_unique<CheckBoxBinding>(w));
}

void DataControl::bind(const QString& field, QComboBox* w)
{
    bind(field, std::make_unique<ComboBoxBinding>(w));
}

void DataControl::bind(const QString& field, QTextEdit* w)
{
    bind(field, std::make_unique<TextEditBinding>(w));
}

void DataControl::bind(const QString& field, QPlainTextEdit* w)
{
    bind(field, std::make_unique<PlainTextBinding>(w));
}

void DataControl::bind(const QString& field, BindablePicture* w)
{
    bind(field, std::make_unique<PictureBinding>(w));
}

void DataControl::unbind(QObject* widget)
{
    m_bindings.erase(std::remove_if(m_bindings.begin(), m_bindings.end(),
                                    [widget](const Binding& b) {
                                        return b.control->object() == widget;
                                    }),
                     m_bindings.end());
}

QString DataControl::resolveField(const QString& field)
{
    if (!m_cursor.isTableSource() && !m_cursor.isOpen())
        ensureOpen();  // a query's columns are known once it runs
    return m_cursor.resolveField(field);
}

FieldKind DataControl::fieldKind(const QString& field)
{
    return m_cursor.fieldKind(field);
}

void DataControl::loadBinding(Binding& b, bool withKeptTyping)
{
    const QString canonical = resolveField(b.field);
    const FieldKind kind = canonical.isEmpty() ? FieldKind::Text : fieldKind(canonical);
    b.control->m_kind = kind;
    if (b.reading != 0 || b.layingIn != 0) {
        // a read elsewhere for the record as it stood is dropped
        b.reading = 0;
        b.layingIn = 0;
        b.control->setWaiting(false);
    }
    // (typing kept for the record as it stood was stored by the save that left it, or is given
    // up with the record's other edits: it never lands in another value)
    if (!withKeptTyping)
        b.control->dropKeptTyping();
    // (a note nobody sees is not read: its box is emptied, so it shows no other record's words;
    // one typed into is read, to put the typing after it)
    b.unread = m_notesDeferred && !(withKeptTyping && b.control->holdsKeptTyping()) && kind == FieldKind::RichText;
    const QVariant stored = canonical.isEmpty() || b.unread ? QVariant() : m_cursor.storedValue(canonical);
    if (kind == FieldKind::RichText && !b.unread && !canonical.isEmpty())
        ++m_notesRead;
    const bool was = m_inLoad;
    m_inLoad = true;
    b.control->loadValue(fieldcodec::shown(kind, stored));
    m_inLoad = was;
    if (withKeptTyping && !b.unread)
        b.control->putKeptTyping(false);  // (a change of the value, stored as any typing)
}

void DataControl::setNotesDeferred(bool deferred)
{
    m_notesDeferred = deferred;
    if (deferred || !m_cursor.isOpen())
        return;  // (a source opened later reads them as it opens)
    bool read = false;
    for (Binding& b : m_bindings) {
        if (!b.unread || b.reading != 0 || !b.control->object())
            continue;
        // a note of photographs is read on another thread: the window answers meanwhile
        const QString canonical = resolveField(b.field);
        qint64 size = 0;
        auto apart = canonical.isEmpty() ? nullptr : m_cursor.storedBytesReader(canonical, &size);
        if (apart && size >= kNoteReadApart) {
            readApart(b, std::move(apart));
            continue;
        }
        loadBinding(b, true);
        read = true;
    }
    if (read)
        m_cursor.releaseLargeValues();  // (the boxes hold their own copies)
}

bool DataControl::readingNotes() const
{
    return std::any_of(m_bindings.cbegin(), m_bindings.cend(),
                       [](const Binding& b) { return b.reading != 0 || b.layingIn != 0; });
}

void DataControl::endReadsApart()
{
    readsApartEnding() = true;
    noteReaders().waitForDone();
}

void DataControl::readApart(Binding& b, std::function<std::optional<QByteArray>()> read)
{
    b.reading = ++m_readTicket;
    b.control->setWaiting(true);
    // (the note's document is made there too: laid into the box here, a note of many thousands
    // of paragraphs held the window for seconds)
    noteReaders().start([link = m_readLink, ticket = b.reading, read = std::move(read),
                         prepare = b.control->preparerApart()] {
        std::function<void()> hook;
        {
            std::lock_guard lock(noteReadHook().mutex);
            hook = noteReadHook().hook;
        }
        if (hook)
            hook();
        std::optional<QByteArray> bytes = read();
        const auto wanted = [&link] {
            std::lock_guard lock(link->mutex);
            return link->owner != nullptr && !readsApartEnding();
        };
        std::shared_ptr<PreparedValue> prepared;
        if (bytes && prepare && wanted())
            prepared = prepare(*bytes);
        std::lock_guard lock(link->mutex);
        if (DataControl* owner = link->owner) {
            // posted while the control surely lives; Qt drops it with the control should it go first
            QMetaObject::invokeMethod(
                owner,
                [owner, ticket, bytes = std::move(bytes), prepared = std::move(prepared)] {
                    owner->readArrived(ticket, bytes, prepared);
                },
                Qt::QueuedConnection);
        }
    });
}

void DataControl::readArrived(quint64 ticket, const std::optional<QByteArray>& bytes,
                              const std::shared_ptr<PreparedValue>& prepared)
{
    const auto it = std::find_if(m_bindings.begin(), m_bindings.end(),
                                 [ticket](const Binding& b) { return b.reading == ticket; });
    if (it == m_bindings.end())
        return;  // (the control moved meanwhile: the note was another record's)
    Binding& b = *it;
    b.reading = 0;
    if (m_notesDeferred || !b.control->object()) {
        b.control->setWaiting(false);
        return;  // hidden meanwhile: still unread (what was typed still kept), read when shown again
    }
    if (!bytes) {
        // not read there: read here, its failure told as any read's
        b.control->setWaiting(false);
        loadBinding(b, true);
        m_cursor.releaseLargeValues();
        return;
    }
    b.unread = false;
    ++m_notesRead;
    const bool was = m_inLoad;
    m_inLoad = true;
    b.control->loadPreparedValue(fieldcodec::shown(b.control->m_kind, QVariant(*bytes)), prepared);
    m_inLoad = was;
    // Shown, the note is laid out by parts; the box still keeps what is typed (a key typed as the
    // note arrived was typed into the empty box) until the event loop has turned and the note is
    // laid out to its end, where the typing goes.
    b.layingIn = ticket;
    b.layingInTurns = 0;
    laidInSoon(ticket);
}

void DataControl::laidInSoon(quint64 ticket)
{
    QTimer::singleShot(10, this, [this, ticket] {
        const auto it = std::find_if(m_bindings.begin(), m_bindings.end(),
                                     [ticket](const Binding& b) { return b.layingIn == ticket; });
        if (it == m_bindings.end())
            return;
        // (laid out by Qt in steps between turns of the event loop; should the steps never reach
        // the end, the box takes typing again after a minute all the same)
        constexpr int kMostTurns = 6000;
        if (it->control->layingIn() && ++it->layingInTurns < kMostTurns) {
            laidInSoon(ticket);
            return;
        }
        endLayingIn(*it);
    });
}

void DataControl::endLayingIn(Binding& b)
{
    b.layingIn = 0;
    b.control->setWaiting(false);
    b.control->putKeptTyping(true);  // (a change of the note, stored as any typing)
}

void DataControl::loadBindings(const QSet<const BoundControl*>& storedAsShown)
{
    // drop bindings whose widget is gone
    m_bindings.erase(std::remove_if(m_bindings.begin(), m_bindings.end(),
                                    [](const Binding& b) { return b.control->object() == nullptr; }),
                     m_bindings.end());
    for (Binding& b : m_bindings) {
        if (storedAsShown.contains(b.control.get())) {
            // its note was stored just now as it shows it: read back, the same text would only
            // be read and laid out again (megabytes for a note of pictures), its caret lost
            b.control->rememberLoaded();
            continue;
        }
        loadBinding(b);
    }
    // the controls hold their own copies of the notes and pictures
    m_cursor.releaseLargeValues();
}

void DataControl::onEdited()
{
    if (m_inLoad)
        return;
    m_cursor.markEditing();
    if (m_cursor.predictId())
        showPredictedId();
}

void DataControl::showPredictedId()
{
    for (Binding& b : m_bindings)
        if (resolveField(b.field).compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 &&
            b.control->object())
            loadBinding(b);
}

void DataControl::positionAt(qint64 index, int direction)
{
    m_cursor.moveTo(index, direction);
    loadBindings();
}

void DataControl::positionNowhere(bool afterLast)
{
    m_cursor.moveNowhere(afterLast);
    loadBindings();
}

// ---- leaving and saving --------------------------------------------------------------------

bool DataControl::hasChanges()
{
    if (!m_cursor.hasCurrent() && !m_cursor.isNew())
        return false;
    if (!m_cursor.pending().isEmpty())
        return true;
    // a widget already destroyed counts with the last value it reported
    for (const Binding& b : m_bindings) {
        // (typing kept while a note was read is a change of it)
        if ((b.control->holdsKeptTyping() || (!b.unread && b.control->changedSinceLoad())) &&
            !resolveField(b.field).isEmpty())
            return true;
    }
    return false;
}

bool DataControl::leaveRecord(Action action)
{
    if (!m_cursor.isOpen())
        return true;
    const bool onRecord = m_cursor.hasCurrent() || m_cursor.isNew();
    if (onRecord) {
        bool cancel = false;
        emit Validate(action, &cancel);
        if (cancel)
            return fail(DataError::ActionCancelled, platform::texts::DataActionCancelled);
    }
    if (isReadOnly())
        return true;  // edits of bound controls on a read-only source are not written
    if (m_cursor.hasCurrent() || m_cursor.isNew())
        // edits refused as another record's are dropped: the control may leave it
        return save() || m_lastError.number == DataError::OtherRecord;
    return true;
}

QString& oneRecordTable()
{
    static QString table;
    return table;
}

void DataControl::bindWindowsToOneRecord(const QString& table)
{
    oneRecordTable() = table;
}

bool DataControl::isOneRecordControl() const
{
    return !m_choosesRecord && !oneRecordTable().isEmpty() && m_cursor.isTableSource() &&
           m_cursor.source().compare(oneRecordTable(), Qt::CaseInsensitive) == 0;
}

bool DataControl::standsOffItsRecord()
{
    if (!m_boundKey || !isOneRecordControl() || !m_cursor.isOpen() || !m_cursor.hasCurrent())
        return false;
    return m_cursor.bookmark().toLongLong() != *m_boundKey;
}

bool DataControl::save(QSet<const BoundControl*>* storedAsShown)
{
    if (!m_cursor.hasCurrent() && !m_cursor.isNew())
        return true;  // no current record: nothing can be written
    if (!m_cursor.isNew() && standsOffItsRecord()) {
        if (!hasChanges())
            return true;
        // What the window holds is its own record's, never this one's.
        const QString here = m_cursor.bookmark().toString();
        m_cursor.dropEdits();
        if (m_cursor.reread() == RecordCursor::Read::Found)
            loadBindings();
        return fail(DataError::OtherRecord, platform::texts::DataOtherRecord.arg(QString::number(*m_boundKey), here));
    }
    // What was typed into a note still being read is the note's: it is read here (or, laid in
    // already, taken as it stands), the typing put after it, and stored with the rest (leaving
    // the record never loses it).
    for (Binding& b : m_bindings)
        if (b.layingIn != 0 && b.control->object())
            endLayingIn(b);
    bool readForTyping = false;
    for (Binding& b : m_bindings) {
        if (b.control->holdsKeptTyping() && b.control->object() && !resolveField(b.field).isEmpty()) {
            loadBinding(b, true);
            readForTyping = true;
        }
    }
    if (readForTyping)
        m_cursor.releaseLargeValues();
    // collect the fields changed through this control, in stored form
    QStringList fields;
    QVariantList values;
    auto put = [&](const QString& f, const QVariant& v) {
        const int i = int(fields.indexOf(f));
        if (i >= 0)
            values[i] = v;
        else {
            fields << f;
            values << v;
        }
    };
    const QHash<QString, QVariant>& pending = m_cursor.pending();
    for (auto it = pending.constBegin(); it != pending.constEnd(); ++it)
        put(it.key(), it.value());
    QHash<QString, const BoundControl*> notesFrom;  // a rich-text field -> the control whose text is written
    for (const Binding& b : m_bindings) {
        if (b.unread || !b.control->changedSinceLoad())
            continue;  // (a note never read is never written over)
        const QString canonical = resolveField(b.field);
        if (canonical.isEmpty())
            continue;
        const FieldKind kind = fieldKind(canonical);
        const QVariant stored = fieldcodec::stored(kind, b.control->current());
        if (!fieldcodec::storable(kind, stored))
            return fail(DataError::NotADate, platform::texts::DataNotADate.arg(stored.toString(), canonical));
        put(canonical, stored);
        if (kind == FieldKind::RichText)
            notesFrom.insert(canonical, b.control.get());
    }
    if (!m_cursor.write(fields, values))
        return false;
    if (storedAsShown)
        for (const BoundControl* c : std::as_const(notesFrom))
            storedAsShown->insert(c);
    return true;
}

// ---- movement ------------------------------------------------------------------------------

bool DataControl::MoveFirst()
{
    clearError();
    if (!ensureOpen() || !leaveRecord(Action::MoveFirst))
        return false;
    positionAt(0, +1);
    emit Reposition();
    return m_lastError.number == DataError::None;  // a row that could not be read fails
}

bool DataControl::MoveLast()
{
    clearError();
    if (!ensureOpen() || !leaveRecord(Action::MoveLast))
        return false;
    m_cursor.readAll();
    positionAt(m_cursor.count() - 1, -1);
    emit Reposition();
    return m_lastError.number == DataError::None;  // a row that could not be read fails
}

bool DataControl::MoveNext()
{
    clearError();
    if (!ensureOpen())
        return false;
    using P = RecordCursor::Position;
    const P at = m_cursor.position();
    if (at != P::NewRecord && at != P::Deleted && at != P::OnRecord && m_cursor.isEof())
        return fail(DataError::NoCurrentRecord, platform::texts::DataNoCurrentRecord);
    // from a deleted record the next one is already at its index
    const bool hole = at == P::Deleted;
    if (!leaveRecord(Action::MoveNext))
        return false;
    positionAt(hole ? m_cursor.index() : m_cursor.index() + 1, +1);
    emit Reposition();
    return m_lastError.number == DataError::None;  // a row that could not be read fails
}

bool DataControl::MovePrevious()
{
    clearError();
    if (!ensureOpen())
        return false;
    using P = RecordCursor::Position;
    const P at = m_cursor.position();
    if (at != P::NewRecord && at != P::Deleted && at != P::OnRecord && m_cursor.isBof())
        return fail(DataError::NoCurrentRecord, platform::texts::DataNoCurrentRecord);
    if (!leaveRecord(Action::MovePrevious))
        return false;
    positionAt(std::min(m_cursor.index(), m_cursor.count()) - 1, -1);
    emit Reposition();
    return m_lastError.number == DataError::None;  // a row that could not be read fails
}

bool DataControl::BOF_()
{
    if (!ensureOpen())
        return true;
    return m_cursor.isBof();
}

bool DataControl::EOF_()
{
    if (!ensureOpen())
        return true;
    return m_cursor.isEof();
}

bool DataControl::setIndex(const QString& name)
{
    clearError();
    if (!m_cursor.isTableSource() || Database::isView(m_cursor.source()))
        return fail(DataError::NotTable, platform::texts::DataNotTable);
    if (name.trimmed().compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) != 0)
        return fail(DataError::InvalidArgument, platform::texts::DataNoSuchIndex.arg(name));
    m_index = QStringLiteral("PrimaryKey");
    return true;
}

bool DataControl::Seek(const QString& comparison, const QVariant& key)
{
    clearError();
    if (!ensureOpen())
        return false;
    if (isReadOnly())
        return fail(DataError::NotTable, platform::texts::DataNotTable);
    if (comparison.trimmed() != QLatin1String("="))
        return fail(DataError::InvalidArgument, platform::texts::DataOnlyEquality);
    if (!leaveRecord(Action::Seek))
        return false;
    // Where the window is sent by its key is the record it belongs to (a key that is no number:
    // none), from the moment it stands there: the record it left was saved as its own.
    m_seekingKey = fieldcodec::key(key).value_or(-1);
    const bool moved = setBookmark(key);
    m_seekingKey.reset();
    return moved || m_lastError.number == DataError::None;
}

bool DataControl::seekKey(const QVariant& key)
{
    if (!setIndex(QStringLiteral("PrimaryKey")))
        return false;
    return Seek(QStringLiteral("="), key) && !NoMatch();
}

bool DataControl::setBookmark(const QVariant& keyValue)
{
    if (!ensureOpen())
        return false;
    if (isReadOnly())
        return fail(DataError::NotTable, platform::texts::DataNotTable);
    // The callers of Seek already left the record; a bookmark set directly leaves it here.
    if ((m_cursor.hasCurrent() || m_cursor.isNew()) && hasChanges() && !leaveRecord(Action::Bookmark))
        return false;
    const RecordCursor::Seek sought = m_cursor.seekKey(fieldcodec::key(keyValue));
    if (sought == RecordCursor::Seek::Failed)
        return false;  // the error is raised; the control stays where it was
    if (m_seekingKey)
        m_boundKey = m_seekingKey;
    loadBindings();
    emit Reposition();
    return sought == RecordCursor::Seek::Found;
}

bool DataControl::FindFirst(const QString& field, const QVariant& value)
{
    clearError();
    if (!ensureOpen())
        return false;
    const QString canonical = resolveField(field);
    if (canonical.isEmpty())
        return fail(DataError::ItemNotFound, platform::texts::DataNoSuchField);
    if (!leaveRecord(Action::Find))
        return false;
    bool found = false;
    if (!isReadOnly()) {
        qint64 key = 0;
        switch (m_cursor.findKey(canonical, value, key)) {
        case RecordCursor::Seek::Failed:
            return false;
        case RecordCursor::Seek::Found:
            found = setBookmark(key);
            m_cursor.setNoMatch(!found);
            return true;
        case RecordCursor::Seek::NotFound:
            break;
        }
    } else {
        found = m_cursor.findRow(canonical, value);
        if (found)
            loadBindings();
    }
    if (!found)
        positionNowhere(true);
    m_cursor.setNoMatch(!found);
    emit Reposition();
    return true;
}

// ---- editing -------------------------------------------------------------------------------

bool DataControl::beginChange()
{
    clearError();
    if (!ensureOpen())
        return false;
    if (isReadOnly())
        return fail(DataError::ReadOnly, platform::texts::DataReadOnly);
    return true;
}

bool DataControl::AddNew()
{
    if (!beginChange())
        return false;
    if (!leaveRecord(Action::AddNew))
        return false;
    m_cursor.beginNew();
    loadBindings();
    emit Reposition();
    return true;
}

bool DataControl::Edit()
{
    if (!beginChange())
        return false;
    if (!m_cursor.hasCurrent() && !m_cursor.isNew())
        return fail(DataError::NoCurrentRecord, platform::texts::DataNoCurrentRecord);
    m_cursor.markEditing();
    return true;
}

bool DataControl::Update()
{
    if (!beginChange())
        return false;
    if (!m_cursor.hasCurrent() && !m_cursor.isNew())
        return fail(DataError::NoCurrentRecord, platform::texts::DataNoCurrentRecord);
    bool cancel = false;
    emit Validate(Action::Update, &cancel);
    if (cancel)
        return fail(DataError::ActionCancelled, platform::texts::DataActionCancelled);
    const bool wasAdding = m_cursor.isNew();
    const QVariant before = m_cursor.lastModified();
    QSet<const BoundControl*> storedAsShown;
    if (!save(&storedAsShown))
        return false;
    if (wasAdding) {
        const QVariant written = m_cursor.lastModified();
        if (written != before || (written.isValid() && !before.isValid())) {
            setBookmark(written);  // stand on the new record
            return true;
        }
        // nothing was typed: back where AddNew came from
        positionAt(m_cursor.index(), +1);
        emit Reposition();
        return true;
    }
    // re-read: the controls show what is stored, other controls' fields included (a note this
    // control just stored from its box is what the box shows)
    if (m_cursor.reread() == RecordCursor::Read::Found)
        loadBindings(storedAsShown);
    return true;
}

bool DataControl::saveEdits()
{
    clearError();
    if (!m_cursor.isOpen() || isReadOnly() || !hasChanges())
        return true;
    return Update() || m_lastError.number == DataError::OtherRecord;
}

bool DataControl::CancelUpdate()
{
    clearError();
    if (!ensureOpen())
        return false;
    if (m_cursor.isNew()) {
        m_cursor.cancelNew();
        loadBindings();
        emit Reposition();
        return true;
    }
    m_cursor.dropEdits();
    if (m_cursor.hasCurrent()) {
        m_cursor.reread();
        loadBindings();
    }
    return true;
}

bool DataControl::Delete()
{
    if (!beginChange())
        return false;
    if (!m_cursor.hasCurrent())
        return fail(DataError::NoCurrentRecord, platform::texts::DataNoCurrentRecord);
    bool cancel = false;
    emit Validate(Action::Delete, &cancel);
    if (cancel)
        return fail(DataError::ActionCancelled, platform::texts::DataActionCancelled);
    if (!m_cursor.remove())
        return false;
    loadBindings();
    return true;
}

DataControl::EditMode DataControl::editMode() const
{
    if (m_cursor.isNew())
        return EditMode::AddNew;
    return m_cursor.isEditing() || !m_cursor.pending().isEmpty() ? EditMode::Edit : EditMode::None;
}

bool DataControl::Refresh()
{
    clearError();
    if (m_cursor.isOpen() && !leaveRecord(Action::Refresh))
        return false;
    return openSource();
}

bool DataControl::unload()
{
    clearError();
    if (!m_cursor.isOpen())
        return true;
    if (!leaveRecord(Action::Unload))
        return false;
    m_cursor.close();
    return true;
}

bool DataControl::lastErrorIsFileTrouble() const
{
    return m_lastError.number != DataError::None && isFileTroubleText(m_lastError.number, m_lastError.description);
}

void DataControl::discard()
{
    clearError();
    m_cursor.close();
}

// ---- positions -----------------------------------------------------------------------------

int DataControl::RecordCount()
{
    if (!ensureOpen())
        return 0;
    return int(m_cursor.count());
}

double DataControl::PercentPosition()
{
    const int n = RecordCount();
    if (!m_cursor.hasCurrent() || n <= 0)
        return 0.0;
    return double(m_cursor.index()) * 100.0 / double(n);
}

int DataControl::AbsolutePosition()
{
    if (!ensureOpen() || !m_cursor.hasCurrent())
        return -1;
    return int(m_cursor.index());
}

bool DataControl::hasCurrentRecord()
{
    return ensureOpen() && m_cursor.hasCurrent();
}

QVariant DataControl::Bookmark()
{
    if (!ensureOpen())
        return QVariant();
    return m_cursor.bookmark();
}

// ---- fields --------------------------------------------------------------------------------

QVariant DataControl::value(const QString& field)
{
    if (!ensureOpen())
        return QVariant();
    const QString canonical = resolveField(field);
    if (canonical.isEmpty())
        return QVariant();
    return m_cursor.value(canonical);
}

QString DataControl::displayText(const QString& field)
{
    const QString canonical = resolveField(field);
    return fieldcodec::shown(fieldKind(canonical), value(field)).toString();
}

bool DataControl::setValue(const QString& field, const QVariant& storedValue)
{
    if (!beginChange())
        return false;
    const QString canonical = resolveField(field);
    if (canonical.isEmpty())
        return fail(DataError::ItemNotFound, platform::texts::DataNoSuchField);
    if (!m_cursor.hasCurrent() && !m_cursor.isNew())
        return fail(DataError::NoCurrentRecord, platform::texts::DataNoCurrentRecord);
    m_cursor.setPending(canonical, storedValue);
    // the controls show what will be written
    for (Binding& b : m_bindings)
        if (resolveField(b.field) == canonical && b.control->object())
            loadBinding(b);
    onEdited();
    return true;
}

QStringList DataControl::fieldNames()
{
    if (!ensureOpen())
        return {};
    if (m_cursor.isTableSource())
        return Database::columns(m_cursor.source());
    return m_cursor.columns();
}

// ---- the control itself --------------------------------------------------------------------

void DataControl::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    emit captionChanged(caption);
}

void DataControl::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged(enabled);
}

void DataControl::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit visibleChanged(visible);
}

QWidget* DataControl::createNavigator(QWidget* parent)
{
    return new DataNavigator(this, parent);
}

}  // namespace quendra
