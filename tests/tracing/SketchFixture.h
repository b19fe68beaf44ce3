#pragma once
// Shared by the sketch tests: a tracing small enough to lie on the plain background (its user
// units span 56 across), the names of its points and constructed points, a readable list of
// what a drawing draws, and a window fixture with every model the sketches touch reset.
#include <gtest/gtest.h>

#include <map>

#include "analyses/core/ReportModels.h"
#include "common/Geometry.h"
#include "common/NumberText.h"
#include "diagnosis/ComparativeTracing.h"
#include "diagnosis/core/DiagnosisModels.h"
#include "patients/WindowFixture.h"
#include "patients/core/PatientModels.h"
#include "patients/port/CurrentPatient.h"
#include "platform/DataControl.h"
#include "tracing/core/SuperimpositionColour.h"
#include "tracing/core/TracingCopies.h"
#include "tracing/core/TracingSurface.h"

namespace quendra::test {

// The comparative tracing scaled by `k` (0.3 puts it inside the plain background).
inline std::map<int, QPointF> smallTracing(double k = 0.3)
{
    auto points = comparativeTracing();
    for (auto& [slot, p] : points)
        p *= k;
    return points;
}

// Every point a sketch of `points` may draw at, by name: the landmarks (single precision, as
// read) and the constructed ones.
inline std::map<QString, QPointF> namedPoints(const std::map<int, QPointF>& points)
{
    using P = RecordPunti;
    std::map<QString, QPointF> n;
    for (const auto& [slot, p] : points)
        n[RecordPunti::landmarkName(slot)] = QPointF(float(p.x()), float(p.y()));
    const auto at = [&](const char* name) { return n.at(QString::fromLatin1(name)); };
    (void)P::N;
    n[QStringLiteral("X1")] = Intersezione(at("N"), at("PG"), at("PO"), at("OR"));
    n[QStringLiteral("X2")] = Intersezione(at("SNA"), at("SNP"), at("GO"), at("GN"));
    n[QStringLiteral("X3")] = Intersezione(at("PO"), at("OR"), at("GN"), at("GO"));
    n[QStringLiteral("X4")] = Intersezione(at("N"), at("PG"), at("GN"), at("GO"));
    n[QStringLiteral("X5")] = Intersezione(at("N"), at("S"), at("GN"), at("GO"));
    n[QStringLiteral("FA")] = Proiezione(at("PO"), at("OR"), at("A"));
    n[QStringLiteral("FN")] = Proiezione(at("PO"), at("OR"), at("N"));
    n[QStringLiteral("WA")] = Proiezione(at("OCLP"), at("OCLA"), at("A"));
    n[QStringLiteral("WB")] = Proiezione(at("OCLP"), at("OCLA"), at("B"));
    n[QStringLiteral("CC")] = Intersezione(at("GN"), at("PT"), at("BA"), at("N"));
    return n;
}

inline QString nameOf(const std::map<QString, QPointF>& names, QPointF p)
{
    for (const auto& [name, q] : names) {
        if (std::abs(q.x() - p.x()) < 1e-4 && std::abs(q.y() - p.y()) < 1e-4)
            return name;
    }
    return QStringLiteral("?");
}

// "L N-S" a line, "M N" a marker, "T<text>" a name; colours and fills left out.
inline QStringList describe(const std::vector<DrawCommand>& commands,
                            const std::map<QString, QPointF>& names)
{
    QStringList out;
    for (const DrawCommand& c : commands) {
        if (const auto* l = std::get_if<draw::Line>(&c))
            out << QStringLiteral("L %1-%2").arg(nameOf(names, l->from), nameOf(names, l->to));
        else if (const auto* m = std::get_if<draw::Circle>(&c))
            out << QStringLiteral("M ") + nameOf(names, m->centre);
        else if (const auto* t = std::get_if<draw::Text>(&c))
            out << QStringLiteral("T") + t->text;
    }
    return out;
}

// Each marker with its outline and the fill it is drawn with, starting from `fill`.
struct DrawnMarker {
    QPointF centre;
    QColor outline;
    QColor fill;
};
inline std::vector<DrawnMarker> markers(const std::vector<DrawCommand>& commands, QColor fill)
{
    std::vector<DrawnMarker> out;
    for (const DrawCommand& c : commands) {
        if (const auto* f = std::get_if<draw::FillColor>(&c))
            fill = f->color;
        else if (const auto* m = std::get_if<draw::Circle>(&c))
            out.push_back({m->centre, m->color.value_or(QColor()), fill});
    }
    return out;
}
// The fill colour a drawing leaves on the surface.
inline QColor fillLeft(const std::vector<DrawCommand>& commands, QColor fill)
{
    for (const DrawCommand& c : commands)
        if (const auto* f = std::get_if<draw::FillColor>(&c))
            fill = f->color;
    return fill;
}

inline void resetSketchModels()
{
    diagnosis::comparativeRowsModel().reset();
    analyses::tracingColour().choose(std::nullopt);
    tracing::superimpositionColour().reset();
    tracing::FrmPuntiBis().unload();
    tracing::FrmPuntiTer().unload();
    tracing::tracingSurface().reset();
    patients::workingCalibration().reset();
}

// A fresh database with one patient made current, the working factor 1.264 and the comparative
// rows belonging to that patient.
class SketchWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        resetSketchModels();
        patient = addPatients(1)[0];
        makeCurrent(patient);
        patients::workingCalibration().setFactor(1.264);
        diagnosis::comparativeRowsModel().setPatientId(patient);
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        resetSketchModels();
    }

    static void makeCurrent(qint64 id)
    {
        ASSERT_TRUE(CurrentPatient::makeCurrent(id));
        ASSERT_EQ(CurrentPatient::id(), id);
    }

    qint64 patient = 0;
};

}  // namespace quendra::test
