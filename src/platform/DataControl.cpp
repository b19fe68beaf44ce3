#include "platform/DataControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QTextEdit>
#include <QToolButton>
#include <QtGlobal>
#include <algorithm>
#include <cmath>

#include "platform/FieldCodec.h"
#include "platform/PlatformTexts.h"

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
        m_caption = new QLabel(dc->Caption(), this);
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

}  // namespace

// ---- construction --------------------------------------------------------------------------

DataControl::DataControl(QObject* parent) : QObject(parent)
{
    m_closeListener = Database::addCloseListener([this] { closeSource(); });
}

DataControl::~DataControl()
{
    // The window may be half destroyed: save without raising events into it.
    blockSignals(true);
    if (m_open)
        unload();
    Database::removeCloseListener(m_closeListener);
}

// ---- record source -------------------------------------------------------------------------

bool DataControl::setRecordSource(const QString& tableOrView)
{
    if (m_open && !unload())
        return false;
    m_source = tableOrView.trimmed();
    m_table = m_source;
    m_params.clear();
    m_mode = Mode::Table;
    m_isView = Database::isView(m_source);
    return true;
}

bool DataControl::setQuery(const QString& sql, const QVariantList& params, const QString& kindsFrom)
{
    if (m_open && !unload())
        return false;
    m_source = sql;
    m_table = kindsFrom;
    m_params = params;
    m_mode = Mode::Query;
    m_isView = false;
    return true;
}

bool DataControl::isReadOnly() const
{
    return m_mode == Mode::Query || m_isView;
}

bool DataControl::ensureOpen()
{
    if (m_open)
        return true;
    return openSource();
}

bool DataControl::openSource()
{
    closeSource();
    if (m_source.isEmpty())
        return fail(DataError::CannotOpen, platform::texts::DataNoSource);
    QSqlDatabase db = Database::open();
    if (!db.isOpen()) {
        // A failure the user was just told about (another control of the same burst) is not
        // told again: a database that cannot be opened gives one message, not one per window.
        // A control nobody listens to leaves the report to one that shows it.
        if (!isSignalConnected(QMetaMethod::fromSignal(&DataControl::Error)) ||
            !Database::takeOpenFailureToReport()) {
            m_lastError = {DataError::CannotOpen, Database::lastOpenError()};
            return false;
        }
        fail(DataError::CannotOpen, Database::lastOpenError());
        Database::holdOpenFailure();
        return false;
    }

    m_isView = false;
    QString sql = m_source;
    if (m_mode == Mode::Table) {
        if (Database::columns(m_source).isEmpty())
            return fail(DataError::CannotOpen,
                        platform::texts::DataNoSuchSource.arg(m_source));
        m_isView = Database::isView(m_source);
        if (m_isView)
            sql = QStringLiteral("SELECT * FROM %1").arg(Database::quoted(m_source));
    }

    if (m_mode == Mode::Table && !m_isView) {
        m_autoIncrement = Database::hasAutoIncrement(m_source);
        m_columns = Database::columns(m_source);
        if (!loadKeys())
            return false;
    } else {
        QSqlQuery count(db);
        count.prepare(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(sql));
        for (const QVariant& p : m_params)
            count.addBindValue(p);
        if (!count.exec() || !count.next())
            return fail(DataError::SyntaxError, count.lastError().text());
        m_queryCount = count.value(0).toLongLong();
        m_cursor = std::make_unique<QSqlQuery>(db);
        m_cursor->setForwardOnly(true);
        m_cursor->prepare(sql);
        for (const QVariant& p : m_params)
            m_cursor->addBindValue(p);
        if (!m_cursor->exec()) {
            const QString text = m_cursor->lastError().text();
            m_cursor.reset();
            return fail(DataError::SyntaxError, text);
        }
        const QSqlRecord rec = m_cursor->record();
        for (int i = 0; i < rec.count(); ++i)
            m_columns << rec.fieldName(i);
        m_cursorDone = false;
    }
    for (int i = 0; i < m_columns.size(); ++i)
        m_colIndex.insert(m_columns[i].toLower(), i);
    m_keyCol = m_colIndex.value(QStringLiteral("id"), -1);
    m_open = true;
    positionAt(0, +1);
    emit Reposition();
    return true;
}

