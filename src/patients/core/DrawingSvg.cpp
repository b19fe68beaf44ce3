// The stored form of a drawing: SVG that keeps every object with its kind, geometry, colour and
// thickness, so that it reads back as the same objects, and that any SVG reader shows as a
// picture (the clinical record and the tracing form show it that way).
#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <cmath>

#include "patients/core/CanvasDrawing.h"

#include "imaging/core/PictureGuard.h"

namespace quendra::patients {

namespace {

const QString kSvgDrawingClass = QStringLiteral("quendra-drawing");

QString svgNumber(double v)
{
    if (std::abs(v) < 1e-9)
        v = 0;
    return QString::number(v, 'g', 17);  // reads back as the same double
}

QString svgKindName(DrawingItem::Kind kind)
{
    switch (kind) {
    case DrawingItem::Kind::Line: return QStringLiteral("line");
    case DrawingItem::Kind::Rectangle: return QStringLiteral("rectangle");
    case DrawingItem::Kind::Bezier: return QStringLiteral("bezier");
    case DrawingItem::Kind::Outline: return QStringLiteral("outline");
    case DrawingItem::Kind::Text: return QStringLiteral("text");
    case DrawingItem::Kind::Picture: return QStringLiteral("picture");
    }
    return {};
}

std::optional<DrawingItem::Kind> svgKindOf(const QString& name)
{
    for (auto k : {DrawingItem::Kind::Line, DrawingItem::Kind::Rectangle, DrawingItem::Kind::Bezier,
                   DrawingItem::Kind::Outline, DrawingItem::Kind::Text, DrawingItem::Kind::Picture})
        if (svgKindName(k) == name)
            return k;
    return std::nullopt;
}

QString svgPathData(const QPainterPath& path)
{
    QStringList parts;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            parts << QStringLiteral("M") << svgNumber(e.x) << svgNumber(e.y);
            break;
        case QPainterPath::LineToElement:
            parts << QStringLiteral("L") << svgNumber(e.x) << svgNumber(e.y);
            break;
        case QPainterPath::CurveToElement:
            parts << QStringLiteral("C") << svgNumber(e.x) << svgNumber(e.y);
            break;
        case QPainterPath::CurveToDataElement:
            parts << svgNumber(e.x) << svgNumber(e.y);
            break;
        }
    }
    return parts.join(QLatin1Char(' '));
}

// Reads the absolute M, L, C and Z commands the writer uses; false for anything else.
bool svgParsePath(const QString& d, QPainterPath* out)
{
    QStringList tokens;
    QString number;
    auto flush = [&] {
        if (!number.isEmpty())
            tokens << number;
        number.clear();
    };
    for (const QChar c : d) {
        if (c.isLetter() && c != QLatin1Char('e') && c != QLatin1Char('E')) {
            flush();
            tokens << QString(c);
        } else if (c.isSpace() || c == QLatin1Char(',')) {
            flush();
        } else if (c == QLatin1Char('-') && !number.isEmpty() && !number.endsWith(QLatin1Char('e')) &&
                   !number.endsWith(QLatin1Char('E'))) {
            flush();
            number += c;
        } else {
            number += c;
        }
    }
    flush();
    QPainterPath p;
    QChar command;
    int at = 0;
    auto take = [&](double* v) {
        if (at >= tokens.size())
            return false;
        bool ok = false;
        *v = tokens[at].toDouble(&ok);
        if (!ok || !std::isfinite(*v))
            return false;
        ++at;
        return true;
    };
    while (at < tokens.size()) {
        if (tokens[at].size() == 1 && tokens[at][0].isLetter())
            command = tokens[at++][0];
        double x = 0, y = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (command == QLatin1Char('M')) {
            if (!take(&x) || !take(&y))
                return false;
            p.moveTo(x, y);
            command = QLatin1Char('L');  // further pairs are lines
        } else if (command == QLatin1Char('L')) {
            if (!take(&x) || !take(&y))
                return false;
            p.lineTo(x, y);
        } else if (command == QLatin1Char('C')) {
            if (!take(&x1) || !take(&y1) || !take(&x2) || !take(&y2) || !take(&x) || !take(&y))
                return false;
            p.cubicTo(x1, y1, x2, y2, x, y);
        } else if (command == QLatin1Char('Z')) {
            p.closeSubpath();
            command = QChar();
        } else {
            return false;
        }
    }
    *out = p;
    return p.elementCount() > 0;
}

