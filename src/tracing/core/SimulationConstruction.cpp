#include "tracing/core/SimulationConstruction.h"

#include <QPainter>
#include <QPen>
#include <array>
#include <cmath>
#include <numbers>
#include <type_traits>
#include <variant>

#include "common/Geometry.h"
#include "common/NumberText.h"
#include "common/RecordPunti.h"
#include "common/SinglePrecision.h"
#include "diagnosis/core/ComparativeAnalysis.h"
#include "tracing/ForecastTexts.h"
#include "tracing/core/WorkingTracing.h"

namespace quendra::tracing {

namespace {

using P = RecordPunti;

// Why a run draws nothing.
struct ForecastFailure {
    QString message;
};

// A point held as the construction holds it: each coordinate in single precision.
QPointF forecastSingle(double x, double y)
{
    return {toSingle(x), toSingle(y)};
}

QPointF forecastSingle(QPointF p)
{
    return forecastSingle(p.x(), p.y());
}

// One decimal, half away from zero (the panel's value boxes show the derived values so, and the
// next run reads them back so).
double forecastOneDecimal(double v)
{
    return double(roundedScaled(v, 1)) / 10.0;
}

// The landmarks a run reads from the working tracing.
class ForecastReader {
public:
    explicit ForecastReader(const LandmarkSet& points) : m_points(points) {}

    // Both coordinates must have a value.
    QPointF strict(int xSlot) const
    {
        const auto x = m_points.coordinate(xSlot);
        if (!x)
            throw ForecastFailure{texts::forecastPointMissing.arg(P::landmarkName(xSlot))};
        return forecastSingle(*x, strictY(xSlot));
    }
    // Only the height of the landmark must have a value.
    double strictY(int xSlot) const
    {
        const auto y = m_points.coordinate(P::yOf(xSlot));
        if (!y)
            throw ForecastFailure{texts::forecastPointMissing.arg(P::landmarkName(xSlot))};
        return toSingle(*y);
    }
    // A slot without a value counts as 0.
    double lenient(int slot) const { return toSingle(m_points.coordinate(slot).value_or(0.0)); }

private:
    const LandmarkSet& m_points;
};

// PR of the construction, failing with the names of the two points when they coincide.
QPointF forecastBeyond(QPointF p1, QPointF p2, double d, const char* name1, const char* name2)
{
    const auto r = PuntoSuRetta(p1, p2, d);
    if (!r)
        throw ForecastFailure{texts::forecastSamePoint.arg(QLatin1String(name1), QLatin1String(name2))};
    return *r;
}

QPointF forecastCrossing(QPointF p1, QPointF p2, QPointF p3, QPointF p4, const char* name1,
                         const char* name2)
{
    try {
        return Intersezione(p1, p2, p3, p4);
    } catch (const GeometryError&) {
        throw ForecastFailure{texts::forecastNoCrossing.arg(QLatin1String(name1), QLatin1String(name2))};
    }
}

QColor forecastRed() { return QColor(255, 0, 0); }
QColor forecastBlue() { return QColor(0, 0, 255); }
QColor forecastYellow() { return QColor(255, 255, 0); }

constexpr int ForecastSolid = 0;
constexpr int ForecastDot = 2;
constexpr double ForecastCircleRadius = 0.7;

// Records the drawing, giving a style only when it changes.
class ForecastPen {
public:
    explicit ForecastPen(std::vector<DrawCommand>& out) : m_out(out) {}

