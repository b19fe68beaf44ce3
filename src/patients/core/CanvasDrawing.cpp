/*
 * Holds the editor's drawing as an ordered list of objects painted first to last, so the front of
 * the list lies underneath and the back on top; the canvas's own picture goes to the front. Each
 * object gets a number from a counter that only rises, and edits find objects by that number or by
 * their selected flag, then emit changed. Pictures are charged against one shared budget before
 * they are taken. Objects added on top are first matched against held ones, so that a copy stored
 * alike is not laid twice.
 */
#include "patients/core/CanvasDrawing.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QPainterPathStroker>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "imaging/core/PictureGuard.h"

namespace quendra::patients {

namespace {

// The pixel size is rounded and kept at 1 or more: 16.4 gives 16, and 0.3 gives 1.
QFont drawingTextFont(double pixelSize)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    return f;
}

// A turn of `degrees` (clockwise on the screen) about `centre`.
QTransform turnAbout(QPointF centre, double degrees)
{
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(degrees);
    t.translate(-centre.x(), -centre.y());
    return t;
}

bool isVector(const DrawingItem& item)
{
    return item.kind != DrawingItem::Kind::Text && item.kind != DrawingItem::Kind::Picture;
}

QPen drawingPen(const DrawingItem& item)
{
    QPen pen(item.colour, item.width);  // width 0: the device's thinnest line
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

}  // namespace

// A text or picture box is turned about its own centre, so its shape is a rotated rectangle rather
// than the axis-aligned box.
QPainterPath DrawingItem::shape() const
{
    if (isVector(*this))
        return path;
    QPainterPath p;
    p.addRect(box);
    return turnAbout(box.center(), angle).map(p);
}

QRectF DrawingItem::bounds() const
{
    // Text and picture bounds come from the turned shape, so a turned box has a wider bounding
    // rectangle than its unturned box.
    if (kind == Kind::Picture || kind == Kind::Text)
        return shape().boundingRect();
    // the control points of a curve do not count, only where the line goes
    const double grow = std::max(width, 1) / 2.0;
    // The path bounds grow by half the pen width on each side, with width 0 counted as 1: a width
    // of 3 grows each side by 1.5.
    return path.boundingRect().adjusted(-grow, -grow, grow, grow);
}

void paintItem(QPainter& painter, const DrawingItem& item)
{
    painter.save();
    switch (item.kind) {
    case DrawingItem::Kind::Text: {
        // The painter is moved to the box centre and turned, and the box is drawn centred on the
        // origin; restore undoes both for the next item.
        painter.translate(item.box.center());
        painter.rotate(item.angle);
        painter.setFont(drawingTextFont(item.textSize));
        painter.setPen(item.colour);
        const QRectF at(-item.box.width() / 2, -item.box.height() / 2, item.box.width(), item.box.height());
        painter.drawText(at, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, item.text);
        break;
    }
    case DrawingItem::Kind::Picture: {
        painter.translate(item.box.center());
        painter.rotate(item.angle);
        // Smoothing is used only when the picture is turned; an unturned picture is drawn as it
        // is.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, item.angle != 0);
        const QRectF at(-item.box.width() / 2, -item.box.height() / 2, item.box.width(), item.box.height());
        painter.drawImage(at, item.picture);
        break;
    }
    default:
        // The path-carrying kinds are drawn antialiased with no fill, so a rectangle or outline
        // shows only its line.
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(drawingPen(item));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(item.path);
        break;
    }
    painter.restore();
}

CanvasDrawing::CanvasDrawing(QObject* parent) : QObject(parent) {}

const DrawingItem* CanvasDrawing::item(int number) const
{
    for (const DrawingItem& i : m_items)
        if (i.number == number)
            return &i;
    return nullptr;
}

DrawingItem* CanvasDrawing::find(int number)
{
    for (DrawingItem& i : m_items)
        if (i.number == number)
            return &i;
    return nullptr;
}

void CanvasDrawing::notify()
{
    emit changed();
}

void CanvasDrawing::setPen(const QColor& colour, int width)
{
    m_penColour = colour;
    // For example, a width of 5 becomes 3 and a width of -1 becomes 0.
    m_penWidth = std::clamp(width, 0, 3);
}

// Each new object gets the next number, starts unselected, goes on top and becomes the current
// object.
int CanvasDrawing::insert(DrawingItem item)
{
    item.number = m_next++;
    item.selected = false;
    m_items.push_back(std::move(item));
    m_current = m_items.back().number;
    notify();
    return m_current;
}

qint64 CanvasDrawing::picturesCost() const
{
    qint64 cost = 0;
    for (const DrawingItem& i : m_items)
        if (i.kind == DrawingItem::Kind::Picture)
            cost += pictureCost(i.picture);
    return cost;
}

qint64 CanvasDrawing::picturesCostWith(const QImage& picture, bool asCanvasPicture) const
{
    // As the canvas's picture, the new picture replaces the background, so the background's cost
    // is taken off before the new cost is added.
    qint64 others = picturesCost();
    if (asCanvasPicture)
        for (const DrawingItem& i : m_items)
            if (i.background)
                others -= pictureCost(i.picture);
    return others + pictureCost(picture);
}

bool CanvasDrawing::pictureFits(const QImage& picture, bool asCanvasPicture) const
{
    return picturesCostWith(picture, asCanvasPicture) <= drawingPicturesCap();
}

bool CanvasDrawing::setPicture(const QImage& picture)
{
    // A null picture skips the fit check, since removing the background only frees budget.
    if (!picture.isNull() && !pictureFits(picture, true))
        return false;
    // The old background is removed before the new one is inserted, so at most one item is marked
    // as background.
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(), [](const DrawingItem& i) { return i.background; }),
                  m_items.end());
    if (!picture.isNull()) {
        DrawingItem bg;
        bg.kind = DrawingItem::Kind::Picture;
        bg.picture = picture;
        bg.box = QRectF(QPointF(0, 0), QSizeF(picture.size()));
        bg.background = true;
        bg.number = m_next++;
        // Put at the front, the background is painted first, under everything, and objectAt
        // reaches it last. m_current is left unchanged.
        m_items.insert(m_items.begin(), std::move(bg));
    }
    notify();
    return true;
}

