#pragma once
// The matches of a patient search as a list model: one entry per patient, each carrying its ID.
// Entries are built only for the rows a view shows, so thousands of matches list at once.
#include <QAbstractListModel>
#include <optional>
#include <vector>

#include "patients/core/PatientSearch.h"

namespace quendra::patients {

class SearchResults : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int IdRole = Qt::UserRole + 1;

    explicit SearchResults(QObject* parent = nullptr);

    void setHits(std::vector<SearchHit> hits);
    void clear() { setHits({}); }
    int count() const { return int(m_hits.size()); }
    // The entry of a row, and its patient ID; empty / no value outside the list.
    QString entry(int row) const;
    std::optional<qint64> id(int row) const;
    // The patient of a row as found; an empty hit outside the list.
    SearchHit hit(int row) const { return row >= 0 && row < count() ? m_hits[size_t(row)] : SearchHit{}; }
    // The same without a copy, for a row of the list only.
    const SearchHit& hitAt(int row) const { return m_hits.at(size_t(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<SearchHit> m_hits;
};

}  // namespace quendra::patients
