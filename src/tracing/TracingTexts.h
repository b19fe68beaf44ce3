#pragma once
// Texts of the tracing view. Leading, trailing and double blanks are part of the texts.
#include <QString>

namespace quendra::tracing::texts {

// The method caption of the only-trace sketch (tracing form and comparative report).
inline const QString onlyTraceMethod = QStringLiteral("Analisi comparate");

// Names printed beside the dots of the only-trace sketch, from each dot's centre; the leading
// blanks set them off to the right of the dot.
inline const QString nameN = QStringLiteral("     N ");
inline const QString nameS = QStringLiteral("    S");
inline const QString nameA = QStringLiteral("    A ");
inline const QString nameBa = QStringLiteral("    Ba ");
inline const QString nameCC = QStringLiteral("    CC ");
inline const QString nameB = QStringLiteral("    B ");
inline const QString namePg = QStringLiteral("    Pg");
inline const QString namePo = QStringLiteral("    Po ");
inline const QString nameOr = QStringLiteral("    Or ");
inline const QString nameTmj = QStringLiteral("    Tmj ");
inline const QString nameSna = QStringLiteral("    Sna ");
inline const QString nameSnp = QStringLiteral("    Snp ");
inline const QString namePc = QStringLiteral("    Pc ");

// Our own words: the print command could not make the picture of the form to put on the page
// (the printer's own failures are told by the printer in its words).
inline const QString PrintNoPicture =
    QStringLiteral("The tracing could not be printed: the picture of the window could not be made.");

}  // namespace quendra::tracing::texts
