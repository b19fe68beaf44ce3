#pragma once
// The imaging object: an ordered list of images, one of them current, with undo and redo, a batch
// switch, progress with cancel and errors as {number, description, source}. It knows no widgets;
// the image view shows one, and every image command of the windows works through one.
//
// Undo: every operation takes an undo text last. An empty text records the step under a text of
// the object's choosing; "no undo" (any case) records nothing. Each step keeps the state before it
// (the whole list: pictures are shared until changed, so a step costs only the pictures it
// replaced); steps beyond the undo memory limit are dropped, oldest first.
#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <deque>
#include <functional>
#include <memory>

class QTemporaryFile;

#include "imaging/core/ImageCodecs.h"
#include "imaging/core/ImageMetadata.h"
#include "imaging/core/ImageTypes.h"
#include "imaging/core/ImagingError.h"
#include "imaging/core/ops/Draw.h"
#include "imaging/core/ops/Operation.h"
#include "imaging/core/ops/Registry.h"

namespace quendra {

struct ImageItem {
    QImage image;  // in the storage format of its type
    ImageType type = ImageType::Rgb24;
    QString name;  // the file it came from, empty for pictures made here
    int formatCode = format_codes::None;
    bool changed = false;
    QRect selection;                        // empty when nothing is selected
    QColor background = QColor(0, 0, 0);  // fills the corners of rotations
    std::shared_ptr<const ImageMetadata> metadata;  // of the file it came from; null when none
};

class ImagingDocument : public QObject {
    Q_OBJECT
public:
    explicit ImagingDocument(QObject* parent = nullptr);
    ~ImagingDocument() override;

    static bool isNoUndo(const QString& undoText);

    // ---- the image list (0-based) -------------------------------------------------------------
    bool noImage() const { return items_.isEmpty(); }
    int count() const { return int(items_.size()); }
    int currentIndex() const { return current_; }  // -1 when the list is empty
    const ImageItem& item(int index) const { return items_.at(index); }
    const ImageItem* current() const { return items_.isEmpty() ? nullptr : &items_.at(current_); }
    const QList<ImageItem>& items() const { return items_; }
    bool setCurrentIndex(int index);
    // Adds a picture; position 0 appends, p >= 1 makes it page p (index p - 1). The new image
    // becomes the current one.
    bool add(const QImage& picture, int position, const QString& undoText, const QString& name = {},
             int formatCode = format_codes::None);
    bool addItem(ImageItem item, int position, const QString& undoText);
    bool remove(int index, const QString& undoText);
    bool removeCurrent(const QString& undoText);
    void clear(const QString& undoText);
    // Replaces the whole list by the pages of a decoded file (image 0 current).
    bool setPages(const DecodeResult& pages, const QString& name, const QString& undoText);

    // ---- the current image ----------------------------------------------------------------------
    int width() const;
    int height() const;
    int bitsPerPixel() const;
    qint64 colours() const;
    ImageType type() const;
    QString typeName() const;
    int formatCode() const;
    QString name() const;
    bool changed() const;
    void setChanged(bool changed);
    void setName(const QString& name);
    QRgb pixel(int x, int y) const;       // ARGB; 0 outside the picture
    int paletteIndex(int x, int y) const;  // palette index, grey value for grey types, else 0
    // Entry i of the palette (palette and bilevel types; the grey ramp for grey types), ARGB;
    // 0 beyond the palette or for types without one.
    QRgb paletteEntry(int index) const;
    // Sets entry i of a palette picture's palette (an 8-bit grey picture becomes the palette
    // picture of its greys), as one editing step; other types and entries
    // beyond the palette are an error. An entry with alpha makes an opaque palette one with alpha.
    bool setPaletteEntry(int index, QRgb colour, const QString& undoText);
    QImage picture() const;                // the current picture, null without an image
    QColor background() const;
    void setBackground(const QColor& c);

    bool hasSelection() const;
    QRect selection() const;
    void setSelection(const QRect& r);  // clipped to the picture; an empty rectangle removes it
    void clearSelection() { setSelection(QRect()); }

    // ---- imports: each replaces the current image (an empty list gets its first image) ----------
    bool importImage(const QImage& picture, const QString& undoText, const QString& name = {},
                     int formatCode = format_codes::None, bool changed = true);
    bool importFromNew(int width, int height, QRgb argb, ImageType type, const QString& undoText);
    bool importFromImaging(const ImagingDocument& other, const QString& undoText);
    bool importFromClipboard(const QString& undoText);
    bool importFromFile(const QString& path, const QString& undoText);
    bool importFromUrl(const QString& address, const QString& undoText);