bool CanvasDrawing::hasPicture() const
{
    return std::any_of(m_items.begin(), m_items.end(),
                       [](const DrawingItem& i) { return i.kind == DrawingItem::Kind::Picture; });
}

bool CanvasDrawing::addPicture(const QImage& picture)
{
    if (picture.isNull())
        return false;
    // A one-item list lets the duplicate check used for stored drawings decide whether this
    // picture is already held.
    std::vector<DrawingItem> p(1);
    p[0].kind = DrawingItem::Kind::Picture;
    p[0].picture = picture;
    p[0].box = QRectF(QPointF(0, 0), QSizeF(picture.size()));
    dropObjectsHeld(p);
    // When the picture is already held, true is returned with nothing changed and no signal
    // emitted.
    if (p.empty())
        return true;  // held already
    if (!pictureFits(picture))
        return false;
    insert(std::move(p[0]));
    return true;
}

void CanvasDrawing::dropObjectsHeld(std::vector<DrawingItem>& objects) const
{
    if (m_items.empty() || objects.empty())
        return;
    // each object's form written once: a drawing of many objects is compared in one pass
    QHash<QByteArray, QList<const DrawingItem*>> held;
    for (const DrawingItem& i : m_items)
        held[storedObjectForm(i)].append(&i);
    // a held object stands for one copy only: a line stored twice over one held comes back twice
    std::erase_if(objects, [&held](const DrawingItem& o) {
        const auto alike = held.find(storedObjectForm(o));
        if (alike == held.end())
            return false;
        QList<const DrawingItem*>& copies = alike.value();
        const auto same = std::find_if(copies.begin(), copies.end(),
                                       [&o](const DrawingItem* h) { return sameStoredContent(*h, o); });
        if (same == copies.end())
            return false;
        // The matched held item leaves its group, so it cannot match a second object. For example,
        // a drawing holding one line L receives L twice: the first copy is dropped and the second
        // is kept.
        copies.erase(same);
        return true;
    });
}

bool CanvasDrawing::addObjects(std::vector<DrawingItem> objects, bool replace)
{
    if (objects.empty())
        return false;
    // With replace, every object is kept, since the held ones are about to go.
    if (!replace)
        dropObjectsHeld(objects);
    // With replace, the current pictures leave, so the cost starts at 0; otherwise only the
    // objects left after the duplicate check are added to what is held.
    qint64 cost = replace ? 0 : picturesCost();
    for (const DrawingItem& i : objects)
        if (i.kind == DrawingItem::Kind::Picture)
            cost += pictureCost(i.picture);
    if (cost > drawingPicturesCap())
        return false;
    place(std::move(objects), replace);
    return true;
}

