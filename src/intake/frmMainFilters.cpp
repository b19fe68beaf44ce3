// The image window's Filters menu: built from the imaging subsystem's menu data, its commands
// handed to the imaging port.
#include "imaging/core/FiltersMenu.h"
#include "imaging/port/ImagingPort.h"
#include "intake/frmMain.h"

using namespace quendra;

// Builds the Filters menu from the imaging subsystem's item list. Separators and submenus are also
// stored at their index i in mnuFilters, so indices match the list. A submenu's presets go into
// mnuFiltersPresets[i], and each preset click carries both the item and the preset index.
void frmMain::buildFiltersMenu()
{
    namespace fl = imaging::filters;
    const auto& items = fl::items();
    for (int i = 0; i < items.size(); ++i) {
        const fl::MenuItem& it = items[i];
        QAction* a = nullptr;
        if (it.kind == fl::ItemKind::Separator) {
            a = mnuFiltersMenu->addSeparator();
        } else if (it.kind == fl::ItemKind::Submenu) {
            QMenu* sub = mnuFiltersMenu->addMenu(it.caption);
            a = sub->menuAction();
            auto& entries = mnuFiltersPresets[i];
            const QList<fl::Preset> presets = fl::presets(i);
            for (int k = 0; k < presets.size(); ++k) {
                QAction* e = nullptr;
                // A preset caption of "-" becomes a separator but still takes its index k.
                if (presets[k].caption == QLatin1String("-")) {
                    e = sub->addSeparator();
                } else {
                    e = sub->addAction(presets[k].caption);
                    connect(e, &QAction::triggered, this, [this, i, k] { mnuFiltersPreset_Click(i, k); });
                }
                entries.add(k, e);
            }
        } else {
            a = mnuFiltersMenu->addAction(it.caption);
            connect(a, &QAction::triggered, this, [this, i] { mnuFilters_Click(i); });
        }
        mnuFilters.add(i, a);
    }
}

// Does nothing without an image. Otherwise the imaging port runs the item's command, and failures
// come back through RaiseError.
void frmMain::mnuFilters_Click(int index)
{
    if (noImage())
        return;
    imaging::filtersCommand(doc(), index, [this](const ImagingError& e) { RaiseError(e); });
}

// Same check as mnuFilters_Click; the item and preset indices are passed on unchanged.
void frmMain::mnuFiltersPreset_Click(int item, int preset)
{
    if (noImage())
        return;
    imaging::filterPreset(doc(), item, preset, [this](const ImagingError& e) { RaiseError(e); });
}
