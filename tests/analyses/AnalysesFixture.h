#pragma once
// A patient's landmarks for the analysis tests, an independent reckoning of angles and
// distances to check the results against, and a short text of a trace to compare drawing orders.
#include <QLocale>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <cmath>
#include <map>
#include <ostream>
#include <numbers>
#include <vector>

#include "analyses/core/ReportRows.h"
#include "analyses/core/AnalysisInput.h"
#include "analyses/core/ResultsDriver.h"
#include "common/AnalysisOutput.h"
#include "common/NumberText.h"
#include "diagnosis/core/ComparativeRows.h"

// Readable texts in test failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace quendra::test {

using analyses::AnalysisInput;
using P = RecordPunti;

// A profile facing right, millimetres of the picture, y down; no two landmarks share an x or a y.
inline const std::map<int, QPointF>& samplePoints()
{
    static const std::map<int, QPointF> pts = {
        {P::N, {128.2, 52.3}},   {P::EN, {150.6, 96.1}},  {P::NM, {134.4, 50.2}},
        {P::SNA, {130.8, 100.4}}, {P::A, {127.3, 110.7}}, {P::LS, {146.1, 122.2}},
        {P::LI, {142.3, 145.6}},  {P::B, {124.1, 154.2}}, {P::PM, {122.2, 164.3}},
        {P::PG, {126.5, 170.8}},  {P::GN, {121.7, 177.1}}, {P::ME, {116.3, 180.5}},
        {P::D, {118.4, 165.9}},   {P::GO, {68.1, 150.3}}, {P::XI, {82.9, 126.4}},
        {P::BA, {52.2, 98.8}},    {P::PC, {58.6, 92.7}},  {P::DC, {62.5, 88.2}},
        {P::PO, {40.3, 80.6}},    {P::S, {60.7, 60.1}},   {P::PT, {72.4, 78.5}},
        {P::OR, {118.9, 76.4}},   {P::SNP, {82.3, 102.9}}, {P::PGC, {138.2, 172.6}},
        {P::AIS, {122.6, 108.2}}, {P::IS, {132.1, 134.9}}, {P::II, {129.8, 131.3}},
        {P::AII, {116.7, 158.4}}, {P::M6S, {96.3, 120.7}}, {P::OCLP, {90.4, 128.8}},
        {P::TMJ, {62.9, 86.1}},
    };
    return pts;
}

// The record with the given points written as the locale shows them (six decimals, so points
// built at a given angle keep it).
inline RecordPunti recordOf(const std::map<int, QPointF>& pts, const QLocale& loc = QLocale())
{
    RecordPunti r;
    for (const auto& [slot, p] : pts) {
        r.setText(slot, loc.toString(p.x(), 'f', 6));
        r.setText(RecordPunti::yOf(slot), loc.toString(p.y(), 'f', 6));
    }
    return r;
}

// The patient after the driver's arithmetic (constructed points in the record), by default a
// boy of nine, with the norms the driver writes.
inline AnalysisInput sampleInput(std::map<int, QPointF> pts = samplePoints(), double factor = 1.0,
                                 int months = 108, Sex sex = Sex::Male)
{
    AnalysisInput in;
    RecordPunti rec = recordOf(pts);
    const auto d = analyses::runDriver(LandmarkSet(rec), months, sex, analyses::NormCaptions());
    analyses::applySlots(rec, d.output.slotWrites);
    in.landmarks = LandmarkSet(rec);
    in.norms = d.norms;
    in.sex = sex;
    in.factor = factor;
    return in;
}

