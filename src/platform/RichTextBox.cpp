#include "platform/RichTextBox.h"

#include <QCryptographicHash>
#include <QTextBlock>
#include <QTextDocument>

namespace quendra {

namespace {

// What stands for a picture that is refused, no embedded one, or not decoded yet.
QPixmap clearPixel()
{
    QImage nothing(1, 1, QImage::Format_ARGB32);
    nothing.fill(Qt::transparent);
    return QPixmap::fromImage(nothing);
}

}  // namespace

TextPictures::TextPictures() : m_decodes(new imaging::PendingDecodes(this))
{
    connect(m_decodes, &imaging::PendingDecodes::ready, this,
            [this](quint64 ticket, const QImage& image, imaging::PictureGate why) { decodedOne(ticket, image, why); });
}

TextPictures::TextPictures(qint64 cap) : TextPictures()
{
    m_budget = imaging::PictureBudget(cap);
}

TextPictures::~TextPictures() = default;  // (its decodes are abandoned with m_decodes)

QPixmap TextPictures::take(const QUrl& url, QByteArray* key)
{
    key->clear();
    const QByteArray id = QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha256);
    if (auto it = m_pictures.find(id); it != m_pictures.end()) {
        ++it->holders;
        *key = id;
        return it->pixmap;
    }
    const QByteArray bytes = imaging::embeddedPictureBytes(url);
    if (bytes.isEmpty())  // no embedded picture: the pixel, kept by nobody
        return clearPixel();
    // decoded in the background, one at a time in the order asked for, each against what is
    // left when its turn comes: decodes side by side would each be allowed the whole of what is
    // left, and the pictures that ended early would stand beside the one still decoding
    Kept k;
    k.url = url;
    k.pixmap = clearPixel();
    k.holders = 1;
    m_order.append(id);
    m_pictures.insert(id, k);
    startNext();
    *key = id;
    return k.pixmap;
}

void TextPictures::release(const QByteArray& key)
{
    auto it = m_pictures.find(key);
    if (it == m_pictures.end() || --it->holders > 0)
        return;
    if (it->ticket != 0) {
        m_decodes->abandon(it->ticket);
        m_tickets.remove(it->ticket);
    }
    m_budget.giveBack(it->charged);
    m_pictures.erase(it);
    m_order.removeAll(key);
    takeInOrder();  // (those asked after it need not wait for it any more)
    startNext();
}

void TextPictures::startNext()
{
    if (m_order.isEmpty())
        return;
    auto it = m_pictures.find(m_order.first());
    if (it == m_pictures.end() || it->ticket != 0 || it->decoded)
        return;
    imaging::PendingDecodes::Request request;
    request.bytes = imaging::embeddedPictureBytes(it->url);
    request.budget = m_budget.left();
    it->ticket = m_decodes->start(request);
    m_tickets.insert(it->ticket, m_order.first());
}

bool TextPictures::decoding(const QByteArray& key) const
{
    const auto it = m_pictures.constFind(key);
    return it != m_pictures.constEnd() && m_order.contains(key);
}

void TextPictures::decodedOne(quint64 ticket, const QImage& image, imaging::PictureGate why)
{
    const QByteArray id = m_tickets.take(ticket);
    auto it = m_pictures.find(id);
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
        const QByteArray id = m_order.first();
        auto it = m_pictures.find(id);
        if (it == m_pictures.end()) {
            m_order.removeFirst();
            continue;
        }
        if (!it->decoded)
            break;
        m_order.removeFirst();
        it->decoded = false;
        QImage picture = std::move(it->image);
        it->image = QImage();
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
                it->charged = qint64(shown.width()) * shown.height() * std::max(1, shown.depth() / 8);
                m_budget.take(it->charged);
                it->pixmap = shown;
            }
        }
        const QUrl url = it->url;
        const QPixmap shown = it->pixmap;
        picture = QImage();
        emit arrived(id, url, shown);
    }
}

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent), m_pictures(std::make_shared<TextPictures>())
{
    // (contentsChange comes as soon as the text is set, before it is laid out and its pictures
    // asked for: the pictures of the text it replaces go first)
    connect(document(), &QTextDocument::contentsChange, this, [this] { releaseWhenReplaced(); });
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        releaseWhenReplaced();
        holdNamedPictures();
    });
    follow();
}

RichTextBox::~RichTextBox()
{
    disconnect(m_following);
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
    m_following = connect(m_pictures.get(), &TextPictures::arrived, this,
                          [this](const QByteArray& key, const QUrl& url, const QPixmap& picture) {
                              arrived(key, url, picture);
                          });
}

bool RichTextBox::decodingPictures() const
{
    return std::any_of(m_held.cbegin(), m_held.cend(),
                       [this](const QByteArray& key) { return m_pictures->decoding(key); });
}

void RichTextBox::arrived(const QByteArray& key, const QUrl& url, const QPixmap& picture)
{
    if (!m_held.contains(key))
        return;  // a picture of another box's text
    // the document's own resource from now on, and the text laid out again around it
    handToDocument(key, url, picture);
    document()->markContentsDirty(0, document()->characterCount());
    viewport()->update();
    emit pictureArrived();
}

void RichTextBox::handToDocument(const QByteArray& key, const QUrl& url, const QPixmap& picture)
{
    document()->addResource(QTextDocument::ImageResource, url, picture);
    m_added.insert(key, url);
}

void RichTextBox::releaseAll()
{
    for (const QByteArray& key : std::as_const(m_held))
        m_pictures->release(key);
    m_held.clear();
    // the pictures the document was handed go with the text that named them
    for (const QUrl& url : std::as_const(m_added))
        document()->addResource(QTextDocument::ImageResource, url, QVariant());
    m_added.clear();
}

void RichTextBox::holdNamedPictures()
{
    // Once for each text set: a text set anew may name the pictures of the one before, which the
    // document still has from then as they were (the clear pixel of one not decoded yet), and
    // would not ask for again. So each picture the text names is asked for here, and the document
    // handed the kept ones; those still decoded are handed over as they arrive.
    QTextDocument* doc = document();
    if (m_named == doc->rootFrame())
        return;
    m_named = doc->rootFrame();
    if (m_shown.isNull())
        m_shown = doc->rootFrame();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QUrl url = doc->baseUrl().resolved(QUrl(format.toImageFormat().name()));
            QByteArray key;
            const QPixmap picture = m_pictures->take(url, &key);
            if (key.isEmpty())
                continue;
            m_held << key;
            if (!m_pictures->decoding(key))
                handToDocument(key, url, picture);
        }
    }
}

void RichTextBox::releaseWhenReplaced()
{
    if (m_shown.isNull() && !m_held.isEmpty())
        releaseAll();
}

QVariant RichTextBox::loadResource(int type, const QUrl& name)
{
    if (type != QTextDocument::ImageResource)
        return QString();  // a valid answer: nothing named by the text is read
    releaseWhenReplaced();
    m_shown = document()->rootFrame();
    QByteArray key;
    const QPixmap picture = m_pictures->take(name, &key);
    if (key.isEmpty())
        return picture;  // (the pixel)
    m_held << key;
    // What is answered here the document keeps for as long as it lives, whatever text it holds
    // later: only the pixel. A kept picture is handed to it as a resource of this text, which
    // goes with the text, and the text laid out again around it.
    if (!m_pictures->decoding(key)) {
        handToDocument(key, name, picture);
        if (!m_relayoutAsked) {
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
    }
    return clearPixel();
}

}  // namespace quendra
