#pragma once
// The texts of the results hub, the results driver's window side and the report windows. Leading,
// trailing and double blanks are part of the texts.
#include <QString>

namespace quendra::analyses::texts {

inline const QString ProgramName = QStringLiteral("Quendra");
inline const QString ComparativeNeeded =
    QStringLiteral("You must have Comparative analyses selected for this option!");

// The results hub.
inline const QString Attention = QStringLiteral("Attention!");
inline const QString EraseLandmarksQuestion =
    QStringLiteral("Do you really want to erase all the landmarks?");
inline const QString DeletePictureQuestion =
    QStringLiteral("Do you really want to delete the picture?");
inline const QString ClickToView = QStringLiteral("Click to view results");
inline const QString MainFormTip = QStringLiteral("Main Form ");
inline const QString VersionPrefix = QStringLiteral("Version ");

// What the results driver asks to be fixed before it computes anything (our own words).
inline const QString MissingLandmarks = QStringLiteral(
    "Some landmarks are missing or not numbers: place all 30 landmarks on the radiograph, then "
    "view the results again.");
inline const QString BirthDateNotADate = QStringLiteral(
    "The birth date on the patient form is not a date: correct it, then view the results again.");
inline const QString XrayDateNotADate = QStringLiteral(
    "The X-ray date on the patient form is not a date: correct it, then view the results again.");
inline const QString NoSex = QStringLiteral(
    "No sex is ticked on the patient form: tick M or F, then view the results again.");
inline const QString NoFactor = QStringLiteral(
    "There is no calibration factor above zero for this radiograph: calibrate it, then view the "
    "results again.");

}  // namespace quendra::analyses::texts
