#pragma once
// The report sheet of the last personal method run: its header and one line per printed
// measure, on a sheet that scrolls, prints (every line, on as many pages as it needs) and leads to
// the tracing window and the patient card.
#include <QScrollArea>

#include "personal/core/MeasureEvaluation.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"

class QAction;

namespace quendra::patients {
class PatientBinding;
}

class frmPerRep : public quendra::Form {
    Q_OBJECT
public:
    frmPerRep();

    struct Header {
        QString method, rxDate, firstName, surname, years, months;
        qint64 patient = 0;  // whose run it is; none: the current patient's
    };

    quendra::PictureBox* Picture1 = nullptr;  // the sheet
    QScrollArea* scroll = nullptr;
    QAction* mnuTracing = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuDiagnostic = nullptr;
    QAction* mnuPatient = nullptr;

    // A new report: the header alone.
    void startReport(const Header& header);
    void addLines(const std::vector<quendra::personal::ReportLine>& lines);
    const std::vector<quendra::personal::ReportLine>& lines() const { return m_lines; }
    // The sheet's text, line by line (header included), as it is shown and printed.
    QStringList sheetLines() const;

    void printReport();

    // The patient of the run the sheet reports. Another patient current, the window leaves the
    // screen; shown again, it stands on that patient's data as every showing does.
    quendra::patients::PatientBinding* patientBinding = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // One printed line: items at their columns (counted from 1), in one colour.
    struct Item {
        int column;
        QString text;
    };
    struct Line {
        std::vector<Item> items;
        QColor colour;
        bool bold = false;
    };
    std::vector<Line> layout() const;
    void redraw();

    Header m_header;
    std::vector<quendra::personal::ReportLine> m_lines;
};