    void style(int s)
    {
        if (s != m_style)
            m_out.push_back(draw::DrawStyle{s});
        m_style = s;
    }
    void width(int w) { m_out.push_back(draw::DrawWidth{w}); }
    void lineColour(const QColor& c) { m_out.push_back(draw::ForeColor{c}); }
    void fillColour(const QColor& c) { m_out.push_back(draw::FillColor{c}); }
    void line(QPointF a, QPointF b) { m_out.push_back(draw::Line{a, b, std::nullopt, LineBox::None}); }
    void dotted(QPointF a, QPointF b)
    {
        style(ForecastDot);
        line(a, b);
    }
    void solidLine(QPointF a, QPointF b)
    {
        style(ForecastSolid);
        line(a, b);
    }
    // A circle outlined red in the current style, filled with the current fill colour.
    void circle(QPointF c, double radius = ForecastCircleRadius)
    {
        m_out.push_back(draw::Circle{c, radius, forecastRed()});
    }
    void solidCircle(QPointF c, double radius = ForecastCircleRadius)
    {
        style(ForecastSolid);
        circle(c, radius);
    }
    void clear()
    {
        m_out.push_back(draw::Cls{});
    }
    void forceStyle(int s)
    {
        m_out.push_back(draw::DrawStyle{s});
        m_style = s;
    }

private:
    std::vector<DrawCommand>& m_out;
    int m_style = -1;
};

// An incisor axis turned about its tip: a dotted line two pixels wide (drawn solid, as every
// wide line), then a circle at the turned apex.
void forecastIncisor(ForecastPen& pen, QPointF tip, QPointF apex)
{
    pen.forceStyle(ForecastDot);
    pen.width(2);
    pen.line(tip, apex);
    pen.width(1);
    pen.forceStyle(ForecastSolid);
    pen.circle(apex);
}

ForecastRun forecastRunChecked(const ForecastInput& input)
{
    const ForecastPanel& in = input.panel;
    ForecastRun run;
    run.working = input.working;
    run.panel = in;

    if (in.mode == ForecastMode::GonialAngle && in.growthPeriod == 0) {
        run.outcome = ForecastOutcome::Skipped;
        return run;
    }

    const double tt = input.factor;
    if (!std::isfinite(tt) || tt == 0.0)
        throw ForecastFailure{texts::forecastNoFactor};
    const auto d = [tt](double trueMm) { return trueMm / tt; };

    // Step 2 first, on the working tracing the run hands back: the heights of the occlusal
    // points from the live record plus the panel's offsets (never added twice).
    LandmarkSet& working = run.working;
    {
        const auto liveOcla = input.live.coordinate(P::OCLAY);
        const auto liveOclp = input.live.coordinate(P::yOf(P::OCLP));
        if (!liveOcla)
            throw ForecastFailure{texts::forecastPointMissing.arg(P::landmarkName(P::OCLA))};
        if (!liveOclp)
            throw ForecastFailure{texts::forecastPointMissing.arg(P::landmarkName(P::OCLP))};
        working.setCoordinate(P::OCLAY, keptDigits(*liveOcla + in.TextPocclAX));
        working.setCoordinate(P::yOf(P::OCLP), keptDigits(*liveOclp + in.TextPocclPX));
    }

    const ForecastReader pt(working);
    const QPointF N = pt.strict(P::N), EN = pt.strict(P::EN), PM = pt.strict(P::PM),
                  GN = pt.strict(P::GN), XI = pt.strict(P::XI), BA = pt.strict(P::BA),
                  DC = pt.strict(P::DC), AIS = pt.strict(P::AIS), IS = pt.strict(P::IS),
                  II = pt.strict(P::II), AII = pt.strict(P::AII), OCLP = pt.strict(P::OCLP),
                  CC = pt.strict(P::CC), OCLA = pt.strict(P::OCLA);
    // A's height is read as every landmark; its x and the palatal points leniently.
    const double Ay = pt.strictY(P::A);
    const double Ax = pt.lenient(P::A);
    const QPointF SNA(pt.lenient(P::SNA), pt.lenient(P::yOf(P::SNA)));
    const QPointF SNP(pt.lenient(P::SNP), pt.lenient(P::yOf(P::SNP)));

    ForecastPoints& q = run.points;
    std::vector<DrawCommand> commands;
    commands.reserve(96);
    ForecastPen pen(commands);

    // 1. The ramus and the condylar axis as they are.
    pen.clear();
    pen.style(ForecastSolid);
    commands.push_back(draw::FillStyle{0});
    pen.fillColour(forecastRed());
    pen.circle(XI);
    pen.circle(DC);
    pen.circle(PM);
    pen.lineColour(forecastBlue());
    pen.line(XI, PM);
    pen.line(XI, DC);
    pen.lineColour(forecastRed());
    pen.style(ForecastDot);
    pen.fillColour(forecastYellow());

    // 3-5. Nasal prominence and the skull base.
    q.En1 = forecastBeyond(EN, BA, d(in.TextEnX), "EN", "BA");
    pen.solidCircle(q.En1);
    q.N1 = forecastBeyond(N, BA, d(in.TextNX), "N", "BA");
    pen.dotted(q.N1, N);
    pen.dotted(BA, N);
    pen.solidCircle(q.N1);
    q.Ba1 = forecastBeyond(BA, N, d(in.TextBaX), "BA", "N");
    pen.dotted(q.Ba1, BA);
    pen.dotted(N, BA);
    pen.solidCircle(q.Ba1);

    // 6. The ramus moves away from N, as Ba does.
    q.Dc1 = forecastBeyond(DC, N, d(in.TextDcX), "DC", "N");
    pen.solidLine(q.Dc1, DC);
    pen.circle(q.Dc1);

    // 7. Xi carried with Dc, then grown along the condylar axis.
    q.XiT = forecastSingle(XI + (q.Dc1 - DC));
    q.Xi1 = forecastBeyond(q.XiT, q.Dc1, d(in.TextXIX), "XI", "DC");
    pen.dotted(q.Xi1, q.XiT);
    pen.dotted(q.Dc1, q.XiT);
    pen.solidCircle(q.Xi1);

    // 8. Pm carried with Xi, then grown along the body axis (not drawn).
    q.PmT = forecastSingle(PM + (q.Xi1 - XI));
    q.Pm1 = forecastBeyond(q.PmT, q.Xi1, d(in.TextPmX), "PM", "XI");

    // 9-10. The forward move of the maxilla (derived from the growth of N and Pm, in true
    // millimetres, and given back with one decimal) and the previous run's vertical growth.
    double h = 0;
    if (in.TextAX) {
        h = *in.TextAX;
    } else {
        h = ((q.N1.x() - N.x()) + (q.Pm1.x() - PM.x())) / 2.0 * tt;
        run.panel.TextAX = forecastOneDecimal(h);
    }
    const double shownH = *run.panel.TextAX;
    const double v = in.CrescitaPostRotate;

    // 11. The maxilla, lowered by a third of the vertical growth; the moves are added in picture
    // units.
    q.A1 = forecastSingle(Ax + h, Ay + v / 3.0 + in.TextRotmax);
    q.SNA1 = forecastSingle(SNA.x() + shownH, SNA.y() + v / 3.0 + in.TextRotmax);
    q.SNP1 = forecastSingle(SNP.x() + h, SNP.y() + v / 3.0);
    pen.solidCircle(q.A1);
    pen.circle(q.SNA1);
    pen.circle(q.SNP1);
    pen.dotted(q.SNP1, q.SNA1);

    // 12. The occlusal plane lowered by two thirds of it, lengthened 4 picture millimetres at
    // each end.
    q.OA = forecastSingle(OCLA.x(), OCLA.y() + 2.0 * v / 3.0);
    q.OP = forecastSingle(OCLP.x(), OCLP.y() + 2.0 * v / 3.0);
    q.F = forecastBeyond(q.OA, q.OP, 4.0, "OCLA", "OCLP");
    q.R = forecastBeyond(q.OP, q.OA, 4.0, "OCLP", "OCLA");
    pen.dotted(q.F, q.R);

    // 13-14. The chin carried with Pm; the mandible turned about Dc'.
    q.GnT = forecastSingle(GN + (q.Pm1 - PM));
    q.Xi2 = turnedAbout(q.Dc1, q.Xi1, in.TextRuota);
    pen.solidCircle(q.Xi2);
    pen.line(q.Dc1, q.Xi2);
    q.Pm2 = turnedAbout(q.Dc1, q.Pm1, in.TextRuota);
    pen.circle(q.Pm2);
    pen.dotted(q.Xi2, q.Pm2);
    q.Gn2 = turnedAbout(q.Dc1, q.GnT, in.TextRuota);

    QPointF pm = q.Pm2;
    QPointF gn = q.Gn2;
    if (in.mode == ForecastMode::GonialAngle) {
        // The body of the mandible turned about Xi' (not Xi'').
        q.PmStar = turnedAbout(q.Xi1, q.Pm1, in.TextAngGon);
        pen.solidCircle(*q.PmStar);
        pen.dotted(q.Xi2, *q.PmStar);
        q.GnStar = turnedAbout(q.Xi1, q.GnT, in.TextAngGon);
        pm = *q.PmStar;
        gn = *q.GnStar;
    }

    // 15. The facial axis CC-Gn on the occlusal plane; the vertical growth at the chin.
    q.K1 = forecastCrossing(CC, gn, q.F, q.R, "CC", "GN");
    pen.style(ForecastDot);
    pen.circle(q.K1, 0.8);
    pen.line(CC, gn);
    pen.solidCircle(gn);
    pen.dotted(pm, q.A1);
    run.panel.CrescitaPostRotate = forecastOneDecimal(gn.y() - GN.y());

    // 16. A'-Pm on the occlusal plane: where the lower incisor goes.
    q.K2 = forecastCrossing(q.A1, pm, q.F, q.R, "A", "PM");
    pen.solidCircle(q.K2, 1.0);
    pen.line(q.A1, pm);
    pen.line(q.R, q.F);

    // 17. The incisors: the lower tip 1 true millimetre right of and above K2 (plus the arches'
    // move), the upper tip 2.5 true millimetres right of and below it; each incisor carried
    // bodily to its tip, then turned about it.
    q.II1 = forecastSingle(q.K2.x() + 1.0 / tt + in.Textall, q.K2.y() - 1.0 / tt);
    pen.circle(q.II1);
    q.AII1 = forecastSingle(AII + (q.II1 - II));
    q.IS1 = forecastSingle(q.II1.x() + 2.5 / tt, q.II1.y() + 2.5 / tt);
    q.AIS1 = forecastSingle(AIS + (q.IS1 - IS));
    if (q.AII1.y() > q.II1.y()) {
        q.lowerApex = turnedAbout(q.II1, q.AII1, in.TextIncInf);
        forecastIncisor(pen, q.II1, *q.lowerApex);
    }
    q.upperApex = turnedAbout(q.IS1, q.AIS1, in.TextIncSup);
    forecastIncisor(pen, q.IS1, q.upperApex);
    pen.circle(q.IS1);

    // 18. The growth axis of the face.
    pen.dotted(q.GnT, q.N1);
    pen.solidCircle(q.GnT);

    run.commands = std::move(commands);
    run.outcome = ForecastOutcome::Drawn;
    return run;
}

}  // namespace

ForecastRun runForecast(const ForecastInput& input)
{
    try {
        return forecastRunChecked(input);
    } catch (const ForecastFailure& f) {
        ForecastRun failed;
        failed.outcome = ForecastOutcome::Failed;
        failed.error = f.message;
        failed.working = input.working;
        failed.panel = input.panel;
        return failed;
    }
}

ForecastRuns runForecastTwice(const ForecastInput& input)
{
    ForecastRuns runs;
    runs.first = runForecast(input);
    if (runs.first.outcome != ForecastOutcome::Drawn) {
        runs.second = runs.first;
        return runs;
    }
    ForecastInput again = input;
    again.working = runs.first.working;
    again.panel = runs.first.panel;
    runs.second = runForecast(again);
    return runs;
}

LandmarkSet refreshedWorkingCopy(const LandmarkSet& live, const LandmarkSet& working)
{
    LandmarkSet out = working;
    for (int s = 0; s <= 63; ++s)
        out.setCoordinate(s, live.coordinate(s));
    for (int s = 68; s <= 71; ++s)
        out.setCoordinate(s, live.coordinate(s));
    out.setCoordinate(P::LS, LsPlaceholder);
    out.setCoordinate(P::yOf(P::LS), LsPlaceholder);
    return out;
}

std::optional<QPointF> PuntoSuRetta(QPointF p1, QPointF p2, double d)
{
    const double x1 = toSingle(p1.x()), y1 = toSingle(p1.y()), x2 = toSingle(p2.x()), y2 = toSingle(p2.y());
    const double length = std::hypot(x1 - x2, y1 - y2);
    if (length == 0.0)
        return std::nullopt;
    return forecastSingle(x1 + d * (x1 - x2) / length, y1 + d * (y1 - y2) / length);
}

QPointF turnedAbout(QPointF centre, QPointF p, double degrees)
{
    const double cx = toSingle(centre.x()), cy = toSingle(centre.y());
    const double dx = toSingle(p.x()) - cx, dy = toSingle(p.y()) - cy;
    const double r = std::hypot(dx, dy);
    if (r == 0.0)
        return forecastSingle(cx, cy);
    // Angle from the downward vertical through the centre, towards x; a turn takes it back.
    const double z = std::atan2(dx, dy) - degrees * std::numbers::pi / 180.0;
    return forecastSingle(cx + r * std::sin(z), cy + r * std::cos(z));
}

std::optional<double> growthMultiplier(int period)
{
    static constexpr std::array<double, 8> multipliers{0.5, 1, 1.5, 2, 2.5, 3, 4, 5};
    if (period < 1 || period > 8)
        return std::nullopt;
    return multipliers.at(size_t(period - 1));
}

GrowthIncrements yearlyGrowthRates()
{
    return {1.0, 0.7, 0.7, 0.8, 1.6, 1.0};
}

std::optional<GrowthIncrements> growthIncrements(int period)
{
    const auto m = growthMultiplier(period);
    if (!m)
        return std::nullopt;
    const GrowthIncrements r = yearlyGrowthRates();
    // Kept to the digits the value boxes show (0.7 x 3 is 2.1, not 2.0999...).
    return GrowthIncrements{keptDigits(r.N * *m), keptDigits(r.Ba * *m), keptDigits(r.Dc * *m),
                            keptDigits(r.Xi * *m), keptDigits(r.Pm * *m), keptDigits(r.En * *m)};
}

std::optional<double> posteriorCranialBaseAngle(const LandmarkSet& points)
{
    static constexpr std::array<int, 1> row{39};
    const auto values = diagnosis::comparativeRowValues(points, std::nullopt, row);
    const auto& a = values.value(39);
    if (!a)
        return std::nullopt;
    return forecastOneDecimal(*a);
}

std::optional<int> automaticMandibleTurn(double angle)
{
    if (angle > 135.0)
        return 1;
    if (angle < 123.0)
        return -1;
    return std::nullopt;
}

namespace {

// The drawing state of the working picture as it is designed: red lines, solid yellow fill.
class ForecastCanvas {
public:
    explicit ForecastCanvas(double pixelsPerMm) : m_scale(pixelsPerMm) {}

