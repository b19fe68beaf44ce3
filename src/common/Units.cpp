#include "common/Units.h"

#include <array>

namespace quendra {

namespace {

// The classic desktop scheme, by system colour number (scroll bar, desktop, active caption,
// inactive caption, menu, window, window frame, menu text, window text, caption text, active
// border, inactive border, application workspace, highlight, highlight text, button face, button
// shadow, grey text, button text, inactive caption text, button highlight, 3D dark shadow, 3D
// light, tooltip text, tooltip background).
constexpr std::array<quint32, 25> kSystemColours = {
    0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
    0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4, 0x808080, 0x808080,
    0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000, 0xE1FFFF};

}  // namespace

QColor fromVbColor(quint32 vb)
{
    if (vb & 0x80000000u) {
        const quint32 index = vb & 0xFFFFu;
        vb = index < kSystemColours.size() ? kSystemColours[index] : 0;
    }
    return QColor(int(vb & 0xFF), int((vb >> 8) & 0xFF), int((vb >> 16) & 0xFF));
}

}  // namespace quendra
