#include "platform/RichTextBox.h"

#include <QCryptographicHash>
#include <QTextDocument>

namespace quendra {

QPixmap TextPictures::take(const QUrl& url, QByteArray* key)
{
    key->clear();
    const QByteArray id = QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha256);
    if (auto it = m_pictures.find(id); it != m_pictures.end()) {
        ++it->holders;
        *key = id;
        return it->pixmap;
    }
    const qint64 before = m_budget.taken();
    QImage picture = imaging::textPicture(url, &m_budget);
    const qint64 charged = m_budget.taken() - before;
    if (charged == 0)  // refused, or no embedded picture: the pixel, kept by nobody
        return QPixmap::fromImage(picture);
    // the form the box draws, made from the picture in place where its format allows; what is
    // kept is what that form takes (a palette or grey picture takes 4 bytes a pixel drawn, which
    // the gate counted before decoding it)
    QPixmap shown = QPixmap::fromImage(std::move(picture));
    m_budget.giveBack(charged);
    Kept k;
    k.charged = qint64(shown.width()) * shown.height() * std::max(1, shown.depth() / 8);
    m_budget.take(k.charged);
    k.pixmap = shown;
    k.holders = 1;
    m_pictures.insert(id, k);
    *key = id;
    return shown;
}

void TextPictures::release(const QByteArray& key)
{
    auto it = m_pictures.find(key);
    if (it == m_pictures.end() || --it->holders > 0)
        return;
    m_budget.giveBack(it->charged);
    m_pictures.erase(it);
}

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent), m_pictures(std::make_shared<TextPictures>())
{
    // (contentsChange comes as soon as the text is set, before it is laid out and its pictures
    // asked for: the pictures of the text it replaces go first)
    connect(document(), &QTextDocument::contentsChange, this, [this] { releaseWhenReplaced(); });
    connect(document(), &QTextDocument::contentsChanged, this, [this] { releaseWhenReplaced(); });
}

RichTextBox::~RichTextBox()
{
    releaseAll();
}

void RichTextBox::sharePictures(std::shared_ptr<TextPictures> pictures)
{
    if (!pictures)
        return;
    releaseAll();
    m_pictures = std::move(pictures);
}

void RichTextBox::releaseAll()
{
    for (const QByteArray& key : std::as_const(m_held))
        m_pictures->release(key);
    m_held.clear();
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
    if (!key.isEmpty())
        m_held << key;
    return picture;
}

}  // namespace quendra
