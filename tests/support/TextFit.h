#pragma once
// Every text a window shows must be whole: a label, button, check box, edit or list cell whose
// text is wider than the room its widget gives it (or than the part of the widget its parents
// leave visible) shows it cut. textsThatDoNotFit walks every visible widget of a window that is
// shown with its data and names each such text; an empty list means the window shows all of them
// whole.
#include <QStringList>

class QAbstractItemView;
class QModelIndex;
class QRect;
class QWidget;

namespace quendra::test {

QStringList textsThatDoNotFit(QWidget& window);

// The same over every window of the program that is visible now.
QStringList textsThatDoNotFitInVisibleWindows();

// The room the style gives a cell's text in the view's viewport: the text rectangle of its cell,
// less the margin of the focus frame each side. A text wider than this is cut with "…".
QRect cellTextRoom(const QAbstractItemView& v, const QModelIndex& i);

}  // namespace quendra::test
