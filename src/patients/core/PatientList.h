#pragma once
// The rows of the patient list: the stored query `IDFirst` (the patient ID and the text columns
// of every patient) as a table model, sorted on one column without regard to case.
//
// Column 0 is the grid's fixed column and holds nothing; columns 1 to 5 are the query's columns
// (ID, surname, first name, operator, address). Rows are read in blocks as the view asks for
// them, so the first screen of a large practice comes at once; each block runs the query afresh
// and lets it go, so no read stays open while the list waits (platform/RowBlocks.h). A sort
// reads the query again in the new order (the surname column is indexed, so the list sorted on
// it starts at once too). Rows read afresh because another program wrote meanwhile come as a
// change of layout, not a new list: a view keeps its current cell (on the same patient and
// column), its selection and where it was scrolled to. The record count is taken again with
// every reading that finds the file changed since it was counted, and announced.
#include <QAbstractTableModel>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

#include "platform/RowBlocks.h"

namespace quendra::patients {

class PatientList : public QAbstractTableModel {
    Q_OBJECT
public:
    // The grid column that holds the patient ID.
    static constexpr int kIdColumn = 1;

    explicit PatientList(QObject* parent = nullptr);
    ~PatientList() override;

    // Reads the query afresh in the current order; false when it cannot be read.
    bool refresh();
    // Number of patients in the query (all of them, read or not yet), as counted at the last
    // reading of the rows.
    int recordCount() const { return m_count; }
    // Sorts on a grid column (1 to 5), comparing as text without regard to case; the rows are
    // read again. Column 0 (the fixed column) or an unknown column changes nothing.
    bool sortOn(int column, Qt::SortOrder order);
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_order; }

    // The text of a cell as the grid shows it.
    QString cellText(int row, int column);
    // The patient ID a double click on this cell opens: only the ID column, and only a number.
    std::optional<qint64> idAt(int row, int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // The record count after a reading of the rows: the query read again (a sort included), or
    // a block that found the file changed since the count was taken.
    void recordCountChanged(int count);

private:
    bool open();
    void close();
    // Counts the query's patients; false when it cannot be counted.
    bool count();
    // The row read that holds the patient of this ID; -1 when none does.
    int rowOf(const QVariant& id) const;

    QStringList m_fields;  // the query's columns, ID first
    RowBlocks m_blocks;    // the query in the current order, rows as read
    int m_shown = 0;       // rows the view was told of
    bool m_open = false;
    int m_count = 0;
    Database::ChangeMark m_counted;  // the file when m_count was taken
    int m_sortColumn = 2;
    Qt::SortOrder m_order = Qt::AscendingOrder;
    int m_closeListener = 0;
};

}  // namespace quendra::patients
