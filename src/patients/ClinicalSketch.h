#pragma once
// The small tracing on the clinical record's "Tracing" page: the patient's landmarks with the
// main constructions of the comparative analysis and the E-line, in millimetres of the radiograph
// drawn as they are (no offset, no scaling), with the names of the landmarks beside their marks.
//
// On the way it measures nine rows of the comparative report again (diagnosis::sketchRows())
// through the comparative analysis's own per-row computation, so the values are exactly those the
// analysis writes for the same landmarks and factor, and gives CC, the crossing of GN-PT with
// BA-N. An element that cannot be drawn (a landmark missing or not a number, undefined geometry)
// is left out and the drawing goes on; a row that cannot be computed has no value.
#include <QLocale>
#include <optional>
#include <vector>

#include "common/DrawCommand.h"
#include "common/LandmarkSet.h"
#include "common/RecordPunti.h"
#include "diagnosis/core/ComparativeAnalysis.h"

namespace quendra::patients {

struct ClinicalSketch {
    std::vector<DrawCommand> commands;
    // The nine rows (the others have no value) and CC.
    diagnosis::ComparativeRowValues rows;
};

ClinicalSketch clinicalSketch(const LandmarkSet& punti, std::optional<double> factor,
                              const QLocale& loc = QLocale());

// The factor a distance of the sketch is multiplied by: the working one, else the patient's own
// stored one, else the usual one (each as its text reads in the locale); none when none reads.
std::optional<double> sketchFactor(std::optional<double> working, const QString& patientText,
                                   const QString& usualText, const QLocale& loc = QLocale());

}  // namespace quendra::patients
