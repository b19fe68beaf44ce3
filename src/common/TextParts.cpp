#include "common/TextParts.h"

#include <QChar>
#include <array>

namespace quendra {

namespace {

// Every character before the Hebrew block is of a direction that moves nothing around it.
constexpr char16_t kFirstReordering = 0x0590;

bool reorders(QChar::Direction d)
{
    switch (d) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
        return true;
    default:
        return false;
    }
}

// Calls `each` with the direction of every character of `text`, a surrogate pair as one; stops
// where it returns false.
template <typename Each>
void forEachDirection(QStringView text, Each each)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < kFirstReordering)
            continue;
        char32_t c = u;
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            c = QChar::surrogateToUcs4(u, text[i + 1].unicode());
            ++i;
        }
        if (!each(QChar::direction(c)))
            return;
    }
}

}  // namespace

bool reordersNeighbours(QStringView text)
{
    bool found = false;
    forEachDirection(text, [&found](QChar::Direction d) {
        found = reorders(d);
        return !found;
    });
    return found;
}

IsolatedField::IsolatedField(QStringView field) : m_text(field)
{
    if (!reordersNeighbours(field))
        return;
    qsizetype open = 0;   // isolates the field opens and has not closed yet
    qsizetype stray = 0;  // isolate ends with no isolate of the field to close
    forEachDirection(field, [&](QChar::Direction d) {
        if (d == QChar::DirLRI || d == QChar::DirRLI || d == QChar::DirFSI)
            ++open;
        else if (d == QChar::DirPDI && open > 0)
            --open;
        else if (d == QChar::DirPDI)
            ++stray;
        return true;
    });
    m_opening = QString(1 + stray, QChar(kFirstStrongIsolate));
    m_closing = QString(1 + open, QChar(kPopDirectionalIsolate));
}

QString IsolatedField::toString() const
{
    const std::array<QStringView, 3> parts{m_opening, m_text, m_closing};
    return joined(parts);
}

}  // namespace quendra
