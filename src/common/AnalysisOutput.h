#pragma once
// What one analysis run produces, computed in full before anything is shown or stored: the
// captions and colours it writes into reports, the landmark-record slots it writes (constructed
// points), and its trace as drawing commands in millimetres of the radiograph. A run that cannot
// compute (truly undefined geometry) reports an error and nothing else, so a caller never
// commits half a run.
#include <QString>
#include <vector>

#include "common/DrawCommand.h"
#include "common/ReportCells.h"

namespace quendra {

struct SlotWrite {
    int slot = -1;
    QString text;
    bool operator==(const SlotWrite&) const = default;
};

struct AnalysisOutput {
    std::vector<CellWrite> cells;
    // Not named "slots": Qt defines that word as a macro wherever QObject is included.
    std::vector<SlotWrite> slotWrites;
    std::vector<DrawCommand> trace;
    // The method the run names ("Steiner", "Comparative analyses"): the tracing shows it beside
    // the trace. Empty when the run names none.
    QString method;
    // Non-empty when the run could not compute; then the lists above are to be ignored.
    QString error;

    bool ok() const { return error.isEmpty(); }
};

}  // namespace quendra
