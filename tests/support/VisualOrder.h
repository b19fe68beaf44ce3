#pragma once
// Where the parts of a line of text stand on screen once the bidirectional algorithm has laid it
// out left to right, as a list or a title shows it: the horizontal extent of the glyphs of a
// range of characters (logical positions).
#include <QFont>
#include <QGlyphRun>
#include <QTextLayout>
#include <QTextOption>
#include <limits>

namespace quendra::test {

struct Extent {
    qreal left = std::numeric_limits<qreal>::max();
    qreal right = std::numeric_limits<qreal>::lowest();
    bool empty() const { return left > right; }
};

class LaidOutLine {
public:
    explicit LaidOutLine(const QString& text, const QFont& font = QFont()) : m_layout(text, font)
    {
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setWrapMode(QTextOption::NoWrap);
        m_layout.setTextOption(option);
        m_layout.beginLayout();
        QTextLine line = m_layout.createLine();
        line.setLineWidth(1e6);
        m_layout.endLayout();
    }

    // The extent of the glyphs of `length` characters from `from`; directional controls and
    // other format characters draw nothing and count for nothing.
    Extent extent(qsizetype from, qsizetype length) const
    {
        Extent e;
        const QString& text = m_layout.text();
        for (qsizetype i = from; i < from + length && i < text.size(); ++i) {
            if (text[i].category() == QChar::Other_Format)
                continue;
            for (const QGlyphRun& run : m_layout.glyphRuns(int(i), 1)) {
                const QList<QPointF> at = run.positions();
                const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
                for (qsizetype g = 0; g < at.size(); ++g) {
                    e.left = std::min(e.left, at[g].x());
                    e.right = std::max(e.right, at[g].x() + advances.value(g).x());
                }
            }
        }
        return e;
    }
    // The extent of the first occurrence of `part` from `from` on.
    Extent extentOf(const QString& part, qsizetype from = 0) const
    {
        const qsizetype at = m_layout.text().indexOf(part, from);
        return at < 0 ? Extent{} : extent(at, part.size());
    }

private:
    QTextLayout m_layout;
};

}  // namespace quendra::test
