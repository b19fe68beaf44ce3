#pragma once
// The header row of a report form, as far as it is built so far: two labels, Label2(yearsIndex)
// and Label4(monthsIndex), that the form binds to what they show (the patient's age).

#include "platform/ControlArray.h"
#include "platform/Form.h"
#include "platform/TextLabel.h"

namespace quendra {

void buildReportHeader(Form& form, ControlArray<TextLabel>& label2, ControlArray<TextLabel>& label4,
                       int yearsIndex = 1, int monthsIndex = 2);

}  // namespace quendra