    // False for a Cls (the caller decides what clearing means).
    bool apply(QPainter& p, const DrawCommand& command)
    {
        bool drawn = true;
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, draw::Line>) {
                    p.setPen(pen(c.color.value_or(m_fore)));
                    p.setBrush(Qt::NoBrush);
                    p.drawLine(at(c.from), at(c.to));
                } else if constexpr (std::is_same_v<T, draw::Circle>) {
                    p.setPen(pen(c.color.value_or(m_fore)));
                    p.setBrush(m_fillStyle == 0 ? QBrush(m_fill) : QBrush(Qt::NoBrush));
                    const double r = c.radius * m_scale;
                    p.drawEllipse(at(c.centre), r, r);
                } else if constexpr (std::is_same_v<T, draw::PSet>) {
                    p.setPen(pen(c.color.value_or(m_fore)));
                    p.drawPoint(at(c.at));
                } else if constexpr (std::is_same_v<T, draw::ForeColor>) {
                    m_fore = c.color;
                } else if constexpr (std::is_same_v<T, draw::DrawWidth>) {
                    m_width = c.pixels;
                } else if constexpr (std::is_same_v<T, draw::DrawStyle>) {
                    m_style = c.style;
                } else if constexpr (std::is_same_v<T, draw::FillStyle>) {
                    m_fillStyle = c.style;
                } else if constexpr (std::is_same_v<T, draw::FillColor>) {
                    m_fill = c.color;
                } else if constexpr (std::is_same_v<T, draw::Cls>) {
                    drawn = false;
                }
                // Texts and fonts: the forecast writes none.
            },
            command);
        return drawn;
    }

