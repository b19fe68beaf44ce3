/*
 * A table model over the IDFirst query that reads rows in blocks through RowBlocks as a view
 * scrolls. open builds the SELECT with its ordering, counts the records and reads the first block;
 * refresh wraps that in a model reset, and fetchMore adds the next block. Model column 0 holds no
 * data, and column c shows the query's field c − 1. When RowBlocks reports that the rows were read
 * afresh because the file changed, fetchMore moves each held index to the row whose first value
 * matches its old one. Closing the database empties the model through a close listener.
 */
#include "patients/core/PatientList.h"

#include <QSqlError>
#include <QSqlQuery>

#include "platform/Database.h"

namespace quendra::patients {

namespace {
const QString kQuery = QStringLiteral("IDFirst");
// fetchMore asks for rows up to m_shown + kBlock − 1, so with 256 rows shown it asks up to row
// 511.
constexpr int kBlock = 256;
}  // namespace

PatientList::PatientList(QObject* parent) : QAbstractTableModel(parent)
{
    // the tests close the database under a live list: it forgets the rows of the old file
    m_closeListener = Database::addCloseListener([this] {
        beginResetModel();
        close();
        m_count = 0;
        endResetModel();
    });
}

PatientList::~PatientList()
{
    Database::removeCloseListener(m_closeListener);
}

void PatientList::close()
{
    m_blocks = RowBlocks();
    m_shown = 0;
    m_open = false;
}

bool PatientList::open()
{
    // Cleared first, so every early false return leaves an empty, closed list with count 0.
    close();
    m_count = 0;
    QSqlDatabase db = Database::open();
    if (!db.isOpen())
        return false;
    m_fields = Database::columns(kQuery);
    if (m_fields.isEmpty())
        return false;
    if (!count())
        return false;
    QStringList cols;
    for (const QString& f : m_fields)
        cols << Database::quoted(f);
    QString order;
    // m_sortColumn is a model column, one more than the field index; a column outside the fields
    // adds no ORDER BY.
    const int field = m_sortColumn - 1;
    if (field >= 0 && field < m_fields.size()) {
        const QString dir = m_order == Qt::AscendingOrder ? QStringLiteral("ASC") : QStringLiteral("DESC");
        // the ID as the last key keeps equal names in a stable order (and lets the surname
        // index give the whole order)
        order = QStringLiteral(" ORDER BY CAST(%1 AS TEXT) COLLATE NOCASE %2, \"ID\" %2")
                    .arg(Database::quoted(m_fields[field]), dir);
        // For a text field of Pazienti other than ID, the CAST is dropped: on text it changes
        // nothing, and the plain column can use the field's index.
        if (m_fields[field].compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0 &&
            Database::fieldKind(QStringLiteral("Pazienti"), m_fields[field]) == FieldKind::Text)
            order = QStringLiteral(" ORDER BY %1 COLLATE NOCASE %2, \"ID\" %2")
                        .arg(Database::quoted(m_fields[field]), dir);
    }
    const QString select = QStringLiteral("SELECT %1 FROM %2%3")
                               .arg(cols.join(QStringLiteral(", ")), Database::quoted(kQuery), order);
    m_blocks = RowBlocks(select, {}, kBlock);
    m_open = true;
    QSqlError error;
    // Only rows up to row 0 are asked for, so just the first block; m_shown counts what actually
    // came, even when an error stops the read.
    m_blocks.fetchUpTo(0, error);
    m_shown = int(m_blocks.size());
    return !error.isValid();
}

bool PatientList::count()
{
    QSqlQuery q(Database::open());
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::quoted(kQuery))) || !q.next())
        return false;
    m_count = q.value(0).toInt();
    // The change mark lets fetchMore recount only after the file has changed.
    m_counted = Database::changeMark();
    return true;
}

bool PatientList::refresh()
{
    beginResetModel();
    const bool ok = open();
    endResetModel();
    emit recordCountChanged(m_count);
    return ok;
}

bool PatientList::sortOn(int column, Qt::SortOrder order)
{
    if (column < 1 || column > 5)
        return false;
    m_sortColumn = column;
    m_order = order;
    return refresh();
}

QString PatientList::cellText(int row, int column)
{
    // Unlike data, this asks for blocks until the row is read, and keeps going while a fetch added
    // rows or the rows were read afresh.
    while (row >= m_shown && canFetchMore(QModelIndex())) {
        const int before = m_shown;
        fetchMore(QModelIndex());
        if (m_shown <= before && !m_blocks.readAfresh())
            break;  // a block that could not be read
    }
    if (row < 0 || row >= m_shown || column < 1 || column > int(m_fields.size()))
        return QString();
    return m_blocks.rows()[size_t(row)][column - 1].toString();
}

