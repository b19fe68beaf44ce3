/*
 * Implements two picture widgets. PictureBox shows the back colour, the picture, a persistent
 * layer and an overlay, stacked in that order. Each drawing call converts its scale units to whole
 * pixels through devicePoint. It then paints into the layer that layer() picks by autoRedraw,
 * moves the current position and asks for a repaint. Every picture change goes through
 * takePicture, which bumps the revision, drops both drawing layers and only then emits
 * pictureChanged. ImageBox keeps just a picture and its source bytes, and takes the picture's size
 * unless it stretches.
 */
#include "platform/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QResizeEvent>
#include <cmath>
#include <utility>

#include "common/Units.h"

namespace quendra {

namespace {

// 96 dots per inch over 0.0254 m per inch is about 3779.5 dots a metre, rounded to 3780.
constexpr int kDotsPerMeter96 = 3780;  // 96 DPI, so point sizes render as on a 96-DPI screen

// Every drawing layer and every text-measuring probe is made here, so fonts are measured and drawn
// against the same 96-DPI device.
QImage transparentLayer(const QSize& size)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.setDotsPerMeterX(kDotsPerMeter96);
    img.setDotsPerMeterY(kDotsPerMeter96);
    img.fill(Qt::transparent);
    return img;
}

// For example, width 3 with style 2 (dots) gives SolidLine, while style 5 stays NoPen at any
// width. Values outside 1..5 draw solid.
Qt::PenStyle penStyle(int drawStyle, int width)
{
    if (width > 1)  // styled lines exist only one pixel wide; wider lines are solid
        return drawStyle == 5 ? Qt::NoPen : Qt::SolidLine;
    switch (drawStyle) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

}  // namespace

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent), m_font(QStringLiteral("Arial"), 8)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// ---------------------------------------------------------------- picture

void PictureBox::setPicture(const QImage& picture)
{
    takePicture(picture, QByteArray());
}

void PictureBox::takePicture(const QImage& picture, QByteArray bytes, imaging::PictureGate unread)
{
    // Bytes survive with a null picture only when a cause is given and there are bytes.
    // setPicture(QImage()) passes empty bytes and Ok, so it clears m_bytes and leaves m_unread Ok.
    const bool keptUnread = picture.isNull() && unread != imaging::PictureGate::Ok && !bytes.isEmpty();
    m_picture = picture;
    m_bytes = picture.isNull() && !keptUnread ? QByteArray() : std::move(bytes);
    m_unread = keptUnread ? unread : imaging::PictureGate::Ok;
    // The revision is bumped on every call, even when the same picture is set again.
    ++m_revision;
    dropLayer(m_persistent);
    dropLayer(m_overlay);
    update();
    emit pictureChanged();
}

PictureLoad PictureBox::loadPicture(const QString& fileName)
{
    PictureResult r = readPictureFile(fileName);
    // Any other status leaves the box untouched. Empty is taken like Ok, so the box takes whatever
    // image and bytes the result carries.
    if (r.status == PictureLoad::Ok || r.status == PictureLoad::Empty)
        takePicture(r.image, r.bytes);
    return r.status;
}

PictureLoad PictureBox::loadPictureData(const QByteArray& data)
{
    PictureResult r = readPictureData(data);
    if (r.status == PictureLoad::Ok || r.status == PictureLoad::Empty)
        takePicture(r.image, r.bytes);
    return r.status;
}

QByteArray PictureBox::storedPictureBytes() const
{
    return m_bytes.isEmpty() ? encodePng(m_picture) : m_bytes;
}

void PictureBox::loadStoredPicture(const QByteArray& bytes)
{
    const PictureResult r = readStoredPicture(bytes);
    // The bytes test comes from the caller's argument, not from the result. Stored bytes that fail
    // to decode are kept rather than taken as no picture.
    if (r.image.isNull() && !bytes.isEmpty()) {
        // a stored picture that cannot be shown is still stored: kept, so nothing takes it for none.
        // (`bytes` may be the binding's own copy, which it refreshes from this box when told of the
        // change: they are copied before, and the box holds them before it tells.)
        imaging::PictureGate why = r.status == PictureLoad::Stopped ? imaging::PictureGate::Stopped : r.gate;
        // takePicture keeps bytes only when the cause is not Ok. Without this, a refused decode
        // that reports Ok would lose the stored bytes.
        if (why == imaging::PictureGate::Ok)
            why = imaging::PictureGate::Invalid;  // (refused, whatever the decode said)
        takePicture(QImage(), QByteArray(bytes), why);
        return;
    }
    takePicture(r.image, r.bytes);
}

