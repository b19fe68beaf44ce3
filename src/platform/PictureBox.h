#pragma once
// quendra::PictureBox: the drawing surface of the windows (a picture box).
//
// Layers, bottom to top: the back colour, the picture (drawn unscaled from the top-left corner,
// cut at the edges), the persistent drawing and the overlay drawing.
//  - With autoRedraw (persistent drawing) on, drawing goes into the persistent layer, which is
//    part of image() (what "copy" and "save" take).
//  - With it off, drawing goes into an overlay that is shown but is not part of image().
//  - Setting the picture (or clearing it) drops both drawing layers: a new picture replaces
//    whatever was drawn before. cls() clears the layer of the current mode, keeps the picture,
//    and puts the current position at the scale's top-left corner.
//  - A dropped layer keeps its memory while the box keeps its size: it is cleared and drawn into
//    again, so a redraw (a trace replayed over a new picture) touches no fresh pages.
//
// Coordinates are in the surface's scale:
//  - ScaleMode::Twips: 15 twips a pixel;  ScaleMode::Pixels;
//  - ScaleMode::Millimetres: logical 96-DPI millimetres, 1 px = 25.4/96 mm, never the physical
//    DPI of the screen, so stored coordinates do not depend on the machine;
//  - ScaleMode::User: setScale(left, top, width, height) maps the client area (its size in
//    pixels) onto that rectangle (a negative height turns y upward).
// Points are rounded to whole pixels before drawing, as the original device did.
//
// Drawing state: foreColor, drawWidth (pixels), drawStyle, fillStyle, fillColor, font,
// currentX/currentY. line() moves the current position to the end point, circle() to the
// centre, pset() to the point; print() writes text with its top-left corner at the current
// position and moves to the start of the next line (printContinue keeps to the same line).
//
// Mouse: mouseDown, mouseUp, click, dblClick, mouseMove, in that order, positions in scale
// units. A double click gives mouseDown, mouseUp, click, dblClick, mouseUp.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>
#include <vector>

#include "platform/BoundControl.h"
#include "common/DrawCommand.h"
#include "platform/PictureFile.h"

namespace quendra {

enum class ScaleMode { User = 0, Twips = 1, Pixels = 3, Millimetres = 6 };

class PictureBox : public QWidget, public BindablePicture {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // ---- picture
    // Replaces the picture and drops the drawing. A null image empties the box.
    void setPicture(const QImage& picture);
    void clearPicture() { setPicture(QImage()); }
    const QImage& picture() const { return m_picture; }
    // A picture is shown (decoded). Whether one is stored is hasStoredPicture(): stored bytes the
    // decoder could not read show none, and are kept all the same.
    bool hasPicture() const { return !m_picture.isNull(); }
    bool hasStoredPicture() const { return !m_picture.isNull() || !m_bytes.isEmpty(); }
    // It shows the picture of these very stored bytes (loaded from them, not set by code since).
    bool showsStored(const QByteArray& bytes) const
    {
        return !m_picture.isNull() && !bytes.isEmpty() && m_bytes == bytes;
    }
    // Why the stored bytes it holds show no picture (Ok when they do, or when none are held).
    imaging::PictureGate unreadBecause() const { return m_unread; }
    // Loads a picture file (an empty name empties the box). On failure nothing changes.
    PictureLoad loadPicture(const QString& fileName);
    PictureLoad loadPictureData(const QByteArray& data);
    // The picture as stored with a record: the bytes it was loaded from, or PNG for a picture
    // set by code; empty for none. loadStoredPicture shows stored bytes, the caller waiting for
    // their decode (readStoredPicture: the box with Stop once it is long); bytes that cannot be
    // shown, or whose decode was stopped, show no picture and stay held as they came (stored
    // again as they are).
    // pictureRevision changes whenever the picture is set or cleared. A data control binds the
    // box to a picture field through these (BindablePicture).
    QByteArray storedPictureBytes() const override;
    void loadStoredPicture(const QByteArray& bytes) override;
    quint64 pictureRevision() const override { return m_revision; }
    // Back colour, picture and persistent drawing, the size of the client area.
    QImage image() const;
    // Everything shown, overlay included.
    QImage composite() const;

    // ---- appearance
    void setBackColor(const QColor& c);
    QColor backColor() const { return m_backColor; }
    void setAutoRedraw(bool on) { m_autoRedraw = on; }
    bool autoRedraw() const { return m_autoRedraw; }

    // ---- scale
    void setScaleMode(ScaleMode mode);
    ScaleMode scaleMode() const { return m_scaleMode; }
    // User scale: the client area spans left..left+width, top..top+height.
    void setScale(double left, double top, double width, double height);
    double scaleLeft() const;
    double scaleTop() const;
    double scaleWidth() const;
    double scaleHeight() const;
    // Conversions between scale units and pixels of the client area (unrounded).
    QPointF toPixels(const QPointF& units) const;
    QPointF fromPixels(const QPointF& pixels) const;
    double unitsPerPixelX() const;
    double unitsPerPixelY() const;

