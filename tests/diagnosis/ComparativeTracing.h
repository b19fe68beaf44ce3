#pragma once
// An ordinary tracing for the comparative analysis (millimetres of the picture, y downward,
// the face to the right), written into a landmark record the way the intake writes it: the
// locale's decimal sign. N, S, A, B, PG, PO and OR are those of the worked example whose rows
// 1, 2, 5 and 7 read 79.8, 2.5, 1.3 and 6.2 with the factor 1.000.
#include <QPointF>
#include <map>
#include <vector>

#include "common/NumberText.h"
#include "common/RecordPunti.h"
#include "common/ReportCells.h"
#include "diagnosis/core/ComparativeRows.h"

namespace quendra::test {

inline std::map<int, QPointF> comparativeTracing()
{
    using P = RecordPunti;
    return {
        {P::N, {130, 50}},    {P::EN, {160, 100}},  {P::NM, {140, 48}},  {P::SNA, {135, 95}},
        {P::A, {128, 105}},   {P::LI, {140, 140}},  {P::B, {122, 150}},  {P::PM, {124, 158}},
        {P::PG, {123, 165}},  {P::GN, {118, 172}},  {P::ME, {112, 175}}, {P::D, {115, 160}},
        {P::GO, {65, 145}},   {P::XI, {80, 120}},   {P::BA, {50, 100}},  {P::PC, {58, 85}},
        {P::DC, {60, 90}},    {P::PO, {40, 78}},    {P::S, {60, 60}},    {P::PT, {80, 85}},
        {P::OR, {115, 76.5}}, {P::SNP, {82, 98}},   {P::PGC, {135, 168}}, {P::AIS, {122, 108}},
        {P::IS, {131, 132}},  {P::II, {128, 130}},  {P::AII, {116, 160}}, {P::M6S, {100, 128}},
        {P::OCLP, {90, 132}}, {P::OCLA, {129.5, 131}}, {P::TMJ, {62, 88}},
    };
}

inline RecordPunti recordOf(const std::map<int, QPointF>& points)
{
    RecordPunti r;
    for (const auto& [slot, p] : points) {
        r.setText(slot, formatGeneral(p.x()));
        r.setText(RecordPunti::yOf(slot), formatGeneral(p.y()));
    }
    r.setText(RecordPunti::ID, QStringLiteral("7"));
    return r;
}

// The norms the results driver writes for a boy of 9, in the locale.
inline std::map<QString, QString> normsBoyOf9()
{
    const auto t = [](double v) { return formatOneDecimal(v); };
    return {
        {QStringLiteral("Label48"), t(2.0)},     {QStringLiteral("Label52"), t(87.0)},
        {QStringLiteral("Label160(0)"), t(6.0)}, {QStringLiteral("Label147"), t(87.4)},
        {QStringLiteral("Label136"), t(107.4)},  {QStringLiteral("Label154(2)"), t(81.4)},
        {QStringLiteral("Label130"), t(26.0)},   {QStringLiteral("Label9(1)"), t(62.6)},
        {QStringLiteral("Label88"), t(26.0)},    {QStringLiteral("Label17"), t(12.0)},
        {QStringLiteral("Label62"), t(-2.0)},
    };
}

// The text last written to the result label of comparative row `row` among `cells`; "<none>"
// when nothing was written to it.
inline QString zavResultWritten(const std::vector<CellWrite>& cells, int row)
{
    const QString label = QString::fromUtf8(diagnosis::comparativeRow(row).resultLabel);
    QString text = QStringLiteral("<none>");
    for (const CellWrite& w : cells) {
        if (w.report == Report::Comparative && w.label == label)
            text = w.text;
    }
    return text;
}

}  // namespace quendra::test
