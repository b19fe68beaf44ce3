/*
 * Marks item 21 of the seventh top-level menu with the "menuBarBreak" property, returning early
 * when the bar, that menu or the item is absent.
 */
#include "intake/Globals.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace Globals {

void SplitFiltersMenu(QMenuBar* bar)
{
    if (!bar)
        return;
    const auto top = bar->actions();
    if (top.size() <= 6 || !top[6]->menu())
        return;
    const auto items = top[6]->menu()->actions();
    if (items.size() > 21)
        items[21]->setProperty("menuBarBreak", true);
}

}  // namespace Globals
