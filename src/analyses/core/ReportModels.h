#pragma once
// The cells of the four built-in reports (Steiner, Downs, McNamara, Ricketts), held without their
// windows: the results driver and the analyses write here, the report windows and their printing
// read here. Each model starts from its report's design captions (the fixed norms, the method line
// "Tipo metodica"); results, diagnoses and the age norms are empty until a run writes them.
//
// The tracing colour chosen on the results hub lives here too: none chosen is its own state, so
// black is a colour like any other.
#include <QColor>
#include <QObject>
#include <optional>
#include <span>

#include "analyses/core/ReportRows.h"
#include "common/ReportCells.h"
#include "common/ReportId.h"

namespace quendra::analyses {

using quendra::Report;
// The analysis reports (the comparative report is the diagnosis subsystem's).
inline constexpr Report AllReports[] = {Report::Steiner, Report::Downs, Report::McNamara,
                                        Report::Ricketts};

// "frmSteiner", "frmDowns", "frmMcNamara", "frmRicketts", "frmZav".
inline QString reportForm(Report report) { return reportFormName(report); }
// The rows of an analysis report, in report order (none for the comparative report).
std::span<const ReportRow> reportRows(Report report);

class ReportModel : public ReportCells {
    Q_OBJECT
public:
    explicit ReportModel(Report report, QObject* parent = nullptr);

    // Back to the design captions; the patient becomes 0 (the window was unloaded).
    void reset();
    // The caption a row's norm shows: its fixed norm, or the age norm written by the driver.
    QString normCaption(const ReportRow& row) const;

    Cell designCell(const QString& label) const override;

protected:
    void writeDesignCaptions() override;

private:
    Report m_report;
};

// The program's one model of each analysis report (not Report::Comparative).
ReportModel& reportModel(Report report);

class TracingColour : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The colour chosen for the lines of the traces; none until the user chooses one.
    std::optional<QColor> colour() const { return m_colour; }
    void choose(std::optional<QColor> colour);

signals:
    void changed();

private:
    std::optional<QColor> m_colour;
};

// The tracing colour of the whole program; it lasts until the program ends and is never stored.
TracingColour& tracingColour();

}  // namespace quendra::analyses