bool CanvasDrawing::holdsExactly(const std::vector<DrawingItem>& objects) const
{
    // The four-iterator form also needs both lists to be the same length.
    return std::equal(m_items.begin(), m_items.end(), objects.begin(), objects.end(), sameStoredObject);
}

void CanvasDrawing::place(std::vector<DrawingItem> objects, bool replace)
{
    if (objects.empty())
        return;  // all held already: the drawing is as it was
    // With replace, the current number is reset before the new objects are numbered.
    if (replace) {
        m_items.clear();
        m_current = 0;
    }
    for (DrawingItem& i : objects) {
        // Placed objects are never the canvas's own picture, even when they come from one.
        i.background = false;
        i.number = m_next++;
        i.selected = false;
        m_items.push_back(std::move(i));
    }
    m_current = m_items.back().number;
    notify();
}

DrawingRead CanvasDrawing::addDrawing(const QByteArray& bytes, bool replace)
{
    // the drawing's pictures and the ones read share the budget: what is stored again reads again
    imaging::PictureBudget budget;
    // The budget is first charged with the pictures held now, so the pictures read get only what
    // is left.
    budget.take(picturesCost());
    std::vector<DrawingItem> read;
    DrawingRead result = readDrawing(bytes, &read, &budget);
    // When reading fails, its status is returned and the drawing stays as it was.
    if (!result)
        return result;
    if (read.empty())
        return {DrawingRead::Empty};
    if (!replace)
        dropObjectsHeld(read);
    // When every object read was already held, place does nothing and Read is still returned.
    place(std::move(read), replace);
    return result;
}

int CanvasDrawing::addLine(QPointF from, QPointF to)
{
    DrawingItem i;
    i.kind = DrawingItem::Kind::Line;
    i.path.moveTo(from);
    i.path.lineTo(to);
    i.colour = m_penColour;
    i.width = m_penWidth;
    return insert(std::move(i));
}

int CanvasDrawing::addRectangle(const QRectF& rect)
{
    DrawingItem i;
    i.kind = DrawingItem::Kind::Rectangle;
    // Normalizing gives a positive size to a rectangle dragged up or to the left.
    i.path.addRect(rect.normalized());
    i.colour = m_penColour;
    i.width = m_penWidth;
    return insert(std::move(i));
}

int CanvasDrawing::addBezier(QPointF start, QPointF c1, QPointF c2, QPointF end)
{
    DrawingItem i;
    i.kind = DrawingItem::Kind::Bezier;
    i.path.moveTo(start);
    i.path.cubicTo(c1, c2, end);
    i.colour = m_penColour;
    i.width = m_penWidth;
    return insert(std::move(i));
}

int CanvasDrawing::addOutline(const QPainterPath& path, const QColor& colour, int width)
{
    DrawingItem i;
    i.kind = DrawingItem::Kind::Outline;
    i.path = path;
    i.colour = colour;
    // The outline keeps its own colour, but its width is clamped to 0..3 as the pen's is.
    i.width = std::clamp(width, 0, 3);
    return insert(std::move(i));
}

int CanvasDrawing::addText(QPointF at, const QString& text)
{
    DrawingItem i;
    i.kind = DrawingItem::Kind::Text;
    i.text = text;
    i.textSize = kTextSize;
    i.colour = m_penColour;
    const QFontMetricsF fm(drawingTextFont(i.textSize));
    // The box is at least 1 wide, so an empty text still has a box to hit and select.
    i.box = QRectF(at, QSizeF(std::max(1.0, fm.horizontalAdvance(text)), fm.height()));
    return insert(std::move(i));
}

void CanvasDrawing::setText(int number, const QString& text)
{
    DrawingItem* i = find(number);
    // A missing number or a non-text object is ignored, with no signal emitted.
    if (!i || i->kind != DrawingItem::Kind::Text)
        return;
    const QFontMetricsF fm(drawingTextFont(i->textSize));
    const QPointF centre = i->box.center();
    i->text = text;
    i->box.setSize(QSizeF(std::max(1.0, fm.horizontalAdvance(text)), fm.height()));
    // The box is resized about its old centre, which is also the point it turns about, so a turned
    // text stays in place.
    i->box.moveCenter(centre);
    notify();
}