// "rotate(a cx cy)": the angle; 0 without one. False for an angle that is no number a turn
// can have ("nan", "inf"): the turned box would have no bounds to check or draw.
bool svgAngle(const QString& transform, double* angle)
{
    *angle = 0;
    const QString t = transform.trimmed();
    if (!t.startsWith(QStringLiteral("rotate(")))
        return true;
    QString inside = t.mid(7);
    if (inside.endsWith(QLatin1Char(')')))
        inside.chop(1);
    const QStringList parts = inside.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    if (!parts.isEmpty())
        *angle = parts[0].toDouble();
    return std::isfinite(*angle);
}

// Stored bytes may come from anywhere: a coordinate beyond this is no drawing of ours (and could
// make a rendering allocate without end).
constexpr double kSvgLargestCoordinate = 65535;

double svgAttr(const QXmlStreamAttributes& a, const QString& name, bool* ok)
{
    bool good = false;
    const double v = a.value(name).toString().toDouble(&good);
    if (!good || !std::isfinite(v) || std::abs(v) > kSvgLargestCoordinate)
        *ok = false;
    return good ? v : 0;
}

// The embedded picture, a PNG decoded only through the picture gate (its header's size within a
// picture field's sides and what is left of the drawing's budget, counted in the bytes its
// pixels take once opened); null with the reason when refused.
QImage svgPicture(const QByteArray& png, imaging::PictureBudget* budget, imaging::PictureGate* why)
{
    // a PNG and nothing else: the drawing writes its pictures so
    static const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
    if (!png.startsWith(pngSignature)) {
        *why = imaging::PictureGate::Invalid;
        return {};
    }
    *why = imaging::PictureGate::Ok;
    return imaging::decodeGuardedAs(png, "png", why, budget);
}

// Why a picture of the drawing was not read: the picture's own fault, or a cause outside it (a
// stop, the decoder), which never makes the drawing damaged.
DrawingRead readStatusOf(imaging::PictureGate why)
{
    switch (why) {
    case imaging::PictureGate::TooLarge: return {DrawingRead::TooLarge};
    case imaging::PictureGate::TooComplex: return {DrawingRead::TooComplex};
    case imaging::PictureGate::TookTooLong:  // (its time, as on a busy machine: not the picture's parts)
    case imaging::PictureGate::Stopped:
    case imaging::PictureGate::NoDecoder:
    case imaging::PictureGate::DecoderEnded: return {DrawingRead::PictureUnread, why};
    case imaging::PictureGate::Ok:
    case imaging::PictureGate::Invalid:
    case imaging::PictureGate::NotSupported: break;
    }
    return {DrawingRead::Damaged};
}

