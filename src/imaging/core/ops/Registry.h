#pragma once
// Every editing operation by name: the undo text its step gets when the caller gives none, and
// the source its errors carry. Menus, presets and the document refer to operations through it.
#include <QString>
#include <vector>

namespace quendra::ops {

enum class OpId : int {
    Flip, Rotate, Negative, Gamma, Resize, Crop, ConstantAlpha, Canvas, Skew, ReplaceColour, AutoCrop,
    Bevel, Crackle, HistogramStretch, HistogramEqualize, MotionBlur, EmbossShape, HugoNoise, PerlinNoise,
    LineWarp, ImageType, DrawPicture,
    Transform, Perspective, PolygonWarp, ApplyPalette, Dither, Deskew, DropShadow, Gauzy, Scribble, Stipple,
    Filter,
    DrawLine, DrawLines, DrawFreehand, DrawRectangle, DrawEllipse, FloodFill, DrawImageWithAlpha, DrawText,
    GradientLinear,
    AlphaMask, AlphaByColour, ReplaceAlpha, FlattenAlpha, AntialiasAlpha, ClearAlpha, SwapChannels, AdjustRgb,
    AdjustHsl, ShiftChannels,
    ColourGrid, FlipLines, Encrypt, Decrypt, RandomPalette,
};

struct OpInfo {
    OpId id;
    QString name;      // what the operation is called
    QString undoText;  // the undo step's text when the caller passes an empty one
    QString source;    // the source of its errors
};

const OpInfo& info(OpId id);
const std::vector<OpInfo>& registry();

}  // namespace quendra::ops