    // ---- files ----------------------------------------------------------------------------------
    // Replaces the list by every page of the file, without undo (an in-memory object's load).
    bool loadFile(const QString& path);
    bool save(const QString& path, int formatCode);
    bool appendToTiff(const QString& path);
    // JPEG application markers written when a JPEG is saved: bit i - 1 for APPi (i = 1..14).
    // The markers are those of the file the image came from.
    quint32 markersMask() const { return markersMask_; }
    void setMarkersMask(quint32 mask) { markersMask_ = mask & kAllAppMarkers; }
    // Writes the JPEG file jpegPath again under target with the current image's markers of the
    // mask in place of its own; jpegPath itself is left as it is.
    bool copyMarkersTo(const QString& jpegPath, const QString& target);
    // The current image's metadata (an empty one when it has none).
    const ImageMetadata& metadata() const;
    void setMetadata(int index, std::shared_ptr<const ImageMetadata> data);
    // The largest error the colour reductions may spread to neighbours (a plain setting).
    int ditherError() const { return ditherError_; }
    void setDitherError(int e) { ditherError_ = e; }
    SaveOptions& saveOptions() { return saveOptions_; }
    const SaveOptions& saveOptions() const { return saveOptions_; }

    // ---- operations on the current image --------------------------------------------------------
    // Each runs one operation of imaging/core/ops in the editing frame (applyOperation). Sizes
    // are in pixels, colours ARGB. What each parameter means: docs/imaging-operations.md.
    bool convertTo(ImageType type, const QString& undoText);
    bool flip(int direction, const QString& undoText);  // 0 horizontal, 1 vertical
    // Clockwise on screen; the corners take the image's background colour (transparent for
    // types with alpha).
    bool rotate(double degrees, const QString& undoText);
    bool rotate(double degrees, QRgb background, const QString& undoText);
    bool negative(const QString& undoText);
    bool gamma(double gamma, const QString& undoText);
    bool resize(int width, int height, const QString& undoText);  // the default method
    bool resize(int width, int height, int method, const QString& undoText);
    bool crop(const QRect& rect, const QString& undoText);
    // Constant alpha: merge 0 replaces the alpha, 1 keeps the more opaque, 2 the more transparent,
    // 3..8 as the merge types of ops/ChannelTables.h.
    bool setConstantAlpha(int alpha, int mergeType, const QString& undoText);
    bool resizeCanvas(int width, int height, QRgb colour, int offsetX, int offsetY, const QString& undoText);
    bool skew(int direction, int offset, QRgb background, bool fast, const QString& undoText);
    bool replaceColour(QRgb oldColour, QRgb newColour, double tolerance, bool opaque, const QString& undoText);
    bool autoCrop(double tolerance, const QString& undoText);
    bool bevel(int size, int left, int top, int right, int bottom, double smoothness, const QString& undoText);
    bool crackle(int depth, int mode, const QString& undoText);
    bool histogramStretch(int low, int high, int channels, const QString& undoText);
    bool histogramEqualize(int low, int high, int channels, const QString& undoText);
    bool motionBlur(double distance, int steps, double angle, int style, const QString& undoText);
    bool embossShape(int depth, int angle, int softness, QRgb shadow, QRgb highlight, const QString& undoText);
    bool hugoNoise(int width, int height, int octaves, int smoothness, int size, const QString& undoText);
    bool perlinNoise(int width, int height, int size, const QString& undoText);
    bool lineWarp(int x1, int y1, int x2, int y2, const QString& undoText);
    // Draws a picture onto the current image at (x, y) with the given opacity (0..1), keeping the
    // image's type (a palette picture stays one).
    bool drawPicture(const QImage& picture, int x, int y, double opacity, const QString& undoText);

    // ---- the Draw object: settings kept for the object's life, and the drawing operations ----------
    // What each setting means: ops/Draw.h. A setter refuses a value out of range (error 5; an alpha
    // outside 0..255 is error 6 "Overflow") and changes nothing then.
    const ops::DrawSettings& drawSettings() const { return draw_; }
    bool setDrawSettings(const ops::DrawSettings& settings);
    bool setDrawColour(QRgb rgb);  // the colour; its alpha stays
    bool setDrawAlpha(int alpha);
    bool setDrawAntialias(int antialias);
    bool setDrawThickness(int thickness);
    bool setDrawLineStyle(int style);
    bool setDrawFillStyle(int style);
    void setDrawTexture(const QImage& texture);  // a null picture removes it
    bool setDrawTextureStyle(int style);
    bool setDrawFont(const ops::DrawFont& font);
    bool setDrawAlphaMergeType(int mergeType);
    void setDrawTextBackground(std::optional<QRgb> colour);

