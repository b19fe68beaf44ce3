#pragma once
// The default and cancel buttons of a dialog window. Our windows are main windows, not Qt dialogs,
// so Enter and Escape are given their meaning here: Enter that no control of the window took
// presses the default button while it is the default one, Escape presses the cancel button. A
// button that is disabled or hidden is not pressed.
#include <QPushButton>
#include <QWidget>

namespace quendra {

// Either button may be null. Marks the default button as the default one (its look).
void setDialogButtons(QWidget& window, QPushButton* defaultButton, QPushButton* cancelButton);

}  // namespace quendra