QImage PictureBox::image() const
{
    // The image is at least 1×1, so a zero-sized box still gives a non-null image. It is opaque
    // RGB32 and leaves the overlay out.
    QImage img(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    img.setDotsPerMeterX(kDotsPerMeter96);
    img.setDotsPerMeterY(kDotsPerMeter96);
    img.fill(m_backColor);
    QPainter p(&img);
    if (!m_picture.isNull())
        p.drawImage(0, 0, m_picture);
    if (m_persistent.inked)
        p.drawImage(0, 0, m_persistent.image);
    return img;
}

QImage PictureBox::composite() const
{
    QImage img = image();
    if (m_overlay.inked) {
        QPainter p(&img);
        p.drawImage(0, 0, m_overlay.image);
    }
    return img;
}

void PictureBox::setBackColor(const QColor& c)
{
    m_backColor = c;
    update();
}

// ---------------------------------------------------------------- scale

void PictureBox::setScaleMode(ScaleMode mode)
{
    // The extents are read before m_scaleMode changes, because scaleLeft and the others still
    // answer for the old mode. For example, Twips on a 200×100 box becomes user scale 0, 0, 3000,
    // 1500.
    if (mode == ScaleMode::User && m_scaleMode != ScaleMode::User) {
        // Keep the coordinates as they are until setScale is called.
        const double l = scaleLeft(), t = scaleTop(), w = scaleWidth(), h = scaleHeight();
        m_userLeft = l;
        m_userTop = t;
        m_userWidth = w;
        m_userHeight = h;
    }
    m_scaleMode = mode;
}

void PictureBox::setScale(double left, double top, double width, double height)
{
    m_scaleMode = ScaleMode::User;
    m_userLeft = left;
    m_userTop = top;
    // A zero extent becomes 1 so that unitsPerPixel never divides to zero. A negative extent is
    // kept and flips the axis.
    m_userWidth = width == 0 ? 1 : width;
    m_userHeight = height == 0 ? 1 : height;
}

double PictureBox::unitsPerPixelX() const
{
    switch (m_scaleMode) {
    case ScaleMode::Twips: return TwipsPerPixel;
    case ScaleMode::Pixels: return 1.0;
    case ScaleMode::Millimetres: return MmPerPixel;
    // A box narrower than one pixel counts as one. For example, a user width of 3000 over 200
    // pixels gives 15 units a pixel.
    case ScaleMode::User: return m_userWidth / double(qMax(1, width()));
    }
    return 1.0;
}

double PictureBox::unitsPerPixelY() const
{
    switch (m_scaleMode) {
    case ScaleMode::Twips: return TwipsPerPixel;
    case ScaleMode::Pixels: return 1.0;
    case ScaleMode::Millimetres: return MmPerPixel;
    case ScaleMode::User: return m_userHeight / double(qMax(1, height()));
    }
    return 1.0;
}

double PictureBox::scaleLeft() const
{
    return m_scaleMode == ScaleMode::User ? m_userLeft : 0.0;
}

double PictureBox::scaleTop() const
{
    return m_scaleMode == ScaleMode::User ? m_userTop : 0.0;
}

double PictureBox::scaleWidth() const
{
    // Outside user mode the extent is the pixel size times units per pixel. For example, 200
    // pixels in Twips gives 3000.
    return m_scaleMode == ScaleMode::User ? m_userWidth : width() * unitsPerPixelX();
}

double PictureBox::scaleHeight() const
{
    return m_scaleMode == ScaleMode::User ? m_userHeight : height() * unitsPerPixelY();
}

QPointF PictureBox::toPixels(const QPointF& u) const
{
    // For example, with user left 10 and width 100 over 200 pixels (0.5 units a pixel), x = 60
    // maps to (60 − 10) / 0.5 = 100 pixels.
    return {(u.x() - scaleLeft()) / unitsPerPixelX(), (u.y() - scaleTop()) / unitsPerPixelY()};
}

QPointF PictureBox::fromPixels(const QPointF& px) const
{
    return {scaleLeft() + px.x() * unitsPerPixelX(), scaleTop() + px.y() * unitsPerPixelY()};
}

QPoint PictureBox::devicePoint(double x, double y) const
{
    const QPointF p = toPixels(QPointF(x, y));
    // std::lround rounds halves away from zero, so 2.5 becomes 3 and −2.5 becomes −3.
    return {int(std::lround(p.x())), int(std::lround(p.y()))};
}

// ---------------------------------------------------------------- drawing

void PictureBox::ensureLayer(DrawingLayer& l)
{
    // A layer never shrinks here; it only grows to cover the box. An uninked layer is blank, so
    // its old pixels need not be copied.
    const QSize want = size().expandedTo(QSize(1, 1));
    if (l.image.isNull()) {
        l.image = transparentLayer(want);
        l.inked = false;
    } else if (l.image.width() < want.width() || l.image.height() < want.height()) {
        QImage bigger = transparentLayer(l.image.size().expandedTo(want));
        if (l.inked) {
            QPainter p(&bigger);
            p.drawImage(0, 0, l.image);
        }
        l.image = bigger;
    }
}

// Fresh memory costs a page fault a page, more than drawing a whole trace: a layer of the box's
// size is cleared in place and kept; one of another size (the box was resized) is let go.
void PictureBox::dropLayer(DrawingLayer& l)
{
    // A layer left larger after the box shrank is let go here. A null layer has size 0×0, never
    // the box's size of at least 1×1, so it stays null.
    if (l.image.size() != size().expandedTo(QSize(1, 1)))
        l.image = QImage();
    else if (l.inked)
        l.image.fill(Qt::transparent);
    l.inked = false;
}

// Every drawing goes through here, so the layer it returns counts as drawn into.
QImage& PictureBox::layer()
{
    // The target layer is chosen per call, so turning autoRedraw off or on does not move what was
    // already drawn.
    DrawingLayer& l = m_autoRedraw ? m_persistent : m_overlay;
    ensureLayer(l);
    // The layer is marked inked before anything is painted, so it is shown and composited even if
    // the call draws nothing visible.
    l.inked = true;
    return l.image;
}

QPen PictureBox::pen(const QColor& c) const
{
    QPen p(c, m_drawWidth, penStyle(m_drawStyle, m_drawWidth), Qt::RoundCap, Qt::RoundJoin);
    return p;
}

QBrush PictureBox::fillBrush() const
{
    // Style 1, the default, falls through to NoBrush like any unlisted value, so shapes are hollow
    // unless a fill style is set.
    switch (m_fillStyle) {
    case 0: return QBrush(m_fillColor, Qt::SolidPattern);
    case 2: return QBrush(m_fillColor, Qt::HorPattern);
    case 3: return QBrush(m_fillColor, Qt::VerPattern);
    case 4: return QBrush(m_fillColor, Qt::BDiagPattern);
    case 5: return QBrush(m_fillColor, Qt::FDiagPattern);
    case 6: return QBrush(m_fillColor, Qt::CrossPattern);
    case 7: return QBrush(m_fillColor, Qt::DiagCrossPattern);
    default: return Qt::NoBrush;
    }
}

void PictureBox::line(double x1, double y1, double x2, double y2, std::optional<QColor> color,
                      LineBox box)
{
    const QColor c = color.value_or(m_foreColor);
    const QPoint a = devicePoint(x1, y1);
    const QPoint b = devicePoint(x2, y2);
    {
        // The painter lives in its own block so that it finishes with the layer before update()
        // schedules a repaint.
        QPainter p(&layer());
        if (box == LineBox::None) {
            p.setPen(pen(c));
            // A line whose ends round to the same pixel is drawn as a single dot instead of a
            // zero-length line.
            if (a == b)
                p.drawPoint(a);
            else
                p.drawLine(a, b);
        } else {
            // normalized() lets the two corners come in any order, for example from bottom-right
            // to top-left.
            const QRect r = QRect(a, b).normalized();
            if (box == LineBox::FilledBox) {
                p.fillRect(r.adjusted(0, 0, 1, 1), c);
            } else {
                p.setPen(pen(c));
                p.setBrush(fillBrush());
                // The outline uses the drawing pen and the inside uses the fill style, so style 1
                // gives an empty box.
                p.drawRect(r);
            }
        }
    }
    // The current position keeps the unrounded end point in scale units, not the rounded pixel.
    m_currentX = x2;
    m_currentY = y2;
    update();
}

void PictureBox::lineTo(double x2, double y2, std::optional<QColor> color, LineBox box)
{
    line(m_currentX, m_currentY, x2, y2, color, box);
}

void PictureBox::circle(double x, double y, double radius, std::optional<QColor> color)
{
    const QColor c = color.value_or(m_foreColor);
    const QPoint centre = devicePoint(x, y);
    // The radius is converted with the x scale only, so the circle is round in pixels even when
    // the y scale differs. abs() keeps a negative user scale from giving a negative radius.
    const double r = std::abs(radius / unitsPerPixelX());
    {
        QPainter p(&layer());
        p.setPen(pen(c));
        p.setBrush(fillBrush());
        p.drawEllipse(QPointF(centre), r, r);
    }
    m_currentX = x;
    m_currentY = y;
    update();
}

void PictureBox::pset(double x, double y, std::optional<QColor> color)
{
    const QColor c = color.value_or(m_foreColor);
    const QPoint at = devicePoint(x, y);
    {
        QPainter p(&layer());
        if (m_drawWidth <= 1) {
            p.setPen(QPen(c, 1));
            p.drawPoint(at);
        } else {
            // A round dot DrawWidth pixels across, centred on the pixel (symmetric for odd
            // widths, which a rasterised ellipse of that size is not).
            p.setPen(QPen(c, 1));
            const int w = m_drawWidth;
            // For example, w = 4 gives centre 1.5 and limit 4. The corner (0,0) scores 2.25 + 2.25
            // = 4.5 and is left out, so the dot has 12 pixels. w = 3 fills its whole 3×3 square.
            const double centre = (w - 1) / 2.0;
            const double limit = (w / 2.0) * (w / 2.0);
            const QPoint origin = at - QPoint(int(centre), int(centre));
            for (int j = 0; j < w; ++j)
                for (int i = 0; i < w; ++i)
                    if ((i - centre) * (i - centre) + (j - centre) * (j - centre) <= limit)
                        p.drawPoint(origin + QPoint(i, j));
        }
    }
    m_currentX = x;
    m_currentY = y;
    update();
}

void PictureBox::drawText(const QString& text, bool newLine)
{
    // CRLF becomes LF before splitting, so '\r' is not drawn. A lone '\r' stays in the text.
    const QStringList lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"))
                                  .split(QLatin1Char('\n'));
    QImage& target = layer();
    QPainter p(&target);
    p.setFont(m_font);
    p.setPen(m_foreColor);
    // Text is measured against the target layer so that its metrics match the 96-DPI surface it is
    // drawn on.
    const QFontMetricsF fm(m_font, &target);
    for (int i = 0; i < lines.size(); ++i) {
        const QPoint at = devicePoint(m_currentX, m_currentY);
        // drawText places the baseline, so adding the ascent puts the top of the text at the
        // current position.
        p.drawText(QPointF(at.x(), at.y() + fm.ascent()), lines[i]);
        const bool last = i == lines.size() - 1;
        if (last && !newLine) {
            // Only the last line of printContinue stays on the line. For example, "a\nb" moves
            // down once after "a" and ends just after "b".
            m_currentX += fm.horizontalAdvance(lines[i]) * unitsPerPixelX();
        } else {
            // X goes back to the scale's left edge, not to the X where the text started.
            m_currentX = scaleLeft();
            m_currentY += fm.height() * unitsPerPixelY();
        }
    }
    update();
}

void PictureBox::print(const QString& text)
{
    drawText(text, true);
}

void PictureBox::printContinue(const QString& text)
{
    drawText(text, false);
}

double PictureBox::textWidth(const QString& text) const
{
    // The probe has the same 96-DPI setting as the layers, so the measurement agrees with what
    // drawText advances.
    QImage probe = transparentLayer(QSize(1, 1));
    return QFontMetricsF(m_font, &probe).horizontalAdvance(text) * unitsPerPixelX();
}

double PictureBox::textHeight(const QString& text) const
{
    QImage probe = transparentLayer(QSize(1, 1));
    // Lines are counted by '\n', so the default "X" is one line and "a\nb" is two.
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    return QFontMetricsF(m_font, &probe).height() * lines * unitsPerPixelY();
}

void PictureBox::cls()
{
    // With autoRedraw off, the persistent drawing survives cls(); only the overlay is cleared.
    if (m_autoRedraw)
        dropLayer(m_persistent);
    dropLayer(m_overlay);
    m_currentX = scaleLeft();
    m_currentY = scaleTop();
    update();
}

QColor PictureBox::point(double x, double y) const
{
    const QPoint at = devicePoint(x, y);
    // Only the client area counts. A point inside it that lies beyond a smaller picture shows the
    // back colour.
    if (!rect().contains(at))
        return {};
    QColor c = m_backColor;
    // Each shown layer is blended over the colour so far, starting from the back colour, in the
    // same order as paintEvent.
    auto over = [&](const QImage& img) {
        if (img.isNull() || !img.rect().contains(at))
            return;
        const QColor top = img.pixelColor(at);
        if (top.alpha() == 255) {
            c = top;
        } else if (top.alpha() > 0) {
            const double a = top.alphaF();
            c = QColor::fromRgbF(top.redF() * a + c.redF() * (1 - a),
                                 top.greenF() * a + c.greenF() * (1 - a),
                                 top.blueF() * a + c.blueF() * (1 - a));
        }
    };
    over(m_picture);
    if (m_persistent.inked)
        over(m_persistent.image);
    if (m_overlay.inked)
        over(m_overlay.image);
    // The alpha is forced to 255 because the surface shown is opaque.
    c.setAlpha(255);
    return c;
}

void PictureBox::apply(const DrawCommand& command)
{
    std::visit(
        [this](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            // Each command calls the public method of the same effect, so it moves the current
            // position and redraws as a direct call would.
            if constexpr (std::is_same_v<T, draw::Line>) {
                line(c.from.x(), c.from.y(), c.to.x(), c.to.y(), c.color, c.box);
            } else if constexpr (std::is_same_v<T, draw::Circle>) {
                circle(c.centre.x(), c.centre.y(), c.radius, c.color);
            } else if constexpr (std::is_same_v<T, draw::PSet>) {
                pset(c.at.x(), c.at.y(), c.color);
            } else if constexpr (std::is_same_v<T, draw::Text>) {
                // A text command without a position prints at the current one. It always ends on a
                // new line, as print() does.
                if (c.at) {
                    m_currentX = c.at->x();
                    m_currentY = c.at->y();
                }
                print(c.text);
            } else if constexpr (std::is_same_v<T, draw::ForeColor>) {
                setForeColor(c.color);
            } else if constexpr (std::is_same_v<T, draw::DrawWidth>) {
                setDrawWidth(c.pixels);
            } else if constexpr (std::is_same_v<T, draw::DrawStyle>) {
                setDrawStyle(c.style);
            } else if constexpr (std::is_same_v<T, draw::FillStyle>) {
                setFillStyle(c.style);
            } else if constexpr (std::is_same_v<T, draw::FillColor>) {
                setFillColor(c.color);
            } else if constexpr (std::is_same_v<T, draw::Font>) {
                setDrawFont(c.font);
            } else if constexpr (std::is_same_v<T, draw::Cls>) {
                cls();
            }
        },
        command);
}

// Commands run in order, so a colour or width command affects only the drawing commands after it.
void PictureBox::replay(const std::vector<DrawCommand>& commands)
{
    for (const DrawCommand& c : commands)
        apply(c);
}

// ---------------------------------------------------------------- widget

void PictureBox::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    // Only the exposed area is filled. WA_OpaquePaintEvent, set in the constructor, tells Qt this
    // handler covers it, so Qt erases nothing first.
    p.fillRect(e->rect(), m_backColor);
    if (!m_picture.isNull())
        p.drawImage(0, 0, m_picture);
    if (m_persistent.inked)
        p.drawImage(0, 0, m_persistent.image);
    if (m_overlay.inked)
        p.drawImage(0, 0, m_overlay.image);
}

