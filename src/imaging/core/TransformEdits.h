#pragma once
// The transforms, perspective, polygon warp and palette operations run on a document's current
// image in its editing frame (undo, progress, size guards), and the fixed points of the
// perspective presets.
#include <QVector>
#include <QRgb>

#include "imaging/core/ops/Palette.h"
#include "imaging/core/ops/Shadow.h"
#include "imaging/core/ops/Texture.h"
#include "imaging/core/ops/Transforms.h"

namespace quendra {
class ImagingDocument;
}

namespace quendra::imaging::edits {

bool transform(ImagingDocument& doc, const ops::TransformParams& p, const QString& undoText);
bool perspective(ImagingDocument& doc, const ops::Quad& corners, const QString& undoText);
bool polygonWarp(ImagingDocument& doc, const ops::Quad& source, const ops::Quad& target, const QString& undoText);
bool applyPalette(ImagingDocument& doc, const QVector<QRgb>& palette, bool dither, const QString& undoText);
bool dither(ImagingDocument& doc, int colours, const QString& undoText);
bool dropShadow(ImagingDocument& doc, const ops::DropShadowParams& p, const QString& undoText);
bool gauzy(ImagingDocument& doc, const ops::GauzyParams& p, const QString& undoText);
bool scribble(ImagingDocument& doc, const ops::ScribbleParams& p, const QString& undoText);
bool stipple(ImagingDocument& doc, const ops::StippleParams& p, const QString& undoText);
// Measures the skew in the region (empty: the whole picture) of a 1-bit picture and turns it upright.
bool deskew(ImagingDocument& doc, const QRect& region, const QString& undoText);

// The four points of the perspective presets "Example1".."Example6" (item 0..5) on a W x H
// picture, in the order bottom-left, top-left, top-right, bottom-right.
ops::Quad perspectivePreset(int item, int width, int height);
// The picture's own corners in the same order.
ops::Quad pictureCorners(int width, int height);

}  // namespace quendra::imaging::edits