    bool drawLine(QPoint a, QPoint b, const QString& undoText);
    bool drawLines(const QPolygon& points, const QString& undoText);
    bool drawFreehand(const QPolygon& points, const QString& undoText);
    bool drawRectangle(QPoint a, QPoint b, const QString& undoText) { return drawRectangle(a, b, 0, 0, undoText); }
    bool drawRectangle(QPoint a, QPoint b, int roundX, int roundY, const QString& undoText);
    bool drawEllipse(QPoint a, QPoint b, const QString& undoText);
    bool floodFill(int x, int y, int tolerance, bool surface, const QString& undoText);
    bool drawImageWithAlpha(const QImage& picture, int x, int y, const QString& undoText);
    // The picture at opacity 0..255, without the pixels of the key colour when one is given.
    bool drawImage(const QImage& picture, int x, int y, std::optional<QRgb> keyColour, int opacity,
                   const QString& undoText);
    bool drawText(int x, int y, const QString& text, const QString& undoText);
    // Text wrapped into a box of `width`; the box the text takes comes back in width and height.
    bool drawTextBox(int x, int y, int& width, int& height, const QString& text, int alignment,
                     const QString& undoText);
    QSize calcTextSize(const QString& text) const { return ops::calcTextSize(draw_, text); }
    // Makes a new picture with a linear gradient; it replaces the current image (an empty list
    // gets it as its first image).
    bool gradientLinear(const ops::GradientLinearParams& params, const QString& undoText);

    // The one editing frame: checks there is an image, runs the operation on the current picture
    // with progress and cancel (the progress box opens once the operation has run
    // progressDelay() ms, whatever the size of the picture it started from), refuses a result
    // whose size is outside 1..32767 a side or above 10^8 pixels, brings it into its type's
    // storage format, records the undo step (under the operation's undo text when undoText is
    // empty), marks the image changed and tells the views. On any failure the image and the
    // undo list stay as they were and lastError() tells why.
    using OpFn = std::function<ops::Result(const ops::Picture& in, const ops::Progress& progress)>;
    bool applyOperation(ops::OpId id, const QString& undoText, const OpFn& run);
    // The same for an operation named here (a dialog's adjustment): its name in the progress box,
    // its undo text when undoText is empty, the source of its errors.
    bool applyOperation(const QString& name, const QString& undoText, const QString& defaultUndoText,
                        const QString& source, const OpFn& run);
    int progressDelay() const { return progressDelay_; }
    void setProgressDelay(int ms) { progressDelay_ = std::max(0, ms); }

    // The older form of the frame, for edits written in place: fn changes a copy of the picture
    // and its type, or returns false with err filled.
    using EditFn = std::function<bool(QImage& picture, ImageType& type, ImagingError& err)>;
    bool applyToCurrent(const QString& undoText, const QString& defaultUndoText, const QString& source,
                        const EditFn& fn);
    // The same for an operation that returns its result as a new picture and type.
    using ResultFn = std::function<ops::Result(const ops::Picture& in)>;
    bool applyResultToCurrent(const QString& undoText, const QString& defaultUndoText, const QString& source,
                              const ResultFn& fn);

    // ---- undo and redo ------------------------------------------------------------------------
    // A named undo point: one step holding the current state, covering the unrecorded operations
    // that follow.
    void recordUndo(const QString& text);
    bool undo(int steps = 1);
    bool redo(int steps = 1);
    int undoCount() const { return int(undo_.size()); }
    int redoCount() const { return int(redo_.size()); }
    QString undoDescription(int i) const;  // 0 is the step the next undo takes back
    QString redoDescription(int i) const;
    // The memory the steps may take before the oldest go to the temporary file.
    void setUndoMemoryLimit(qint64 bytes);
    qint64 undoMemoryLimit() const { return undoLimit_; }
    qint64 undoMemoryUsed() const;
    void clearUndo();
    // Where the steps beyond the budget are written (the system's temporary folder by default).
    void setUndoSpillFolder(const QString& folder) { spillFolder_ = folder; }
    // The room the steps in the temporary file may take: at most `ceiling` bytes and at most a
    // quarter of the free space of its folder (counting the room they already take). Past it the
    // oldest steps in the file go, and the notice handler is told once.
    void setUndoSpillLimit(qint64 ceiling) { spillCeiling_ = std::max<qint64>(0, ceiling); }
    qint64 undoSpillLimit() const { return spillCeiling_; }
    qint64 undoSpillUsed() const;  // bytes of the steps now in the temporary file
    static qint64 undoSpillBound(qint64 freeBytes, qint64 usedBytes, qint64 ceiling);
    // Told (once in the document's life) when the oldest steps were dropped.
    using NoticeFn = std::function<void(const QString& text)>;
    void setNoticeHandler(NoticeFn fn) { notice_ = std::move(fn); }
    // Asked with a yes/no question before a change that could not be undone; true goes on.
    // Without one the change goes on.
    using ConfirmFn = std::function<bool(const QString& question)>;
    void setConfirmHandler(ConfirmFn fn) { confirm_ = std::move(fn); }