void PictureBox::resizeEvent(QResizeEvent* e)
{
    // Layers that exist are grown to the new size and never shrunk. Drawing beyond a shrunken edge
    // comes back if the box grows again before a drop lets the layer go.
    QWidget::resizeEvent(e);
    // What was drawn stays when the box grows.
    for (DrawingLayer* l : {&m_persistent, &m_overlay})
        if (!l->image.isNull())
            ensureLayer(*l);
}

void PictureBox::mousePressEvent(QMouseEvent* e)
{
    // Every press starts a fresh click, so a leftover double-click flag cannot swallow a later
    // click.
    m_secondClick = false;
    const QPointF u = fromPixels(e->position());
    emit mouseDown(e->button(), e->modifiers(), u.x(), u.y());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* e)
{
    const QPointF u = fromPixels(e->position());
    emit mouseUp(e->button(), e->modifiers(), u.x(), u.y());
    // Qt delivers press, release, double-click, release, so the second release must not report a
    // second click.
    if (m_secondClick)
        m_secondClick = false;
    else if (rect().contains(e->position().toPoint()))
        emit click(e->button());
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    m_secondClick = true;
    emit dblClick(e->button());
}

void PictureBox::mouseMoveEvent(QMouseEvent* e)
{
    const QPointF u = fromPixels(e->position());
    emit mouseMove(e->buttons(), e->modifiers(), u.x(), u.y());
}

