#pragma once
// The width of the widest of many texts in one font, without measuring every text whole. A text
// is as wide as a view's style lays it out: the natural width of its line (its advances, and
// the overhang of its last letter past its advance), rounded up to the next pixel. The integer
// advance of QFontMetrics rounds to the nearest pixel and leaves out the overhang, so a box made
// that wide can be a pixel or two short, and the view cuts the text with "…". A view that widens
// to its widest entry asks this at every search or every block of rows read, over thousands of
// entries.
//
// Each text is first estimated from the advances of its characters (looked up once per
// character and font). A text whose estimate is well past every one measured so far is measured
// as it comes, and a text that cannot be wider than one measured is let go at once; the others
// are measured in the order of their estimates, largest first, until no text left could be
// wider than the widest one measured (or, where many come that near, the bound of the next one
// is the answer). Kerning and shaping narrow a line of letters far more often than they widen
// it, and widen it by far less than the room allowed for it here (with the font's largest
// overhang), so the text that is widest in pixels is among those measured, however many
// characters it has. A text with a character beyond
// the table (other scripts, combining marks, surrogates, control characters, the isolates around
// a name that could reorder its line) is measured at once.
#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <array>
#include <span>
#include <utility>
#include <vector>

namespace quendra {

class WidestText {
public:
    explicit WidestText(const QFont& font = QFont());

    // Forgets every text; a font other than the one in use forgets the advances too.
    void reset(const QFont& font);
    // Takes one more text into account.
    void add(const QString& text);
    // The same for a text given as its parts in order: the text is put together only where it
    // may be the widest.
    void add(std::span<const QStringView> parts);
    // The width of the widest text added since the last reset, in pixels; 0 when none was. Where
    // many texts come within a few pixels of the widest, it may be those few pixels more: never
    // less than any of them measures.
    int width();

private:
    // The estimate of a text's width; a negative value when the text must be measured whole.
    qreal estimate(QStringView text);
    // The width of a text as a view's style lays it out.
    int measure(const QString& text) const;
    // Takes a text with its estimate; `text()` gives the text where it is needed.
    template <typename MakeText>
    void take(qreal estimated, MakeText text);
    // The most a text with this estimate can measure.
    qreal bound(qreal estimated) const;
    // Whether a text with this estimate could still be wider than the width found.
    bool couldBeWider(qreal estimated) const;

    static constexpr char16_t kFirst = 0x20;   // the table's characters: from the space ...
    static constexpr char16_t kLast = 0x2FF;   // ... to the end of the Latin letters and modifiers
    QFont m_font;
    QFontMetricsF m_advances;
    std::array<qreal, kLast - kFirst + 1> m_advance{};  // negative: not looked up yet
    std::vector<std::pair<qreal, QString>> m_waiting;  // estimated, not measured: a heap on the estimate
    qreal m_overhang = 0;  // the most a letter of the font reaches past its advance
    int m_widest = 0;
    qreal m_measuredEstimate = -1;  // the estimate of the text last measured as it came
};

}  // namespace quendra