int CanvasDrawing::objectAt(QPointF point, double tolerance) const
{
    // The search runs from the back of the list, so the topmost object wins.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        const DrawingItem& i = *it;
        if (!isVector(i)) {
            if (i.shape().contains(point))
                return i.number;
            continue;
        }
        QPainterPathStroker stroker;
        // The stroke is the line width (at least 1) plus the tolerance on each side. For example,
        // width 1 with tolerance 4 gives a 9-wide band, 4.5 on each side of the line.
        stroker.setWidth(std::max(i.width, 1) + 2 * tolerance);
        if (stroker.createStroke(i.path).contains(point))
            return i.number;
        // a closed outline (a tooth) is taken by its inside too
        if (i.kind == DrawingItem::Kind::Outline && i.path.contains(point))
            return i.number;
    }
    // 0 can never be an object's number, since numbering starts at kFirstNumber.
    return 0;
}

void CanvasDrawing::select(int number, bool addToSelection)
{
    for (DrawingItem& i : m_items) {
        // Without addToSelection every other object is deselected, so a number that is not held
        // clears the selection.
        if (i.number == number)
            i.selected = true;
        else if (!addToSelection)
            i.selected = false;
    }
    notify();
}

void CanvasDrawing::selectWithin(const QRectF& rect, bool addToSelection)
{
    const QRectF r = rect.normalized();
    for (DrawingItem& i : m_items) {
        // Only objects whose whole bounds fall inside are selected; a partly covered object is
        // not.
        if (r.contains(i.bounds()))
            i.selected = true;
        else if (!addToSelection)
            i.selected = false;
    }
    notify();
}

void CanvasDrawing::clearSelection()
{
    for (DrawingItem& i : m_items)
        i.selected = false;
    notify();
}

QList<int> CanvasDrawing::selection() const
{
    QList<int> out;
    for (const DrawingItem& i : m_items)
        if (i.selected)
            out << i.number;
    return out;
}

QRectF CanvasDrawing::selectionBounds() const
{
    QRectF r;
    for (const DrawingItem& i : m_items)
        if (i.selected)
            r = r.isNull() ? i.bounds() : r.united(i.bounds());
    return r;
}

namespace {
void moveItem(DrawingItem& i, QPointF delta)
{
    // Path kinds move their path; text and picture boxes move, and their angle is kept.
    if (isVector(i))
        i.path.translate(delta);
    else
        i.box.translate(delta);
}
}  // namespace

void CanvasDrawing::moveObject(int number, QPointF delta)
{
    if (DrawingItem* i = find(number)) {
        moveItem(*i, delta);
        notify();
    }
}

void CanvasDrawing::moveSelection(QPointF delta)
{
    for (DrawingItem& i : m_items)
        if (i.selected)
            moveItem(i, delta);
    notify();
}

void CanvasDrawing::rotateSelection(double degrees)
{
    const QRectF around = selectionBounds();
    // With nothing selected, the method returns without a signal.
    if (around.isNull())
        return;
    const QTransform t = turnAbout(around.center(), degrees);
    for (DrawingItem& i : m_items) {
        if (!i.selected)
            continue;
        if (isVector(i)) {
            i.path = t.map(i.path);
        } else {
            i.box.moveCenter(t.map(i.box.center()));
            // The box's centre moves along the turn and its angle builds up, wrapped by fmod: 350
            // + 20 gives 10, while a negative sum such as -30 keeps its sign.
            i.angle = std::fmod(i.angle + degrees, 360.0);
        }
    }
    notify();
}

int CanvasDrawing::deleteSelection()
{
    const auto before = m_items.size();
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(), [](const DrawingItem& i) { return i.selected; }),
                  m_items.end());
    const int gone = int(before - m_items.size());
    // The signal is emitted only when something was deleted.
    if (gone)
        notify();
    return gone;
}

bool CanvasDrawing::deleteObject(int number)
{
    const auto before = m_items.size();
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(),
                                 [number](const DrawingItem& i) { return i.number == number; }),
                  m_items.end());
    if (before == m_items.size())
        return false;
    notify();
    return true;
}

