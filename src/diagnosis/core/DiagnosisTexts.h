#pragma once
// Texts of the comparative analysis and its report that are not part of a row (the rows' own
// titles, tolerances, units and judgement texts stand in the row table, ComparativeRows.cpp).
// Leading, trailing and double blanks are part of the texts.
#include <QString>

namespace quendra::diagnosis::texts {

// The method's name, written into the report header and the tracing form's method caption.
inline const QString methodName = QStringLiteral("Comparative analyses");
inline const QString reportCaption = QStringLiteral("Comparative analyses report");

// Names printed beside the landmarks that the comparative trace marks. The leading blanks set
// each name off to the right of its mark; N has one blank more than the others.
inline const QString traceN = QStringLiteral("     N ");
inline const QString traceS = QStringLiteral("    S");
inline const QString traceA = QStringLiteral("    A ");
inline const QString traceBa = QStringLiteral("    Ba ");
inline const QString traceCC = QStringLiteral("    CC ");
inline const QString traceB = QStringLiteral("    B ");
inline const QString tracePg = QStringLiteral("    Pg");
inline const QString tracePo = QStringLiteral("    Po ");
inline const QString traceOr = QStringLiteral("    Or ");
inline const QString traceTmj = QStringLiteral("    Tmj ");
inline const QString traceSna = QStringLiteral("    Sna ");
inline const QString traceSnp = QStringLiteral("    Snp ");
inline const QString tracePc = QStringLiteral("    Pc ");

}  // namespace quendra::diagnosis::texts
