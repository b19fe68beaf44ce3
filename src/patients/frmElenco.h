#pragma once
// The patient list: every patient of the stored query IDFirst in a grid, sorted on the surname
// when shown; a double click on an ID opens the card on that patient.
#include <QAction>
#include <QPushButton>
#include <QTableView>
#include <array>

#include "patients/core/PatientList.h"
#include "platform/DataControl.h"
#include "platform/Form.h"
#include "platform/TextLabel.h"
#include "platform/WidestText.h"

class frmElenco : public quendra::Form {
    Q_OBJECT
public:
    frmElenco();

    quendra::DataControl* Data1 = nullptr;      // the stored query IDFirst
    QTableView* MSFlexGrid1 = nullptr;          // the grid over the query
    quendra::patients::PatientList* rows = nullptr;  // what the grid shows
    quendra::TextLabel* Label1 = nullptr;       // "Total:"
    quendra::TextLabel* Label2 = nullptr;       // the number of records ("Number" at design time)
    quendra::TextLabel* Image1 = nullptr;       // the logo: click white, double click light cyan
    QPushButton* cmdSearch = nullptr;           // "Search"
    QPushButton* cmdMenu = nullptr;             // "Menu"
    QAction* mnuUp = nullptr;                   // "&Order" / "&Up"
    QAction* mnuDown = nullptr;                 // "&Order" / "&Down"
    QAction* mnuPrint = nullptr;                // "&Print"

    void onActivate() override;

    // A double click on a grid cell (grid column 0 is the fixed column).
    void gridDoubleClick(int row, int column);
    // "&Up" / "&Down": sorts on the current column.
    void orderBy(Qt::SortOrder order);
    void print();
    // The grid's background colour.
    QColor gridBackground() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setGridBackground(const QColor& colour);
    // Widens the text columns, where they are narrower, to the texts of rows first to last.
    void widenColumns(int first, int last);
    bool m_afterDoubleClick = false;
    std::array<quendra::WidestText, 5> m_widest;  // per text column, the widest text of the rows read

};