// ---------------------------------------------------------------- ImageBox

ImageBox::ImageBox(QWidget* parent) : QWidget(parent) {}

void ImageBox::setPicture(const QImage& picture)
{
    takePicture(picture, QByteArray());
}

void ImageBox::takePicture(const QImage& picture, const QByteArray& bytes)
{
    m_picture = picture;
    // Unlike PictureBox, bytes are never kept without a picture, so stored bytes that cannot be
    // decoded are lost here.
    m_bytes = picture.isNull() ? QByteArray() : bytes;
    ++m_revision;
    // Without stretching, the widget takes the picture's size.
    if (!m_stretch && !m_picture.isNull())
        resize(m_picture.size());
    update();
    emit pictureChanged();
}

PictureLoad ImageBox::loadPicture(const QString& fileName)
{
    PictureResult r = readPictureFile(fileName);
    if (r.status == PictureLoad::Ok || r.status == PictureLoad::Empty)
        takePicture(r.image, r.bytes);
    return r.status;
}

PictureLoad ImageBox::loadPictureData(const QByteArray& data)
{
    PictureResult r = readPictureData(data);
    if (r.status == PictureLoad::Ok || r.status == PictureLoad::Empty)
        takePicture(r.image, r.bytes);
    return r.status;
}

QByteArray ImageBox::storedPictureBytes() const
{
    return m_bytes.isEmpty() ? encodePng(m_picture) : m_bytes;
}

