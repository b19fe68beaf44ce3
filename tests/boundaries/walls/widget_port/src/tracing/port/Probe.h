// A port handing out a widget type.
#include <QLabel>