bool DataControl::loadKeys()
{
    // One row with every key: far cheaper than a row per key on large tables.
    QSqlQuery q(Database::open());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT group_concat(\"ID\") FROM (SELECT \"ID\" FROM %1 ORDER BY \"ID\")")
                    .arg(Database::quoted(m_source))))
        return fail(Database::isLockError(q.lastError()) ? DataError::Locked : DataError::CannotOpen,
                    Database::describeError(q.lastError()));
    m_keys.clear();
    if (q.next()) {
        const QString all = q.value(0).toString();
        m_keys.reserve(size_t(all.size() / 4 + 1));
        // digits gather unsigned, so the lowest key (-9223372036854775808) does not overflow
        quint64 v = 0;
        bool neg = false, any = false;
        auto key = [&] { return neg ? qint64(quint64(0) - v) : qint64(v); };
        for (const QChar c : all) {
            if (c == u',') {
                m_keys.push_back(key());
                v = 0;
                neg = any = false;
            } else if (c == u'-') {
                neg = true;
            } else {
                v = v * 10 + quint64(c.unicode() - u'0');
                any = true;
            }
        }
        if (any)
            m_keys.push_back(key());
    }
    if (!std::is_sorted(m_keys.begin(), m_keys.end()))
        std::sort(m_keys.begin(), m_keys.end());
    return true;
}

void DataControl::closeSource()
{
    m_cursor.reset();
    m_cursorDone = false;
    m_readQuery.reset();
    m_keys.clear();
    m_keys.shrink_to_fit();
    m_rows.clear();
    m_columns.clear();
    m_colIndex.clear();
    m_keyCol = -1;
    m_queryCount = 0;
    m_open = false;
    m_pos = -1;
    m_hasCurrent = false;
    m_deletedHole = false;
    m_noMatch = false;
    m_adding = false;
    m_editing = false;
    m_pending.clear();
    m_predictedId = QVariant();
    m_values.clear();
}

