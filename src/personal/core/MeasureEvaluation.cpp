/*
 * Evaluates one measure definition against one patient's points and builds the MeasureOutcome the
 * callers show, draw and store. evaluateMeasure creates a single-use Evaluation, and its run()
 * dispatches on the measure's kind. Each kind takes a geometric value from the four point slots or
 * from library points fetched by code, applies the definition's multiply, divide, add and subtract
 * edits, and fills in the value, texts, judgement, report line and drawing commands. Any unusable
 * point, operand, factor or colour, and any undefined geometry, throws a Failure from the helper
 * that met it. run() catches it and returns a fresh outcome that carries only the status and its
 * message.
 */
#include "personal/core/MeasureEvaluation.h"

#include <array>
#include <cmath>

#include "common/Judgement.h"
#include "common/NumberText.h"
#include "common/SinglePrecision.h"
#include "personal/core/MeasureRules.h"
#include "personal/core/PersonalData.h"
#include "personal/core/PersonalGeometry.h"

namespace quendra::personal {

namespace {

constexpr double kPointRadius = 0.5;  // millimetres

// The library points each formulation and construction reads, in the order it reads them: the
// evaluation takes them from here, and so does the question about the ones not placed.
constexpr std::array<qint64, 4> kAnbPoints{1, 2, 3, 5};
// Each table's order must match the structured binding that unpacks it in formulation() or
// construct(); reordering a table hands each named point a different code.
constexpr std::array<qint64, 7> kOverjetPoints{12, 11, 35, 36, 34, 50, 37};
constexpr std::array<qint64, 4> kXiPoints{79, 80, 81, 82};
constexpr std::array<qint64, 2> kIsiiPoints{34, 35};
// Placed before every label, so the text is shifted away from the circle drawn at the same point.
const QString kLabelIndent = QStringLiteral("    ");

// A failure inside one evaluation; turned into the outcome's status at the end.
struct Failure {
    MeasureStatus status;
};

// Divides the whole number that roundedScaled gives for one decimal by 10, so a result carries at
// most one decimal.
double oneDecimal(double v)
{
    return static_cast<double>(roundedScaled(v, 1)) / 10.0;
}

// Holds the definition and the inputs by reference, so both must outlive the object;
// evaluateMeasure builds and runs it in one expression. out_ gathers the results until run()
// returns it.
class Evaluation {
public:
    Evaluation(const MeasureDefinition& m, const MeasureInputs& in) : m_(m), in_(in) {}

    MeasureOutcome run();

private:
    // The index is 0 to 3 and is not checked. A slot with no point fails the whole measure as a
    // bad variable.
    QPointF slot(int i) const
    {
        const auto p = in_.pointSlots[static_cast<size_t>(i)].point();
        if (!p)
            throw Failure{MeasureStatus::BadVariable};
        return toSingle(*p);
    }
    QPointF fixed(qint64 code) const
    {
        // With no fixedPoint callback set, every code counts as missing, so a built-in formulation
        // fails as a bad variable.
        const auto p = in_.fixedPoint ? in_.fixedPoint(code) : std::nullopt;
        if (!p)
            throw Failure{MeasureStatus::BadVariable};
        return toSingle(*p);
    }
    template <size_t N>
    std::array<QPointF, N> fixed(const std::array<qint64, N>& codes) const
    {
        std::array<QPointF, N> points;
        for (size_t i = 0; i < N; ++i)
            points[i] = fixed(codes[i]);
        return points;
    }
    template <class T>
    static T defined(const GeometryResult<T>& r)
    {
        // An undefined geometry result (for example, an intersection with no single point) is
        // reported with the zero-divisor status and message.
        if (!r)
            throw Failure{MeasureStatus::ZeroDivisor};
        return r.value;
    }
    double operand() const
    {
        // Parsed again on every edit that reads it, with the inputs' locale. An unreadable operand
        // only fails a measure that has an edit flag set.
        const auto v = parseNumber(m_.operand, in_.locale);
        if (!v)
            throw Failure{MeasureStatus::BadVariable};
        return *v;
    }
    double factor() const
    {
        if (!in_.factor)
            throw Failure{MeasureStatus::BadVariable};
        return *in_.factor;
    }
    double edited(double v) const;
    double ratioDistance(int a, int b) const
    {
        // Each distance is scaled and rounded to one decimal before the two are combined: with
        // factor 1, 10.04 and 5.06 become 10.0 and 5.1.
        return oneDecimal(defined(distance(slot(a), slot(b))) * factor());
    }
    void judgeAndReport(double result, bool always);
    void drawMeasure(const std::vector<std::pair<QPointF, QPointF>>& first,
                     const std::vector<std::pair<QPointF, QPointF>>& second, int pointCount);
    void drawConstructed(QPointF p);
    void construct();
    double formulation();

