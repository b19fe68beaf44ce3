#pragma once
// The drawing of the drawing editor, without widgets: its objects (lines, rectangles, Bézier
// curves, tooth outlines, texts, pictures), the selection, the pen for new objects and the edits
// the editor's commands and the canvas's mouse make. The canvas window only shows it and turns
// the mouse into these calls; tests drive it directly.
//
// Coordinates are drawing units: pixels of the canvas at zoom 1, y growing downward. A picture
// placed as the canvas's picture (the radiograph) lies at the origin under everything else.
//
// Stored form: SVG of our own (toSvg/addContent), which keeps every object and its geometry and
// which any picture reader with SVG support shows; exported form: an enhanced metafile (toEmf).
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

#include "imaging/core/PictureGuard.h"

class QPainter;

namespace quendra::imaging {
class PictureBudget;
}

namespace quendra::patients {

// What reading a stored drawing came to. A drawing of ours that cannot be read whole is never
// taken for another picture: its objects are not shown in part, and the caller says why.
struct DrawingRead {
    enum Status {
        Read,         // every object read
        NotADrawing,  // no drawing of ours (another picture, or no picture)
        Empty,        // a drawing of ours without an object
        Damaged,      // ours, but an object of it cannot be read
        TooLarge,     // ours, but its pictures together take more than the picture cap
        TooComplex,   // ours, but a picture of it has far more parts than any writer makes
        PictureUnread,  // ours, but a picture of it was not read for a cause not its own: its
                        // decode stopped or went past its time, or the decoder missing or ended
                        // (`picture` says which)
    };
    Status status = NotADrawing;
    imaging::PictureGate picture = imaging::PictureGate::Ok;  // why, for PictureUnread
    explicit operator bool() const { return status == Read; }
};

// The canvas's edit modes, numbered as the editor's mode buttons set them.
enum class DrawMode : int { Line = 1, Rectangle = 2, Select = 11, Rotate = 13, Bezier = 14 };

struct DrawingItem {
    enum class Kind { Line, Rectangle, Bezier, Outline, Text, Picture };
    Kind kind = Kind::Line;
    int number = 0;  // 11 and up, in the order the objects came
    // Line, Rectangle, Bezier, Outline: the outline in drawing units (moves and turns are
    // applied to it, so it always holds the shown geometry).
    QPainterPath path;
    QColor colour = Qt::red;
    int width = 1;  // line thickness 0..3; 0 is the thinnest line the device draws
    // Text and Picture: the box before turning, turned by `angle` degrees (clockwise on the
    // screen) about its centre.
    QRectF box;
    double angle = 0;
    QString text;          // Text
    double textSize = 16;  // Text: pixel size of its letters
    QImage picture;        // Picture
    bool background = false;  // the canvas's own picture
    bool selected = false;

    // The outline of a text or picture box as shown (turned); the path of the other kinds.
    QPainterPath shape() const;
    QRectF bounds() const;
};

class CanvasDrawing : public QObject {
    Q_OBJECT
public:
    static constexpr int kFirstNumber = 11;
    static constexpr double kTextSize = 16;

    explicit CanvasDrawing(QObject* parent = nullptr);

    const std::vector<DrawingItem>& items() const { return m_items; }
    const DrawingItem* item(int number) const;
    bool isEmpty() const { return m_items.empty(); }
    // The number of the object inserted last, below kFirstNumber when nothing was inserted
    // since the last clear.
    int currentNumber() const { return m_current; }

    // The pen for new objects (and for "Set Color/Thickness" on the selection).
    void setPen(const QColor& colour, int width);
    QColor penColour() const { return m_penColour; }
    int penWidth() const { return m_penWidth; }

    // The pictures of a drawing share one budget of the picture cap, the one its stored form is
    // read back with (readDrawingSvg): a picture that would take the drawing's pictures past it
    // is refused when it comes, so that whatever the editor stores it can open again.
    // What the drawing's pictures take now, counted as the reader counts them (pictureCost).
    qint64 picturesCost() const;
    // What they would take with this picture beside them, or as the canvas's own picture in the
    // place of the one there.
    qint64 picturesCostWith(const QImage& picture, bool asCanvasPicture = false) const;
    // Whether this picture fits beside the drawing's other pictures; as the canvas's own picture
    // it takes the place of the one there.
    bool pictureFits(const QImage& picture, bool asCanvasPicture = false) const;

    // The canvas's own picture, at the origin under everything: a null picture removes it.
    // False, and nothing changes, for a picture that does not fit (pictureFits).
    bool setPicture(const QImage& picture);
    bool hasPicture() const;
    // Adds a stored drawing (SVG of ours) on top of what is there, its objects as they were, its
    // pictures read within what is left of the drawing's budget. No object is laid over one the
    // drawing holds already that is stored alike (sameStoredObject), each held object standing
    // for one stored copy: a drawing laid over itself changes nothing, and copies within the
    // stored drawing beyond those held are laid as they were stored. Anything but
    // Read, and nothing changes, when the bytes are no such drawing, hold no object or cannot be
    // read whole (any other picture is decoded by the caller and added with addPicture).
    // With `replace`, the drawing's own objects go once the stored one is read.
    DrawingRead addDrawing(const QByteArray& bytes, bool replace = false);
    // Adds a picture object at the origin (none when the same picture lies there already, as
    // addDrawing leaves out what is held); false for a null picture or one that does not fit.
    bool addPicture(const QImage& picture);
    // Adds objects read elsewhere (another drawing's, a stored drawing read away from the
    // editor) on top of what is there, as addDrawing adds those it reads (an object stored alike
    // with one the drawing holds already is not added again); with `replace`, in place of the
    // drawing's own. False, and nothing changes, for none, or when their pictures do not fit
    // beside those that stay.
    bool addObjects(std::vector<DrawingItem> objects, bool replace = false);