std::optional<qint64> PatientList::idAt(int row, int column)
{
    // Only the ID column gives an ID, and only when its text is a whole number.
    if (column != kIdColumn)
        return std::nullopt;
    bool ok = false;
    const qint64 id = cellText(row, column).trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return id;
}

int PatientList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_shown;
}

int PatientList::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1 + int(m_fields.size());
}

QVariant PatientList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown || index.row() >= int(m_blocks.size()))
        return QVariant();
    if (role == Qt::DisplayRole) {
        const int c = index.column();
        if (c < 1 || c > int(m_fields.size()))
            return QVariant();
        return m_blocks.rows()[size_t(index.row())][c - 1].toString();
    }
    if (role == Qt::TextAlignmentRole && index.column() == 5)
        return int(Qt::AlignLeft | Qt::AlignTop);
    return QVariant();
}

QVariant PatientList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section >= 1 && section <= int(m_fields.size()) ? QVariant(m_fields[section - 1]) : QVariant();
    return QVariant();
}

bool PatientList::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_open && !m_blocks.atEnd();
}

void PatientList::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    // the cells a view holds (its current cell, its selection), by patient, to find them again
    // should the rows before them move
    const QModelIndexList held = persistentIndexList();
    std::vector<QVariant> heldIds;
    heldIds.reserve(size_t(held.size()));
    for (const QModelIndex& i : held) {
        // A held row that has not been read yet keeps a null key, which rowOf maps to no row, so
        // that index becomes invalid.
        const bool read = i.row() >= 0 && i.row() < int(m_blocks.size());
        heldIds.push_back(read ? m_blocks.rows()[size_t(i.row())].value(0) : QVariant());
    }
    // read first, then announce exactly what came
    QSqlError error;
    m_blocks.fetchUpTo(qint64(m_shown) + kBlock - 1, error);
    // the count of patients follows the rows: taken again when the file changed since
    const int counted = m_count;
    if (!(Database::changeMark() == m_counted))
        count();
    // Compares with the count from before this fetch, so recordCountChanged goes out once and only
    // for a real change.
    const auto announceCount = [this, counted] {
        if (m_count != counted)
            emit recordCountChanged(m_count);
    };
    if (m_blocks.readAfresh()) {
        // another program wrote meanwhile: the rows are those read afresh, and every cell a view
        // holds follows its patient (a view keeps its current cell, selection and scrolling)
        const int before = m_shown;
        const int now = int(m_blocks.size());
        const auto follow = [&] {
            emit layoutAboutToBeChanged();
            QModelIndexList to;
            to.reserve(held.size());
            for (qsizetype k = 0; k < held.size(); ++k) {
                const int row = rowOf(heldIds[size_t(k)]);
                to << (row >= 0 ? index(row, held[k].column()) : QModelIndex());
            }
            changePersistentIndexList(held, to);
            emit layoutChanged();
        };
        // When the list grows, the rows are inserted before the indexes move onto them; when it
        // shrinks, the indexes move while the old rows still exist, and only then is the tail
        // removed.
        if (now > before) {
            beginInsertRows(QModelIndex(), before, now - 1);
            m_shown = now;
            endInsertRows();
            follow();
        } else {
            follow();
            if (now < before) {
                beginRemoveRows(QModelIndex(), now, before - 1);
                m_shown = now;
                endRemoveRows();
            }
        }
        announceCount();
        return;
    }
    const int got = int(m_blocks.size()) - m_shown;
    if (got <= 0) {
        // With canFetchMore then false, views stop asking for more.
        if (error.isValid())
            m_open = false;  // a block that could not be read ends the list as it is
        announceCount();
        return;
    }
    beginInsertRows(QModelIndex(), m_shown, m_shown + got - 1);
    m_shown += got;
    endInsertRows();
    announceCount();
}

int PatientList::rowOf(const QVariant& id) const
{
    // Scans the rows read so far; the first row whose first value equals id wins.
    if (!id.isValid() || id.isNull())
        return -1;
    const auto& rows = m_blocks.rows();
    for (size_t r = 0; r < rows.size(); ++r)
        if (!rows[r].isEmpty() && rows[r].front() == id)
            return int(r);
    return -1;
}

}  // namespace quendra::patients
