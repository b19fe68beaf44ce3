#pragma once
// The sketches drawn on the tracing form's plain background (PicDis, in the radiograph surface's
// millimetres: the landmark millimetres are drawn as they are, so a sketch has the size of the
// tracing over the radiograph and fits the surface):
//
//  - plainSketch(): the working tracing (the copy registered on S, moved and turned) or the
//    frozen first tracing of a superimposition; 30 lines, 13 landmark markers (PO twice) and 5
//    constructed markers (the feet of A and N on PO-OR, of A and B on the occlusal line, and CC),
//    no names. It measures the nine rows 12, 13, 18, 14, 31, 34, 35, 36 and 37 again.
//  - onlyTraceSketch(): the live landmarks as they were placed; 28 lines, 17 dots and 13 names,
//    and all 45 comparative rows.
//
// Rows and CC come from the comparative analysis's own per-row computation, so the values are
// exactly those the analysis writes for the same landmarks and factor (row 31 included, which is
// multiplied by the working factor like every true-millimetre distance). A row that cannot be
// computed (a landmark missing or not a number, no readable factor for a millimetre row, truly
// undefined geometry) has no value; the drawing leaves out only the elements that cannot be
// drawn and goes on with the rest.
#include <QColor>
#include <QLocale>
#include <optional>
#include <vector>

#include "common/DrawCommand.h"
#include "common/LandmarkSet.h"
#include "common/RecordPunti.h"
#include "diagnosis/core/ComparativeAnalysis.h"

namespace quendra::tracing {

// Which copy a plain sketch draws, and so its colours.
enum class SketchCopy {
    // Lines in the surface's pen; landmark markers red, constructed markers green; the fill is
    // left red.
    Working,
    // Lines black; landmark markers outlined dark (the value 1), filled black up to PO's first
    // marker and dark after; constructed markers yellow; the fill is left dark.
    Frozen,
};

struct SketchResult {
    // The drawing, preparation included (pen when given, solid fill, fill colour).
    std::vector<DrawCommand> commands;
    // The rows measured (the others have no value) and CC.
    diagnosis::ComparativeRowValues rows;
};

// The colours of the sketches.
inline QColor sketchRed() { return QColor(255, 0, 0); }
inline QColor sketchGreen() { return QColor(0, 255, 0); }
inline QColor sketchCyan() { return QColor(0, 255, 255); }
inline QColor sketchYellow() { return QColor(255, 255, 0); }
inline QColor sketchDark() { return QColor(1, 0, 0); }
inline QColor sketchBlack() { return QColor(0, 0, 0); }
// The only-trace ink when no tracing colour was chosen.
inline QColor onlyTraceDefaultInk() { return QColor(0, 0, 255); }

// The pen of the working tracing: a colour chosen on the superimposition form wins over the
// results hub's; with neither chosen, none (the surface keeps the pen it has).
std::optional<QColor> workingPen(const std::optional<QColor>& resultsHub,
                                 const std::optional<QColor>& superimposition);

// The sketch of `punti` (a tracing copy). `pen` is set as the surface's pen first when given (the
// working pen, or for the frozen copy the results hub's colour, which its black lines do not
// use). `factor` is the working calibration factor, none when it cannot be read.
SketchResult plainSketch(const LandmarkSet& punti, SketchCopy copy, std::optional<QColor> pen,
                         std::optional<double> factor, const QLocale& loc = QLocale());

// The only-trace sketch of the live landmarks in `ink`, with all 45 rows and CC.
SketchResult onlyTraceSketch(const LandmarkSet& punti, const QColor& ink,
                             std::optional<double> factor, const QLocale& loc = QLocale());

}  // namespace quendra::tracing
