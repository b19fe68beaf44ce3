/*
 * Builds the image window's Filters menu as data and answers questions about its items by
 * position. The item list is made once, on the first call to items(), and every later call returns
 * that same list by reference. Its 41 positions match the Item enum, with separators at 18 and 21.
 * presets maps a submenu-heading item to its entry captions, isNeighbourhoodFilter tests a
 * position range, and noiseTypes lists the noise choices.
 */
#include "imaging/core/FiltersMenu.h"

namespace quendra::imaging::filters {

const QList<MenuItem>& items()
{
    // A function-local static is built once, and C++ makes its first initialisation thread-safe.
    // Counting the entries below gives CustomFilter 19 and Demos 22, matching the enum.
    static const QList<MenuItem> all = [] {
        // In Qt menu text "&&" shows a single ampersand, so "Brightness && Contrast..." reads with
        // one "&".
        auto cmd = [](const char* c) { return MenuItem{QString::fromLatin1(c), ItemKind::Command}; };
        auto sub = [](const char* c) { return MenuItem{QString::fromLatin1(c), ItemKind::Submenu}; };
        // The "-" caption marks a separator, as it does in the preset lists.
        const MenuItem sep{QStringLiteral("-"), ItemKind::Separator};
        return QList<MenuItem>{
            cmd("AutoBrightness"), sub("Blur"), cmd("Brightness && Contrast..."),
            cmd("Colorize..."), cmd("Despeckle"), sub("Edge Detection"), cmd("Emboss..."),
            sub("Gamma"), sub("Intensity"), cmd("Median Cut"), sub("Morpological Filters"),
            cmd("Mosaic"), sub("Negative"), cmd("Red Eye Reduction"), sub("Sharpen"),
            sub("Soften"), sub("Unsharp Mask"), sub("Vibration"), sep,
            sub("Custom Filter"), sub("Custom Matrix"), sep, sub("Complex Filter Demos"),
            cmd("Normalized Difference"), cmd("Arithmetic Mean"), cmd("Harmonic Mean"),
            cmd("Yp Mean"), cmd("Midpoint"), cmd("Maximum"), cmd("Minimum"),
            cmd("Geometric Mean"), cmd("Noise"), cmd("Threshold"), cmd("Canny Edge Detector"),
            cmd("Duotone"), cmd("Posterize"), cmd("Halftone"), cmd("Solarize"),
            cmd("Tint"), cmd("Saturation"), cmd("HighPass")};
    }();
    return all;
}

QList<Preset> presets(int item)
{
    auto list = [](std::initializer_list<const char*> captions) {
        QList<Preset> out;
        for (const char* c : captions)
            out.append(Preset{QString::fromLatin1(c)});
        return out;
    };
    // Several items share one list: the four percentage presets serve EdgeDetection, Sharpen,
    // Soften and Vibration alike.
    switch (item) {
    case Blur:
        return list({"25%", "50%", "75%", "100%", "25% (Gaussian)", "50% (Gaussian)", "75% (Gaussian)",
                     "100% (Gaussian)", "300% (Gaussian)", "500% (Gaussian)"});
    case EdgeDetection:
    case Sharpen:
    case Soften:
    case Vibration:
        return list({"25%", "50%", "75%", "100%"});
    case Gamma:
        return list({"Decrease a Little", "Decrease a Lot", "Increase a Little", "Increase a Lot"});
    case Intensity:
        return list({"Increase by 25", "Increase by 50", "Increase by 100", "Decrease by 25", "Decrease by 50",
                     "Decrease by 100"});
    case Morphology:
        return list({"Dilation", "Erosion", "Open", "Close", "TopHat"});
    case Negative:
        // Each "-" here is a separator, so this submenu has seven entries but only five commands.
        return list({"White", "-", "Red", "Green", "Blue", "-", "By Color..."});
    case UnsharpMask:
        return list({"Normal", "Highlights", "Color Etch", "Halo Effect"});
    case CustomFilter:
        return list({"Oil Painting", "Color Relief"});
    case CustomMatrix:
        return list({"Night Line", "Purple Haze"});
    case Demos: {
        return list({"PatchWork Mosaic", "Charcoal", "Flaky Paint"});
    }
    // Items that head no submenu, and any number outside the enum, get an empty list.
    default:
        return {};
    }
}

// The seven positions ArithmeticMean (24) through GeometricMean (30) are included; Noise (31) and
// NormalizedDifference (23) are not.
bool isNeighbourhoodFilter(int item) { return item >= ArithmeticMean && item <= GeometricMean; }

QStringList noiseTypes()
{
    return {QStringLiteral("Gaussian"), QStringLiteral("Negative Exponential"), QStringLiteral("Rayleigh"),
            QStringLiteral("Uniform")};
}

}  // namespace quendra::imaging::filters
