// "Save Metafile": the drawing as an enhanced metafile that other programs open. Lines, rectangles,
// curves and outlines become Bézier records with their own pen (a straight piece is a Bézier whose
// control points lie on it), texts are text records with their font turned as the text is, and
// pictures are bitmap records. Logical units are drawing units, taken as pixels of a reference
// device of 96 dots per inch.
#include <QFontMetricsF>
#include <QFont>
#include <QPainter>
#include <QTransform>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "patients/core/CanvasDrawing.h"

namespace quendra::patients {

namespace {

constexpr quint32 kEmrHeader = 1;
constexpr quint32 kEmrPolyBezier = 2;
constexpr quint32 kEmrEof = 14;
constexpr quint32 kEmrSetBkMode = 18;
constexpr quint32 kEmrSetTextAlign = 22;
constexpr quint32 kEmrSetTextColor = 24;
constexpr quint32 kEmrSelectObject = 37;
constexpr quint32 kEmrCreatePen = 38;
constexpr quint32 kEmrDeleteObject = 40;
constexpr quint32 kEmrStretchDiBits = 81;
constexpr quint32 kEmrExtCreateFontIndirectW = 82;
constexpr quint32 kEmrExtTextOutW = 84;
constexpr quint32 kEmfSignatureWord = 0x464D4520u;  // " EMF"
constexpr quint32 kPenHandle = 1;
constexpr quint32 kFontHandle = 2;
constexpr int kReferenceDpi = 96;

qint32 emfRound(double v)
{
    return qint32(std::lround(std::clamp(v, -1.0e9, 1.0e9)));
}

quint32 colorRef(const QColor& c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

class EmfRecords {
public:
    // Starts a record; returns its offset.
    qsizetype begin(quint32 type)
    {
        const qsizetype at = m_data.size();
        u32(type);
        u32(0);  // size, set by end()
        return at;
    }
    void end(qsizetype at)
    {
        while (m_data.size() % 4)
            m_data.append('\0');
        qToLittleEndian<quint32>(quint32(m_data.size() - at), m_data.data() + at + 4);
        ++m_count;
    }
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian<quint32>(v, b);
        m_data.append(b, 4);
    }
    void i32(qint32 v) { u32(quint32(v)); }
    void u16(quint16 v)
    {
        char b[2];
        qToLittleEndian<quint16>(v, b);
        m_data.append(b, 2);
    }
    void f32(float v)
    {
        quint32 bits = 0;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    void u8(quint8 v) { m_data.append(char(v)); }
    void rect(const QRect& r)
    {
        i32(r.left());
        i32(r.top());
        i32(r.right());
        i32(r.bottom());
    }
    void setAt(qsizetype offset, quint32 v) { qToLittleEndian<quint32>(v, m_data.data() + offset); }
    void bytes(const QByteArray& b) { m_data.append(b); }
    qsizetype size() const { return m_data.size(); }
    int count() const { return m_count; }
    QByteArray& data() { return m_data; }

    void simple(quint32 type, quint32 value)
    {
        const qsizetype at = begin(type);
        u32(value);
        end(at);
    }

private:
    QByteArray m_data;
    int m_count = 0;
};

// The whole device pixels a rectangle touches (a record's bounds are written inclusive).
QRect emfBounds(const QRectF& r)
{
    const int left = int(std::floor(r.left()));
    const int top = int(std::floor(r.top()));
    return QRect(left, top, std::max(1, int(std::ceil(r.right())) - left), std::max(1, int(std::ceil(r.bottom())) - top));
}

// One subpath as Bézier points: the start, then three points per piece.
void emfBezierRuns(const QPainterPath& path, std::vector<std::vector<QPointF>>* runs)
{
    std::vector<QPointF> current;
    auto flush = [&] {
        if (current.size() >= 4)
            runs->push_back(current);
        current.clear();
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF p(e.x, e.y);
        if (e.type == QPainterPath::MoveToElement) {
            flush();
            current.push_back(p);
        } else if (e.type == QPainterPath::LineToElement && !current.empty()) {
            const QPointF from = current.back();
            current.push_back(from + (p - from) / 3.0);
            current.push_back(from + (p - from) * 2.0 / 3.0);
            current.push_back(p);
        } else if (e.type == QPainterPath::CurveToElement && !current.empty() && i + 2 < path.elementCount()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element to = path.elementAt(i + 2);
            current.push_back(p);
            current.push_back(QPointF(c2.x, c2.y));
            current.push_back(QPointF(to.x, to.y));
            i += 2;
        }
    }
    flush();
}

void emfVector(EmfRecords& out, const DrawingItem& item)
{
    qsizetype at = out.begin(kEmrCreatePen);
    out.u32(kPenHandle);
    out.u32(0);  // PS_SOLID
    out.i32(std::max(item.width, 0));
    out.i32(0);
    out.u32(colorRef(item.colour));
    out.end(at);
    out.simple(kEmrSelectObject, kPenHandle);
    std::vector<std::vector<QPointF>> runs;
    emfBezierRuns(item.path, &runs);
    // Half the pen's width (a pen of width 0 draws one pixel) on each side of the curve.
    const double halfPen = std::max(item.width, 1) / 2.0;
    for (const auto& run : runs) {
        // A Bézier curve lies within its control points; the bounds are theirs, widened by the pen
        // (united point rectangles would all be null and leave one point).
        double left = run.front().x(), right = left, top = run.front().y(), bottom = top;
        for (const QPointF& p : run) {
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        }
        const QRectF b(QPointF(left - halfPen, top - halfPen), QPointF(right + halfPen, bottom + halfPen));
        at = out.begin(kEmrPolyBezier);
        out.rect(emfBounds(b));
        out.u32(quint32(run.size()));
        for (const QPointF& p : run) {
            out.i32(emfRound(p.x()));
            out.i32(emfRound(p.y()));
        }
        out.end(at);
    }
    out.simple(kEmrDeleteObject, kPenHandle);
}

void emfText(EmfRecords& out, const DrawingItem& item)
{
    qsizetype at = out.begin(kEmrExtCreateFontIndirectW);
    out.u32(kFontHandle);
    out.i32(-emfRound(item.textSize));          // lfHeight: the letters' height
    out.i32(0);                                 // lfWidth
    const qint32 escapement = emfRound(-item.angle * 10);  // tenths of a degree, counter-clockwise
    out.i32(escapement);
    out.i32(escapement);
    out.i32(400);                               // lfWeight: normal
    out.u8(0);                                  // italic
    out.u8(0);                                  // underline
    out.u8(0);                                  // strike-out
    out.u8(1);                                  // DEFAULT_CHARSET
    out.u8(0);
    out.u8(0);
    out.u8(0);
    out.u8(0);
    const QString face = QStringLiteral("Arial");
    for (int i = 0; i < 32; ++i)
        out.u16(i < face.size() ? face[i].unicode() : 0);
    out.end(at);
    out.simple(kEmrSelectObject, kFontHandle);
    out.simple(kEmrSetTextColor, colorRef(item.colour));

    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(std::max(1, emfRound(item.textSize)));
    const QFontMetricsF fm(f);
    QTransform turn;
    turn.translate(item.box.center().x(), item.box.center().y());
    turn.rotate(item.angle);
    turn.translate(-item.box.center().x(), -item.box.center().y());
    const QPointF reference = turn.map(item.box.topLeft());
    const QString text = item.text;
    at = out.begin(kEmrExtTextOutW);
    out.rect(emfBounds(item.bounds()));
    out.u32(1);  // GM_COMPATIBLE
    out.f32(1);
    out.f32(1);
    out.i32(emfRound(reference.x()));
    out.i32(emfRound(reference.y()));
    out.u32(quint32(text.size()));
    const quint32 offString = 76;
    const quint32 stringBytes = quint32((text.size() * 2 + 3) / 4 * 4);
    out.u32(offString);
    out.u32(0);  // options
    out.rect(QRect(0, 0, 0, 0));
    out.u32(offString + stringBytes);  // offDx
    for (const QChar c : text)
        out.u16(c.unicode());
    if (text.size() % 2)
        out.u16(0);
    for (const QChar c : text)
        out.i32(emfRound(fm.horizontalAdvance(c)));
    out.end(at);
    out.simple(kEmrSelectObject, 0x8000000Au);  // the stock system font, so the font can go
    out.simple(kEmrDeleteObject, kFontHandle);
}

void emfPicture(EmfRecords& out, const DrawingItem& item)
{
    // a turned picture is laid turned into its bounds on white
    const QRect bounds = emfBounds(item.bounds());
    QImage shown(bounds.size(), QImage::Format_RGB32);
    shown.fill(Qt::white);
    {
        QPainter p(&shown);
        p.translate(-bounds.topLeft());
        paintItem(p, item);
    }
    const int w = shown.width();
    const int h = shown.height();
    const int stride = (w * 3 + 3) / 4 * 4;
    QByteArray bits(qsizetype(stride) * h, '\0');
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shown.constScanLine(h - 1 - y));  // bottom-up
        char* row = bits.data() + qsizetype(y) * stride;
        for (int x = 0; x < w; ++x) {
            row[x * 3] = char(qBlue(line[x]));
            row[x * 3 + 1] = char(qGreen(line[x]));
            row[x * 3 + 2] = char(qRed(line[x]));
        }
    }
    const qsizetype at = out.begin(kEmrStretchDiBits);
    out.rect(QRect(bounds.topLeft(), QSize(w, h)));
    out.i32(bounds.left());
    out.i32(bounds.top());
    out.i32(0);
    out.i32(0);
    out.i32(w);
    out.i32(h);
    out.u32(80);                     // offBmiSrc
    out.u32(40);                     // cbBmiSrc
    out.u32(120);                    // offBitsSrc
    out.u32(quint32(bits.size()));   // cbBitsSrc
    out.u32(0);                      // DIB_RGB_COLORS
    out.u32(0x00CC0020u);            // SRCCOPY
    out.i32(w);
    out.i32(h);
    // BITMAPINFOHEADER
    out.u32(40);
    out.i32(w);
    out.i32(h);
    out.u16(1);
    out.u16(24);
    out.u32(0);
    out.u32(quint32(bits.size()));
    out.i32(3780);  // 96 dots per inch
    out.i32(3780);
    out.u32(0);
    out.u32(0);
    out.bytes(bits);
    out.end(at);
}

}  // namespace

