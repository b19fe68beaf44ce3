#pragma once
// The calibration factor: true millimetres per millimetre of the radiograph picture. It comes
// either from two clicked points on a marker of known length or from the resolution at which
// the film was scanned. No widgets here: the calibration form reads its controls and calls this.
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace quendra::calibration {

// Distance of two points; the arguments come in the order x1, x2, y1, y2.
double Distanza(double x1, double x2, double y1, double y2);

// Why no factor could be measured.
enum class FactorError {
    None,
    TooFewPoints,     // fewer than two clicked points
    SamePlace,        // the two points lie at the same place (zero distance)
    BadMarker,        // the marker length is not a positive number
    NotPositive,      // the quotient is not a positive finite number (or rounds to 0.000)
};

struct FactorResult {
    FactorError error = FactorError::None;
    double factor = 0.0;
    QString text;  // three decimals in the locale; empty on error
    bool ok() const { return error == FactorError::None; }
};

// Marker length over the distance of the first two points. `xs`/`ys` are the texts of the
// clicked coordinates (stored form or the locale's), `marker` the text of the marker box.
FactorResult twoPointFactor(const QStringList& xs, const QStringList& ys, const QString& marker,
                            const QLocale& loc = QLocale());
// The same from numbers.
FactorResult twoPointFactor(double x1, double y1, double x2, double y2, const QString& marker,
                            const QLocale& loc = QLocale());

// A factor text is usable when it reads as a positive number.
bool isUsableFactor(const QString& text, const QLocale& loc = QLocale());

// The quick table by scan resolution.
struct QuickEntry {
    const char* comboText;  // "75 DPI"
    double factor;          // 1.264
};
// The seven entries, 50 to 100 DPI.
const QuickEntry* quickTable(int* count);
// The combo's items, in order.
QStringList quickComboItems();
// The factor for a combo text that equals an entry exactly (one blank before "DPI").
std::optional<double> quickFactor(const QString& comboText);
// The text the combo shows once its entry was taken: two blanks before "DPI" ("75  DPI").
QString quickTakenText(const QString& comboText);

}  // namespace quendra::calibration
