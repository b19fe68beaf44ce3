/*
 * Keeps one cell model per analysis report, plus the tracing colour for the whole program. Each
 * model starts from, and resets to, the design captions drawn from its report's row table.
 * reportModel and designCell each keep their own four models. The designCell set is reached only
 * through cell lookups, so it answers with the design captions. TracingColour notifies listeners
 * only when the chosen state actually changes.
 */
#include "analyses/core/ReportModels.h"

#include <QSignalBlocker>

#include "analyses/core/Downs.h"
#include "analyses/core/McNamara.h"
#include "analyses/core/Ricketts.h"
#include "analyses/core/Steiner.h"

namespace quendra::analyses {

std::span<const ReportRow> reportRows(Report report)
{
    switch (report) {
    case Report::Steiner: return steinerRows();
    case Report::Downs: return downsRows();
    case Report::McNamara: return mcNamaraRows();
    case Report::Ricketts: return rickettsRows();
    // The comparative report has no row table here.
    case Report::Comparative: return {};
    }
    return {};
}

ReportModel::ReportModel(Report report, QObject* parent)
    : ReportCells(report, parent), m_report(report)
{
    writeDesignCaptions();
}

void ReportModel::reset()
{
    {
        // Signals are blocked while the cells are cleared and rewritten, so listeners see one
        // changed signal with an empty label instead of one signal per cell.
        QSignalBlocker block(this);
        ReportCells::reset();
        writeDesignCaptions();
    }
    emit changed(QString());
}

QString ReportModel::normCaption(const ReportRow& row) const
{
    return text(QString::fromUtf8(row.normLabel));
}

void ReportModel::writeDesignCaptions()
{
    for (const ReportRow& r : reportRows(m_report))
        if (*r.norm)
            setText(QString::fromUtf8(r.normLabel), QString::fromUtf8(r.norm));
    setText(QStringLiteral("lblLabels(2)"), QStringLiteral("Tipo metodica"));
}

Cell ReportModel::designCell(const QString& label) const
{
    // One model per report that nothing writes: the captions as designed.
    static const ReportModel* designs[] = {
        new ReportModel(Report::Steiner), new ReportModel(Report::Downs),
        new ReportModel(Report::McNamara), new ReportModel(Report::Ricketts)};
    // Indexed by the report's integer value, so that value must match the Steiner, Downs,
    // McNamara, Ricketts order of the array.
    return designs[static_cast<int>(m_report)]->cell(label);
}

ReportModel& reportModel(Report report)
{
    Q_ASSERT(report != Report::Comparative);
    static ReportModel* models[] = {
        new ReportModel(Report::Steiner), new ReportModel(Report::Downs),
        new ReportModel(Report::McNamara), new ReportModel(Report::Ricketts)};
    return *models[static_cast<int>(report)];
}

void TracingColour::choose(std::optional<QColor> colour)
{
    // Comparing optionals makes none equal to none but different from black, so choosing the same
    // state twice emits nothing.
    if (m_colour == colour)
        return;
    m_colour = colour;
    emit changed();
}

TracingColour& tracingColour()
{
    // Created on first use and never deleted.
    static auto* model = new TracingColour;
    return *model;
}

}  // namespace quendra::analyses
