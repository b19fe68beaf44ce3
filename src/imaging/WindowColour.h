#pragma once
// The image window's colour dialog. Its commands share one dialog, which opens with the colour
// it last held: a colour chosen for an alpha, a drawing, a gradient or a text is offered again by
// the next of them.
#include <QColor>
#include <optional>

namespace quendra::imaging {

// Opens the dialog with the colour it last held, or with `preset` when one is given (a colour
// button offers its own colour). The chosen colour, kept for the next opening; nothing when
// cancelled.
std::optional<QColor> askWindowColour(std::optional<QColor> preset = std::nullopt);

}  // namespace quendra::imaging
