/*
 * Lists the editing operations, pairing each OpId with its display name, its default undo text and
 * the source string its errors carry. registry builds the list once and returns the same vector on
 * every call. info looks an entry up by the enum's integer value, so the list's order is its key
 * and must follow the enum.
 */
#include "imaging/core/ops/Registry.h"

namespace quendra::ops {

// The list is a function-local static filled by a lambda that runs immediately. It is built on
// first use, C++ runs that initialisation once even when first callers race, and the returned
// reference stays valid for the rest of the program.
const std::vector<OpInfo>& registry()
{
    static const std::vector<OpInfo> all = [] {
        // Turns the literal texts into QStrings. The literals are plain ASCII, so reading them as
        // Latin-1 keeps every character.
        auto op = [](OpId id, const char* name, const char* undo, const char* source) {
            // Arguments fill OpInfo in its field order: id, name, undo text, error source.
            return OpInfo{id, QString::fromLatin1(name), QString::fromLatin1(undo), QString::fromLatin1(source)};
        };
        // in the order of OpId
        return std::vector<OpInfo>{
            op(OpId::Flip, "Flip", "Flip", "Imaging.Effects.Flip"),
            op(OpId::Rotate, "Rotate", "Rotate", "Imaging.Effects.Rotate"),
            op(OpId::Negative, "Negative", "Negative", "Imaging.Filters.Negative"),
            op(OpId::Gamma, "Gamma", "Gamma", "Imaging.Filters.Gamma"),
            op(OpId::Resize, "Resize", "Resize", "Imaging.Effects.Resize"),
            op(OpId::Crop, "Crop", "Crop", "Imaging.Effects.Crop"),
            op(OpId::ConstantAlpha, "Constant Alpha", "Set Alpha", "Imaging.Channels.Alpha"),
            op(OpId::Canvas, "Resize Canvas", "Resize Canvas", "Imaging.Effects.ResizeCanvas"),
            op(OpId::Skew, "Skew", "Skew", "Imaging.Effects.Skew"),
            op(OpId::ReplaceColour, "Replace Color", "Replace Color", "Imaging.Effects.ReplaceColor"),
            op(OpId::AutoCrop, "AutoCrop", "AutoCrop", "Imaging.Effects.AutoCrop"),
            op(OpId::Bevel, "Bevel Edge", "Bevel Edge", "Imaging.Effects.Bevel"),
            op(OpId::Crackle, "Crackle", "Crackle", "Imaging.Effects.Crackle"),
            op(OpId::HistogramStretch, "Histogram Stretch", "Histogram Stretch", "Imaging.Effects.HistogramStretch"),
            op(OpId::HistogramEqualize, "Histogram Equalize", "Histogram Equalize", "Imaging.Effects.HistogramEqualize"),
            op(OpId::MotionBlur, "Motion Blur", "Motion Blur", "Imaging.Effects.MotionBlur"),
            op(OpId::EmbossShape, "Emboss Shape", "Emboss Shape", "Imaging.Effects.EmbossShape"),
            op(OpId::HugoNoise, "Hugo Noise", "Hugo Noise", "Imaging.Effects.HugoNoise"),
            op(OpId::PerlinNoise, "Perlin Noise", "Perlin Noise", "Imaging.Effects.PerlinNoise"),
            op(OpId::LineWarp, "Warp Image", "Warp Image", "Imaging.Effects.LineWarp"),
            op(OpId::ImageType, "Image Type", "Change Image Type", "Imaging.ImageType"),
            op(OpId::DrawPicture, "Draw Image", "Draw Image", "Imaging.Draw.Image"),
            op(OpId::Transform, "Transform", "Transform", "Imaging.Transforms"),
            op(OpId::Perspective, "Perspective", "Perspective", "Imaging.Effects.Perspective"),
            op(OpId::PolygonWarp, "Polygon Warp", "Polygon Warp", "Imaging.Effects.PolygonWarp"),
            op(OpId::ApplyPalette, "Apply Palette", "Apply Palette", "Imaging.Effects.ApplyPalette"),
            op(OpId::Dither, "Dither", "Dither", "Imaging.Effects.Dither"),
            op(OpId::Deskew, "AutoDeskew", "AutoDeskew", "Imaging.Effects.Deskew"),
            op(OpId::DropShadow, "Drop Shadow", "Drop Shadow", "Imaging.Effects.DropShadow"),
            op(OpId::Gauzy, "Gauzy", "Gauzy", "Imaging.Effects.Gauzy"),
            op(OpId::Scribble, "Scribble", "Scribble", "Imaging.Effects.Scribble"),
            op(OpId::Stipple, "Stipple", "Stipple", "Imaging.Effects.Stipple"),
            // the Filters menu's commands, each recorded under its own name
            op(OpId::Filter, "Filter", "Filter", "Imaging.Filters"),
            // the Draw object: the mouse tools, the flood fill, pictures and text
            op(OpId::DrawLine, "Line", "Line", "Imaging.Draw.Line"),
            op(OpId::DrawLines, "Lines", "Lines", "Imaging.Draw.Lines"),
            op(OpId::DrawFreehand, "Freehand", "Freehand", "Imaging.Draw.Freehand"),
            op(OpId::DrawRectangle, "Rectangle", "Rectangle", "Imaging.Draw.Rectangle"),
            op(OpId::DrawEllipse, "Ellipse", "Ellipse", "Imaging.Draw.Ellipse"),
            op(OpId::FloodFill, "Flood Fill", "Flood Fill", "Imaging.Draw.FloodFill"),
            op(OpId::DrawImageWithAlpha, "Draw Image With Alpha", "Draw Image", "Imaging.Draw.ImageWithAlpha"),
            op(OpId::DrawText, "Text", "Text", "Imaging.Draw.Text"),
            op(OpId::GradientLinear, "Linear Gradient", "Gradient", "Imaging.Effects.GradientLinear"),
            // the Channels menu
            op(OpId::AlphaMask, "Alpha from Mask", "Add Alpha Mask", "Imaging.Channels.SetAlphaFromMask"),
            op(OpId::AlphaByColour, "Alpha by Color", "Add Alpha by Color", "Imaging.Channels.SetAlphaByColor"),
            op(OpId::ReplaceAlpha, "Replace Alpha", "Replace Alpha", "Imaging.Channels.ReplaceAlpha"),
            op(OpId::FlattenAlpha, "Flatten onto Color", "Flatten Alpha", "Imaging.Channels.FlattenAlpha"),
            op(OpId::AntialiasAlpha, "Antialias Alpha", "Antialias Alpha", "Imaging.Channels.AntialiasAlpha"),
            op(OpId::ClearAlpha, "Clear Alpha", "Clear Alpha", "Imaging.Channels.ClearAlpha"),
            op(OpId::SwapChannels, "Swap Channels", "Swap Channels", "Imaging.Channels.Swap"),
            op(OpId::AdjustRgb, "Adjust RGB", "Adjust RGB", "Imaging.Channels.AdjustRGB"),
            op(OpId::AdjustHsl, "Adjust HSL", "Adjust HSL", "Imaging.Channels.AdjustHSL"),
            op(OpId::ShiftChannels, "Shift Channels", "Shift Channels", "Imaging.Channels.Shift"),
            // the demonstrations
            op(OpId::ColourGrid, "Color Grid", "Draw Color Grid", "Imaging.Draw.ColorGrid"),
            op(OpId::FlipLines, "Flip Alternating Lines", "Flip Alternating Lines", "Imaging.Effects.FlipLines"),
            op(OpId::Encrypt, "Encrypt", "Encrypt Image", "Imaging.Effects.Encrypt"),
            op(OpId::Decrypt, "Decrypt", "Decrypt Image", "Imaging.Effects.Decrypt"),
            op(OpId::RandomPalette, "Randomize Palette", "Randomized Palette", "Imaging.Palette"),
        };
    }();
    return all;
}

// Indexes by the enum's value, so position n must hold the entry whose OpId has value n; a new
// OpId needs its entry at the matching place in the list. at() throws std::out_of_range for a
// value past the end, such as an OpId cast from an integer with no entry.
const OpInfo& info(OpId id) { return registry().at(size_t(id)); }

}  // namespace quendra::ops
