#include "platform/RichTextBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QThread>
#include <QElapsedTimer>
#include <QTimer>
#include <QAbstractTextDocumentLayout>
#include <algorithm>
#include <utility>

#include "imaging/core/DecoderProcess.h"
#include "platform/BoundControl.h"
#include "platform/Memory.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/PlatformTexts.h"

namespace quendra {

namespace {

// Whether the data is the clipboard's own offer (a paste), not a drop: only a paste is read as a
// picture or told that it holds none.
bool isPaste(const QMimeData* source)
{
    return source == QGuiApplication::clipboard()->mimeData();
}

// What stands for a picture that is refused, no embedded one, or not decoded yet.
QPixmap clearPixel()
{
    QImage nothing(1, 1, QImage::Format_ARGB32);
    nothing.fill(Qt::transparent);
    return QPixmap::fromImage(nothing);
}

// What stands where a refused picture would: a framed box with the reason, wrapped to a width a
// note's column takes and as tall as the words need, so the reason is read whole.
QPixmap refusalBox(const QString& reason)
{
    constexpr int kWidth = 320;
    constexpr int kMargin = 8;
    const QFont font = QGuiApplication::font();
    const QFontMetrics metrics(font);
    const QRect words = metrics.boundingRect(QRect(0, 0, kWidth - 2 * kMargin, 100000),
                                             Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, reason);
    const QSize size(kWidth, words.height() + 2 * kMargin);
    QImage box(size, QImage::Format_ARGB32_Premultiplied);
    const QPalette palette = QGuiApplication::palette();
    box.fill(palette.color(QPalette::Base));
    QPainter painter(&box);
    painter.setPen(palette.color(QPalette::Mid));
    painter.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    painter.setPen(palette.color(QPalette::Text));
    painter.setFont(font);
    painter.drawText(QRect(kMargin, kMargin, kWidth - 2 * kMargin, words.height()),
                     Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, reason);
    painter.end();
    return QPixmap::fromImage(std::move(box));
}

// What a picture's pixmap is charged for: the bytes the form the boxes draw keeps.
qint64 chargeOf(const QPixmap& shown)
{
    return qint64(shown.width()) * shown.height() * std::max(1, shown.depth() / 8);
}

// A picture's text is known by its length and samples of it (its beginning, middle and end):
// hashing the whole of a photograph's text (tens of megabytes) at every showing of its note cost
// more than reading it. Texts of the same hash are told apart by comparing them whole.
size_t textHash(QByteArrayView text)
{
    constexpr qsizetype kSample = 4096;
    if (text.size() <= 3 * kSample)
        return qHash(text, 0);
    const qsizetype middle = (text.size() - kSample) / 2;
    size_t h = qHash(text.first(kSample), size_t(text.size()));
    h = qHash(text.sliced(middle, kSample), h);
    return qHash(text.last(kSample), h);
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// A character of an attribute's name (a byte of a character beyond ASCII counts as one: such a
// name is never `src`).
bool isNameByte(char c)
{
    const auto u = uchar(c);
    return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || c == '-' ||
           c == '_';
}

// The name of the attribute whose value starts at `quote` + 1 (`src` in `<img src="...`), or an
// empty view when the quote does not follow `name =`. (The text is UTF-8: every character that
// delimits is one byte and never part of another character.)
QByteArrayView attributeBefore(QByteArrayView html, qsizetype quote)
{
    qsizetype i = quote - 1;
    while (i >= 0 && isSpace(html[i]))
        --i;
    if (i < 0 || html[i] != '=')
        return {};
    --i;
    while (i >= 0 && isSpace(html[i]))
        --i;
    const qsizetype end = i + 1;
    while (i >= 0 && isNameByte(html[i]))
        --i;
    if (i < 0 || !isSpace(html[i]))  // (an attribute follows the tag's name or another one)
        return {};
    return html.sliced(i + 1, end - i - 1);
}

// Appends text as Qt writes an attribute's value (QString::toHtmlEscaped), without copying the
// whole of it when nothing in it needs escaping.
void appendEscaped(QByteArray* out, QByteArrayView text)
{
    qsizetype from = 0;
    for (;;) {
        qsizetype next = -1;
        for (char c : {'<', '>', '&', '"'}) {
            const qsizetype at = text.indexOf(c, from);
            if (at >= 0 && (next < 0 || at < next))
                next = at;
        }
        if (next < 0) {
            out->append(text.sliced(from));
            return;
        }
        out->append(text.sliced(from, next - from));
        switch (text[next]) {
        case '<': out->append("&lt;"); break;
        case '>': out->append("&gt;"); break;
        case '&': out->append("&amp;"); break;
        default: out->append("&quot;"); break;
        }
        from = next + 1;
    }
}

// A run of a text replaced by another text (escaped as an attribute's value, or as it is).
struct Run {
    qsizetype at = 0;
    qsizetype end = 0;
    QByteArrayView with;
    bool escaped = false;
};

// A text of a megabyte or more (a note of pictures) to store is written into the buffer kept for
// such texts: made afresh at every store, its megabytes would be zeroed by the kernel page by
// page first, most of what storing a note of pictures cost.
constexpr qsizetype kLargeText = 1024 * 1024;

// The text with the runs (in order, apart) replaced; the text itself when there is none. A text
// `toStore` is written into the buffer kept for large texts to store.
QByteArray spliced(const QByteArray& text, const QList<Run>& runs, bool toStore = false)
{
    if (runs.isEmpty())
        return text;
    qsizetype size = text.size();
    for (const Run& r : runs)
        size += r.with.size() - (r.end - r.at);
    QByteArray made;
    QByteArray& out = toStore && size >= kLargeText ? platform::largeTextBuffer(size) : made;
    if (&out == &made) {
        out.reserve(size);
        platform::preferLargePages(out.data(), size);  // (a note of pictures is megabytes, written at once)
    }
    qsizetype copied = 0;
    for (const Run& r : runs) {
        out.append(QByteArrayView(text).sliced(copied, r.at - copied));
        if (r.escaped)
            appendEscaped(&out, r.with);
        else
            out.append(r.with);
        copied = r.end;
    }
    out.append(QByteArrayView(text).sliced(copied));
    return out;
}

// A picture embedded in a text: the run of its name (after `src="`, up to its quote) and the
// hash its text is known by.
struct PictureRun {
    qsizetype start = 0;
    qsizetype end = 0;
    size_t hash = 0;
};

// Each "data:" in a quoted src without entities (Qt takes such a value as the picture's name
// character for character); a picture's text holds no ':' after its own, so the search for it is
// a search for a character. Read as the stored bytes.
QList<PictureRun> embeddedPictureRuns(const QByteArray& html)
{
    QList<PictureRun> runs;
    qsizetype from = 0;
    const QByteArrayView all(html);
    for (;;) {
        const qsizetype colon = all.indexOf(':', from);
        if (colon < 0)
            break;
        from = colon + 1;
        const qsizetype start = colon - 4;
        if (start < 1 || qstrnicmp(all.data() + start, "data", 4) != 0)
            continue;
        const char quote = all[start - 1];
        if (quote != '"' && quote != '\'')
            continue;
        const QByteArrayView attribute = attributeBefore(all, start - 1);
        if (attribute.size() != 3 || qstrnicmp(attribute.data(), "src", 3) != 0)
            continue;
        const qsizetype end = all.indexOf(quote, start);
        if (end < 0)
            break;
        from = end + 1;
        const QByteArrayView name = all.sliced(start, end - start);
        if (name.contains('&') || isSpace(name.back()))
            continue;  // (Qt's name for it is not these characters)
        runs << PictureRun{start, end, textHash(name)};
    }
    return runs;
}

// Whether every key of a store (`prefix`) that Qt's HTML of a document names stands as an
// <img>'s source.
bool keysOnlyAsSourcesIn(const QString& html, const QString& prefix)
{
    const QStringView all(html);
    const QStringView source(u" src=\"");
    for (qsizetype at = all.indexOf(prefix); at >= 0; at = all.indexOf(prefix, at + 1)) {
        if (at < source.size() || all.mid(at - source.size(), source.size()) != source)
            return false;
    }
    return true;
}

}  // namespace

TextPictures::TextPictures() : m_decodes(new imaging::PendingDecodes(this))
{
    m_prefix = QStringLiteral("quendra-note:%1/").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    connect(m_decodes, &imaging::PendingDecodes::ready, this,
            [this](quint64 ticket, const QImage& image, imaging::PictureGate why) { decodedOne(ticket, image, why); });
}

TextPictures::TextPictures(qint64 cap) : TextPictures()
{
    m_budget = imaging::PictureBudget(cap);
}

TextPictures::~TextPictures() = default;  // (its decodes are abandoned with m_decodes)

QString TextPictures::find(QByteArrayView name, size_t hash) const
{
    for (auto it = m_byText.constFind(hash); it != m_byText.constEnd() && it.key() == hash; ++it) {
        const auto kept = m_pictures.constFind(it.value());
        if (kept != m_pictures.constEnd() && kept->name() == name)
            return it.value();
    }
    return {};
}

QString TextPictures::add(const QByteArray& text, qsizetype at, qsizetype length, size_t hash, QString key)
{
    if (key.isEmpty())
        key = m_prefix + QString::number(++m_named);
    Kept k;
    k.text = text;
    k.at = at;
    k.length = length;
    k.hash = hash;
    k.pixmap = clearPixel();
    m_pictures.insert(key, k);
    m_byText.insert(hash, key);
    return key;
}

QString TextPictures::shorten(const QString& html, QStringList* keys)
{
    return shorten(html.toUtf8(), keys);
}

QString TextPictures::shorten(const QByteArray& html, QStringList* keys)
{
    // Read as the stored bytes: only the words around the pictures are ever turned into a string.
    QList<Run> runs;
    QList<QByteArray> named;  // (the keys the runs write)
    const QByteArrayView all(html);
    for (const PictureRun& r : embeddedPictureRuns(html)) {
        const QByteArrayView name = all.sliced(r.start, r.end - r.start);
        QString key = find(name, r.hash);
        if (key.isEmpty()) {
            key = add(html, r.start, r.end - r.start, r.hash);
        } else {
            // the text it is read from now: the one it came with may go
            Kept& k = m_pictures[key];
            k.text = html;
            k.at = r.start;
        }
        if (keys)
            *keys << key;
        named << key.toLatin1();
        runs << Run{r.start, r.end, {}, false};
    }
    for (qsizetype i = 0; i < runs.size(); ++i)
        runs[i].with = named.at(i);
    return QString::fromUtf8(spliced(html, runs));
}

TextPictures::Names TextPictures::names()
{
    Names out;
    out.prefix = m_prefix;
    out.fresh = m_prefix + QStringLiteral("r%1-").arg(++m_batches);
    for (auto it = m_pictures.cbegin(); it != m_pictures.cend(); ++it)
        out.known << Names::Known{it.key(), it->text, it->at, it->length, it->hash};
    return out;
}

void TextPictures::adopt(const QString& key, const QByteArray& text, qsizetype at, qsizetype length, size_t hash)
{
    const auto it = m_pictures.find(key);
    if (it == m_pictures.end()) {
        add(text, at, length, hash, key);
        return;
    }
    it->text = text;
    it->at = at;
}

QByteArray TextPictures::expandToUtf8(const QString& html, bool toStore) const
{
    const QByteArray text = html.toUtf8();
    const QByteArray prefix = m_prefix.toLatin1();
    QList<Run> runs;
    const QByteArrayView all(text);
    for (qsizetype from = 0;;) {
        const qsizetype at = all.indexOf(prefix, from);
        if (at < 0)
            break;
        from = at + prefix.size();
        if (at == 0 || all[at - 1] != '"')
            continue;
        const qsizetype end = all.indexOf('"', at);
        if (end < 0)
            break;
        const auto kept = m_pictures.constFind(QString::fromLatin1(all.sliced(at, end - at)));
        if (kept == m_pictures.constEnd())
            continue;
        runs << Run{at, end, kept->name(), true};
        from = end + 1;
    }
    return spliced(text, runs, toStore);
}

QString TextPictures::expand(const QString& html) const
{
    return QString::fromUtf8(expandToUtf8(html));
}

bool TextPictures::keysOnlyAsSources(const QString& html) const
{
    return keysOnlyAsSourcesIn(html, m_prefix);
}

void TextPictures::forgetUnheld()
{
    for (auto it = m_pictures.begin(); it != m_pictures.end();) {
        if (it->holders > 0) {
            ++it;
            continue;
        }
        m_budget.giveBack(it->charged);
        m_byText.remove(it->hash, it.key());
        it = m_pictures.erase(it);
    }
}

QPixmap TextPictures::take(const QUrl& url, QString* key)
{
    key->clear();
    const QString name = url.toString();
    if (name.startsWith(m_prefix)) {
        if (!m_pictures.contains(name))
            return clearPixel();  // (a key of pictures gone)
        *key = name;
    } else {
        if (url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) != 0 ||
            imaging::embeddedPictureBytes(url).isEmpty())
            return clearPixel();  // no embedded picture: the pixel, kept by nobody
        const QByteArray text = name.toUtf8();
        const size_t hash = textHash(text);
        *key = find(text, hash);
        if (key->isEmpty())
            *key = add(text, 0, text.size(), hash);
    }
    Kept& k = m_pictures[*key];
    ++k.holders;
    want(*key);
    return k.pixmap;
}

void TextPictures::want(const QString& key)
{
    // decoded in the background, one at a time in the order asked for, each against what is
    // left when its turn comes: decodes side by side would each be allowed the whole of what is
    // left, and the pictures that ended early would stand beside the one still decoding
    Kept& k = m_pictures[key];
    if (k.order == 0)
        k.order = ++m_asked;
    if (k.done || m_order.contains(key))
        return;
    m_order.append(key);
    startSoon();
}

QString TextPictures::keep(const QString& dataUrl, const QImage& picture)
{
    if (picture.isNull())
        return {};
    const qint64 keeps = qint64(picture.width()) * picture.height() * 4;
    if (keeps > m_budget.left())
        return {};
    const QByteArray text = dataUrl.toUtf8();
    const QString key = add(text, 0, text.size(), textHash(text));
    Kept& k = m_pictures[key];
    k.pixmap = QPixmap::fromImage(picture);
    k.charged = chargeOf(k.pixmap);
    k.done = true;
    k.order = ++m_asked;
    m_budget.take(k.charged);
    return key;
}

void TextPictures::release(const QString& key)
{
    auto it = m_pictures.find(key);
    if (it == m_pictures.end() || --it->holders > 0)
        return;
    if (it->ticket != 0) {
        m_decodes->abandon(it->ticket);
        m_tickets.remove(it->ticket);
    }
    m_budget.giveBack(it->charged);
    m_byText.remove(it->hash, key);
    m_pictures.erase(it);
    m_order.removeAll(key);
    takeInOrder();  // (those asked after it need not wait for it any more)
    startSoon();
}

void TextPictures::retryRefused()
{
    for (auto it = m_pictures.begin(); it != m_pictures.end(); ++it) {
        if (it->holders > 0 && it->done && it->charged == 0) {
            it->done = false;
            want(it.key());
        }
    }
}

void TextPictures::park()
{
    m_parked = true;
    m_decodes->abandonAll();
    m_tickets.clear();
    m_order.clear();
    for (Kept& k : m_pictures) {
        m_budget.giveBack(k.charged);
        k.charged = 0;
        k.ticket = 0;
        k.done = false;
        k.decoded = false;
        k.image = QImage();
        k.why = imaging::PictureGate::Ok;
        k.refusal.clear();
        k.pixmap = clearPixel();
    }
    emit parked();
    // What was given back (decoded photographs, the pieces of their text read for the decoder)
    // is tens of megabytes in blocks the allocator would keep for the program: handed back to
    // the system now that nobody sees them, once the window that follows is on screen.
    platform::handBackFreedMemorySoon();
}

void TextPictures::resume()
{
    if (!m_parked)
        return;
    m_parked = false;
    QList<QString> held;
    for (auto it = m_pictures.cbegin(); it != m_pictures.cend(); ++it)
        if (it->holders > 0 && !it->done && !m_order.contains(it.key()))
            held << it.key();
    std::sort(held.begin(), held.end(),
              [this](const QString& a, const QString& b) { return m_pictures[a].order < m_pictures[b].order; });
    m_order << held;
    startSoon();
}

void TextPictures::startSoon()
{
    // (once the caller is done: the pictures of a text replaced are given back before the
    // pictures of the new text are judged against what is left)
    if (m_startAsked)
        return;
    m_startAsked = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_startAsked = false;
            startNext();
        },
        Qt::QueuedConnection);
}

