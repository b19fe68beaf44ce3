#include "patients/core/PatientList.h"

#include <QSqlError>
#include <QSqlQuery>

#include "platform/Database.h"

namespace quendra::patients {

namespace {
const QString kQuery = QStringLiteral("IDFirst");
constexpr int kBlock = 256;
}  // namespace

PatientList::PatientList(QObject* parent) : QAbstractTableModel(parent)
{
    // the tests close the database under a live list: it forgets the rows of the old file
    m_closeListener = Database::addCloseListener([this] {
        beginResetModel();
        close();
        m_rows.clear();
        m_count = 0;
        endResetModel();
    });
}

PatientList::~PatientList()
{
    Database::removeCloseListener(m_closeListener);
    close();
}

void PatientList::close()
{
    m_select.clear();
    m_done = true;
}

bool PatientList::open()
{
    close();
    m_rows.clear();
    m_count = 0;
    QSqlDatabase db = Database::open();
    if (!db.isOpen())
        return false;
    m_fields = Database::columns(kQuery);
    if (m_fields.isEmpty())
        return false;
    {
        QSqlQuery count(db);
        if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::quoted(kQuery))) ||
            !count.next())
            return false;
        m_count = count.value(0).toInt();
    }
    QStringList cols;
    for (const QString& f : m_fields)
        cols << Database::quoted(f);
    QString order;
    const int field = m_sortColumn - 1;
    if (field >= 0 && field < m_fields.size()) {
        const QString dir = m_order == Qt::AscendingOrder ? QStringLiteral("ASC") : QStringLiteral("DESC");
        // the ID as the last key keeps equal names in a stable order (and lets the surname
        // index give the whole order)
        order = QStringLiteral(" ORDER BY CAST(%1 AS TEXT) COLLATE NOCASE %2, \"ID\" %2")
                    .arg(Database::quoted(m_fields[field]), dir);
        if (m_fields[field].compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0 &&
            Database::fieldKind(QStringLiteral("Pazienti"), m_fields[field]) == FieldKind::Text)
            order = QStringLiteral(" ORDER BY %1 COLLATE NOCASE %2, \"ID\" %2")
                        .arg(Database::quoted(m_fields[field]), dir);
    }
    m_select = QStringLiteral("SELECT %1 FROM %2%3").arg(cols.join(QStringLiteral(", ")), Database::quoted(kQuery), order);
    m_done = false;
    return fetch(kBlock) >= 0;
}

int PatientList::fetch(int rows)
{
    if (m_done)
        return 0;
    QSqlError error;
    const qint64 got = Database::readRows(m_select, {}, qint64(m_rows.size()), rows, m_rows, error);
    if (got < rows)
        close();  // the end of the list, or a block that could not be read
    return got < 0 ? -1 : int(got);
}

bool PatientList::refresh()
{
    beginResetModel();
    const bool ok = open();
    endResetModel();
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
    while (row >= int(m_rows.size()) && !m_done)
        fetchMore(QModelIndex());
    if (row < 0 || row >= int(m_rows.size()) || column < 1 || column > int(m_fields.size()))
        return QString();
    return m_rows[size_t(row)][column - 1].toString();
}

std::optional<qint64> PatientList::idAt(int row, int column)
{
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
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PatientList::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1 + int(m_fields.size());
}

QVariant PatientList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return QVariant();
    if (role == Qt::DisplayRole) {
        const int c = index.column();
        if (c < 1 || c > int(m_fields.size()))
            return QVariant();
        return m_rows[size_t(index.row())][c - 1].toString();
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
    return !parent.isValid() && !m_done;
}

void PatientList::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || m_done)
        return;
    const int first = int(m_rows.size());
    // read first, then announce exactly what came
    const int got = fetch(kBlock);
    if (got <= 0)
        return;
    std::vector<QVariantList> added(m_rows.begin() + first, m_rows.end());
    m_rows.resize(size_t(first));
    beginInsertRows(QModelIndex(), first, first + got - 1);
    for (auto& r : added)
        m_rows.push_back(std::move(r));
    endInsertRows();
}

}  // namespace quendra::patients
