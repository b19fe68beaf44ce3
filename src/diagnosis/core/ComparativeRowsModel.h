#pragma once
// The comparative rows: the captions and colours of the comparative-analyses report's labels,
// held without its window. The report window shows what is here; the results driver, the
// comparative analysis and the other writers of these rows write here; the diagnosis, the
// printing and the simulation read here. Last writer wins, as with any label.
//
// A fresh model (and one after reset()) holds the report's design captions: every row's title,
// tolerance and unit, the fixed norms (row 11's "81" among them; the other ten norms that the
// results driver writes are empty), the section titles and the method line "Tipo metodica".
// Results and diagnoses are empty and black until a computation writes them.
#include <QColor>
#include <QObject>
#include <QString>

#include "common/ReportCells.h"
#include "diagnosis/core/ComparativeRows.h"

namespace quendra::diagnosis {

class ComparativeRowsModel : public ReportCells {
    Q_OBJECT
public:
    static constexpr const char* MethodLabel = "lblLabels(2)";

    explicit ComparativeRowsModel(QObject* parent = nullptr);

    QString labelOf(const CellWrite& w) const override { return comparativeLabel(w); }

    // Back to the design captions: every written caption and colour is forgotten and the patient
    // ID becomes 0 (the report was unloaded). Call it on the model: ReportCells::reset() alone
    // would leave the design captions out.
    void reset();

    // The results driver's reset before every computation: every diagnosis of the 45 rows becomes
    // black, then empty. Results and norms stay.
    void resetJudgements();

    // The method line of the report ("Tipo metodica" until a run names its method).
    QString method() const { return text(QString::fromLatin1(MethodLabel)); }
    void setMethod(const QString& name) { setText(QString::fromLatin1(MethodLabel), name); }

    // The cells of a row (1..45) by their part.
    Cell title(int row) const { return cell(QString::fromUtf8(comparativeRow(row).titleLabel)); }
    Cell norm(int row) const { return cell(QString::fromUtf8(comparativeRow(row).normLabel)); }
    Cell tolerance(int row) const
    {
        return cell(QString::fromUtf8(comparativeRow(row).toleranceLabel));
    }
    Cell result(int row) const { return cell(QString::fromUtf8(comparativeRow(row).resultLabel)); }
    Cell unit(int row) const { return cell(QString::fromUtf8(comparativeRow(row).unitLabel)); }
    Cell diagnosis(int row) const
    {
        return cell(QString::fromUtf8(comparativeRow(row).diagnosisLabel));
    }

    Cell designCell(const QString& label) const override;

protected:
    void writeDesignCaptions() override;
};

}  // namespace quendra::diagnosis
