#pragma once
// A text put together from its parts in one piece, with a single allocation; and a typed field
// kept in its place within such a text.
#include <QString>
#include <QStringView>
#include <span>

namespace quendra {

inline QString joined(std::span<const QStringView> parts)
{
    qsizetype size = 0;
    for (QStringView p : parts)
        size += p.size();
    QString text;
    text.reserve(size);
    for (QStringView p : parts)
        text.append(p);
    return text;
}

// Unicode's first-strong isolate and its end.
inline constexpr char16_t kFirstStrongIsolate = 0x2068;
inline constexpr char16_t kPopDirectionalIsolate = 0x2069;

// Whether a text can move the texts beside it when it stands in one line with them: it holds a
// right-to-left letter, an Arabic-Indic number or a directional control (an override, an
// embedding, an isolate or their ends, closed or not). Latin names and digits cannot.
bool reordersNeighbours(QStringView text);

// A typed field (a name) as it stands in a line put together from several texts: a field that
// could reorder its neighbours is closed in a first-strong isolate, so the bidirectional
// algorithm lays it out on its own and everything around it keeps its place, whatever it holds.
// Isolates the field leaves open are closed, and isolate ends it has too many are matched by
// isolates opened ahead of it, so its own isolate always ends where the field ends. Any other
// field is given as it is, so names in Latin letters keep their text, their width and their cost.
class IsolatedField {
public:
    explicit IsolatedField(QStringView field);

    // Before the field, the field, after it; put together they are the field isolated.
    QStringView opening() const { return m_opening; }
    QStringView text() const { return m_text; }
    QStringView closing() const { return m_closing; }
    QString toString() const;

private:
    QString m_opening;
    QStringView m_text;
    QString m_closing;
};

// The field isolated as above, in one text.
inline QString isolatedField(QStringView field)
{
    return IsolatedField(field).toString();
}

}  // namespace quendra
