/*
 * Keeps the comparative report's cells and writes the design captions from the row table at
 * construction and after every reset. It clears the diagnoses before a computation and answers
 * design-caption lookups from a separate instance that nothing else writes.
 */
#include "diagnosis/core/ComparativeRowsModel.h"

namespace quendra::diagnosis {

ComparativeRowsModel::ComparativeRowsModel(QObject* parent)
    : ReportCells(Report::Comparative, parent)
{
    writeDesignCaptions();
}

void ComparativeRowsModel::reset()
{
    // The blocker stops the base reset and the caption writes from raising one signal per label; a
    // single changed with an empty label follows once it is lifted.
    QSignalBlocker block(this);
    ReportCells::reset();
    writeDesignCaptions();
    block.unblock();
    emit changed(QString());
}

void ComparativeRowsModel::resetJudgements()
{
    // Every diagnosis label gets its colour first and its text second, over all 45 rows.
    const QColor black(0, 0, 0);
    for (const ComparativeRow& r : comparativeRows())
        setColor(QString::fromUtf8(r.diagnosisLabel), black);
    for (const ComparativeRow& r : comparativeRows())
        setText(QString::fromUtf8(r.diagnosisLabel), QString());
}

Cell ComparativeRowsModel::designCell(const QString& label) const
{
    // A model that nothing writes: the captions as designed.
    static const ComparativeRowsModel* design = new ComparativeRowsModel;
    return design->cell(label);
}

void ComparativeRowsModel::writeDesignCaptions()
{
    for (const ComparativeRow& r : comparativeRows()) {
        setText(QString::fromUtf8(r.titleLabel), QString::fromUtf8(r.title));
        setText(QString::fromUtf8(r.normLabel), QString::fromUtf8(r.normCaption));
        setText(QString::fromUtf8(r.toleranceLabel), QString::fromUtf8(r.tolerance));
        setText(QString::fromUtf8(r.unitLabel), QString::fromUtf8(r.unit));
    }
    for (const ComparativeSection& s : comparativeSections())
        setText(QString::fromUtf8(s.titleLabel), QString::fromUtf8(s.caption));
    // This literal is the same text as MethodLabel.
    setText(QStringLiteral("lblLabels(2)"), QStringLiteral("Tipo metodica"));
}

}  // namespace quendra::diagnosis
