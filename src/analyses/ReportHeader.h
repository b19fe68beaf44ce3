#pragma once
// The part of a report form's header that the patient card writes: the two age labels.
#include <QLabel>

#include "platform/ControlArray.h"
#include "platform/Form.h"

namespace quendra {

// Puts Label2(yearsIndex) (whole years) and Label4(monthsIndex) (remaining months) on the form.
void buildReportHeader(Form& form, ControlArray<QLabel>& label2, ControlArray<QLabel>& label4,
                       int yearsIndex = 1, int monthsIndex = 2);

}  // namespace quendra