void TextPictures::startNext()
{
    if (m_parked || m_order.isEmpty())
        return;
    auto it = m_pictures.find(m_order.first());
    if (it == m_pictures.end() || it->ticket != 0 || it->decoded)
        return;
    imaging::PendingDecodes::Request request;
    // (the text is shared, not copied, and read on the worker: a photograph's text is megabytes)
    request.readBytes = [text = it->text, at = it->at, length = it->length] {
        return imaging::embeddedPictureBytes(QByteArrayView(text).sliced(at, length));
    };
    request.budget = m_budget.left();
    it->ticket = m_decodes->start(request);
    m_tickets.insert(it->ticket, m_order.first());
}

bool TextPictures::decoding(const QString& key) const
{
    return !m_parked && m_pictures.contains(key) && m_order.contains(key);
}

QPixmap TextPictures::picture(const QString& key) const
{
    const auto it = m_pictures.constFind(key);
    return it == m_pictures.constEnd() ? clearPixel() : it->pixmap;
}

QString TextPictures::refusal(const QString& name) const
{
    QString key = name;
    if (!name.startsWith(m_prefix)) {
        const QByteArray text = name.toUtf8();
        key = find(text, textHash(text));
    }
    const auto it = m_pictures.constFind(key);
    return it == m_pictures.constEnd() ? QString() : it->refusal;
}

