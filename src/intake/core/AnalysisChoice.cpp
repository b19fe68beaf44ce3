/*
 * Holds one optional analysis in a single shared model and emits changed only when the new value
 * differs.
 */
#include "intake/core/AnalysisChoice.h"

namespace quendra::intake {

void AnalysisChoice::choose(std::optional<Analysis> analysis)
{
    if (analysis == m_chosen)
        return;
    m_chosen = analysis;
    emit changed();
}

void AnalysisChoice::clearBuiltIn()
{
    if (builtInChosen())
        choose(std::nullopt);
}

AnalysisChoice& analysisChoice()
{
    static AnalysisChoice model;
    return model;
}

}  // namespace quendra::intake
