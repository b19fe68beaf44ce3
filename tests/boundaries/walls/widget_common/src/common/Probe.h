// Shared widget-free code including a widget class header.
#include <QWidget>