void TextPictures::decodedOne(quint64 ticket, const QImage& image, imaging::PictureGate why)
{
    const QString key = m_tickets.take(ticket);
    auto it = m_pictures.find(key);
    if (it == m_pictures.end())
        return;
    it->ticket = 0;
    it->decoded = true;
    it->image = image;
    it->why = why;
    takeInOrder();
    startNext();
}

void TextPictures::takeInOrder()
{
    while (!m_order.isEmpty()) {
        const QString key = m_order.first();
        auto it = m_pictures.find(key);
        if (it == m_pictures.end()) {
            m_order.removeFirst();
            continue;
        }
        if (!it->decoded)
            break;
        m_order.removeFirst();
        it->decoded = false;
        it->done = true;
        QImage picture = std::move(it->image);
        it->image = QImage();
        // refused: the reason stands in the picture's place, as the card's viewers tell it
        imaging::PictureGate why = picture.isNull() ? it->why : imaging::PictureGate::TooLarge;
        if (why == imaging::PictureGate::Ok)
            why = imaging::PictureGate::Invalid;  // (no picture and no reason: nothing readable came)
        it->why = imaging::PictureGate::Ok;
        it->refusal.clear();
        if (!picture.isNull()) {
            // the form the boxes draw (4 bytes a pixel drawn, whatever the picture's own format):
            // made from the handed-back page in place where its format is that form already, else
            // a converted copy beside the page for a moment, which the budget must hold too
            const qint64 keeps = qint64(picture.width()) * picture.height() * 4;
            const bool inPlace = picture.format() == QImage::Format_RGB32 ||
                                 picture.format() == QImage::Format_ARGB32_Premultiplied;
            const qint64 atOnce = inPlace ? keeps : keeps + picture.sizeInBytes();
            if (atOnce <= m_budget.left()) {
                QPixmap shown = QPixmap::fromImage(std::move(picture));  // (the page goes here)
                it->charged = chargeOf(shown);
                m_budget.take(it->charged);
                it->pixmap = shown;
                why = imaging::PictureGate::Ok;
            }
        }
        if (why != imaging::PictureGate::Ok) {
            it->refusal = storedPictureReason(why);
            it->pixmap = refusalBox(it->refusal);
        }
        const QPixmap shown = it->pixmap;
        picture = QImage();
        emit arrived(key, shown);
    }
}

