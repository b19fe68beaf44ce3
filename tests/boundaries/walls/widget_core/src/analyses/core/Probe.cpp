// A core naming a widget header through Qt's own include folder, which every Qt target sees.
#include <QtWidgets/QLabel>