bool DataControl::fail(int number, const QString& description)
{
    m_lastError = {number, description};
    emit Error(number, description);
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
    if (m_source.isEmpty() || !ensureOpen())
        return;  // loaded when the source opens
    if (resolveField(field).isEmpty())
        qWarning("DataControl: no field '%s' in '%s'", qPrintable(field), qPrintable(m_source));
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
    if (m_mode == Mode::Table && !m_isView)
        return Database::canonicalField(m_source, field);
    if (!m_open)
        ensureOpen();
    for (const QString& c : m_columns)
        if (c.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return QString();
}

FieldKind DataControl::fieldKind(const QString& field)
{
    if (m_mode == Mode::Table && !m_isView)
        return Database::fieldKind(m_source, field);
    if (field.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
        return FieldKind::Counter;
    if (Database::canonicalField(m_table, field).isEmpty())
        return FieldKind::Text;
    return Database::fieldKind(m_table, field);
}

QVariant DataControl::currentStoredValue(const QString& canonical) const
{
    auto it = m_pending.constFind(canonical);
    if (it != m_pending.constEnd())
        return *it;
    if (m_adding)
        return canonical.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 ? m_predictedId
                                                                                : QVariant();
    if (!m_hasCurrent)
        return QVariant();
    return rowValue(canonical);
}

void DataControl::loadBinding(Binding& b)
{
    const QString canonical = resolveField(b.field);
    const FieldKind kind = canonical.isEmpty() ? FieldKind::Text : fieldKind(canonical);
    b.control->m_kind = kind;
    const QVariant stored = canonical.isEmpty() ? QVariant() : currentStoredValue(canonical);
    const bool was = m_inLoad;
    m_inLoad = true;
    b.control->loadValue(fieldcodec::shown(kind, stored));
    m_inLoad = was;
}

void DataControl::loadBindings()
{
    // drop bindings whose widget is gone
    m_bindings.erase(std::remove_if(m_bindings.begin(), m_bindings.end(),
                                    [](const Binding& b) { return b.control->object() == nullptr; }),
                     m_bindings.end());
    for (Binding& b : m_bindings)
        loadBinding(b);
}

void DataControl::onEdited()
{
    if (m_inLoad)
        return;
    if (m_hasCurrent)
        m_editing = true;
    if (m_adding && !m_predictedId.isValid() && m_autoIncrement && !isReadOnly()) {
        m_predictedId = nextCounterValue();
        showPredictedId();
    }
}

void DataControl::showPredictedId()
{
    for (Binding& b : m_bindings)
        if (resolveField(b.field).compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 &&
            b.control->object())
            loadBinding(b);
}

qint64 DataControl::nextCounterValue()
{
    QSqlQuery q(Database::open());
    q.prepare(QStringLiteral("SELECT MAX(COALESCE((SELECT seq FROM sqlite_sequence WHERE name = ? "
                             "COLLATE NOCASE), 0), COALESCE((SELECT MAX(\"ID\") FROM %1), 0)) + 1")
                  .arg(Database::quoted(m_source)));
    q.addBindValue(m_source);
    if (q.exec() && q.next())
        return q.value(0).toLongLong();
    return 0;
}

// ---- reading rows --------------------------------------------------------------------------

DataControl::RowRead DataControl::readRow(qint64 key, QVariantList& out)
{
    if (!m_readQuery) {
        m_readQuery = std::make_unique<QSqlQuery>(Database::open());
        m_readQuery->setForwardOnly(true);
        m_readQuery->prepare(
            QStringLiteral("SELECT * FROM %1 WHERE \"ID\" = ?").arg(Database::quoted(m_source)));
    }
    QSqlQuery& q = *m_readQuery;
    q.bindValue(0, key);
    RowRead result = RowRead::Missing;
    if (!q.exec()) {
        // a lock held by another program, a damaged file: the row is not known to be gone
        result = RowRead::Failed;
        fail(Database::isLockError(q.lastError()) ? DataError::Locked : DataError::CannotOpen,
             Database::describeError(q.lastError()));
    } else if (q.next()) {
        out.resize(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i)
            out[i] = q.value(i);
        result = RowRead::Found;
    } else if (q.lastError().isValid()) {
        result = RowRead::Failed;
        fail(Database::isLockError(q.lastError()) ? DataError::Locked : DataError::CannotOpen,
             Database::describeError(q.lastError()));
    }
    q.finish();  // no read left open between moves
    return result;
}

QVariant DataControl::rowValue(const QString& canonical) const
{
    auto it = m_colIndex.constFind(canonical.toLower());
    if (it == m_colIndex.constEnd() || *it >= m_values.size())
        return QVariant();
    return m_values.at(*it);
}

qint64 DataControl::currentKey() const
{
    return m_keyCol >= 0 && m_keyCol < m_values.size() ? m_values.at(m_keyCol).toLongLong() : 0;
}

bool DataControl::fetchRowsUpTo(qint64 index)
{
    while (qint64(m_rows.size()) <= index && !m_cursorDone) {
        if (m_cursor && m_cursor->next()) {
            QVariantList row;
            row.reserve(m_columns.size());
            for (int i = 0; i < m_columns.size(); ++i)
                row << m_cursor->value(i);
            m_rows.push_back(std::move(row));
        } else {
            m_cursorDone = true;
            m_queryCount = qint64(m_rows.size());
            if (m_cursor)
                m_cursor->finish();
        }
    }
    return qint64(m_rows.size()) > index;
}

qint64 DataControl::indexOfKey(qint64 key) const
{
    auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key);
    return (it != m_keys.end() && *it == key) ? qint64(it - m_keys.begin()) : -1;
}

qint64 DataControl::insertKey(qint64 key)
{
    auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key);
    const qint64 idx = qint64(it - m_keys.begin());
    if (it != m_keys.end() && *it == key)
        return idx;
    m_keys.insert(it, key);
    if (idx <= m_pos)
        ++m_pos;
    return idx;
}