// ---- RichTextBox ---------------------------------------------------------------------------

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent), m_pictures(std::make_shared<TextPictures>())
{
    watchDocument();
    follow();
}

void RichTextBox::watchDocument()
{
    for (const QMetaObject::Connection& c : std::as_const(m_watching))
        disconnect(c);
    m_watching.clear();
    // (contentsChange comes as soon as the text is cleared to be set anew, before the new text
    // is read: the keys of the text replaced are put aside, still held, until the new text has
    // taken its own, so a picture both name is neither given back nor decoded again)
    m_watching << connect(document(), &QTextDocument::contentsChange, this, [this] { textReplaced(); });
    m_watching << connect(document(), &QTextDocument::contentsChanged, this, [this] {
        textReplaced();
        holdNamedPictures();
    });
    // (the first change of a large stored text has the buffers of its store made meanwhile)
    m_watching << connect(document(), &QTextDocument::modificationChanged, this, [this](bool changed) {
        if (changed)
            platform::prepareLargeStore(m_storedSize);
    });
}

RichTextBox::~RichTextBox()
{
    m_layingIn.reset();
    disconnect(m_following);
    disconnect(m_parking);
    releaseAll();
}

void RichTextBox::sharePictures(std::shared_ptr<TextPictures> pictures)
{
    if (!pictures)
        return;
    releaseAll();
    m_pictures = std::move(pictures);
    follow();
}

