/*
 * Keeps the fixed lists that a measure is chosen from, and the normalisation that turns typed
 * fields into stored ones. canonicalIn maps typed text onto a list entry, ignoring case and
 * surrounding blanks. normaliseMeasure applies the defaults, the decimal point, the canonical
 * colour and the canonical kind. It then uses the canonical kind to mark unused points.
 * isBlankMeasure treats those defaults as empty, so a new measure that was only normalised still
 * counts as blank.
 */
#include "personal/core/MeasureRules.h"

#include "common/NumberText.h"
#include "personal/core/PersonalData.h"

namespace quendra::personal {

const QStringList& measureKinds()
{
    // Built once on first use and returned by reference; the order is the editor's list order.
    static const QStringList kinds = {kKindAngle,    kKindIntersection, kKindConstructed,
                                      kKindDistance, kKindRatio,        kKindTitle,
                                      kKindLine,     kKindDistanceToVertical, kKindDifference,
                                      kKindSum,      kKindFormulation};
    return kinds;
}

const QStringList& constructionKinds()
{
    static const QStringList kinds = {kMidpoint, kFourPointsIntersection, kProjectionOnLine};
    return kinds;
}

const QStringList& colourNames()
{
    static const QStringList names = {
        QStringLiteral("BLACK"), QStringLiteral("BLUE"),  QStringLiteral("CYAN"),
        QStringLiteral("GREEN"), QStringLiteral("MAGENTA"), QStringLiteral("RED"),
        QStringLiteral("WHITE"), QStringLiteral("YELLOW")};
    return names;
}

namespace {

// The name of the list a typed text stands for, whatever the case and blanks around it; any other
// text as it was typed.
QString canonicalIn(const QString& typed, const QStringList& names)
{
    const QString t = typed.trimmed();
    for (const QString& name : names)
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return name;
    // Returns the typed text unchanged, blanks included, when nothing matches; the trimmed copy is
    // used only to compare.
    return typed;
}

}  // namespace

QString canonicalColour(const QString& colour)
{
    return canonicalIn(colour, colourNames());
}

QString canonicalKind(const QString& kind)
{
    return canonicalIn(kind, measureKinds());
}

QString withDecimalPoint(const QString& number)
{
    // Only a text with exactly one comma and no point is converted: "82,5" becomes "82.5", while
    // "1,234.5" and "1,2,3" stay as typed.
    if (number.count(QLatin1Char(',')) != 1 || number.contains(QLatin1Char('.')))
        return number;
    QString pointed = number.trimmed();
    pointed.replace(QLatin1Char(','), QLatin1Char('.'));
    // only a number written with a decimal comma; any other text stays as typed
    return fromStoredNumber(pointed) ? pointed : number;
}

std::array<bool, 4> unusedPoints(const QString& kind, const QString& construction, const QString& formulation)
{
    const bool none = false;
    const bool out = true;
    if (kind == kKindAngle || kind == kKindDistanceToVertical)
        return {none, none, none, out};
    if (kind == kKindDistance || kind == kKindLine)
        return {none, none, out, out};
    if (kind == kKindTitle)
        return {out, out, out, out};
    if (kind == kKindConstructed) {
        if (construction == kMidpoint)
            return {none, none, out, out};
        if (construction == kProjectionOnLine)
            return {none, none, none, out};
        // A four-point intersection, and any construction not named above, uses all four points.
        return {none, none, none, none};
    }
    // The other formulations read only fixed library points, so all four slots are excluded; Xi
    // keeps all four.
    if (kind == kKindFormulation && formulation != QLatin1String("Xi"))
        return {out, out, out, out};
    return {none, none, none, none};
}

MeasureFields normaliseMeasure(MeasureFields m)
{
    m.norm = m.norm.isEmpty() ? QStringLiteral("0") : withDecimalPoint(m.norm);
    m.deviation = m.deviation.isEmpty() ? QStringLiteral("0") : withDecimalPoint(m.deviation);
    m.colour = m.colour.isEmpty() ? kDefaultColour : canonicalColour(m.colour);
    // The kind is made canonical before unusedPoints reads it, so a typed "angle" still has its
    // fourth point excluded.
    m.kind = canonicalKind(m.kind);
    const std::array<bool, 4> unused = unusedPoints(m.kind, m.construction, m.formulation);
    for (int i = 0; i < 4; ++i)
        if (unused[size_t(i)])
            m.points[size_t(i)] = kExcludedPoint;
    // A norm of "0" (including the default that replaces an empty norm) gets no texts. When the
    // texts are filled, all three are overwritten together.
    if (m.norm != QLatin1String("0") && m.normalText.isEmpty()) {
        m.normalText = kNormalText;
        m.overText = kOverNormalText;
        m.underText = kUnderNormalText;
    }
    return m;
}

bool isBlankMeasure(const MeasureFields& m)
{
    const auto emptyOr = [](const QString& s, const QString& dflt) { return s.isEmpty() || s == dflt; };
    // Any point text, "EXCLUDED" included, makes the measure worth keeping.
    for (const QString& p : m.points)
        if (!p.isEmpty())
            return false;
    return m.kind.isEmpty() && m.construction.isEmpty() && m.formulation.isEmpty() &&
           emptyOr(m.norm, QStringLiteral("0")) && emptyOr(m.deviation, QStringLiteral("0")) &&
           emptyOr(m.colour, kDefaultColour) && m.normalText.isEmpty() && m.overText.isEmpty() &&
           m.underText.isEmpty();
}

}  // namespace quendra::personal