// Screen direction of the ray V->P (counter-clockwise, y down), degrees 0..360.
inline double direction(QPointF v, QPointF p)
{
    const double a = std::atan2(-(p.y() - v.y()), p.x() - v.x()) * 180.0 / std::numbers::pi;
    return a < 0 ? a + 360.0 : a;
}
// The angle at V from V->P to V->Q, counter-clockwise on the screen, 0..360.
inline double angleAt(QPointF v, QPointF p, QPointF q)
{
    const double a = direction(v, q) - direction(v, p);
    return a < 0 ? a + 360.0 : a;
}
// The point at distance r from V such that the angle at V from V->P to it is `deg`.
inline QPointF atAngle(QPointF v, QPointF p, double deg, double r)
{
    const double t = (direction(v, p) + deg) * std::numbers::pi / 180.0;
    return {v.x() + r * std::cos(t), v.y() - r * std::sin(t)};
}
inline QPointF crossing(QPointF a, QPointF b, QPointF c, QPointF d)
{
    const double den = (a.x() - b.x()) * (c.y() - d.y()) - (a.y() - b.y()) * (c.x() - d.x());
    const double s = a.x() * b.y() - a.y() * b.x(), t = c.x() * d.y() - c.y() * d.x();
    return {(s * (c.x() - d.x()) - (a.x() - b.x()) * t) / den,
            (s * (c.y() - d.y()) - (a.y() - b.y()) * t) / den};
}
inline QPointF footOf(QPointF a, QPointF b, QPointF p)
{
    const QPointF d = b - a;
    const double u = QPointF::dotProduct(p - a, d) / QPointF::dotProduct(d, d);
    return a + u * d;
}
inline double dist(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}
// Distance of P from the line AB, positive when P lies at a greater x than its foot.
inline double signedDist(QPointF a, QPointF b, QPointF p)
{
    const QPointF f = footOf(a, b, p);
    return p.x() >= f.x() ? dist(f, p) : -dist(f, p);
}

// The caption written into form.label (the last write); "<none>" when there is none. A write
// into a comparative row counts as a write into the label the report shows for that cell.
inline const CellWrite* cellOf(const AnalysisOutput& out, Report form, const QString& label)
{
    for (auto it = out.cells.rbegin(); it != out.cells.rend(); ++it)
        if (it->report == form && diagnosis::comparativeLabel(*it) == label)
            return &*it;
    return nullptr;
}
inline QString caption(const AnalysisOutput& out, Report form, const QString& label)
{
    const CellWrite* c = cellOf(out, form, label);
    return c ? c->text : QStringLiteral("<none>");
}
// The result caption and the diagnosis write of a report's row, by its number.
inline QString rowResult(const AnalysisOutput& out, Report form,
                         std::span<const analyses::ReportRow> rows, int row)
{
    return caption(out, form, QString::fromLatin1(analyses::rowNumber(rows, row).resultLabel));
}
inline const CellWrite* rowDiagnosis(const AnalysisOutput& out, Report form,
                                     std::span<const analyses::ReportRow> rows, int row)
{
    return cellOf(out, form, QString::fromLatin1(analyses::rowNumber(rows, row).diagnosisLabel));
}

// The trace as short words: "L" line, "C" red circle, "G" green circle, "T<text>", "S" solid fill,
// "F<r|g|c>" fill colour red, green or cyan.
inline QString traceWords(const std::vector<DrawCommand>& trace)
{
    QStringList w;
    auto colour = [](const QColor& c) {
        if (c == QColor(255, 0, 0))
            return QStringLiteral("r");
        if (c == QColor(0, 255, 0))
            return QStringLiteral("g");
        if (c == QColor(0, 255, 255))
            return QStringLiteral("c");
        return QStringLiteral("?");
    };
    for (const DrawCommand& c : trace) {
        if (std::holds_alternative<draw::Line>(c))
            w << QStringLiteral("L");
        else if (const auto* k = std::get_if<draw::Circle>(&c))
            w << (k->color == QColor(0, 255, 0) ? QStringLiteral("G") : QStringLiteral("C"));
        else if (const auto* t = std::get_if<draw::Text>(&c))
            w << QStringLiteral("T[%1]").arg(t->text);
        else if (const auto* f = std::get_if<draw::FillStyle>(&c))
            w << QStringLiteral("S%1").arg(f->style);
        else if (const auto* f = std::get_if<draw::FillColor>(&c))
            w << QStringLiteral("F") + colour(f->color);
        else
            w << QStringLiteral("?");
    }
    return w.join(QLatin1Char(' '));
}

// The points of every line of a trace, in order.
inline std::vector<std::pair<QPointF, QPointF>> traceLines(const std::vector<DrawCommand>& trace)
{
    std::vector<std::pair<QPointF, QPointF>> out;
    for (const DrawCommand& c : trace)
        if (const auto* l = std::get_if<draw::Line>(&c))
            out.emplace_back(l->from, l->to);
    return out;
}

inline QString one(double v)
{
    return formatOneDecimal(v);
}

// A point moved so that its foot on the line AB lies `along` from A (towards B) and the point
// itself `off` from the line, on the side of greater x for a positive `off` (the line not
// horizontal).
inline QPointF besideLine(QPointF a, QPointF b, double along, double off)
{
    const QPointF u = (b - a) / dist(a, b);
    QPointF n(-u.y(), u.x());
    if (n.x() < 0)
        n = -n;
    return a + along * u + off * n;
}

}  // namespace quendra::test