    const MeasureDefinition& m_;
    const MeasureInputs& in_;
    MeasureOutcome out_;
    QColor drawColour_;
};

// Applies the set edits in a fixed order, multiply, divide, add, subtract, all with the same
// operand. For example, value 7.6 with divide and add and operand 2 gives wholeDivision(7.6, 2) =
// 8/2 = 4, then 4 + 2 = 6.
double Evaluation::edited(double v) const
{
    if (m_.multiply)
        v *= operand();
    if (m_.divide) {
        const auto q = wholeDivision(v, operand());
        if (!q)
            throw Failure{MeasureStatus::ZeroDivisor};
        v = *q;
    }
    if (m_.add)
        v += operand();
    if (m_.subtract)
        v -= operand();
    return v;
}

void Evaluation::judgeAndReport(double result, bool always)
{
    // The value stored, its text and the judgement all come from this rounded result, not from the
    // raw one.
    const double r = oneDecimal(result);
    out_.value = r;
    out_.resultText = formatOneDecimal(r, in_.locale);
    // in decimals: a result shown on a limit is normal; under wins where both hold (a negative
    // deviation)
    const Judgement j = judge(r, readPlainNumber(m_.norm), readPlainNumber(m_.deviation));
    const QString judgement = j == Judgement::Low    ? m_.underText
                              : j == Judgement::High ? m_.overText
                                                     : m_.normalText;
    const QColor colour = judgementColor(j, Qt::blue);
    out_.judgement = judgement;
    // Measures without both a norm and a deviation still get a value and a judgement but no report
    // line, unless the caller asks for one always (intersection and formulation).
    if (!always && (m_.norm.isEmpty() || m_.deviation.isEmpty()))
        return;
    out_.reportLine = ReportLine{false, m_.description,
                                 m_.norm + QStringLiteral("  \u00B1") + m_.deviation,
                                 out_.resultText, judgement, colour};
}

void Evaluation::drawMeasure(const std::vector<std::pair<QPointF, QPointF>>& first,
                             const std::vector<std::pair<QPointF, QPointF>>& second,
                             int pointCount)
{
    if (m_.noDrawing)
        return;
    auto& d = out_.drawing;
    d.push_back(draw::ForeColor{drawColour_});
    d.push_back(draw::FillStyle{0});
    d.push_back(draw::FillColor{drawColour_});
    if (!m_.noFirstSide)
        for (const auto& [a, b] : first)
            d.push_back(draw::Line{a, b, drawColour_});
    if (!m_.noSecondSide)
        for (const auto& [a, b] : second)
            d.push_back(draw::Line{a, b, drawColour_});
    // The slots are read again here, so the point circles and labels match the points the value
    // was computed from. The labels use at most the first six characters of the point's name.
    for (int i = 0; i < pointCount; ++i) {
        const QPointF p = slot(i);
        d.push_back(draw::Circle{p, kPointRadius, drawColour_});
        if (!m_.noLabel[static_cast<size_t>(i)])
            d.push_back(draw::Text{kLabelIndent + m_.points[static_cast<size_t>(i)].left(6), p});
    }
}

void Evaluation::drawConstructed(QPointF p)
{
    // The point and its code are recorded before the noDrawing test, so a constructed landmark is
    // stored even when nothing is drawn.
    out_.constructedPoint = p;
    out_.constructedCode = pointCodeOf(m_.constructed);
    if (m_.noDrawing)
        return;
    // An unknown colour name falls back to black here, while a measure with sides fails on it.
    const QColor c = colourOfName(m_.colour).value_or(QColor(Qt::black));
    auto& d = out_.drawing;
    d.push_back(draw::ForeColor{c});
    d.push_back(draw::FillStyle{0});
    d.push_back(draw::FillColor{c});
    d.push_back(draw::Circle{p, kPointRadius, c});
    d.push_back(draw::Text{kLabelIndent + m_.constructed.left(6), p});
}

void Evaluation::construct()
{
    const QString& how = m_.construction;
    if (how == kMidpoint || how == QStringLiteral("Midpoint linear measurement"))
        drawConstructed(toSingle(defined(midpoint(slot(0), slot(1)))));
    else if (how == kProjectionOnLine)
        drawConstructed(toSingle(defined(projection(slot(0), slot(1), slot(2)))));
    else if (how == kFourPointsIntersection)
        drawConstructed(toSingle(defined(intersection(slot(0), slot(1), slot(2), slot(3)))));

    // Xi takes the halfway x of points 79 and 80 and the halfway y of points 81 and 82, both as
    // absolute values. For example, x values 10 and 20 give x = 15.
    if (m_.formulation == QStringLiteral("Xi")) {
        const auto [p79, p80, p81, p82] = fixed(kXiPoints);
        drawConstructed(toSingle(QPointF(std::abs(p79.x() + p80.x()) / 2,
                                       std::abs(p81.y() + p82.y()) / 2)));
    } else if (m_.formulation == QStringLiteral("ISII")) {
        const auto [p34, p35] = fixed(kIsiiPoints);
        drawConstructed(QPointF(p34.x(), p35.y()));
    }
}

// Only ANB and the skeletal overjet reach here, because run() calls this for those two alone. ANB
// is the difference of two angles with vertex p3.
double Evaluation::formulation()
{
    if (m_.formulation == QStringLiteral("ANB")) {
        const auto [p1, p2, p3, p5] = fixed(kAnbPoints);
        return defined(angleAt(p3, p2, p1)) - defined(angleAt(p3, p2, p5));
    }
    // Skeletal overjet.
    const auto [p12, p11, p35, p36, p34, p50, p37] = fixed(kOverjetPoints);
    const QPointF i1 = defined(intersection(p12, p11, p35, p36));
    const double a1 = defined(angleAt(i1, p12, p36));
    const QPointF i2 = defined(intersection(p12, p11, p34, p37));
    const double a2 = defined(angleAt(i2, p12, p34));
    const double d = defined(distance(p50, p34));
    // Whole-number steps: with a1 = 50 and a2 = 20, the first division is (50 - 30) / 3 = 6. With
    // d = 14, the second is 100 / 20 = 5, returned as an absolute value.
    const auto q = wholeDivision(a1 - (a2 + 10), 3);
    const auto r = q ? wholeDivision(100, d + *q) : std::nullopt;
    if (!r)
        throw Failure{MeasureStatus::ZeroDivisor};
    return std::abs(*r);
}

// A kind outside the known list, like a formulation other than the two built in, falls through
// every branch and returns a Done outcome with nothing in it.
MeasureOutcome Evaluation::run()
{
    const QString& k = m_.kind;
    try {
        if (k == kKindAngle || k == kKindIntersection) {
            double a = 0;
            QPointF vertex;
            if (k == kKindAngle) {
                vertex = slot(0);
                a = defined(angleAt(vertex, slot(1), slot(2)));
            } else {
                vertex = toSingle(defined(intersection(slot(0), slot(1), slot(2), slot(3))));
                a = defined(angleAt(vertex, slot(0), slot(2)));
            }
            // Folds a reflex angle back under 180: 200 becomes 160.
            if (a > 180)
                a = std::abs(360 - a);
            const double result = edited(a);
            // The colour is checked after the value, so an unknown colour name fails a measure
            // whose value could have been computed.
            const auto c = colourOfName(m_.colour);
            if (!c)
                throw Failure{MeasureStatus::BadVariable};
            drawColour_ = *c;
            if (k == kKindAngle)
                drawMeasure({{slot(0), slot(1)}}, {{slot(0), slot(2)}}, 3);
            else
                drawMeasure({{vertex, slot(0)}, {vertex, slot(1)}},
                            {{vertex, slot(2)}, {vertex, slot(3)}}, 4);
            judgeAndReport(result, k == kKindIntersection);
        } else if (k == kKindDistance) {
            // the edits act on the picture's distance, the factor after them
            const double result = edited(defined(distance(slot(0), slot(1)))) * factor();
            const auto c = colourOfName(m_.colour);
            if (!c)
                throw Failure{MeasureStatus::BadVariable};
            drawColour_ = *c;
            drawMeasure({{slot(0), slot(1)}}, {}, 2);
            judgeAndReport(result, false);
        } else if (k == kKindRatio || k == kKindDifference || k == kKindSum) {
            const double d1 = ratioDistance(0, 1);
            const double d2 = ratioDistance(2, 3);
            double r = 0;
            if (k == kKindRatio) {
                // The test runs on the rounded distance, so a second distance that rounds to 0.0
                // is refused before dividing.
                if (d2 == 0)
                    throw Failure{MeasureStatus::ZeroDivisor};
                r = d1 / d2;
            } else {
                r = k == kKindDifference ? d1 - d2 : d1 + d2;
            }
            // The combined value is rounded before the edits: 10.0 / 3.0 gives 3.3, and the edits
            // work on 3.3.
            judgeAndReport(edited(oneDecimal(r)), false);
        } else if (k == kKindDistanceToVertical) {
            // The edits apply to the raw distance and the factor multiplies afterwards, as for a
            // distance; this kind draws nothing.
            const double v = edited(defined(distanceFromLine(slot(0), slot(1), slot(2))));
            judgeAndReport(factor() * v, false);
        } else if (k == kKindLine) {
            const auto c = colourOfName(m_.colour);
            if (!c)
                throw Failure{MeasureStatus::BadVariable};
            drawColour_ = *c;
            drawMeasure({{slot(0), slot(1)}}, {}, 2);
        } else if (k == kKindTitle) {
            out_.reportLine = ReportLine{true, m_.description, {}, {}, {}, QColor(Qt::black)};
        } else if (k == kKindConstructed) {
            construct();
        } else if (k == kKindFormulation) {
            if (m_.formulation == QStringLiteral("ANB") ||
                m_.formulation == QStringLiteral("Overjet scheletrico"))
                judgeAndReport(edited(formulation()), true);
        }
    } catch (const Failure& f) {
        // A fresh outcome, so any drawing commands or values gathered before the failure are
        // dropped.
        MeasureOutcome failed;
        failed.status = f.status;
        failed.message = f.status == MeasureStatus::ZeroDivisor ? zeroDivisorMessage(m_)
                                                                : badVariableMessage(m_);
        return failed;
    }
    return out_;
}

}  // namespace

// Pairs each formulation name with the kind that run() and construct() use it under, so a
// formulation name under any other kind needs no fixed points.
std::vector<qint64> formulationPointCodes(const MeasureDefinition& m)
{
    const auto codes = [](const auto& table) { return std::vector<qint64>(table.begin(), table.end()); };
    if (m.kind == kKindFormulation && m.formulation == QStringLiteral("ANB"))
        return codes(kAnbPoints);
    if (m.kind == kKindFormulation && m.formulation == QStringLiteral("Overjet scheletrico"))
        return codes(kOverjetPoints);
    if (m.kind == kKindConstructed && m.formulation == QStringLiteral("Xi"))
        return codes(kXiPoints);
    if (m.kind == kKindConstructed && m.formulation == QStringLiteral("ISII"))
        return codes(kIsiiPoints);
    return {};
}

// The comparison is exact and case-sensitive, so a name stored in another case has no colour here.
std::optional<QColor> colourOfName(const QString& name)
{
    static const std::pair<const char*, QColor> table[] = {
        {"BLACK", QColor(0, 0, 0)},       {"BLUE", QColor(0, 0, 255)},
        {"CYAN", QColor(0, 255, 255)},    {"GREEN", QColor(0, 255, 0)},
        {"MAGENTA", QColor(255, 0, 255)}, {"RED", QColor(255, 0, 0)},
        {"WHITE", QColor(255, 255, 255)}, {"YELLOW", QColor(255, 255, 0)}};
    for (const auto& [n, c] : table)
        if (name == QLatin1String(n))
            return c;
    return std::nullopt;
}

std::optional<double> wholeDivision(double a, double b)
{
    // 6.5 rounds to 6 and 7.5 to 8, so 6.5 / 2 gives 3 and 7.5 / 2 gives 4. The quotient -7 / 2 =
    // -3.5 truncates to -3. A divisor of 0.4 rounds to 0 and gives no value; so does an operand
    // that is not finite.
    const double ra = std::nearbyint(a);  // the default rounding mode: halves to even
    const double rb = std::nearbyint(b);
    if (rb == 0 || !std::isfinite(ra) || !std::isfinite(rb))
        return std::nullopt;
    return std::trunc(ra / rb);
}

QString zeroDivisorMessage(const MeasureDefinition& m)
{
    return QStringLiteral("Error: Quendra cannot calculate with zero divisor. Landmark points must "
                          "be drown again!\nThe variable with error is:   %1   ID =  %2")
        .arg(m.description)
        .arg(m.id);
}

QString badVariableMessage(const MeasureDefinition& m)
{
    return QStringLiteral("Quendra has located an error\nThe variable with error is:   %1   ID =  %2")
        .arg(m.description)
        .arg(m.id);
}

MeasureOutcome evaluateMeasure(const MeasureDefinition& m, const MeasureInputs& in)
{
    // A new Evaluation per call, so no state passes from one measure to the next.
    return Evaluation(m, in).run();
}

}  // namespace quendra::personal
