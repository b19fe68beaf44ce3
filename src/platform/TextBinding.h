#pragma once
// A control that shows a value of a model: the text is written now and again at every change
// signal of the model, for as long as the control lives. Views of shared models (the age on the
// report headers, the working calibration factor) are made with it.
#include <QObject>
#include <functional>

namespace quendra {

template <class Control, class Model, class Signal>
void showText(Control* control, Model* model, Signal changed, std::function<QString()> text)
{
    control->setText(text());
    QObject::connect(model, changed, control, [control, text] { control->setText(text()); });
}

// The two age labels of a window (whole years, remaining months) as views of an age model with
// yearsText(), monthsText() and changed().
template <class Control, class AgeModel>
void showAge(Control* years, Control* months, AgeModel& age)
{
    showText(years, &age, &AgeModel::changed, [&age] { return age.yearsText(); });
    showText(months, &age, &AgeModel::changed, [&age] { return age.monthsText(); });
}

}  // namespace quendra