    // ---- drawing state
    void setForeColor(const QColor& c) { m_foreColor = c; }
    QColor foreColor() const { return m_foreColor; }
    void setDrawWidth(int pixels) { m_drawWidth = qMax(1, pixels); }
    int drawWidth() const { return m_drawWidth; }
    void setDrawStyle(int style) { m_drawStyle = style; }
    int drawStyle() const { return m_drawStyle; }
    void setFillStyle(int style) { m_fillStyle = style; }
    int fillStyle() const { return m_fillStyle; }
    void setFillColor(const QColor& c) { m_fillColor = c; }
    QColor fillColor() const { return m_fillColor; }
    void setDrawFont(const QFont& f) { m_font = f; }
    QFont drawFont() const { return m_font; }
    void setCurrentX(double x) { m_currentX = x; }
    void setCurrentY(double y) { m_currentY = y; }
    double currentX() const { return m_currentX; }
    double currentY() const { return m_currentY; }

    // ---- drawing
    void line(double x1, double y1, double x2, double y2, std::optional<QColor> color = {},
              LineBox box = LineBox::None);
    // From the current position.
    void lineTo(double x2, double y2, std::optional<QColor> color = {},
                LineBox box = LineBox::None);
    void circle(double x, double y, double radius, std::optional<QColor> color = {});
    void pset(double x, double y, std::optional<QColor> color = {});
    void print(const QString& text);          // then to the next line
    void printContinue(const QString& text);  // stays on the line, after the text
    double textWidth(const QString& text) const;   // in x units
    double textHeight(const QString& text = QStringLiteral("X")) const;  // in y units
    void cls();
    // Colour of the pixel at (x, y) as shown; invalid QColor outside the surface.
    QColor point(double x, double y) const;
    void replay(const std::vector<DrawCommand>& commands);
    void apply(const DrawCommand& command);

signals:
    void pictureChanged();
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, double x, double y);
    void click(Qt::MouseButton button);
    void dblClick(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;

private:
    // A drawing layer: ARGB32 premultiplied, transparent where nothing is drawn; null until first
    // drawn into. `inked`: something drawn since it was last cleared (a clean layer is not shown).
    struct DrawingLayer {
        QImage image;
        bool inked = false;
    };
    QImage& layer();
    void ensureLayer(DrawingLayer& l);
    void dropLayer(DrawingLayer& l);
    QPoint devicePoint(double x, double y) const;
    QPen pen(const QColor& c) const;
    QBrush fillBrush() const;
    void drawText(const QString& text, bool newLine);

    // Takes the picture and its bytes; a null picture keeps its bytes only as stored ones that
    // could not be read (`unread` the cause). Everything is in place before pictureChanged goes
    // out, so what a listener reads back is what the box now holds.
    void takePicture(const QImage& picture, QByteArray bytes,
                     imaging::PictureGate unread = imaging::PictureGate::Ok);

    QImage m_picture;
    QByteArray m_bytes;  // source bytes; empty: encode m_picture as PNG when stored
    imaging::PictureGate m_unread = imaging::PictureGate::Ok;  // why m_bytes show no picture
    quint64 m_revision = 0;
    DrawingLayer m_persistent;
    DrawingLayer m_overlay;
    QColor m_backColor = Qt::white;
    bool m_autoRedraw = true;
    ScaleMode m_scaleMode = ScaleMode::Twips;
    double m_userLeft = 0, m_userTop = 0, m_userWidth = 1, m_userHeight = 1;
    QColor m_foreColor = Qt::black;
    int m_drawWidth = 1;
    int m_drawStyle = 0;
    int m_fillStyle = 1;
    QColor m_fillColor = Qt::black;
    QFont m_font;
    double m_currentX = 0, m_currentY = 0;
    bool m_secondClick = false;  // the release after a double click gives no click
};

// A picture view (image control): shows a picture either at its own size (the view takes the
// picture's size) or stretched to the view, optionally keeping its proportions.
class ImageBox : public QWidget, public BindablePicture {
    Q_OBJECT
public:
    explicit ImageBox(QWidget* parent = nullptr);
    void setPicture(const QImage& picture);
    void clearPicture() { setPicture(QImage()); }
    const QImage& picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isNull(); }
    PictureLoad loadPicture(const QString& fileName);
    PictureLoad loadPictureData(const QByteArray& data);
    QByteArray storedPictureBytes() const override;
    void loadStoredPicture(const QByteArray& bytes) override;
    quint64 pictureRevision() const override { return m_revision; }
    // Stretch: the picture fills the view. Off: the view takes the picture's size.
    void setStretch(bool on);
    bool stretch() const { return m_stretch; }
    // With stretch on, keep the proportions (fit into the view, centred).
    void setKeepAspect(bool on);
    bool keepAspect() const { return m_keepAspect; }

signals:
    void pictureChanged();
    void click();
    void dblClick();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    void takePicture(const QImage& picture, const QByteArray& bytes);
    QImage m_picture;
    QByteArray m_bytes;
    quint64 m_revision = 0;
    bool m_stretch = false;
    bool m_keepAspect = false;
};

}  // namespace quendra
