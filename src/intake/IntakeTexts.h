#pragma once
// Every text that the landmark record, the methodology dialog, the digitising form and the landmark
// help cards show, kept together. Leading, trailing and double blanks are part of the texts.
#include <QString>

namespace quendra::intake::texts {

// Methodology dialog
inline const QString metodicaCaption = QStringLiteral("Select methodology");
inline const QString checkZavro = QStringLiteral("Comparative analyses");
inline const QString checkDowns = QStringLiteral(" Downs");
inline const QString checkMcNamara = QStringLiteral("McNamara ");
inline const QString checkRicketts = QStringLiteral(" Ricketts");
inline const QString checkStainer = QStringLiteral(" Steiner");
inline const QString checkMore = QStringLiteral("More Analysis");
inline const QString showTracing = QStringLiteral("Show tracing");
inline const QString cancel = QStringLiteral("Cancel");
inline const QString noMethod = QStringLiteral(" You must have a selected method.");

// Digitising form
inline const QString programName = QStringLiteral("Quendra");
inline const QString lastLandmarkQuestion =
    QStringLiteral("That was the last landmark, was it correctly located?");
inline const QString deleteAllQuestion =
    QStringLiteral("Do you really want to delete all the landmarks?");
inline const QString deletePictureQuestion =
    QStringLiteral("Do you really want to delete the picture?");
inline const QString attention = QStringLiteral("Attention!");
inline const QString lightBoxMarker = QStringLiteral("Screen processing image");
inline const QString menuDelete = QStringLiteral("&Delete");
inline const QString menuDeleteLast = QStringLiteral("Delete &last landmark");
inline const QString menuDeleteAll = QStringLiteral("Delete &all the landmarks");
inline const QString menuDeletePicture = QStringLiteral("Delete &picture");
inline const QString menuZoom = QStringLiteral("&Zoom");
inline const QString menuZoomShow = QStringLiteral("&Show");
inline const QString menuZoomRemove = QStringLiteral("&Remove");

// Data errors of the forms' data controls: "Error:" followed directly by the description.
inline const QString errorPrefix = QStringLiteral("Error:");

// Landmark record form
inline const QString puntiAdd = QStringLiteral("Aggi&ungi");
inline const QString puntiDelete = QStringLiteral("&Elimina");
inline const QString puntiClose = QStringLiteral("&Chiudi");
// The add and delete buttons ask before they change the patient table, and never touch the
// reserved record.
inline const QString puntiAddQuestion = QStringLiteral("Do you really want to add a new record?");
inline const QString puntiDeleteQuestion =
    QStringLiteral("Do you really want to delete this patient's record?");
inline const QString reservedRecord = QStringLiteral(" The record ID n. 1  is not running.");

// Captions of the eleven diagnosis flags, in the order prima ... BL1_3.
inline const QString flagCaptions[11] = {
    QStringLiteral("Prima"),     QStringLiteral("Seconda"),  QStringLiteral("terza"),
    QStringLiteral("Ipomand"),   QStringLiteral("Normomand"), QStringLiteral("Ipermand"),
    QStringLiteral("Ipomax"),    QStringLiteral("normomax"), QStringLiteral("Ipermaxillia"),
    QStringLiteral("Borderline 1 - 2"), QStringLiteral("Borderline 1 - 3")};

// Help texts of the landmark cards, by landmark abbreviation (LS has none).
QString helpText(const QString& landmark);

}  // namespace quendra::intake::texts