private:
    QPointF at(QPointF mm) const { return mm * m_scale; }
    QPen pen(const QColor& colour) const
    {
        QPen pen(colour);
        pen.setWidth(m_width);
        // A line wider than one pixel is drawn solid whatever the style.
        if (m_width <= 1) {
            switch (m_style) {
            case 1: pen.setStyle(Qt::DashLine); break;
            case 2: pen.setStyle(Qt::DotLine); break;
            case 3: pen.setStyle(Qt::DashDotLine); break;
            case 4: pen.setStyle(Qt::DashDotDotLine); break;
            case 5: pen.setStyle(Qt::NoPen); break;
            default: pen.setStyle(Qt::SolidLine); break;
            }
        }
        return pen;
    }

    double m_scale;
    QColor m_fore = QColor(255, 0, 0);
    QColor m_fill = QColor(255, 255, 0);
    int m_width = 1;
    int m_style = 0;
    int m_fillStyle = 0;
};

}  // namespace

void paintForecast(QPainter& painter, const std::vector<DrawCommand>& commands, double pixelsPerMm)
{
    ForecastCanvas canvas(pixelsPerMm);
    painter.save();
    for (const DrawCommand& c : commands)
        canvas.apply(painter, c);
    painter.restore();
}

QImage drawnForecast(const QImage& picture, const std::vector<DrawCommand>& commands,
                     double pixelsPerMm)
{
    const QImage received = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage image = received;
    ForecastCanvas canvas(pixelsPerMm);
    QPainter painter(&image);
    for (const DrawCommand& c : commands) {
        if (!canvas.apply(painter, c)) {
            // Clearing the drawing leaves the received picture.
            painter.end();
            image = received;
            painter.begin(&image);
        }
    }
    painter.end();
    return image;
}

}  // namespace quendra::tracing
