/*
 * Keeps search hits in a flat list model: setHits swaps the whole list inside a model reset, and a
 * row's text is asked of its hit only when a view requests that row.
 */
#include "patients/core/SearchResults.h"

namespace quendra::patients {

SearchResults::SearchResults(QObject* parent) : QAbstractListModel(parent) {}

void SearchResults::setHits(std::vector<SearchHit> hits)
{
    // Going from empty to empty skips the reset, so clear() on an empty list leaves attached views
    // untouched.
    if (hits.empty() && m_hits.empty())
        return;
    beginResetModel();
    m_hits = std::move(hits);
    endResetModel();
}

QString SearchResults::entry(int row) const
{
    return row >= 0 && row < count() ? m_hits[size_t(row)].entry() : QString();
}

std::optional<qint64> SearchResults::id(int row) const
{
    if (row < 0 || row >= count())
        return std::nullopt;
    return m_hits[size_t(row)].id;
}

int SearchResults::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant SearchResults::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return QVariant();
    if (role == Qt::DisplayRole)
        return entry(index.row());
    if (role == IdRole)
        return m_hits[size_t(index.row())].id;
    return QVariant();
}

}  // namespace quendra::patients
