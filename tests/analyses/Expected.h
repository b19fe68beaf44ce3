/*
 * Reckons each analysis's rows again from the landmark map with the fixture's plain geometry, one
 * double per row in report order. expectRows then checks an analysis output against such a list.
 * The factor f scales only distances; angles and differences of angles are left as they are. Each
 * report row is paired with the list entry at its number minus one, and its shown caption is read
 * back as a number.
 */
#pragma once
// Each analysis reckoned again from the points with plain double arithmetic (atan2, vector
// projections), row by row in report order, to check the analyses against.
#include <cmath>
#include <map>
#include <vector>

#include <gtest/gtest.h>
#include <span>

#include "AnalysesFixture.h"
#include "analyses/core/ReportRows.h"

namespace quendra::test {

using Points = std::map<int, QPointF>;

// Row 3 is SNA minus SNB. Rows 7, 8, 12 and 13 are distances scaled by f. The last row, an
// absolute difference of two signed distances from N-B, is not scaled.
inline std::vector<double> steinerExpected(Points p, double f)
{
    const QPointF N = p[P::N], S = p[P::S], A = p[P::A], B = p[P::B], II = p[P::II],
                  AII = p[P::AII], IS = p[P::IS], AIS = p[P::AIS], PG = p[P::PG];
    // OCLA is the midpoint of IS and II; with OCLP it gives the line that row 11 crosses with N-S.
    const QPointF OCLA = (IS + II) / 2;
    return {
        angleAt(N, S, A),
        angleAt(N, S, B),
        angleAt(N, S, A) - angleAt(N, S, B),
        angleAt(N, S, p[P::D]),
        angleAt(crossing(N, B, II, AII), AII, B),
        angleAt(crossing(N, A, IS, AIS), N, AIS),
        signedDist(N, B, II) * f,
        signedDist(N, A, IS) * f,
        angleAt(crossing(IS, AIS, II, AII), AIS, AII),
        angleAt(crossing(N, S, p[P::GN], p[P::GO]), p[P::GN], N),
        angleAt(crossing(p[P::OCLP], OCLA, N, S), OCLA, N),
        dist(footOf(N, S, p[P::TMJ]), S) * f,
        dist(footOf(N, S, PG), S) * f,
        angleAt(p[P::LI], p[P::NM], p[P::PGC]),
        std::fabs(signedDist(N, B, PG) - signedDist(N, B, II)),
    };
}

// The factor parameter is unnamed and unused: every Downs row is an angle or a difference of
// angles.
inline std::vector<double> downsExpected(Points p, double)
{
    const QPointF N = p[P::N], S = p[P::S], A = p[P::A], B = p[P::B], PG = p[P::PG],
                  PO = p[P::PO], OR = p[P::OR], GN = p[P::GN], GO = p[P::GO], IS = p[P::IS],
                  AIS = p[P::AIS], II = p[P::II], AII = p[P::AII];
    return {
        angleAt(N, S, A),
        angleAt(N, S, B),
        angleAt(N, S, A) - angleAt(N, S, B),
        angleAt(crossing(N, PG, PO, OR), PO, PG),
        angleAt(A, PG, N),
        angleAt(crossing(N, S, GN, GO), GN, N),
        angleAt(crossing(PO, OR, GN, S), GN, OR),
        angleAt(crossing(IS, AIS, II, AII), AIS, AII),
        180 - angleAt(crossing(GO, GN, II, AII), GN, II),
        angleAt(crossing(N, S, AIS, IS), S, IS),
    };
}

inline std::vector<double> mcNamaraExpected(Points p, double f)
{
    const QPointF N = p[P::N], A = p[P::A], PG = p[P::PG], PO = p[P::PO], OR = p[P::OR],
                  TMJ = p[P::TMJ], SNA = p[P::SNA];
    // Rows 1 and 2 drop each point onto PO-OR and measure its foot's distance from N's foot,
    // negative when the foot lies at a smaller x. With a level Frankfort line, N's foot at x 128.2
    // and A's at 127.3 give -0.9 before f.
    const QPointF fN = footOf(PO, OR, N);
    auto along = [&](QPointF q) {
        const QPointF fq = footOf(PO, OR, q);
        return fN.x() > fq.x() ? -dist(fN, fq) : dist(fN, fq);
    };
    return {
        along(A) * f,
        along(PG) * f,
        angleAt(crossing(N, PG, PO, OR), PO, PG),
        signedDist(N, PG, A) * f,
        signedDist(N, A, p[P::IS]) * f,
        signedDist(A, PG, p[P::II]) * f,
        180 - angleAt(crossing(A, PG, p[P::II], p[P::AII]), A, p[P::AII]),
        dist(TMJ, SNA) * f,
        dist(TMJ, PG) * f,
        dist(p[P::ME], SNA) * f,
    };
}

// Row 10 is the absolute x gap between M6S and PT, scaled by f.
inline std::vector<double> rickettsExpected(Points p, double f)
{
    const QPointF N = p[P::N], A = p[P::A], PG = p[P::PG], PO = p[P::PO], OR = p[P::OR],
                  GN = p[P::GN], GO = p[P::GO], XI = p[P::XI], PM = p[P::PM], PT = p[P::PT];
    return {
        angleAt(crossing(N, PG, PO, OR), PO, PG),
        angleAt(crossing(N, p[P::BA], PT, GN), p[P::BA], GN),
        angleAt(crossing(N, PG, GN, GO), N, GO),
        angleAt(crossing(PO, OR, GN, GO), GN, OR),
        angleAt(XI, PM, p[P::SNA]),
        180 - angleAt(XI, PM, p[P::DC]),
        signedDist(N, PG, A) * f,
        signedDist(A, PG, p[P::II]) * f,
        180 - angleAt(crossing(A, PG, p[P::II], p[P::AII]), A, p[P::AII]),
        std::fabs(p[P::M6S].x() - PT.x()) * f,
        signedDist(p[P::EN], p[P::PGC], p[P::LI]) * f,
    };
}

// Every row's shown result against its reckoning (within the shown decimal), and a judgement
// written for each row.
inline void expectRows(const AnalysisOutput& out, Report form,
                       std::span<const analyses::ReportRow> rows,
                       const std::vector<double>& expected, const char* what = "")
{
    // Asserting first stops the check on a failed output or a length mismatch, so expected is
    // never indexed past its end.
    ASSERT_TRUE(out.ok()) << what << " " << out.error.toStdString();
    ASSERT_EQ(rows.size(), expected.size());
    for (const auto& row : rows) {
        const QString shown = caption(out, form, QString::fromLatin1(row.resultLabel));
        const auto v = parseNumber(shown);
        ASSERT_TRUE(v) << what << " row " << row.number << " " << shown.toStdString();
        // 0.0501 lets a one-decimal caption differ from the exact value by its rounding half-step,
        // 0.05, plus a margin for floating error. For example, 84.26 is shown as 84.3.
        EXPECT_NEAR(*v, expected[size_t(row.number - 1)], 0.0501)
            << what << " row " << row.number;
        // Only the presence of a non-empty judgement is checked, not its wording.
        const CellWrite* d = cellOf(out, form, QString::fromLatin1(row.diagnosisLabel));
        ASSERT_NE(d, nullptr) << what << " row " << row.number;
        EXPECT_FALSE(d->text.isEmpty()) << what << " row " << row.number;
    }
}

}  // namespace quendra::test
