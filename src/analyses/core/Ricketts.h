#pragma once
// The Ricketts analysis: eleven rows of frmRicketts, judged, the SNA result of the comparative
// report, the constructed points CC and CF stored again, and its trace.
//
// Notation: Angle(V; P, Q) is the angle at V from the ray V->P to the ray V->Q, counter-clockwise
// on the screen; X(P1, P2; P3, P4) the intersection of the lines P1P2 and P3P4; SDist(P1, P2; P)
// the distance of P from the line P1P2, positive when P lies at a greater x than its foot.
//
//  #  row                        result     value                                   norm    +-
//  1  facial angle               Label51    Angle(I; PO, PG), I = X(N, PG; PO, OR)  Label52  3
//  2  angle of facial axis       Label139   Angle(C; BA, GN), C = X(N, BA; PT, GN)       90  3
//  3  facial conicity            Label109   Angle(L; N, GO), L = X(N, PG; GN, GO)        68  4
//  4  FMA                        Label129   Angle(K; GN, OR), K = X(PO, OR; GN, GO) Label130 3
//  5  inferior facial height     Label71    Angle(XI; PM, SNA)                           47  4
//  6  mandibular arc             Label87    180 - Angle(XI; PM, DC)                 Label88  4
//  7  convexity of A          mm Label47    SDist(N, PG; A)                         Label48  2
//  8  lower incisor to APg    mm Label38    SDist(A, PG; II)                              1  2
//  9  lower incisor APg angle    Label127   180 - Angle(T; A, AII), T = X(A, PG; II, AII) 22 4
// 10  upper first molar       mm Label25    |x of 6S - x of PT|, never negative     Label17  2
// 11  lower lip to the E line mm Label63    SDist(EN, PGC; LI)                      Label62  2
//
// Rows marked mm are multiplied by the working calibration factor; the norms named by label are
// the age norms the results driver writes. Results are held in single precision and shown with
// one decimal. FMA is judged, shown and printed with the one tolerance 3. Each row is judged
// against its norm +- its tolerance, a result shown equal to a limit being normal.
// Computing order: 7, 1, 4, 3, 5, 6, 8, 9, 10, 11, 2; judgement order: 7, 1, 4, 5, 6, 3, 8, 9,
// 10, 11, 2.
//
// Also: SNA, Angle(N; S, A), into the comparative report's row 1 result (unjudged), and CC
// (slots 61/69) and CF (slots 60/68) written again into the record exactly as the driver does.
#include <span>

#include "analyses/core/AnalysisInput.h"
#include "analyses/core/ReportRows.h"
#include "common/AnalysisOutput.h"

namespace quendra::analyses {

std::span<const ReportRow> rickettsRows();

// The analysis for one patient (forms "frmRicketts" and "frmZav"). Reads N, EN, SNA, A, LI, PM,
// PG, GN, GO, XI, BA, DC, PO, S, PT, OR, SNP, PGC, AIS, IS, II, AII, the x of 6S, OCLP and OCLA.
AnalysisOutput ricketts(const AnalysisInput& in);

}  // namespace quendra::analyses