QByteArray writeDrawingEmf(const std::vector<DrawingItem>& items, const QRectF& extent)
{
    EmfRecords out;
    const QRect device = emfBounds(extent);
    const qsizetype header = out.begin(kEmrHeader);
    out.rect(device);
    // the frame in hundredths of a millimetre
    auto hmm = [](double px) { return qint32(std::lround(px * 2540.0 / kReferenceDpi)); };
    out.i32(hmm(extent.left()));
    out.i32(hmm(extent.top()));
    out.i32(hmm(extent.right()));
    out.i32(hmm(extent.bottom()));
    out.u32(kEmfSignatureWord);
    out.u32(0x00010000u);
    out.u32(0);  // nBytes, set below
    out.u32(0);  // nRecords, set below
    out.u16(3);  // handles: the reserved one, the pen and the font
    out.u16(0);
    out.u32(0);  // no description
    out.u32(0);
    out.u32(0);  // no palette
    // the reference device: 1920 x 1080 pixels at 96 dots per inch
    out.i32(1920);
    out.i32(1080);
    out.i32(508);
    out.i32(286);
    out.u32(0);  // no pixel format
    out.u32(0);
    out.u32(0);  // no OpenGL
    out.i32(508000);
    out.i32(285750);
    out.end(header);

    out.simple(kEmrSetBkMode, 1);     // TRANSPARENT
    out.simple(kEmrSetTextAlign, 0);  // TA_LEFT | TA_TOP
    for (const DrawingItem& i : items) {
        switch (i.kind) {
        case DrawingItem::Kind::Text: emfText(out, i); break;
        case DrawingItem::Kind::Picture: emfPicture(out, i); break;
        default: emfVector(out, i); break;
        }
    }
    const qsizetype eof = out.begin(kEmrEof);
    out.u32(0);
    out.u32(16);
    out.u32(20);
    out.end(eof);
    out.setAt(48, quint32(out.size()));
    out.setAt(52, quint32(out.count()));
    return out.data();
}

}  // namespace quendra::patients