void RichTextBox::follow()
{
    disconnect(m_following);
    disconnect(m_parking);
    m_following = connect(m_pictures.get(), &TextPictures::arrived, this,
                          [this](const QString& key, const QPixmap& picture) { arrived(key, picture); });
    m_parking = connect(m_pictures.get(), &TextPictures::parked, this, [this] { dropShownPictures(); });
}

// ---- texts made ready on another thread ---------------------------------------------------------

// The document of a text made ready on another thread. Built there, it reads nothing its text
// names (a picture stands as the pixel, a style sheet is empty: the box's own rule, without the
// box); shown by its box, the box answers for it as for its own document.
class NoteDocument : public QTextDocument {
public:
    NoteDocument() = default;

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (auto* box = qobject_cast<RichTextBox*>(parent()); box && QThread::currentThread() == thread())
            return box->loadResource(type, name);
        if (type != QTextDocument::ImageResource)
            return QString();
        QImage pixel(1, 1, QImage::Format_ARGB32);
        pixel.fill(Qt::transparent);
        return pixel;
    }
};

// Holds back the timer steps of Qt's layout of a document while the box lays it out by parts.
class RichTextBox::LayingInByParts : public QObject {
public:
    int at = 0;       // laid out up to here
    int step = 2000;  // characters in the next part

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

class RichTextBox::Prepared {
public:
    const TextPictures* store = nullptr;  // whose keys the document names
    QByteArray text;                      // as stored
    std::unique_ptr<NoteDocument> document;
    QString html;  // the document's HTML as it was built
    struct Named {
        QString key;
        qsizetype at = 0;
        qsizetype length = 0;
        size_t hash = 0;
    };
    QList<Named> pictures;  // the pictures the document names by their keys
    QList<QUrl> pictureNames;  // every picture the document names, once
};

RichTextBox::Preparer RichTextBox::preparer()
{
    // what the box's own document is set up with, so the text is read and written out alike
    const QTextDocument* own = document();
    struct Setup {
        QFont font;
        QTextOption option;
        qreal margin = 0;
        qreal indent = 0;
        QString styleSheet;
        QUrl base;
        bool designMetrics = false;
    };
    Setup setup{own->defaultFont(), own->defaultTextOption(), own->documentMargin(), own->indentWidth(),
                own->defaultStyleSheet(), own->baseUrl(), own->useDesignMetrics()};
    return [setup = std::move(setup), names = m_pictures->names(), store = m_pictures.get(),
            home = thread()](const QByteArray& utf8) {
        auto out = std::make_shared<Prepared>();
        out->store = store;
        out->text = utf8;
        // The pictures named by their keys as shorten names them: those kept already by theirs,
        // the others by fresh ones.
        QList<Run> runs;
        QList<QByteArray> named;
        const QByteArrayView all(utf8);
        const auto sameText = [&all](const PictureRun& r, QByteArrayView other) {
            return all.sliced(r.start, r.end - r.start) == other;
        };
        for (const PictureRun& r : embeddedPictureRuns(utf8)) {
            QString key;
            for (const TextPictures::Names::Known& k : names.known) {
                if (k.hash == r.hash && sameText(r, QByteArrayView(k.text).sliced(k.at, k.length))) {
                    key = k.key;
                    break;
                }
            }
            for (const Prepared::Named& n : std::as_const(out->pictures)) {
                if (key.isEmpty() && n.hash == r.hash && sameText(r, all.sliced(n.at, n.length)))
                    key = n.key;
            }
            if (key.isEmpty())
                key = names.fresh + QString::number(out->pictures.size() + 1);
            out->pictures << Prepared::Named{key, r.start, r.end - r.start, r.hash};
            named << key.toLatin1();
            runs << Run{r.start, r.end, {}, false};
        }
        for (qsizetype i = 0; i < runs.size(); ++i)
            runs[i].with = named.at(i);
        const QString shortened = QString::fromUtf8(spliced(utf8, runs));

        auto doc = std::make_unique<NoteDocument>();
        doc->setDefaultFont(setup.font);
        doc->setDefaultTextOption(setup.option);
        doc->setDocumentMargin(setup.margin);
        doc->setIndentWidth(setup.indent);
        doc->setDefaultStyleSheet(setup.styleSheet);
        doc->setBaseUrl(setup.base);
        doc->setUseDesignMetrics(setup.designMetrics);
        // (read as setStoredText reads it)
        if (!Qt::mightBeRichText(shortened)) {
            doc->setPlainText(QString::fromUtf8(utf8));
            out->pictures.clear();
        } else {
            doc->setHtml(shortened);
            out->html = doc->toHtml();
            if (!out->pictures.isEmpty() && !keysOnlyAsSourcesIn(out->html, names.prefix)) {
                doc->setHtml(QString::fromUtf8(utf8));
                out->pictures.clear();
                out->html.clear();
            }
        }
        if (out->html.isEmpty())
            out->html = doc->toHtml();
        out->pictureNames = pictureNamesOf(*doc);
        doc->moveToThread(home);
        out->document = std::move(doc);
        return out;
    };
}

void RichTextBox::setPreparedText(const std::shared_ptr<Prepared>& prepared, QString* loadedHtml)
{
    if (!prepared->document || prepared->store != m_pictures.get()) {
        // (made for pictures this box no longer shares: read here)
        setStoredText(prepared->text);
        *loadedHtml = toHtml();
        return;
    }
    m_storedSize = 0;
    const auto shown = qScopeGuard([this, size = prepared->text.size()] { m_storedSize = size; });
    for (const Prepared::Named& n : std::as_const(prepared->pictures))
        m_pictures->adopt(n.key, prepared->text, n.at, n.length, n.hash);
    // the pictures of the text before stay held until this one holds its own
    m_heldBefore += m_held;
    m_held.clear();
    QTextDocument* before = document();
    const bool oursBefore = before->parent() == this;  // (the first one is the text control's, which deletes it)
    NoteDocument* doc = prepared->document.release();
    doc->setParent(this);
    // (Qt's own steps of laying it out grow to 200,000 characters, a tenth of a second and more
    // for short paragraphs: held back while the box lays it out in parts of its own)
    m_layingIn = std::make_unique<LayingInByParts>();
    setDocument(doc);
    if (oursBefore)
        delete before;
    watchDocument();
    // (the pictures its text names were found there)
    m_named = doc->rootFrame();
    holdPictures(prepared->pictureNames);
    m_pictures->forgetUnheld();
    *loadedHtml = std::move(prepared->html);
    document()->documentLayout()->installEventFilter(m_layingIn.get());
    layInPart();
    emit documentReplaced();
}

bool RichTextBox::layingIn() const
{
    // (Qt lays a document out from its beginning; its last block has lines once it is done)
    const QTextBlock last = document()->lastBlock();
    return last.isValid() && last.layout() && last.layout()->lineCount() == 0;
}

void RichTextBox::layInPart()
{
    if (!m_layingIn)
        return;
    if (!layingIn()) {
        m_layingIn.reset();  // (Qt's steps, had they any left, go on)
        return;
    }
    // a part of about 15 ms, then the event loop turns
    constexpr qint64 kPartNs = 15'000'000;
    QElapsedTimer took;
    took.start();
    QTextDocument* doc = document();
    m_layingIn->at = std::min(doc->characterCount() - 1, m_layingIn->at + m_layingIn->step);
    doc->documentLayout()->blockBoundingRect(doc->findBlock(m_layingIn->at));
    const qint64 ns = std::max<qint64>(took.nsecsElapsed(), 1'000'000);
    m_layingIn->step = int(std::clamp<qint64>(m_layingIn->step * kPartNs / ns, 500, 200'000));
    QTimer::singleShot(0, this, [this, part = m_layingIn.get()] {
        if (m_layingIn.get() == part)
            layInPart();
    });
}


bool RichTextBox::decodingPictures() const
{
    return std::any_of(m_held.cbegin(), m_held.cend(),
                       [this](const QString& key) { return m_pictures->decoding(key); });
}

void RichTextBox::setStoredText(const QString& text)
{
    setStoredText(text.toUtf8());
}

void RichTextBox::setStoredText(const QByteArray& utf8)
{
    m_storedSize = 0;
    const auto shown = qScopeGuard([this, size = utf8.size()] { m_storedSize = size; });
    if (utf8.isEmpty()) {
        clear();
        return;
    }
    // (the pictures are named briefly before the text is judged: whether it is rich text is
    // told by its beginning, which names no picture in full)
    QStringList keys;
    const QString shortened = m_pictures->shorten(utf8, &keys);
    if (!Qt::mightBeRichText(shortened)) {
        setPlainText(QString::fromUtf8(utf8));
    } else {
        setHtml(shortened);
        // Should a key stand anywhere else than as a picture's source (the words of a text that
        // shows markup as characters), the text is shown with its pictures named in full, so
        // that what is stored is what was read.
        if (!keys.isEmpty() && !m_pictures->keysOnlyAsSources(toHtml()))
            setHtml(QString::fromUtf8(utf8));
    }
    m_pictures->forgetUnheld();
}

QString RichTextBox::storedText() const
{
    return QString::fromUtf8(storedUtf8());
}

QByteArray RichTextBox::storedUtf8() const
{
    return m_pictures->expandToUtf8(toHtml(), true);
}

void RichTextBox::arrived(const QString& key, const QPixmap& picture)
{
    if (!m_held.contains(key))
        return;  // a picture of another box's text
    // the document's own resource from now on, and the text laid out again around it
    handToDocument(key, picture);
    document()->markContentsDirty(0, document()->characterCount());
    viewport()->update();
    emit pictureArrived();
}

void RichTextBox::handToDocument(const QString& key, const QPixmap& picture)
{
    for (const QUrl& name : m_names.value(key))
        document()->addResource(QTextDocument::ImageResource, name, picture);
}

void RichTextBox::dropShownPictures()
{
    // (the pixel stands in their place until they are decoded again)
    for (const QString& key : std::as_const(m_held))
        handToDocument(key, m_pictures->picture(key));
}

QPixmap RichTextBox::holdNamed(const QUrl& name, QString* key)
{
    const QPixmap picture = m_pictures->take(name, key);
    if (key->isEmpty())
        return picture;
    // the box holds each picture once, for its text (the text before may have held it already)
    if (m_held.contains(*key) || m_heldBefore.contains(*key))
        m_pictures->release(*key);
    m_heldBefore.remove(*key);
    m_held.insert(*key);
    QList<QUrl>& names = m_names[*key];
    if (!names.contains(name))
        names << name;
    return picture;
}

void RichTextBox::releaseAll()
{
    const QSet<QString> keys = m_held + m_heldBefore;
    m_held.clear();
    m_heldBefore.clear();
    for (const QString& key : keys) {
        // the pictures the document was handed go with the text that named them
        for (const QUrl& name : m_names.value(key))
            document()->addResource(QTextDocument::ImageResource, name, QVariant());
        m_pictures->release(key);
    }
    m_names.clear();
}

void RichTextBox::textReplaced()
{
    if (m_named.isNull() && !m_held.isEmpty()) {
        m_heldBefore += m_held;
        m_held.clear();
    }
}

void RichTextBox::holdNamedPictures()
{
    // Once for each text set: each picture the text names is held here (a picture the text
    // before named too stays as it is).
    QTextDocument* doc = document();
    if (m_named == doc->rootFrame())
        return;
    m_named = doc->rootFrame();
    holdPictures(pictureNamesOf(*doc));
}

QList<QUrl> RichTextBox::pictureNamesOf(const QTextDocument& doc)
{
    QList<QUrl> names;
    QSet<QString> seen;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            if (!seen.contains(name)) {
                seen.insert(name);
                names << doc.baseUrl().resolved(QUrl(name));
            }
        }
    }
    return names;
}

void RichTextBox::holdPictures(const QList<QUrl>& names)
{
    // The document is handed the kept ones; those still decoded are handed over as they arrive.
    // Then the pictures of the text before that this one does not name are given back.
    QTextDocument* doc = document();
    for (const QUrl& url : names) {
        QString key;
        const QPixmap picture = holdNamed(url, &key);
        if (!key.isEmpty() && !m_pictures->decoding(key))
            handToDocument(key, picture);
    }
    const QSet<QString> before = std::exchange(m_heldBefore, {});
    for (const QString& key : before) {
        for (const QUrl& name : m_names.take(key))
            doc->addResource(QTextDocument::ImageResource, name, QVariant());
        m_pictures->release(key);
    }
    // what they gave back may hold a picture this text names that was refused for want of room
    m_pictures->retryRefused();
}

QVariant RichTextBox::loadResource(int type, const QUrl& name)
{
    if (type != QTextDocument::ImageResource)
        return QString();  // a valid answer: nothing named by the text is read
    textReplaced();
    QString key;
    const QPixmap picture = holdNamed(name, &key);
    if (key.isEmpty())
        return picture;  // (the pixel)
    // What is answered here the document keeps until its text is set anew (an edit keeps it):
    // the pixel while the picture is decoded, and the picture, handed over as a resource too, once
    // it is there (the text laid out again around it).
    if (m_pictures->decoding(key))
        return clearPixel();
    handToDocument(key, picture);
    relayoutSoon();
    return picture;
}

void RichTextBox::relayoutSoon()
{
    if (m_relayoutAsked)
        return;
    m_relayoutAsked = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_relayoutAsked = false;
            document()->markContentsDirty(0, document()->characterCount());
            viewport()->update();
        },
        Qt::QueuedConnection);
}