// One object as the stored form keeps it; a picture's pixels only `withPicture` (they are compared
// as pixels, not encoded again, where two objects are compared).
void writeObject(QXmlStreamWriter& w, const DrawingItem& i, bool withPicture)
{
    const QString rotate = QStringLiteral("rotate(%1 %2 %3)")
                               .arg(svgNumber(i.angle), svgNumber(i.box.center().x()), svgNumber(i.box.center().y()));
    switch (i.kind) {
    case DrawingItem::Kind::Picture: {
        w.writeEmptyElement(QStringLiteral("image"));
        w.writeAttribute(QStringLiteral("class"), svgKindName(i.kind));
        w.writeAttribute(QStringLiteral("x"), svgNumber(i.box.x()));
        w.writeAttribute(QStringLiteral("y"), svgNumber(i.box.y()));
        w.writeAttribute(QStringLiteral("width"), svgNumber(i.box.width()));
        w.writeAttribute(QStringLiteral("height"), svgNumber(i.box.height()));
        w.writeAttribute(QStringLiteral("preserveAspectRatio"), QStringLiteral("none"));
        if (i.angle != 0)
            w.writeAttribute(QStringLiteral("transform"), rotate);
        if (withPicture) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            i.picture.save(&buffer, "PNG");
            w.writeAttribute(QStringLiteral("http://www.w3.org/1999/xlink"), QStringLiteral("href"),
                             QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
        }
        break;
    }
    case DrawingItem::Kind::Text: {
        const QFontMetricsF fm([&] {
            QFont f(QStringLiteral("Arial"));
            f.setPixelSize(int(std::lround(i.textSize)));
            return f;
        }());
        w.writeStartElement(QStringLiteral("text"));
        w.writeAttribute(QStringLiteral("class"), svgKindName(i.kind));
        w.writeAttribute(QStringLiteral("x"), svgNumber(i.box.x()));
        w.writeAttribute(QStringLiteral("y"), svgNumber(i.box.y() + fm.ascent()));
        w.writeAttribute(QStringLiteral("data-top"), svgNumber(i.box.y()));
        w.writeAttribute(QStringLiteral("font-family"), QStringLiteral("Arial"));
        w.writeAttribute(QStringLiteral("font-size"), svgNumber(i.textSize));
        w.writeAttribute(QStringLiteral("fill"), i.colour.name());
        if (i.angle != 0)
            w.writeAttribute(QStringLiteral("transform"), rotate);
        w.writeCharacters(i.text);
        w.writeEndElement();
        break;
    }
    default:
        w.writeEmptyElement(QStringLiteral("path"));
        w.writeAttribute(QStringLiteral("class"), svgKindName(i.kind));
        w.writeAttribute(QStringLiteral("d"), svgPathData(i.path));
        w.writeAttribute(QStringLiteral("fill"), QStringLiteral("none"));
        w.writeAttribute(QStringLiteral("stroke"), i.colour.name());
        // thickness 0 is the thinnest line a device draws; other readers get one unit
        w.writeAttribute(QStringLiteral("stroke-width"), QString::number(std::max(i.width, 1)));
        w.writeAttribute(QStringLiteral("data-thickness"), QString::number(i.width));
        w.writeAttribute(QStringLiteral("stroke-linecap"), QStringLiteral("round"));
        w.writeAttribute(QStringLiteral("stroke-linejoin"), QStringLiteral("round"));
        break;
    }
}

// The same pixels, whatever the formats they are held in (a picture read back from its PNG may
// come in another format than the one it was stored from).
bool samePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    if (a.format() == b.format())
        return a == b;
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

QByteArray storedObjectForm(const DrawingItem& item)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    writeObject(w, item, false);
    return out;
}

bool sameStoredContent(const DrawingItem& a, const DrawingItem& b)
{
    return a.kind != DrawingItem::Kind::Picture || samePixels(a.picture, b.picture);
}

bool sameStoredObject(const DrawingItem& a, const DrawingItem& b)
{
    return storedObjectForm(a) == storedObjectForm(b) && sameStoredContent(a, b);
}