void ImageBox::loadStoredPicture(const QByteArray& bytes)
{
    const PictureResult r = readStoredPicture(bytes);
    // The result is taken whatever its status, so a stored picture that fails to decode empties
    // the box.
    takePicture(r.image, r.bytes);
}

void ImageBox::setStretch(bool on)
{
    m_stretch = on;
    // Turning stretch off resizes the widget to the picture, as taking a picture does.
    if (!m_stretch && !m_picture.isNull())
        resize(m_picture.size());
    update();
}

void ImageBox::setKeepAspect(bool on)
{
    m_keepAspect = on;
    update();
}

void ImageBox::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_stretch) {
        p.drawImage(0, 0, m_picture);
        return;
    }
    QRect target = rect();
    if (m_keepAspect) {
        // For example, a 400×200 picture in a 300×300 view scales to 300×150 and is placed 75
        // pixels down.
        const QSize s = m_picture.size().scaled(rect().size(), Qt::KeepAspectRatio);
        target = QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s);
    }
    p.drawImage(target, m_picture);
}

void ImageBox::mouseReleaseEvent(QMouseEvent* e)
{
    if (rect().contains(e->position().toPoint()))
        emit click();
}

void ImageBox::mouseDoubleClickEvent(QMouseEvent*)
{
    emit dblClick();
}

}  // namespace quendra
