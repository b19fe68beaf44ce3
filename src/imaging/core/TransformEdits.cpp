/*
 * Each edit hands one pixel operation to ImagingDocument::applyOperation along with its OpId and
 * undo text, and returns whatever applyOperation reports. The operation is a closure that receives
 * the document's input picture and a progress object and returns the operation's result. The two
 * quad helpers compute no image data; they only derive corner points from a picture size.
 */
#include "imaging/core/TransformEdits.h"

#include <cmath>

#include "imaging/core/ImagingDocument.h"
#include "imaging/core/ops/Registry.h"

namespace quendra::imaging::edits {

using ops::OpId;

bool transform(ImagingDocument& doc, const ops::TransformParams& p, const QString& undoText)
{
    // The parameters are captured by value, so the closure keeps its own copy and does not depend
    // on the caller's reference staying alive.
    return doc.applyOperation(OpId::Transform, undoText, [p](const ops::Picture& in, const ops::Progress& pr) {
        return ops::transform(in, p, pr);
    });
}

bool perspective(ImagingDocument& doc, const ops::Quad& corners, const QString& undoText)
{
    return doc.applyOperation(OpId::Perspective, undoText, [corners](const ops::Picture& in, const ops::Progress& pr) {
        return ops::perspective(in, corners, pr);
    });
}

bool polygonWarp(ImagingDocument& doc, const ops::Quad& source, const ops::Quad& target, const QString& undoText)
{
    // [=] copies both quads into the closure.
    return doc.applyOperation(OpId::PolygonWarp, undoText, [=](const ops::Picture& in, const ops::Progress& pr) {
        return ops::polygonWarp(in, source, target, pr);
    });
}

bool applyPalette(ImagingDocument& doc, const QVector<QRgb>& palette, bool dither, const QString& undoText)
{
    // The palette vector and the dither flag are both copied into the closure.
    return doc.applyOperation(OpId::ApplyPalette, undoText, [=](const ops::Picture& in, const ops::Progress& pr) {
        return ops::applyPalette(in, palette, dither, pr);
    });
}

bool dither(ImagingDocument& doc, int colours, const QString& undoText)
{
    return doc.applyOperation(OpId::Dither, undoText, [colours](const ops::Picture& in, const ops::Progress& pr) {
        return ops::dither(in, colours, pr);
    });
}

bool dropShadow(ImagingDocument& doc, const ops::DropShadowParams& p, const QString& undoText)
{
    return doc.applyOperation(OpId::DropShadow, undoText, [p](const ops::Picture& in, const ops::Progress& pr) {
        return ops::dropShadow(in, p, pr);
    });
}

bool gauzy(ImagingDocument& doc, const ops::GauzyParams& p, const QString& undoText)
{
    return doc.applyOperation(OpId::Gauzy, undoText, [p](const ops::Picture& in, const ops::Progress& pr) {
        return ops::gauzy(in, p, pr);
    });
}

bool scribble(ImagingDocument& doc, const ops::ScribbleParams& p, const QString& undoText)
{
    return doc.applyOperation(OpId::Scribble, undoText, [p](const ops::Picture& in, const ops::Progress& pr) {
        return ops::scribble(in, p, pr);
    });
}

bool stipple(ImagingDocument& doc, const ops::StippleParams& p, const QString& undoText)
{
    return doc.applyOperation(OpId::Stipple, undoText, [p](const ops::Picture& in, const ops::Progress& pr) {
        return ops::stipple(in, p, pr);
    });
}

bool deskew(ImagingDocument& doc, const QRect& region, const QString& undoText)
{
    return doc.applyOperation(OpId::Deskew, undoText, [region](const ops::Picture& in, const ops::Progress& pr) {
        return ops::deskew(in, {region}, pr);
    });
}

namespace {
double nearest(double v) { return std::nearbyint(v); }  // halves to the even neighbour
}

ops::Quad perspectivePreset(int item, int width, int height)
{
    const double W = width, H = height;
    switch (item) {
    case 0:
    case 4:
        // For a 100 x 100 picture this gives (0,99), (0,0), (99,25), (99,75): the right edge
        // shrinks to its middle half.
        return {QPointF(0, H - 1), QPointF(0, 0), QPointF(W - 1, nearest(0.25 * H)),
                QPointF(W - 1, nearest(H - 0.25 * H))};
    case 1:
    case 5:
        // For 100 x 100 the bottom corners move in and up to (25,75) and (75,75), while the top
        // edge stays full width.
        return {QPointF(nearest(0.25 * W), nearest(H - 0.25 * H)), QPointF(0, 0), QPointF(W - 1, 0),
                QPointF(nearest(W - 0.25 * W), nearest(H - 0.25 * H))};
    case 2:
        // both x values take a quarter of the height off the width, and the last point lies below
        return {QPointF(0, H - 1), QPointF(0, 0), QPointF(nearest(W - 0.25 * H), H - 1),
                QPointF(nearest(W - 0.25 * H), nearest(H + 0.25 * H))};
    // Item 3 and every value outside 0..5, including negatives, land here: only the bottom-left
    // corner moves, to three quarters of the width.
    default:
        return {QPointF(nearest(0.75 * W), H - 1), QPointF(0, 0), QPointF(W - 1, 0), QPointF(W - 1, H - 1)};
    }
}

ops::Quad pictureCorners(int width, int height)
{
    // Pixel coordinates run 0..size-1, so a 640 x 480 picture gives (0,479), (0,0), (639,0),
    // (639,479).
    return {QPointF(0, height - 1), QPointF(0, 0), QPointF(width - 1, 0), QPointF(width - 1, height - 1)};
}

}  // namespace quendra::imaging::edits
