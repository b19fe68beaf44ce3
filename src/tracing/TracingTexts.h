#pragma once
// Texts of the tracing view and the superimposition form. Leading, trailing and double blanks are part of the texts.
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

// The registration on S.
inline const QString registrationMethod = QStringLiteral("Analisi comparate");
// A tracing whose points cannot all be read is not placed (our own words; %1 names the point).
inline const QString cannotRegister = QStringLiteral(
    "This tracing cannot be placed on S: the point %1 is missing or is not a number. Compute the "
    "patient's analysis first, then try again.");
// The record chosen for the tracing is no longer in the database (our own words).
inline const QString recordNotFound = QStringLiteral(
    "The patient chosen for this tracing is no longer in the database. Find another tracing.");

// The superimposition form.
inline const QString sovrappCaption = QStringLiteral("Superimposition");
inline const QString selectColour = QStringLiteral("&Select colour");
inline const QString findTracing = QStringLiteral("&Find tracing");
inline const QString showTracing = QStringLiteral("Show &Tracing");
inline const QString saveFirstTracing = QStringLiteral("Sa&ve first tracing");
inline const QString cancel = QStringLiteral("C&ancel");
inline const QString infoMenu = QStringLiteral("&?");
inline const QString sovrappHelp = QStringLiteral(
    "To view the first tracing, if you want it from the currently selected record, click the "
    "'Show tracing' button and double-click with the right mouse button to place it in line with "
    "the S point in the desired position. To change the first tracing or select the next one, use "
    "the 'Find tracing' button to display the window that lets you select the tracing to be "
    "positioned. The tracing colour can be selected with the 'Select colour' button. Once the "
    "first tracing is in the correct position, before proceeding to the second one, you must "
    "first save it with the 'Save first tracing' button. To freely move the tracings around the "
    "screen and to superimpose them on any plane required, use the buttons at the top left of the "
    "screen. ");

// The six buttons on the plain background.
inline const QString moveTip = QStringLiteral("Muove il tracciato nella direzione della freccia");

// Our own words: the print command could not make the picture of the form to put on the page
// (the printer's own failures are told by the printer in its words).
inline const QString PrintNoPicture =
    QStringLiteral("The tracing could not be printed: the picture of the window could not be made.");

// The simulation form.
inline const QString setGrowthPeriod = QStringLiteral("Set Growth Period!");
inline const QString setGrowthPeriodMaxilla = QStringLiteral(" Set Growth Period!");
inline const QString setGrowthPeriodBody = QStringLiteral("Set Growth Period ");
inline const QString growthPeriodDesign = QStringLiteral("Growth Period:");
inline const QString vtoReport = QStringLiteral("&Report");
inline const QString vtoExit = QStringLiteral("&Exit");
inline const QString vtoPrint = QStringLiteral("&Print");
inline const QString vtoPrintImage = QStringLiteral("&Image");
inline const QString vtoPrintSettings = QStringLiteral("&Settings");
inline const QString vtoEdit = QStringLiteral("&Edit");
inline const QString vtoCad = QStringLiteral("C A D");
inline const QString vtoMorphing = QStringLiteral("Morphing");
inline const QString vtoTitlePrompt =
    QStringLiteral("Scivi la dicitura che desideri utilizzare come titolo.");
inline const QString vtoTitleDefault = QStringLiteral(" ");
inline const QString vtoProduct = QStringLiteral("Quendra");
inline const QString vtoProductLine =
    QStringLiteral("Software per analisi cefalometrica e gestione clinica del paziente ortodontico");
inline const QString vtoPatient = QStringLiteral("Paziente:  ");
inline const QString vtoAge = QStringLiteral("Età: ");
inline const QString vtoYears = QStringLiteral(" anni e ");
inline const QString vtoMonths = QStringLiteral("  mesi");

}  // namespace quendra::tracing::texts
