#include "imaging/core/FiltersMenu.h"

namespace quendra::imaging::filters {

const QList<MenuItem>& items()
{
    static const QList<MenuItem> all = [] {
        auto cmd = [](const char* c, bool built) { return MenuItem{QString::fromLatin1(c), ItemKind::Command, built}; };
        auto sub = [](const char* c, bool built) { return MenuItem{QString::fromLatin1(c), ItemKind::Submenu, built}; };
        const MenuItem sep{QStringLiteral("-"), ItemKind::Separator, true};
        return QList<MenuItem>{
            cmd("AutoBrightness", true), sub("Blur", true), cmd("Brightness && Contrast...", true),
            cmd("Colorize...", true), cmd("Despeckle", true), sub("Edge Detection", true), cmd("Emboss...", true),
            sub("Gamma", true), sub("Intensity", true), cmd("Median Cut", true), sub("Morpological Filters", true),
            cmd("Mosaic", true), sub("Negative", true), cmd("Red Eye Reduction", true), sub("Sharpen", true),
            sub("Soften", true), sub("Unsharp Mask", true), sub("Vibration", true), sep,
            sub("Custom Filter", true), sub("Custom Matrix", true), sep, sub("Complex Filter Demos", true),
            cmd("Normalized Difference", true), cmd("Arithmetic Mean", true), cmd("Harmonic Mean", true),
            cmd("Yp Mean", true), cmd("Midpoint", true), cmd("Maximum", true), cmd("Minimum", true),
            cmd("Geometric Mean", true), cmd("Noise", true), cmd("Threshold", true), cmd("Canny Edge Detector", true),
            cmd("Duotone", true), cmd("Posterize", true), cmd("Halftone", true), cmd("Solarize", true),
            cmd("Tint", true), cmd("Saturation", true), cmd("HighPass", true)};
    }();
    return all;
}

QList<Preset> presets(int item)
{
    auto list = [](std::initializer_list<const char*> captions) {
        QList<Preset> out;
        for (const char* c : captions)
            out.append(Preset{QString::fromLatin1(c), true});
        return out;
    };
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
    default:
        return {};
    }
}

bool isNeighbourhoodFilter(int item) { return item >= ArithmeticMean && item <= GeometricMean; }

QStringList noiseTypes()
{
    return {QStringLiteral("Gaussian"), QStringLiteral("Negative Exponential"), QStringLiteral("Rayleigh"),
            QStringLiteral("Uniform")};
}

}  // namespace quendra::imaging::filters