QMimeData* RichTextBox::createMimeDataFromSelection() const
{
    // what leaves the box names its pictures as they are stored, so any program (and this one
    // after it ended) reads them
    std::unique_ptr<QMimeData> made(QTextEdit::createMimeDataFromSelection());
    auto* out = new QMimeData;
    for (const QString& format : made->formats()) {
        if (format == QLatin1String("text/html"))
            out->setHtml(m_pictures->expand(made->html()));
        else
            out->setData(format, made->data(format));
    }
    return out;
}

bool RichTextBox::canInsertFromMimeData(const QMimeData* source) const
{
    // a paste of nothing readable is told; a drop is taken only as text
    if (m_pastesPictures && !isReadOnly() && isPaste(source))
        return true;
    return QTextEdit::canInsertFromMimeData(source);
}

void RichTextBox::insertFromMimeData(const QMimeData* source)
{
    if (!source)
        return;
    if (m_pastesPictures && pastePicture(source))
        return;
    if (acceptRichText() && source->hasHtml()) {
        // pasted rich text names its pictures by their keys too
        QStringList keys;
        const QString html = source->html();
        QString shortened = m_pictures->shorten(html, &keys);
        if (!keys.isEmpty() && !m_pictures->keysOnlyAsSources(QTextDocumentFragment::fromHtml(shortened).toHtml()))
            shortened = html;
        QMimeData named;
        named.setHtml(shortened);
        if (source->hasText())
            named.setText(source->text());
        QTextEdit::insertFromMimeData(&named);
        // (held at once: the text is laid out later)
        for (const QString& key : std::as_const(keys)) {
            QString held;
            const QPixmap picture = holdNamed(QUrl(key), &held);
            if (!held.isEmpty() && !m_pictures->decoding(held))
                handToDocument(held, picture);
        }
        m_pictures->forgetUnheld();
        return;
    }
    if (m_pastesPictures && !source->hasText() && isPaste(source)) {
        Dialogs::msgBox(platform::texts::ClipboardNoPicture, MsgButtons::OK);
        return;
    }
    QTextEdit::insertFromMimeData(source);
}

