#pragma once
// The diagnostic sketch: a small schematic tracing of the patient's landmarks with the main
// constructions of the comparative analysis, drawn on the diagnostic report and, with the E-line
// added, on the clinical record. On the way it measures nine rows of the comparative report again
// from the landmarks and gives their results:
//
//   row 12 Label122     angle at X2 from GN to SNA, X2 = line SNA-SNP x line GO-GN
//   row 13 Label129     angle at X3 from GN to OR,  X3 = line PO-OR x line GN-GO
//   row 18 Label109     angle at X4 from N to GO,   X4 = line N-PG x line GN-GO
//   row 14 Label115     angle at X5 from GN to N,   X5 = line N-S x line GN-GO
//   row 31 Label63      signed distance of LI from the line EN-PGC, times the working factor
//   row 34 Label173(1)  angle at S from PC to N
//   row 35 Label167(1)  angle at PC from GO to S
//   row 36 Label179(2)  angle at GO from GN to PC
//   row 37 Label179(3)  angle at GO from N to PC
//
// The values are kept and shown exactly as the comparative analysis keeps and shows them, so on
// unchanged landmarks the sketch rewrites the values already there. Row 31 is a true-millimetre
// distance and is multiplied by the working factor as every other writer of it does: a second
// diagnosis run after the sketch sees the same lip distance as the first.
//
// The drawing is in millimetres of the radiograph, drawn as they are (no offset, no scaling);
// lines and captions in the pen colour, landmarks as red dots of radius 0.5, constructed feet and
// CC as green dots. The run also gives CC, the crossing of GN-PT with BA-N, for the landmark record
// (slots 61 and 69, all the digits of the single-precision value).
#include <QColor>
#include <QLocale>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <array>
#include <optional>

#include "common/AnalysisOutput.h"
#include "common/LandmarkSet.h"
#include "common/RecordPunti.h"

namespace quendra::diagnosis {

struct SketchOptions {
    // Lines and captions.
    QColor pen = QColor(0, 0, 255);
    // The line EN-PGC (the E-line), drawn by the clinical record's sketch only.
    bool eLine = false;
};

// The pen of the diagnostic report's sketch: the tracing colour chosen on the results hub, blue
// when none was chosen (an invalid colour, or 0, which is black).
QColor sketchPen(const QColor& tracingColour);

// The sketch of the landmarks in `punti` (the current patient's record) with the working factor
// (none when it could not be read). Output: cells = the nine results above (form "frmZav", one
// decimal in the locale), slotWrites = CC, trace = the drawing. When a landmark (or OCLA, TMJ) is
// not a number or there is no factor the error is analyses::texts::TypeMismatch, when the geometry is undefined
// analyses::texts::ZeroDivisor; then every list is empty.
AnalysisOutput disegnaTracciato(const LandmarkSet& punti, std::optional<double> factor,
                                const SketchOptions& options = {},
                                const QLocale& loc = QLocale());

// The part of the plane a box of `boxSize` pixels shows so that the whole of `trace` (every line,
// dot and caption anchor, with a margin of a tenth of its size on each side for the captions and
// dots) lies inside it at one scale in both directions, centred: the user scale of the
// diagnostic report's box. An empty drawing gives the millimetres of the box itself.
QRectF sketchFit(const std::vector<DrawCommand>& trace, const QSizeF& boxSize);

// The rows the sketch rewrites, in the order it writes them.
const std::array<int, 9>& sketchRows();

}  // namespace quendra::diagnosis