void DataControl::resetState()
{
    m_hasCurrent = false;
    m_deletedHole = false;
    m_adding = false;
    m_editing = false;
    m_pending.clear();
    m_predictedId = QVariant();
    m_values.clear();
}

void DataControl::positionNowhere(bool atEof)
{
    resetState();
    m_pos = atEof ? qint64(RecordCount()) : -1;
    loadBindings();
}

bool DataControl::positionAt(qint64 index, int direction)
{
    m_noMatch = false;
    if (m_mode == Mode::Table && !m_isView) {
        while (index >= 0 && index < qint64(m_keys.size())) {
            QVariantList rec;
            const RowRead read = readRow(m_keys[size_t(index)], rec);
            if (read == RowRead::Found) {
                resetState();
                m_pos = index;
                m_values = rec;
                m_hasCurrent = true;
                loadBindings();
                return true;
            }
            if (read == RowRead::Failed) {
                // the error is raised; the control stands nowhere rather than on a stale row
                positionNowhere(false);
                return false;
            }
            // removed by another control since this one was opened: skip it
            m_keys.erase(m_keys.begin() + index);
            if (direction < 0)
                --index;
        }
    } else if (index >= 0 && fetchRowsUpTo(index)) {
        resetState();
        const QVariantList& rec = m_rows[size_t(index)];
        m_pos = index;
        m_values = rec;
        m_hasCurrent = true;
        loadBindings();
        return true;
    }
    positionNowhere(index >= 0);
    return false;
}

// ---- leaving and saving --------------------------------------------------------------------

bool DataControl::hasChanges()
{
    if (!m_hasCurrent && !m_adding)
        return false;
    if (!m_pending.isEmpty())
        return true;
    // a widget already destroyed counts with the last value it reported
    for (const Binding& b : m_bindings)
        if (b.control->changedSinceLoad() && !resolveField(b.field).isEmpty())
            return true;
    return false;
}

bool DataControl::leaveRecord(Action action)
{
    if (!m_open)
        return true;
    if (m_hasCurrent || m_adding) {
        bool cancel = false;
        emit Validate(action, &cancel);
        if (cancel)
            return fail(DataError::ActionCancelled,
                        platform::texts::DataActionCancelled);
    }
    if (isReadOnly())
        return true;  // edits of bound controls on a read-only source are not written
    if (m_hasCurrent || m_adding) {
        if (!save())
            return false;
    }
    return true;
}

