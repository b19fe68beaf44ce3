#pragma once
// A box of rich text (HTML) whose pictures never come from outside its text: Qt's own text box
// loads an <img> by reading the file it names (a device or a FIFO blocks it, any file is read)
// and decodes embedded data unchecked. Here an embedded picture passes the picture gate and any
// other is one transparent pixel (imaging::textPicture); style sheets it names are empty. Every
// rich-text box that shows or takes stored or pasted text is one of these. Its pictures come from
// a TextPictures (the box's own, or one shared by the boxes shown together): a picture beyond
// what is left of its budget shows as that pixel. The text never waits for its pictures: each is
// decoded in the background and stands as that pixel until it arrives, when the text is laid out
// again around it; text set anew, and the box's end, abandon the decodes nobody shows any more.
#include <QByteArray>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QTextEdit>
#include <QTextFrame>
#include <memory>

#include "imaging/core/PendingDecode.h"
#include "imaging/core/PictureGuard.h"

namespace quendra {

// The decoded pictures of the rich-text boxes shown together (the notes of one record, a note
// shown in two boxes), under one budget of the picture cap. A picture is decoded once, whichever
// box asks for it first, and every box whose text names it shows that one copy. It is kept in the
// form the boxes draw (a pixmap: a text box handed a picture converts a copy of it each time it
// lays it out or draws it) and charged for the bytes that form keeps, for as long as any box's
// text names it. That form is made from the decoded page in place where its format allows, and
// where it needs a converted copy the page and the copy are counted together for that moment.
// Pictures are decoded in the background one at a time, in the order they were asked for, each
// against what is left when its turn comes: which of them fit the budget does not hang on which
// decode ends first, and no finished page waits beside another's decode.
class TextPictures : public QObject {
    Q_OBJECT
public:
    TextPictures();  // the picture cap as it is at each decode
    explicit TextPictures(qint64 cap);
    ~TextPictures() override;
    TextPictures(const TextPictures&) = delete;
    TextPictures& operator=(const TextPictures&) = delete;

    // The picture `url` names, one more holder of it: the picture once decoded, one transparent
    // pixel while it is decoded (`arrived` tells when it is there) or when it is refused; the
    // pixel, held by nobody, when it is no embedded picture. `key` gets what release takes (empty
    // for none).
    QPixmap take(const QUrl& url, QByteArray* key);
    // One holder less of the picture; it goes, and gives its bytes back, with its last holder (a
    // decode under way is abandoned).
    void release(const QByteArray& key);

    const imaging::PictureBudget& budget() const { return m_budget; }
    // How many pictures are kept (decoded or being decoded).
    int kept() const { return int(m_pictures.size()); }
    // Whether the picture of this key is still being decoded.
    bool decoding(const QByteArray& key) const;

signals:
    // A picture taken while it was decoded is there (or refused: the pixel).
    void arrived(const QByteArray& key, const QUrl& url, const QPixmap& picture);

private:
    struct Kept {
        QUrl url;
        QPixmap pixmap;
        qint64 charged = 0;
        int holders = 0;
        quint64 ticket = 0;  // its decode while under way
        bool decoded = false;  // its decode ended, and waits for those asked before it
        QImage image;
        imaging::PictureGate why = imaging::PictureGate::Invalid;
    };
    void decodedOne(quint64 ticket, const QImage& image, imaging::PictureGate why);
    void takeInOrder();
    void startNext();
    imaging::PictureBudget m_budget;
    QHash<QByteArray, Kept> m_pictures;  // by a digest of the url (the url holds the bytes)
    QList<QByteArray> m_order;           // the pictures being decoded, in the order asked for
    QHash<quint64, QByteArray> m_tickets;
    imaging::PendingDecodes* m_decodes;
};

class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);
    ~RichTextBox() override;

    // The pictures the box shows from now on (set before the box shows pictures): boxes given
    // the same decode each picture once and show it alike.
    void sharePictures(std::shared_ptr<TextPictures> pictures);
    const std::shared_ptr<TextPictures>& pictures() const { return m_pictures; }
    // Whether a picture the text shows is still being decoded.
    bool decodingPictures() const;

signals:
    // A picture the text shows arrived, and the text was laid out again around it.
    void pictureArrived();

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void releaseWhenReplaced();
    void releaseAll();
    void follow();
    void holdNamedPictures();
    void arrived(const QByteArray& key, const QUrl& url, const QPixmap& picture);
    // A kept picture becomes a resource of the document's text (it goes with that text).
    void handToDocument(const QByteArray& key, const QUrl& url, const QPixmap& picture);

    std::shared_ptr<TextPictures> m_pictures;
    // The document whose pictures the box holds (its root frame: Qt drops the pictures it keeps
    // with the frame when the text is set anew or cleared, edits keep both), and their keys.
    QPointer<QTextFrame> m_shown;
    QPointer<QTextFrame> m_named;  // the text whose pictures were asked for as it was set
    QList<QByteArray> m_held;
    QHash<QByteArray, QUrl> m_added;  // the pictures handed to the document as they arrived
    QMetaObject::Connection m_following;
    bool m_relayoutAsked = false;
};

}  // namespace quendra
