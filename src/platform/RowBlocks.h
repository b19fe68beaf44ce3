#pragma once
// The rows of a long SELECT on the program's connection, read in blocks as they are asked for.
// Each block runs the statement afresh (LIMIT, OFFSET) and lets it go before the call returns,
// so no read stays open while the program waits (see Database.h). The blocks grow with what was
// read, so walking a long result runs its statement only a few times.
//
// The file may change between two blocks. Each block after the first reads again the last row
// already known: when that row is no longer where it was (rows before it were added or
// removed), the rows are read afresh from the start instead of going on with a shifted list.
// Once the end was met, rows written since (by the program or another one) are looked for again
// when a walk passes the end.
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

#include "platform/Database.h"

namespace quendra {

class RowBlocks {
public:
    RowBlocks() = default;
    // `select` takes its parameters in order ("?"); `firstBlock` rows are read first.
    RowBlocks(QString select, QVariantList params, qint64 firstBlock);

    // Reads until the row at `index` is known or the result ends: false when there is no such
    // row, or (with `error`) when a block could not be read.
    bool fetchUpTo(qint64 index, QSqlError& error);
    const std::vector<QVariantList>& rows() const { return m_rows; }
    qint64 size() const { return qint64(m_rows.size()); }
    // The end of the result was met (and the file has not been looked at since).
    bool atEnd() const { return m_done; }
    // The result's column names, known after the first block.
    const QStringList& columns() const { return m_columns; }
    // True when the last fetch read the rows afresh from the start (those known before moved).
    bool readAfresh() const { return m_afresh; }

private:
    qint64 readBlock(qint64 offset, qint64 limit, std::vector<QVariantList>& into, QSqlError& error);

    QString m_select;
    QVariantList m_params;
    qint64 m_firstBlock = 1;
    QStringList m_columns;
    std::vector<QVariantList> m_rows;
    bool m_done = false;
    bool m_afresh = false;
    Database::ChangeMark m_endMark;  // the file when the end was met
};

}  // namespace quendra
