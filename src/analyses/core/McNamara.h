#pragma once
// The McNamara analysis: ten rows of frmMcNamara, judged, two results of the comparative report,
// and its trace.
//
// Notation: Angle(V; P, Q) is the angle at V from the ray V->P to the ray V->Q, counter-clockwise
// on the screen; X(P1, P2; P3, P4) the intersection of the lines P1P2 and P3P4; Foot(P) the foot
// of the perpendicular from P to the Frankfort line PO-OR; SDist(P1, P2; P) the distance of P
// from the line P1P2, positive when P lies at a greater x than its foot; |P Q| a distance.
//
//  #  row                        result       value                                 norm     +-
//  1  A to the McNamara line mm  Label161(0)  |Foot(N) Foot(A)|, negative when Foot(N)    1    2
//                                             lies at the greater x
//  2  Pg to the McNamara line mm Label155     the same with Foot(PG)                Label11   2
//  3  facial angle               Label51      Angle(I; PO, PG), I = X(N, PG; PO, OR) Label52  3
//  4  convexity of A          mm Label47      SDist(N, PG; A)                        Label48  2
//  5  upper incisor to NA     mm Label90      SDist(N, A; IS)                            4    1
//  6  lower incisor to APg    mm Label38      SDist(A, PG; II)                           1    2
//  7  lower incisor APg angle    Label127     180 - Angle(I; A, AII), I = X(A, PG; II, AII)
//                                                                                       22    4
//  8  maxilla length          mm Label149     |TMJ SNA|                             Label147  4
//  9  mandible length         mm Label137     |TMJ PG|                              Label136  5
// 10  Sna Me                  mm Label13(1)   |ME SNA|                              Label9(1) 4
//
// Rows marked mm are multiplied by the working calibration factor. The norms named by label are
// the ones the results driver writes (age; rows 8 to 10 also sex). Results are held in single
// precision and shown with one decimal; each row is judged against its norm +- its tolerance, a
// result shown equal to a limit being normal. A norm caption that is not a number (a
// sex-dependent norm never written) leaves its row unjudged. Judgement order: 1, 2, 4, 3, 8, 9,
// 10, 5, 6, 7.
//
// It also writes, unjudged, two results of the comparative report: row 35, the articular angle
// Angle(PC; GO, S), and row 4, the angle of convexity Angle(A; PG, N).
#include <span>

#include "analyses/core/AnalysisInput.h"
#include "analyses/core/ReportRows.h"
#include "common/AnalysisOutput.h"

namespace quendra::analyses {

std::span<const ReportRow> mcNamaraRows();

// The analysis for one patient (forms "frmMcNamara" and "frmZav"). Reads N, SNA, A, PG, GN, ME,
// GO, PC, PO, S, OR, AIS, IS, II, AII and TMJ.
AnalysisOutput mcNamara(const AnalysisInput& in);

}  // namespace quendra::analyses
