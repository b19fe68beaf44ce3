#pragma once
// The cells of one report: each row of a report is a few labels (title, norm, tolerance, result,
// unit, diagnosis), and the analyses write some of them by the label's name ("Label13(0)").
// A ReportCells holds the captions and text colours of one report's labels, keyed by that name,
// so computations can fill a report without its window and the window displays what is here.
// The last writer wins, as with any label.
#include <QColor>
#include <QObject>
#include <QSignalBlocker>
#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "common/ReportId.h"

namespace quendra {

struct Cell {
    QString text;
    QColor color = QColor(0, 0, 0);
    bool operator==(const Cell&) const = default;
};

// One write a computation makes into a report: the report, the label, the caption and, when
// given, the text colour. Computations return lists of these; the caller applies them only once
// the whole computation succeeded.
struct CellWrite {
    Report report = Report::Comparative;
    QString label;
    QString text;
    std::optional<QColor> color;
    // A comparative row's cell, when the write names no label (see RowCell).
    RowCell row{};
    bool operator==(const CellWrite&) const = default;
};

// A write into a comparative row's cell, addressed by row and column.
inline CellWrite rowWrite(int row, RowColumn column, QString text,
                          std::optional<QColor> color = std::nullopt)
{
    return {Report::Comparative, QString(), std::move(text), color, RowCell{row, column}};
}

class ReportCells : public QObject {
    Q_OBJECT
public:
    explicit ReportCells(Report report, QObject* parent = nullptr)
        : QObject(parent), m_report(report) {}

    Report report() const { return m_report; }

    // A label never written reads as an empty black caption.
    Cell cell(const QString& label) const
    {
        const auto it = m_cells.find(label);
        return it == m_cells.end() ? Cell{} : it->second;
    }
    QString text(const QString& label) const { return cell(label).text; }
    // What a window or a printout showing `patient` shows of a label: the cell when the cells are
    // that patient's, else the report's design caption (never another patient's value).
    Cell cellFor(qint64 patient, const QString& label) const
    {
        return patient == m_patientId ? cell(label) : designCell(label);
    }
    // A label as the design shows it, before any computation.
    virtual Cell designCell(const QString& label) const
    {
        (void)label;
        return {};
    }
    QString textFor(qint64 patient, const QString& label) const
    {
        return cellFor(patient, label).text;
    }
    QColor color(const QString& label) const { return cell(label).color; }

    void setText(const QString& label, const QString& text)
    {
        Cell& c = m_cells[label];
        if (c.text == text)
            return;
        c.text = text;
        emit changed(label);
    }
    void setColor(const QString& label, const QColor& color)
    {
        Cell& c = m_cells[label];
        if (c.color == color)
            return;
        c.color = color;
        emit changed(label);
    }
    // The label a write meant for this report fills.
    virtual QString labelOf(const CellWrite& w) const { return w.label; }

    // Applies the writes meant for this report; others are passed over.
    void apply(const std::vector<CellWrite>& writes)
    {
        for (const CellWrite& w : writes) {
            if (w.report != m_report)
                continue;
            const QString label = labelOf(w);
            setText(label, w.text);
            if (w.color)
                setColor(label, *w.color);
        }
    }

    // The patient the cells belong to; 0 when none (the design captions only).
    qint64 patientId() const { return m_patientId; }
    void setPatientId(qint64 id)
    {
        if (m_patientId == id)
            return;
        m_patientId = id;
        emit changed(QString());
    }

    // Makes the cells the patient's before a computation for that patient writes into them: cells
    // of another patient (or of none) go back to the design captions first, so no value of one
    // patient is ever shown, printed or judged beside another's. Cells already the patient's stay.
    // True when the cells changed hands.
    bool claim(qint64 patient)
    {
        if (m_patientId == patient)
            return false;
        {
            QSignalBlocker block(this);
            m_cells.clear();
            writeDesignCaptions();
            m_patientId = patient;
        }
        emit changed(QString());
        return true;
    }

    // Forgets every written caption (the window was unloaded).
    void reset()
    {
        m_cells.clear();
        m_patientId = 0;
        emit changed(QString());
    }

protected:
    // The captions the report's design gives its labels (none here).
    virtual void writeDesignCaptions() {}

signals:
    // A label changed; an empty name: anything may have changed.
    void changed(const QString& label);

private:
    Report m_report;
    std::map<QString, Cell> m_cells;
    qint64 m_patientId = 0;
};

}  // namespace quendra
