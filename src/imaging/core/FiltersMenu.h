#pragma once
// The image window's Filters menu as data: its items in order, which of them this program runs,
// and the preset submenus with their items.
#include <QList>
#include <QString>
#include <QStringList>

#include "imaging/core/EffectsMenu.h"

namespace quendra::imaging::filters {

using effects::ItemKind;
using effects::MenuItem;

// Items 0..40 of the item array. Qt menus have no column break: position 21, where the second
// column begins, is a separator.
const QList<MenuItem>& items();

enum Item : int {
    AutoBrightness = 0, Blur = 1, BrightnessContrast = 2, Colorize = 3, Despeckle = 4, EdgeDetection = 5,
    Emboss = 6, Gamma = 7, Intensity = 8, MedianCut = 9, Morphology = 10, Mosaic = 11, Negative = 12,
    RedEye = 13, Sharpen = 14, Soften = 15, UnsharpMask = 16, Vibration = 17, CustomFilter = 19,
    CustomMatrix = 20, ColumnBreak = 21, Demos = 22, NormalizedDifference = 23, ArithmeticMean = 24,
    HarmonicMean = 25, YpMean = 26, Midpoint = 27, Maximum = 28, Minimum = 29, GeometricMean = 30, Noise = 31,
    Threshold = 32, Canny = 33, Duotone = 34, Posterize = 35, Halftone = 36, Solarize = 37, Tint = 38,
    Saturation = 39, HighPass = 40,
};

// The entries of a preset submenu headed by item `item` ("-" a separator); empty for items that
// head no submenu.
struct Preset {
    QString caption;
};
QList<Preset> presets(int item);

// The neighbourhood filters' dialog captions (items 24..30 share one dialog shape).
bool isNeighbourhoodFilter(int item);

// "Noise Type:" entries.
QStringList noiseTypes();

}  // namespace quendra::imaging::filters