QByteArray CanvasDrawing::toSvg() const
{
    const QRectF e = extent();
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("svg"));
    w.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    w.writeNamespace(QStringLiteral("http://www.w3.org/1999/xlink"), QStringLiteral("xlink"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    w.writeAttribute(QStringLiteral("class"), kSvgDrawingClass);
    w.writeAttribute(QStringLiteral("width"), svgNumber(e.width()));
    w.writeAttribute(QStringLiteral("height"), svgNumber(e.height()));
    w.writeAttribute(QStringLiteral("viewBox"), QStringLiteral("0 0 %1 %2").arg(svgNumber(e.width()), svgNumber(e.height())));
    // the canvas is white; it is no object of the drawing
    w.writeEmptyElement(QStringLiteral("rect"));
    w.writeAttribute(QStringLiteral("class"), QStringLiteral("canvas"));
    w.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
    w.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
    w.writeAttribute(QStringLiteral("width"), svgNumber(e.width()));
    w.writeAttribute(QStringLiteral("height"), svgNumber(e.height()));
    w.writeAttribute(QStringLiteral("fill"), QStringLiteral("#ffffff"));
    for (const DrawingItem& i : m_items)
        writeObject(w, i, true);
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

qint64 pictureCost(const QImage& picture)
{
    if (picture.isNull())
        return 0;
    return qint64(picture.width()) * picture.height() * imaging::openingBytesPerPixel(int(picture.format()));
}

qint64 drawingPicturesCap()
{
    return imaging::PictureBudget().cap();
}

bool readDrawingSvg(const QByteArray& bytes, std::vector<DrawingItem>* out)
{
    return bool(readDrawing(bytes, out));
}

DrawingRead readDrawing(const QByteArray& bytes, std::vector<DrawingItem>* out, imaging::PictureBudget* budget)
{
    QXmlStreamReader r(bytes);
    std::vector<DrawingItem> items;
    imaging::PictureBudget own;  // the pictures of one drawing share one cap
    if (!budget)
        budget = &own;
    bool ours = false;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const QXmlStreamAttributes a = r.attributes();
        if (r.name() == QStringLiteral("svg")) {
            ours = a.value(QStringLiteral("class")).toString() == kSvgDrawingClass;
            if (!ours)
                return {DrawingRead::NotADrawing};
            continue;
        }
        if (!ours)
            return {DrawingRead::NotADrawing};
        const std::optional<DrawingItem::Kind> kind = svgKindOf(a.value(QStringLiteral("class")).toString());
        if (!kind)
            continue;  // the canvas
        DrawingItem i;
        i.kind = *kind;
        bool ok = true;
        if (*kind == DrawingItem::Kind::Picture) {
            // (the box is checked below with the other coordinates)
            const QString href = a.value(QStringLiteral("http://www.w3.org/1999/xlink"), QStringLiteral("href")).toString();
            const QString prefix = QStringLiteral("data:image/png;base64,");
            if (!href.startsWith(prefix))
                return {DrawingRead::Damaged};
            imaging::PictureGate why = imaging::PictureGate::Invalid;
            i.picture = svgPicture(QByteArray::fromBase64(href.mid(prefix.size()).toLatin1()), budget, &why);
            i.box = QRectF(svgAttr(a, QStringLiteral("x"), &ok), svgAttr(a, QStringLiteral("y"), &ok),
                           svgAttr(a, QStringLiteral("width"), &ok), svgAttr(a, QStringLiteral("height"), &ok));
            ok &= svgAngle(a.value(QStringLiteral("transform")).toString(), &i.angle);
            if (i.picture.isNull())
                return readStatusOf(why);
        } else if (*kind == DrawingItem::Kind::Text) {
            i.textSize = svgAttr(a, QStringLiteral("font-size"), &ok);
            i.colour = QColor(a.value(QStringLiteral("fill")).toString());
            ok &= svgAngle(a.value(QStringLiteral("transform")).toString(), &i.angle);
            const QPointF at(svgAttr(a, QStringLiteral("x"), &ok), svgAttr(a, QStringLiteral("data-top"), &ok));
            i.text = r.readElementText();
            QFont f(QStringLiteral("Arial"));
            f.setPixelSize(std::max(1, int(std::lround(i.textSize))));
            const QFontMetricsF fm(f);
            i.box = QRectF(at, QSizeF(std::max(1.0, fm.horizontalAdvance(i.text)), fm.height()));
        } else {
            if (!svgParsePath(a.value(QStringLiteral("d")).toString(), &i.path))
                return {DrawingRead::Damaged};
            i.colour = QColor(a.value(QStringLiteral("stroke")).toString());
            const QString thickness = a.value(QStringLiteral("data-thickness")).toString();
            i.width = std::clamp(thickness.isEmpty() ? a.value(QStringLiteral("stroke-width")).toInt()
                                                     : thickness.toInt(),
                                 0, 3);
        }
        // (written so that a bound that is no number fails too)
        const QRectF b = i.bounds();
        const auto inside = [](double v) { return std::abs(v) <= kSvgLargestCoordinate; };
        if (!ok || !i.colour.isValid() || !inside(b.left()) || !inside(b.right()) || !inside(b.top()) ||
            !inside(b.bottom()) || i.textSize <= 0 || i.textSize > 1000)
            return {DrawingRead::Damaged};
        items.push_back(std::move(i));
    }
    if (!ours)
        return {DrawingRead::NotADrawing};
    if (r.hasError())
        return {DrawingRead::Damaged};
    *out = std::move(items);
    return {DrawingRead::Read};
}

}  // namespace quendra::patients