bool DataControl::save()
{
    if (!m_hasCurrent && !m_adding)
        return true;  // no current record: nothing can be written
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
    for (auto it = m_pending.constBegin(); it != m_pending.constEnd(); ++it)
        put(it.key(), it.value());
    for (const Binding& b : m_bindings) {
        if (!b.control->changedSinceLoad())
            continue;
        const QString canonical = resolveField(b.field);
        if (canonical.isEmpty())
            continue;
        const FieldKind kind = fieldKind(canonical);
        const QVariant stored = fieldcodec::stored(kind, b.control->current());
        if (!fieldcodec::storable(kind, stored))
            return fail(DataError::NotADate, platform::texts::DataNotADate.arg(stored.toString(), canonical));
        put(canonical, stored);
    }
    if (m_autoIncrement) {
        const int i = int(fields.indexOf(QStringLiteral("ID")));
        if (i >= 0) {
            fields.removeAt(i);
            values.removeAt(i);
        }
    }
    if (fields.isEmpty()) {
        if (m_adding) {
            m_adding = false;  // an untouched new record writes nothing
            m_predictedId = QVariant();
        }
        m_editing = false;
        return true;
    }

    QSqlDatabase db = Database::open();
    QSqlQuery q(db);
    QStringList cols;
    for (const QString& f : fields)
        cols << Database::quoted(f);
    if (m_adding) {
        QStringList marks;
        for (int i = 0; i < fields.size(); ++i)
            marks << QStringLiteral("?");
        q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(Database::quoted(m_source), cols.join(u','), marks.join(u',')));
    } else {
        QStringList sets;
        for (const QString& c : cols)
            sets << c + QStringLiteral(" = ?");
        q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE \"ID\" = ?")
                      .arg(Database::quoted(m_source), sets.join(u',')));
    }
    for (const QVariant& v : values)
        q.addBindValue(fieldcodec::wellFormedText(v));
    const qint64 oldKey = m_hasCurrent ? currentKey() : 0;
    if (!m_adding)
        q.addBindValue(oldKey);
    if (!q.exec()) {
        // the record and its edits stay, so the user can save again
        const QSqlError e = q.lastError();
        if (Database::isLockError(e))
            return fail(DataError::Locked, Database::describeError(e));
        const bool dup = e.text().contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive);
        return fail(dup ? DataError::DuplicateKey : DataError::WriteFailed, Database::describeError(e));
    }
    if (m_adding) {
        qint64 key = q.lastInsertId().toLongLong();
        insertKey(key);
        m_lastModified = key;
        m_adding = false;
        m_predictedId = QVariant();
    } else {
        if (q.numRowsAffected() == 0)
            return fail(DataError::WriteFailed, platform::texts::DataRecordGone);
        qint64 key = oldKey;
        const int i = int(fields.indexOf(QStringLiteral("ID")));
        if (i >= 0 && !values[i].isNull() && values[i].toLongLong() != oldKey) {
            // an explicit key was changed: keep the key list in order
            key = values[i].toLongLong();
            const qint64 idx = indexOfKey(oldKey);
            if (idx >= 0)
                m_keys.erase(m_keys.begin() + idx);
            m_pos = insertKey(key);
        }
        m_lastModified = key;
    }
    m_pending.clear();
    m_editing = false;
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
    if (m_mode == Mode::Query || m_isView)
        fetchRowsUpTo(std::numeric_limits<qint64>::max() - 1);
    positionAt(RecordCount() - 1, -1);
    emit Reposition();
    return m_lastError.number == DataError::None;  // a row that could not be read fails
}

bool DataControl::MoveNext()
{
    clearError();
    if (!ensureOpen())
        return false;
    if (!m_adding && !m_deletedHole && !m_hasCurrent && EOF_())
        return fail(DataError::NoCurrentRecord, platform::texts::DataNoCurrentRecord);
    const bool hole = m_deletedHole && !m_adding;
    if (!leaveRecord(Action::MoveNext))
        return false;
    positionAt(hole ? m_pos : m_pos + 1, +1);
    emit Reposition();
    return m_lastError.number == DataError::None;  // a row that could not be read fails
}

bool DataControl::MovePrevious()
{
    clearError();
    if (!ensureOpen())
        return false;
    if (!m_adding && !m_deletedHole && !m_hasCurrent && BOF_())
        return fail(DataError::NoCurrentRecord, platform::texts::DataNoCurrentRecord);
    if (!leaveRecord(Action::MovePrevious))
        return false;
    if (m_pos > RecordCount())
        m_pos = RecordCount();
    positionAt(m_pos - 1, -1);
    emit Reposition();
    return m_lastError.number == DataError::None;  // a row that could not be read fails
}

bool DataControl::BOF_()
{
    if (!ensureOpen())
        return true;
    if (m_adding)
        return false;
    return RecordCount() == 0 || m_pos < 0;
}

bool DataControl::EOF_()
{
    if (!ensureOpen())
        return true;
    if (m_adding)
        return false;
    if (m_hasCurrent)
        return false;
    if (m_deletedHole)
        return m_pos >= RecordCount();
    return RecordCount() == 0 || m_pos >= RecordCount() || m_noMatch;
}

bool DataControl::setIndex(const QString& name)
{
    clearError();
    if (m_mode != Mode::Table || (m_open && m_isView) || Database::isView(m_source))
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
    return setBookmark(key) || m_lastError.number == DataError::None;
}