    // Whether the drawing holds these objects and nothing else, in this order, each stored alike
    // (sameStoredObject): stored, it would be the drawing they were read from.
    bool holdsExactly(const std::vector<DrawingItem>& objects) const;

    // New objects in the pen's colour and width; each returns the new object's number.
    int addLine(QPointF from, QPointF to);
    int addRectangle(const QRectF& rect);
    int addBezier(QPointF start, QPointF c1, QPointF c2, QPointF end);
    // An outline in its own colour and thickness (a stencil).
    int addOutline(const QPainterPath& path, const QColor& colour, int width);
    // A text object with its top left corner at `at`.
    int addText(QPointF at, const QString& text);
    // Changes the words of a text object.
    void setText(int number, const QString& text);

    // The topmost object whose line (or box, for texts and pictures) passes within `tolerance`
    // of the point; 0 for none.
    int objectAt(QPointF point, double tolerance = 4) const;
    void select(int number, bool addToSelection = false);
    // Selects the objects lying wholly inside the rectangle.
    void selectWithin(const QRectF& rect, bool addToSelection = false);
    void clearSelection();
    QList<int> selection() const;
    QRectF selectionBounds() const;

    // Moves one object, or every selected one.
    void moveObject(int number, QPointF delta);
    void moveSelection(QPointF delta);
    // Turns the selected objects by `degrees` (clockwise on the screen) about the centre of the
    // selection.
    void rotateSelection(double degrees);
    // Deletes the selected objects; how many went.
    int deleteSelection();
    bool deleteObject(int number);
    // Deletes the selected pictures or, with no picture selected, the canvas's own picture
    // ("Remove Rx"); how many went.
    int removeRadiograph();
    void clear();
    // The pen's colour and width given to the selected objects.
    void styleSelection();
    // Whether copies of the selected objects fit the drawing's picture budget (a copied picture is
    // stored, and read back, as a picture of its own).
    bool selectionCopyFits() const;
    // Every selected object gets `originalColour`, and a copy of it in `copyColour` is laid
    // `offset` away; the copies become the selection. The copies' numbers; none, and nothing
    // changes, when the copies do not fit (selectionCopyFits).
    QList<int> duplicateSelection(const QColor& originalColour, const QColor& copyColour, QPointF offset);

    // Everything drawn, from the origin to the right and bottom edge of the furthest object.
    QRectF extent() const;
    // Draws every object (the selection marks are the canvas's, not the drawing's).
    void paint(QPainter& painter) const;
    // The drawing on `background` at its extent, one pixel per unit.
    QImage render(const QColor& background = Qt::white) const;

    QByteArray toSvg() const;
    QByteArray toEmf() const;

signals:
    void changed();

private:
    // Numbers the objects and lays them on top (or in place of the drawing's own); nothing, and
    // no change told, for none.
    void place(std::vector<DrawingItem> objects, bool replace);
    // Leaves out of `objects` every one stored alike with an object the drawing holds now (a
    // stored drawing laid over the drawing it was stored from adds no second copy of anything).
    // Each held object leaves out one copy at most: copies among `objects` beyond those held stay.
    void dropObjectsHeld(std::vector<DrawingItem>& objects) const;
    int insert(DrawingItem item);
    DrawingItem* find(int number);
    void notify();

    std::vector<DrawingItem> m_items;
    int m_next = kFirstNumber;
    int m_current = 0;
    QColor m_penColour = Qt::red;
    int m_penWidth = 1;
};

// One object as drawn.
void paintItem(QPainter& painter, const DrawingItem& item);

// What a picture of a drawing takes of the drawing's budget when its stored form is read back:
// the bytes a pixel costs while its PNG is opened (imaging::openingBytesPerPixel of the format it
// is stored from; at least 4), for every pixel. Never less than what the reader keeps of it.
qint64 pictureCost(const QImage& picture);
// What one drawing's pictures may take together: the picture cap (imaging::maxPictureBytes).
qint64 drawingPicturesCap();

// One object as its drawing's stored form keeps it (kind, geometry, colour, thickness, words,
// turn; not its number, its selection or whether it is the canvas's own picture), a picture's
// pixels left out: two objects with the same form and the same pixels are stored alike.
QByteArray storedObjectForm(const DrawingItem& item);
// Whether two objects of the same stored form hold the same content: the same pixels for
// pictures (whatever format each holds them in), always for the other kinds.
bool sameStoredContent(const DrawingItem& a, const DrawingItem& b);
// Whether the two objects are stored alike: the one laid over the other shows nothing new.
bool sameStoredObject(const DrawingItem& a, const DrawingItem& b);

// Reads SVG written by CanvasDrawing::toSvg back into objects (numbers and selection not set),
// its pictures decoded within `budget` (one of the picture cap when none); `out` is set only when
// every object is read.
DrawingRead readDrawing(const QByteArray& bytes, std::vector<DrawingItem>* out,
                        imaging::PictureBudget* budget = nullptr);
// The same, true only when every object is read.
bool readDrawingSvg(const QByteArray& bytes, std::vector<DrawingItem>* out);

// The enhanced metafile of a list of objects over the area `extent` (drawing units as device
// pixels of a 96 dots-per-inch reference).
QByteArray writeDrawingEmf(const std::vector<DrawingItem>& items, const QRectF& extent);

}  // namespace quendra::patients
