/*
 * Keeps the last colour in a function-local static, black at first; a preset is stored before the
 * dialog opens, so it stays even when the dialog is cancelled.
 */
#include "imaging/WindowColour.h"

#include "platform/Dialogs.h"

namespace quendra::imaging {

namespace {
QColor& windowDialogColour()
{
    static QColor held(Qt::black);
    return held;
}
}  // namespace

std::optional<QColor> askWindowColour(std::optional<QColor> preset)
{
    if (preset)
        windowDialogColour() = *preset;
    const ColorDialogResult r = Dialogs::color(windowDialogColour());
    if (!r.accepted)
        return std::nullopt;
    windowDialogColour() = r.color;
    return r.color;
}

}  // namespace quendra::imaging
