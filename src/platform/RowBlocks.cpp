/*
 * Rows of a SELECT are read in growing blocks: fetchUpTo sizes each block and checks it against
 * the rows already held, and readBlock runs the statement for that block on a fresh query. The
 * change mark saved when the end is met lets a later fetch look past the end again once the
 * database has changed.
 */
#include "platform/RowBlocks.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace quendra {

RowBlocks::RowBlocks(QString select, QVariantList params, qint64 firstBlock)
    : m_select(std::move(select)), m_params(std::move(params)), m_firstBlock(std::max<qint64>(firstBlock, 1))
{
}

qint64 RowBlocks::readBlock(qint64 offset, qint64 limit, std::vector<QVariantList>& into, QSqlError& error)
{
    QSqlQuery q(Database::open());
    q.setForwardOnly(true);
    // The caller's statement is wrapped as a subquery, so the limit and offset apply to its whole
    // result; its own "?" parameters are then bound in order.
    q.prepare(QStringLiteral("SELECT * FROM (%1) LIMIT %2 OFFSET %3").arg(m_select).arg(limit).arg(offset));
    for (const QVariant& p : m_params)
        q.addBindValue(p);
    if (!q.exec()) {
        error = q.lastError();
        return -1;
    }
    const QSqlRecord record = q.record();
    // Column names are taken only from the first read that succeeds.
    if (m_columns.isEmpty())
        for (int i = 0; i < record.count(); ++i)
            m_columns << record.fieldName(i);
    const int width = record.count();
    while (q.next()) {
        QVariantList row;
        row.reserve(width);
        for (int i = 0; i < width; ++i)
            row << q.value(i);
        into.push_back(std::move(row));
    }
    if (q.lastError().isValid()) {
        error = q.lastError();
        return -1;
    }
    return qint64(into.size());  // q ends here, and its statement with it
}

bool RowBlocks::fetchUpTo(qint64 index, QSqlError& error)
{
    m_afresh = false;
    if (size() <= index && m_done && !(Database::changeMark() == m_endMark))
        m_done = false;  // written since the end was met: look again
    while (size() <= index && !m_done) {
        const qint64 have = size();
        // Blocks grow with the rows held. With firstBlock 50, reads are 50 rows, then 50 more once
        // 50 are held, then 100 once 100 are held. An index far ahead is read up to in one block.
        const qint64 block = std::max({index + 1 - have, have, m_firstBlock});
        // from the second block on, the last known row comes again to show nothing moved
        const qint64 overlap = have > 0 ? 1 : 0;
        std::vector<QVariantList> read;
        const qint64 got = readBlock(have - overlap, block + overlap, read, error);
        if (got < 0)
            return false;
        // When the overlap row is missing or has changed, all held rows are dropped, and the loop
        // starts again from offset 0.
        if (overlap && (read.empty() || read.front() != m_rows.back())) {
            m_rows.clear();
            m_afresh = true;
            continue;
        }
        m_rows.insert(m_rows.end(), std::make_move_iterator(read.begin() + overlap),
                      std::make_move_iterator(read.end()));
        if (got < block + overlap) {
            m_done = true;
            m_endMark = Database::changeMark();
        }
    }
    return size() > index;
}

}  // namespace quendra
