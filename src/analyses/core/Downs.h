#pragma once
// The Downs analysis: ten angles of frmDowns, judged, and its trace. It runs only when Downs is
// the chosen analysis; otherwise it changes nothing.
//
// Notation: Angle(V; P, Q) is the angle at V from the ray V->P to the ray V->Q, counter-clockwise
// on the screen; X(P1, P2; P3, P4) the intersection of the lines P1P2 and P3P4.
//
//  #  row                     result       value                                       norm  +-
//  1  SNA                     Label13(0)   Angle(N; S, A)                                82   2
//  2  SNB                     Label167(1)  Angle(N; S, B)                                80   2
//  3  ANB                     Label179(0)  SNA - SNB, both unrounded                      2   2
//  4  facial angle            Label51      Angle(I; PO, PG), I = X(N, PG; PO, OR)    Label52  3
//                                          (the age norm the driver writes)
//  5  angle of convexity      Label167(0)  Angle(A; PG, N)                              184   5
//  6  SN^GoGn                 Label115     Angle(I; GN, N), I = X(N, S; GN, GO)          32   5
//  7  Y axis                  Label167(4)  Angle(I; GN, OR), I = X(PO, OR; GN, S)        57   3
//  8  interincisive angle     Label79      Angle(I; AIS, AII), I = X(IS, AIS; II, AII)  130   5
//  9  IMPA                    Label107     180 - Angle(I; GN, II), I = X(GO, GN; II, AII) 93  6
// 10  upper incisor to SN     Label84      Angle(I; S, IS), I = X(N, S; AIS, IS)        103   2
//
// Every result is an angle in degrees, held in single precision, shown with one decimal and never
// multiplied by the calibration factor. Each row is judged against its norm +- its tolerance; a
// result shown equal to a limit is normal. Judgement order: 1, 2, 3, 4, 5, 6, 8, 10, 9, 7.
#include <span>

#include "analyses/core/AnalysisInput.h"
#include "analyses/core/ReportRows.h"
#include "common/AnalysisOutput.h"

namespace quendra::analyses {

std::span<const ReportRow> downsRows();

// The analysis for one patient (form "frmDowns"); with `chosen` false an empty output. Reads N, A,
// B, PG, GN, GO, PC, PO, S, OR, SNA, SNP, AIS, IS, II, AII, OCLP and OCLA.
AnalysisOutput downs(const AnalysisInput& in, bool chosen);

}  // namespace quendra::analyses