int CanvasDrawing::removeRadiograph()
{
    // Selected pictures decide the mode: when any picture is selected, only those go; otherwise
    // only the background goes.
    const bool pictureSelected = std::any_of(m_items.begin(), m_items.end(), [](const DrawingItem& i) {
        return i.selected && i.kind == DrawingItem::Kind::Picture;
    });
    const auto before = m_items.size();
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(),
                                 [pictureSelected](const DrawingItem& i) {
                                     if (pictureSelected)
                                         return i.selected && i.kind == DrawingItem::Kind::Picture;
                                     return i.background;
                                 }),
                  m_items.end());
    const int gone = int(before - m_items.size());
    if (gone)
        notify();
    return gone;
}

void CanvasDrawing::clear()
{
    // m_next is not reset, so numbers after a clear keep rising and never repeat earlier ones.
    m_items.clear();
    m_current = 0;
    notify();
}

void CanvasDrawing::styleSelection()
{
    for (DrawingItem& i : m_items) {
        if (!i.selected)
            continue;
        i.colour = m_penColour;
        // The pen width is already clamped to 0..3 by setPen.
        i.width = m_penWidth;
    }
    notify();
}

bool CanvasDrawing::selectionCopyFits() const
{
    qint64 copies = 0;
    for (const DrawingItem& i : m_items)
        if (i.selected && i.kind == DrawingItem::Kind::Picture)
            copies += pictureCost(i.picture);
    // A selection without pictures always fits; otherwise its picture copies are added to the full
    // current cost.
    return copies == 0 || picturesCost() + copies <= drawingPicturesCap();
}

QList<int> CanvasDrawing::duplicateSelection(const QColor& originalColour, const QColor& copyColour, QPointF offset)
{
    if (!selectionCopyFits())
        return {};
    std::vector<DrawingItem> copies;
    for (DrawingItem& i : m_items) {
        if (!i.selected)
            continue;
        // The originals are recoloured and deselected as they are copied, so afterwards only the
        // copies are selected.
        i.colour = originalColour;
        i.selected = false;
        DrawingItem c = i;
        c.colour = copyColour;
        // A copy of the canvas's own picture becomes an ordinary picture object moved by the
        // offset.
        c.background = false;
        moveItem(c, offset);
        c.number = m_next++;
        c.selected = true;
        copies.push_back(std::move(c));
    }
    QList<int> numbers;
    // The copies are appended only after the loop, since pushing into m_items while looping over
    // it would invalidate the loop.
    for (DrawingItem& c : copies) {
        numbers << c.number;
        m_items.push_back(std::move(c));
    }
    // With nothing selected, numbers stays empty and nothing changes, but the signal is still
    // emitted.
    if (!numbers.isEmpty())
        m_current = numbers.back();
    notify();
    return numbers;
}

QRectF CanvasDrawing::extent() const
{
    // Starting at 1 gives an empty drawing a 1×1 extent. Left and top edges are not counted, so
    // objects at negative coordinates add nothing.
    double right = 1, bottom = 1;
    for (const DrawingItem& i : m_items) {
        const QRectF b = i.bounds();
        right = std::max(right, b.right());
        bottom = std::max(bottom, b.bottom());
    }
    return QRectF(0, 0, std::ceil(right), std::ceil(bottom));
}

void CanvasDrawing::paint(QPainter& painter) const
{
    for (const DrawingItem& i : m_items)
        paintItem(painter, i);
}

QImage CanvasDrawing::render(const QColor& background) const
{
    // a drawing beyond what a picture field takes is rendered smaller, never allocated whole
    const QRectF e = extent();
    // For example, a 20000×20000 extent gives 32767/20000 ≈ 1.64 and the square root of (1e8/4e8)
    // = 0.5, so fit is 0.5 and the image is 10000×10000.
    const double fit = std::min({1.0, 32767 / e.width(), 32767 / e.height(),
                                 std::sqrt(100'000'000 / (e.width() * e.height()))});
    QImage out(std::max(1, int(e.width() * fit)), std::max(1, int(e.height() * fit)),
               QImage::Format_ARGB32_Premultiplied);
    out.fill(background);
    QPainter p(&out);
    // The scale lets every object be painted in drawing units whatever the image size.
    p.scale(fit, fit);
    paint(p);
    p.end();
    return out;
}

QByteArray CanvasDrawing::toEmf() const
{
    // The metafile covers the same origin-based extent that render uses.
    return writeDrawingEmf(m_items, extent());
}

}  // namespace quendra::patients
