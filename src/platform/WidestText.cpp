#include "platform/WidestText.h"

#include <algorithm>
#include <cmath>

#include <QTextLayout>
#include <QTextOption>

#include "common/TextParts.h"

namespace quendra {

namespace {
// What kerning and shaping may add to a text's estimate: a sixty-fourth of it, and two pixels
// for the rounding of the whole (in the fonts tried, whole lines of names came out at most half a
// pixel wider than the sum of their letters, and as much as 7 % narrower).
constexpr qreal kWidenShare = 1.0 / 64.0;
constexpr qreal kWidenPixels = 2.0;
// How far past the estimate of the text last measured as it came a text's estimate must be to be
// measured as it comes: with texts in any order, a few dozen are measured so at most.
constexpr qreal kMeasureStep = 1.0 / 32.0;
// The most texts measured whole for one answer: where more come near the widest, the answer is
// the bound of the next one instead, a few pixels wider than need be.
constexpr int kMostMeasured = 16;
// A line width no text is laid out to: lines break only where the text breaks them.
constexpr qreal kUnbrokenLine = 1e7;

bool byEstimate(const std::pair<qreal, QString>& a, const std::pair<qreal, QString>& b)
{
    return a.first < b.first;
}
}  // namespace

WidestText::WidestText(const QFont& font) : m_font(font), m_advances(font)
{
    m_advance.fill(-1);
    m_overhang = std::max<qreal>(0, -m_advances.minRightBearing());
}

void WidestText::reset(const QFont& font)
{
    m_waiting.clear();
    m_widest = 0;
    m_measuredEstimate = -1;
    if (font == m_font)
        return;
    m_font = font;
    m_advances = QFontMetricsF(font);
    m_advance.fill(-1);
    m_overhang = std::max<qreal>(0, -m_advances.minRightBearing());
}

qreal WidestText::estimate(QStringView text)
{
    qreal sum = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < kFirst || u > kLast)
            return -1;
        qreal& a = m_advance[size_t(u - kFirst)];
        if (a < 0)
            a = std::max<qreal>(0, m_advances.horizontalAdvance(c));
        sum += a;
    }
    return sum;
}

int WidestText::measure(const QString& text) const
{
    // laid out as a view's style lays out an item's text, lines broken only where the text breaks
    // them: its natural width takes in the overhang of the last letter past its advance ("W")
    QTextLayout layout(text, m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    layout.setTextOption(option);
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(kUnbrokenLine);
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return int(std::ceil(widest));
}

qreal WidestText::bound(qreal estimated) const
{
    return estimated * (1 + kWidenShare) + kWidenPixels + m_overhang;
}

bool WidestText::couldBeWider(qreal estimated) const
{
    return bound(estimated) > qreal(m_widest);
}

template <typename MakeText>
void WidestText::take(qreal e, MakeText text)
{
    if (e < 0) {
        m_widest = std::max(m_widest, measure(text()));
        return;
    }
    if (!couldBeWider(e))
        return;
    if (e > m_measuredEstimate * (1 + kMeasureStep)) {
        // well past every text measured so far: measured now, most texts after it go at once
        m_widest = std::max(m_widest, measure(text()));
        m_measuredEstimate = e;
        return;
    }
    m_waiting.emplace_back(e, text());
    std::push_heap(m_waiting.begin(), m_waiting.end(), byEstimate);
}

void WidestText::add(const QString& text)
{
    take(estimate(text), [&text] { return text; });
}

void WidestText::add(std::span<const QStringView> parts)
{
    qreal e = 0;
    for (QStringView p : parts) {
        const qreal part = estimate(p);
        if (part < 0) {
            e = -1;
            break;
        }
        e += part;
    }
    take(e, [parts] { return joined(parts); });
}

int WidestText::width()
{
    int measured = 0;
    while (!m_waiting.empty() && couldBeWider(m_waiting.front().first)) {
        if (measured == kMostMeasured) {
            // too many texts come near: the widest of them is no wider than this
            m_widest = int(std::ceil(bound(m_waiting.front().first)));
            break;
        }
        std::pop_heap(m_waiting.begin(), m_waiting.end(), byEstimate);
        m_widest = std::max(m_widest, measure(m_waiting.back().second));
        m_waiting.pop_back();
        ++measured;
    }
    // what is left cannot be wider than the width found, now or after more texts come
    m_waiting.clear();
    return m_widest;
}

}  // namespace quendra