bool RichTextBox::pastePicture(const QMimeData* source)
{
    // Only the clipboard's own offer is read as a picture (in the sender's order, the first of a
    // kind the program reads); a drop is text.
    if (!isPaste(source))
        return false;
    const QStringList formats = source->formats();
    const bool picturesOffered =
        source->hasImage() || std::any_of(formats.cbegin(), formats.cend(), [](const QString& f) {
            return f.startsWith(QLatin1String("image/"));
        });
    if (!picturesOffered)
        return false;
    QImage picture;
    QByteArray bytes;
    imaging::PictureGate why = imaging::PictureGate::Ok;
    ClipboardStatus status;
    {
        const imaging::decoder::UserWaits waits;
        status = imaging::clipboardPicture(picture, &bytes, &why);
    }
    if (picture.isNull()) {
        if (status != ClipboardStatus::Busy && (source->hasText() || source->hasHtml()))
            return false;  // (the words on offer are pasted)
        tellNoClipboardPicture(status, bytes, why);
        return true;
    }
    // stored as it came: the sender's bytes, or the program's own picture as PNG
    QByteArray kind = imaging::offeredFormat(bytes);
    if (bytes.isEmpty() || kind.isEmpty()) {
        bytes = pngBytes(picture);
        kind = "png";
    }
    const QString dataUrl = QStringLiteral("data:image/%1;base64,").arg(QString::fromLatin1(kind)) +
                            QString::fromLatin1(bytes.toBase64());
    const QString key = m_pictures->keep(dataUrl, picture);
    if (key.isEmpty()) {
        Dialogs::msgBox(platform::texts::NotePictureBeyondBudget, MsgButtons::OK, MsgIcon::None,
                        imaging::refusalTitle(imaging::PictureGate::TooLarge));
        return true;
    }
    QString held;
    const QPixmap shown = holdNamed(QUrl(key), &held);
    handToDocument(key, shown);
    QTextImageFormat image;
    image.setName(key);
    QTextCursor at = textCursor();
    at.insertImage(image);
    setTextCursor(at);
    ensureCursorVisible();
    return true;
}

}  // namespace quendra
