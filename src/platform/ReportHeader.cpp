/*
 * Builds a report form's header row: a central widget laying out two new labels side by side, each
 * registered in its control array at the given index.
 */
#include "platform/ReportHeader.h"

#include <QHBoxLayout>
#include <QWidget>
#include "platform/TextLabel.h"

namespace quendra {

void buildReportHeader(Form& form, ControlArray<TextLabel>& label2, ControlArray<TextLabel>& label4,
                       int yearsIndex, int monthsIndex)
{
    auto* central = new QWidget(&form);
    auto* row = new QHBoxLayout(central);
    label2.add(yearsIndex, new TextLabel(central));
    label4.add(monthsIndex, new TextLabel(central));
    row->addWidget(label2[yearsIndex]);
    row->addWidget(label4[monthsIndex]);
    // The stretch takes any spare width, so both labels stay at the row's left end.
    row->addStretch(1);
    form.setCentralWidget(central);
    form.resize(640, 420);
}

}  // namespace quendra