bool DataControl::setBookmark(const QVariant& keyValue)
{
    if (!ensureOpen())
        return false;
    if (isReadOnly())
        return fail(DataError::NotTable, platform::texts::DataNotTable);
    // The callers of Seek already left the record; a bookmark set directly leaves it here.
    if ((m_hasCurrent || m_adding) && hasChanges() && !leaveRecord(Action::Bookmark))
        return false;
    const auto key = fieldcodec::key(keyValue);
    bool found = false;
    if (key) {
        qint64 idx = indexOfKey(*key);
        if (idx < 0) {
            // a row another control added since this one was opened
            QSqlQuery q(Database::open());
            q.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE \"ID\" = ?").arg(Database::quoted(m_source)));
            q.addBindValue(*key);
            if (q.exec() && q.next())
                idx = insertKey(*key);
        }
        if (idx >= 0) {
            QVariantList rec;
            const RowRead read = readRow(*key, rec);
            if (read == RowRead::Found) {
                resetState();
                m_pos = idx;
                m_values = rec;
                m_hasCurrent = true;
                m_noMatch = false;
                loadBindings();
                found = true;
            } else if (read == RowRead::Failed) {
                return false;  // the error is raised; the control stays where it was
            } else {
                m_keys.erase(m_keys.begin() + idx);
            }
        }
    }
    if (!found) {
        positionNowhere(true);
        m_noMatch = true;
    }
    emit Reposition();
    return found;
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
        QSqlQuery q(Database::open());
        const QString col = Database::quoted(canonical);
        if (value.isNull() || !value.isValid()) {
            q.prepare(QStringLiteral("SELECT \"ID\" FROM %1 WHERE %2 IS NULL ORDER BY \"ID\" LIMIT 1")
                          .arg(Database::quoted(m_source), col));
        } else {
            q.prepare(QStringLiteral("SELECT \"ID\" FROM %1 WHERE %2 = ? COLLATE NOCASE "
                                     "ORDER BY \"ID\" LIMIT 1")
                          .arg(Database::quoted(m_source), col));
            q.addBindValue(value);
        }
        if (!q.exec())
            return fail(DataError::SyntaxError, q.lastError().text());
        if (q.next()) {
            const qint64 key = q.value(0).toLongLong();
            q.finish();
            found = setBookmark(key);
            m_noMatch = !found;
            return true;
        }
    } else {
        fetchRowsUpTo(std::numeric_limits<qint64>::max() - 1);
        const int col = int(m_columns.indexOf(canonical));
        for (size_t i = 0; i < m_rows.size() && col >= 0; ++i) {
            if (fieldcodec::sameValue(m_rows[i][col], value)) {
                positionAt(qint64(i), +1);
                found = true;
                break;
            }
        }
    }
    if (!found)
        positionNowhere(true);
    m_noMatch = !found;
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
    const bool hole = m_deletedHole;
    resetState();
    m_deletedHole = hole;
    m_adding = true;
    m_noMatch = false;
    m_values = QVariantList(m_columns.size());
    loadBindings();
    emit Reposition();
    return true;
}

bool DataControl::Edit()
{
    if (!beginChange())
        return false;
    if (!m_hasCurrent && !m_adding)
        return fail(DataError::NoCurrentRecord, platform::texts::DataNoCurrentRecord);
    if (m_hasCurrent)
        m_editing = true;
    return true;
}

bool DataControl::Update()
{
    if (!beginChange())
        return false;
    if (!m_hasCurrent && !m_adding)
        return fail(DataError::NoCurrentRecord, platform::texts::DataNoCurrentRecord);
    bool cancel = false;
    emit Validate(Action::Update, &cancel);
    if (cancel)
        return fail(DataError::ActionCancelled,
                    platform::texts::DataActionCancelled);
    const bool wasAdding = m_adding;
    const QVariant before = m_lastModified;
    if (!save())
        return false;
    if (wasAdding) {
        if (m_lastModified != before || (m_lastModified.isValid() && !before.isValid())) {
            setBookmark(m_lastModified);  // stand on the new record
            return true;
        }
        // nothing was typed: back where AddNew came from
        positionAt(m_pos, +1);
        emit Reposition();
        return true;
    }
    // re-read: the controls show what is stored, other controls' fields included
    QVariantList rec;
    if (readRow(currentKey(), rec) == RowRead::Found) {
        m_values = rec;
        loadBindings();
    }
    return true;
}