    // A command of several operations as one step (a filter of several passes): the step is
    // recorded under `text` before the first operation that changes the picture, and the
    // operations inside record none of their own. endSteps(false) puts back the state from before
    // that first change and drops its step, as though the command had not run.
    void beginSteps(const QString& text);
    void endSteps(bool keep);

    // ---- batch switch, progress, errors ---------------------------------------------------------
    // While batching, changes are not announced; turning it off announces once.
    void setBatch(bool batching);
    bool batching() const { return batching_; }
    void refresh();  // announces the current state
    void setProgressHandler(ProgressFn fn) { progress_ = std::move(fn); }
    const ProgressFn& progressHandler() const { return progress_; }
    void setDownloadLimits(qint64 maxBytes, int timeoutMs);
    qint64 downloadMaxBytes() const { return downloadMax_; }
    int downloadTimeoutMs() const { return downloadTimeout_; }
    const ImagingError& lastError() const { return error_; }

signals:
    // The current image, the list or the current index changed.
    void imageChanged();

private:
    struct Snapshot {
        QList<ImageItem> items;
        int current = -1;
        QString text;
        std::shared_ptr<QTemporaryFile> spilled;  // set when the pictures are in this file
    };
    struct StepGroup {
        bool open = false;
        bool recorded = false;  // the first change has come
        bool stepKept = false;  // and its step is on the undo list
        QString text;
        Snapshot before;
        std::deque<Snapshot> redo;
    };
    bool fail(long number, const QString& description, const QString& source);
    bool fail(const ImagingError& e);
    void ok() { error_.clear(); }
    bool pushUndo(const QString& undoText, const QString& defaultText);
    bool keepStep(const QString& text);
    void commitChange();
    bool spillSteps(bool changeComing);
    bool spill(Snapshot& s);
    bool makeSpillRoom(qint64 need, size_t olderThan);
    qint64 undoMemoryUsed(bool changeComing) const;
    Snapshot state(const QString& text) const;
    bool restore(const Snapshot& s);
    bool walk(std::deque<Snapshot>& from, std::deque<Snapshot>& to, int steps);
    void changedNow();
    bool requireImage(const QString& source);
    int insertionIndex(int position) const;

    QList<ImageItem> items_;
    int current_ = -1;
    std::deque<Snapshot> undo_;  // back is the most recent
    std::deque<Snapshot> redo_;
    std::deque<Snapshot> heldRedo_;  // what could be redone before the change being made
    StepGroup group_;
    QString spillFolder_;
    ConfirmFn confirm_;
    NoticeFn notice_;
    qint64 undoLimit_ = qint64(256) * 1024 * 1024;
    qint64 spillCeiling_ = qint64(1024) * 1024 * 1024;
    QString spillTrouble_;     // why the last step could not go to the file
    bool droppedTold_ = false;  // the user was told that the oldest steps went
    bool batching_ = false;
    bool pendingChange_ = false;
    ProgressFn progress_;
    qint64 downloadMax_ = qint64(64) * 1024 * 1024;
    int downloadTimeout_ = 30000;
    SaveOptions saveOptions_;
    quint32 markersMask_ = kAllAppMarkers;
    int ditherError_ = 120;
    int progressDelay_ = 250;  // the box is there before half a second of work has passed
    ImagingError error_;
    ops::DrawSettings draw_;
    bool commitPicture(const QImage& img, ImageType type, const QString& undoText, const QString& defaultUndoText,
                       const QString& source);
    bool writeMarkers(const QByteArray& jpeg, const QList<JpegSegment>& markers, const QString& target,
                      const QString& source);
};

}  // namespace quendra
