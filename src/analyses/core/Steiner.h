#pragma once
// The Steiner analysis: fifteen rows of frmSteiner, judged, and its trace.
//
// Notation: Angle(V; P, Q) is the angle at V from the ray V->P to the ray V->Q, counter-clockwise
// on the screen; X(P1, P2; P3, P4) the intersection of the lines P1P2 and P3P4; Foot(P1, P2; P)
// the foot of the perpendicular from P to the line P1P2; SDist(P1, P2; P) the distance of P
// from the line P1P2, positive when P lies at a greater x than its foot.
//
//  #  row                          result        value                                 norm  +-
//  1  SNA                          Label13(0)    Angle(N; S, A)                          82   2
//  2  SNB                          Label167(0)   Angle(N; S, B)                          80   2
//  3  ANB                          Label179(0)   SNA - SNB, both unrounded                2   2
//  4  SND                          Label173(0)   Angle(N; S, D)                          76   3
//  5  lower incisor NB angle       Label47       Angle(I; AII, B), I = X(N, B; II, AII)  25   2
//  6  upper incisor NA angle       Label51       Angle(I; N, AIS), I = X(N, A; IS, AIS)  22   2
//  7  lower incisor to NB    mm    Label90       SDist(N, B; II) x factor                 4   1
//  8  upper incisor to NA    mm    Label37       SDist(N, A; IS) x factor                 4   1
//  9  interincisive angle          Label79       Angle(I; AIS, AII), I = X(IS, AIS; II, AII)
//                                                                                       130   5
// 10  SN^GoGn                      Label115      Angle(I; GN, N), I = X(N, S; GN, GO)     32   5
// 11  cranium occlusal angle       Label161(1)   Angle(I; OCLA, N), I = X(OCLP, OCLA; N, S)
//                                                                                        14   3
// 12  SE                     mm    Label161(0)   |E S| x factor, E = Foot(N, S; TMJ)     22   3
// 13  SL                     mm    Label155(0)   |L S| x factor, L = Foot(N, S; PG)      51   5
// 14  Nm - Li - Pgc                Label102      Angle(LI; NM, PGC)                     180   5
// 15  Holdaway               mm    Label179(1)   |SDist(N, B; PG) - SDist(N, B; II)|,      1   3
//                                                in picture millimetres (never calibrated)
//
// Angles are in degrees; every result is held in single precision and shown with one decimal.
// Each row is judged against its norm +- the tolerance listed (one tolerance per row, the one
// shown and printed as well); a result shown equal to a limit is normal. Judgement order: 1, 2,
// 3, 4, 11, 5, 6, 12, 13, 10, 9, 7, 8, 14, 15.
#include <span>

#include "analyses/core/AnalysisInput.h"
#include "analyses/core/ReportRows.h"
#include "common/AnalysisOutput.h"

namespace quendra::analyses {

// The fifteen rows of frmSteiner in report order.
std::span<const ReportRow> steinerRows();

// The analysis for one patient: method name, results, judgements (form "frmSteiner") and the
// trace in drawing order. Reads N, NM, SNA, A, LI, B, PG, GN, D, GO, PC, S, SNP, PGC, AIS, IS, II,
// AII, OCLP, TMJ and OCLA; writes nothing into the record.
AnalysisOutput steiner(const AnalysisInput& in);

}  // namespace quendra::analyses