bool DataControl::CancelUpdate()
{
    clearError();
    if (!ensureOpen())
        return false;
    if (m_adding) {
        const qint64 base = m_pos;
        const bool hole = m_deletedHole;
        m_adding = false;
        m_pending.clear();
        m_predictedId = QVariant();
        if (hole) {
            resetState();
            m_deletedHole = true;
            loadBindings();
        } else if (base >= 0 && base < RecordCount()) {
            positionAt(base, +1);
        } else {
            positionNowhere(base >= 0);
        }
        emit Reposition();
        return true;
    }
    m_pending.clear();
    m_editing = false;
    if (m_hasCurrent) {
        QVariantList rec;
        if (!isReadOnly() && readRow(currentKey(), rec) == RowRead::Found)
            m_values = rec;
        loadBindings();
    }
    return true;
}

bool DataControl::Delete()
{
    if (!beginChange())
        return false;
    if (!m_hasCurrent)
        return fail(DataError::NoCurrentRecord, platform::texts::DataNoCurrentRecord);
    bool cancel = false;
    emit Validate(Action::Delete, &cancel);
    if (cancel)
        return fail(DataError::ActionCancelled,
                    platform::texts::DataActionCancelled);
    const qint64 key = currentKey();
    QSqlQuery q(Database::open());
    q.prepare(QStringLiteral("DELETE FROM %1 WHERE \"ID\" = ?").arg(Database::quoted(m_source)));
    q.addBindValue(key);
    if (!q.exec())
        return fail(DataError::WriteFailed, q.lastError().text());
    const qint64 idx = indexOfKey(key);
    if (idx >= 0)
        m_keys.erase(m_keys.begin() + idx);
    resetState();
    m_deletedHole = true;
    loadBindings();
    return true;
}

DataControl::EditMode DataControl::editMode() const
{
    if (m_adding)
        return EditMode::AddNew;
    return m_editing || !m_pending.isEmpty() ? EditMode::Edit : EditMode::None;
}

bool DataControl::Refresh()
{
    clearError();
    if (m_open && !leaveRecord(Action::Refresh))
        return false;
    return openSource();
}

bool DataControl::unload()
{
    clearError();
    if (!m_open)
        return true;
    if (!leaveRecord(Action::Unload))
        return false;
    closeSource();
    return true;
}

// ---- positions -----------------------------------------------------------------------------

int DataControl::RecordCount()
{
    if (!ensureOpen())
        return 0;
    if (m_mode == Mode::Table && !m_isView)
        return int(m_keys.size());
    return int(m_cursorDone ? qint64(m_rows.size()) : m_queryCount);
}

double DataControl::PercentPosition()
{
    const int n = RecordCount();
    if (!m_hasCurrent || n <= 0)
        return 0.0;
    return double(m_pos) * 100.0 / double(n);
}

int DataControl::AbsolutePosition()
{
    if (!ensureOpen() || !m_hasCurrent)
        return -1;
    return int(m_pos);
}

bool DataControl::hasCurrentRecord()
{
    return ensureOpen() && m_hasCurrent;
}

QVariant DataControl::Bookmark()
{
    if (!ensureOpen() || !m_hasCurrent)
        return QVariant();
    return m_keyCol >= 0 ? m_values.value(m_keyCol) : QVariant();
}

// ---- fields --------------------------------------------------------------------------------

QVariant DataControl::value(const QString& field)
{
    if (!ensureOpen())
        return QVariant();
    const QString canonical = resolveField(field);
    if (canonical.isEmpty())
        return QVariant();
    return currentStoredValue(canonical);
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
    if (!m_hasCurrent && !m_adding)
        return fail(DataError::NoCurrentRecord, platform::texts::DataNoCurrentRecord);
    m_pending.insert(canonical, storedValue);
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
    if (m_mode == Mode::Table && !m_isView)
        return Database::columns(m_source);
    return m_columns;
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
