/*
 * Holds the fixed messages of scanning, screen capture and downloads as inline constants, so every
 * file that includes this header shares one object of each string. A text that ends in ": " or a
 * trailing space is a prefix, and the caller appends the detail after it (an error text, a setting
 * name). A text with %1 or %2 is filled with QString::arg before it is shown. All the other texts
 * are complete sentences.
 */
#pragma once
// Messages of the acquisition services (scanner, screen capture, web addresses). Callers show
// them as they are, or put them after their own words.
#include <QString>

namespace quendra::platform::texts {

// Scanner
inline const QString ScannerUnavailable =
    QStringLiteral("The scanner service is not available on this computer.");
inline const QString NoScannerFound = QStringLiteral("No scanner was found.");
inline const QString ScannerNotOpened = QStringLiteral("The scanner could not be opened: ");
inline const QString ScannerSettingFailed = QStringLiteral("The scanner refused the setting ");
inline const QString ScanFailed = QStringLiteral("The scan failed: ");
inline const QString ScanFeederEmpty = QStringLiteral("The document feeder is empty.");
inline const QString ScanBadData = QStringLiteral("The scanner sent a picture that cannot be read.");
inline const QString ScanTooLarge = QStringLiteral("The scanned picture is too large.");
inline const QString ScanCancelled = QStringLiteral("The scan was cancelled.");
inline const QString ScannerBusy = QStringLiteral("The scanner is already scanning.");
// %1: seconds
inline const QString ScannerNoAnswer = QStringLiteral(
    "The scanner has not answered for %1 seconds, so Quendra stopped waiting for it. Check that "
    "it is switched on and connected, then try again.");

// Screen capture
inline const QString CaptureUnavailable =
    QStringLiteral("Cannot capture the screen: screen capture needs an X11 display.");
inline const QString CaptureNothing = QStringLiteral("Nothing was captured.");
inline const QString CaptureNoWindow = QStringLiteral("The window to capture no longer exists.");

// Web addresses
inline const QString UrlEmpty = QStringLiteral("No address was given.");
inline const QString UrlBadScheme =
    QStringLiteral("Only http and https addresses can be opened: ");
// %1 is filled with a ready-made text of the allowed size; the sentence carries no unit of its
// own, so the argument must bring one.
inline const QString UrlTooLarge = QStringLiteral("The download is larger than the %1 allowed.");
inline const QString UrlTimeout = QStringLiteral("The server did not answer in time.");
// %1 counts seconds with nothing arriving, while UrlDeadline counts the seconds the whole download
// has been running.
inline const QString UrlStalled =
    QStringLiteral("The server stopped sending: nothing arrived for %1 seconds. The download was stopped.");
inline const QString UrlDeadline =
    QStringLiteral("The download was still running after %1 seconds and was stopped.");
inline const QString UrlCancelled = QStringLiteral("The download was cancelled.");
inline const QString UrlNoData = QStringLiteral("The address gave no data.");
// Takes two arguments, filled in order by arg, and the full stop after them ends the sentence.
inline const QString UrlHttpError = QStringLiteral("The server answered %1 %2.");
inline const QString UrlFailed = QStringLiteral("The download failed: ");
inline const QString UrlBusy = QStringLiteral("A download is already running.");

}  // namespace quendra::platform::texts
