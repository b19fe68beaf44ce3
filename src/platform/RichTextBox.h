#pragma once
// A box of rich text (HTML) whose pictures never come from outside its text: Qt's own text box
// loads an <img> by reading the file it names (a device or a FIFO blocks it, any file is read)
// and decodes embedded data unchecked. Here an embedded picture passes the picture gate and any
// other is one transparent pixel (imaging::textPicture); style sheets it names are empty. Every
// rich-text box that shows or takes stored or pasted text is one of these. Its pictures come from
// a TextPictures (the box's own, or one shared by the boxes shown together): a picture the gate
// refuses, or beyond what is left of its budget, shows as a box telling why, in the words the
// card's viewers use (the stored text keeps the picture as it came). The text never waits for its
// pictures: each is decoded in the background and stands as that pixel until it arrives, when the
// text is laid out again around it; text set anew, and the box's end, abandon the decodes nobody shows any more.
//
// A picture embedded in the text ("data:" in an <img>'s src, megabytes of text for a photograph)
// never travels through the text's layout: the text a box is given to show (setStoredText, a
// paste) names each such picture by a short name of its TextPictures, which keeps the picture's
// own text aside, and the text handed back to be stored (storedText, a copy) names it again
// exactly as it came. So the text laid out, drawn and edited at each key is the words alone.
#include <QByteArray>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <functional>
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
//
// A picture is known by its key, the short name texts give it (`quendra-note:<this store>/<n>`);
// the same embedded picture named in full (a text set straight into a box) is the same picture.
class TextPictures : public QObject {
    Q_OBJECT
public:
    TextPictures();  // the picture cap as it is at each decode
    explicit TextPictures(qint64 cap);
    ~TextPictures() override;
    TextPictures(const TextPictures&) = delete;
    TextPictures& operator=(const TextPictures&) = delete;

    // Rich text with every picture embedded in an <img>'s src named by its key instead (the
    // picture's text kept here, held by nobody until a text names it: forgetUnheld drops those
    // left over). The keys named go to *keys when asked for.
    QString shorten(const QString& html, QStringList* keys = nullptr);
    // The same for the text as its UTF-8 bytes (as stored): the pictures' text is kept as those
    // bytes, and only the rest is turned into a string.
    QString shorten(const QByteArray& html, QStringList* keys = nullptr);
    // The text with every key of this store in an attribute written back as the picture's own
    // text, character for character as Qt writes that name (what the text was before shorten).
    QString expand(const QString& html) const;
    // The same as UTF-8 bytes, each picture's text the bytes it was read from. A text `toStore`
    // (handed on to be stored and let go) is written into the buffer the program keeps for large
    // texts to store (platform::largeTextBuffer), no fresh one.
    QByteArray expandToUtf8(const QString& html, bool toStore = false) const;
    // Whether every key the text (Qt's HTML of a document) names stands as an <img>'s source, so
    // that expand gives exactly the text the full names would give.
    bool keysOnlyAsSources(const QString& html) const;
    // What a text made ready on another thread needs to name its pictures as shorten does: the
    // pictures kept now (their text shared, not copied) and the names of those it adds.
    struct Names {
        QString prefix;   // of every key of this store
        QString fresh;    // of the keys the text adds (apart from every other text's)
        struct Known {
            QString key;
            QByteArray text;
            qsizetype at = 0;
            qsizetype length = 0;
            size_t hash = 0;
        };
        QList<Known> known;
    };
    Names names();
    // A picture a text made ready elsewhere names by its key, read from `text` (added under that
    // key, or the key's picture read from that text from now on). Held by nobody yet.
    void adopt(const QString& key, const QByteArray& text, qsizetype at, qsizetype length, size_t hash);
    // Drops the pictures no text holds.
    void forgetUnheld();
    // The pictures held but refused are decoded again (a text set anew: what was given back may
    // leave room for them now).
    void retryRefused();

    // The picture `url` names (a key, or an embedded picture in full), one more holder of it: the
    // picture once decoded, one transparent pixel while it is decoded (`arrived` tells when it is
    // there), the box with the reason when it is refused; the pixel, held by nobody, when it is no embedded picture or
    // an unknown key. `key` gets what release takes (empty for none).
    QPixmap take(const QUrl& url, QString* key);
    // One holder less of the picture; it goes, and gives its bytes back, with its last holder (a
    // decode under way is abandoned).
    void release(const QString& key);
    // A picture decoded already (pasted), kept under a new key with `dataUrl` as its text and
    // charged to the budget; held by nobody yet. Empty when it does not fit what is left.
    QString keep(const QString& dataUrl, const QImage& picture);

    // Nobody sees the pictures (their window is hidden): every decode under way or waiting is
    // abandoned (its process ended) and every decoded picture given back; the keys stay, so the
    // texts keep naming them. While parked nothing is decoded.
    void park();
    // Seen again: the pictures the texts hold are decoded again, in the order they were first
    // asked for.
    void resume();
    bool isParked() const { return m_parked; }

    const imaging::PictureBudget& budget() const { return m_budget; }
    // How many pictures are kept (decoded, being decoded or waiting for it).
    int kept() const { return int(m_pictures.size()); }
    // Whether the picture of this key is still being decoded (or waits for its turn).
    bool decoding(const QString& key) const;
    // The picture of a key as it stands: the pixel while it is decoded, the reason in a box
    // (storedPictureReason's words, as the card's viewers show them) when it was refused.
    QPixmap picture(const QString& key) const;
    // Why the picture a key (or an embedded picture named in full) stands for is not shown: the
    // words of its box; empty while it is decoded, when it is shown, or for no picture kept here.
    QString refusal(const QString& name) const;

signals:
    // A picture taken while it was decoded is there (or refused: the box with the reason).
    void arrived(const QString& key, const QPixmap& picture);
    // Every decoded picture was given back (park).
    void parked();

private:
    struct Kept {
        QByteArray text;  // holds the picture's own text, UTF-8 (the text it was named in, shared)
        qsizetype at = 0;
        qsizetype length = 0;
        size_t hash = 0;
        quint64 order = 0;  // when it was first asked for
        QPixmap pixmap;
        qint64 charged = 0;
        int holders = 0;
        quint64 ticket = 0;  // its decode while under way
        bool done = false;     // decoded (or refused), its pixmap final
        bool decoded = false;  // its decode ended, and waits for those asked before it
        QImage image;
        imaging::PictureGate why = imaging::PictureGate::Ok;  // the decode's refusal, until taken in
        QString refusal;  // why it is not shown (the words its box shows)
        QByteArrayView name() const { return QByteArrayView(text).sliced(at, length); }
    };
    QString add(const QByteArray& text, qsizetype at, qsizetype length, size_t hash, QString key = {});
    QString find(QByteArrayView name, size_t hash) const;
    void want(const QString& key);
    void decodedOne(quint64 ticket, const QImage& image, imaging::PictureGate why);
    void takeInOrder();
    void startSoon();
    void startNext();
    imaging::PictureBudget m_budget;
    QString m_prefix;                         // of every key of this store
    QHash<QString, Kept> m_pictures;          // by key
    QMultiHash<size_t, QString> m_byText;     // keys by a hash of the picture's text
    QList<QString> m_order;                   // the pictures to decode, in the order asked for
    QHash<quint64, QString> m_tickets;
    quint64 m_named = 0;
    quint64 m_asked = 0;
    quint64 m_batches = 0;  // texts made ready elsewhere
    bool m_parked = false;
    bool m_startAsked = false;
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

    // Shows a stored text: rich text (its embedded pictures kept aside, named by their keys),
    // plain text, or nothing; given as text or as its UTF-8 bytes as stored.
    void setStoredText(const QString& text);
    void setStoredText(const QByteArray& utf8);
    // The text to store: the box's HTML with its pictures named as they came; as a string or as
    // UTF-8 bytes (the pictures' text never turned into a string). The bytes of a large text
    // share the buffer kept for texts to store: the next store reuses it once every copy is gone.
    QString storedText() const;
    QByteArray storedUtf8() const;

    // A stored text made ready to be shown on another thread (a note of many megabytes): its
    // document built and its HTML written there, so the box takes it in one step that does not
    // hang on its size. Qt lays the document out by parts afterwards, the event loop turning
    // between them (layingIn() until the last one).
    class Prepared;
    // The work that makes a text ready for this box: it may run on any thread (it touches
    // nothing of the box, and starts no layout there).
    using Preparer = std::function<std::shared_ptr<Prepared>(const QByteArray& utf8)>;
    Preparer preparer();
    // Shows a text made ready by the box's preparer (made before the box's pictures were shared
    // anew); the HTML it showed as it was taken to `loadedHtml`.
    void setPreparedText(const std::shared_ptr<Prepared>& prepared, QString* loadedHtml);
    // A text taken ready is being laid out, by parts, up to its end.
    bool layingIn() const;
    class LayingInByParts;

    // Whether a pasted picture is taken (at the cursor, within the pictures' budget), and when
    // nothing on the clipboard can be read, the user told once. Off by default.
    void setPastesPictures(bool on) { m_pastesPictures = on; }

signals:
    // A picture the text shows arrived, and the text was laid out again around it.
    void pictureArrived();
    // The box shows another document (a text taken ready): what followed the one before follows
    // this one.
    void documentReplaced();

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    friend class NoteDocument;
    void watchDocument();
    void layInPart();
    void textReplaced();
    void releaseAll();
    void follow();
    void holdNamedPictures();
    void holdPictures(const QList<QUrl>& names);
    // The names of the pictures a document shows, each once (read on any thread).
    static QList<QUrl> pictureNamesOf(const QTextDocument& doc);
    // The picture a name of the text stands for, held by the box for its text (once, whatever
    // the names it goes by); `key` empty when it is none of the pictures.
    QPixmap holdNamed(const QUrl& name, QString* key);
    void arrived(const QString& key, const QPixmap& picture);
    void dropShownPictures();
    // A kept picture becomes a resource of the document under each name the box knows it by.
    void handToDocument(const QString& key, const QPixmap& picture);
    void relayoutSoon();
    // A picture on the clipboard, pasted at the cursor; false when none is on offer.
    bool pastePicture(const QMimeData* source);

    std::shared_ptr<TextPictures> m_pictures;
    // The document whose pictures the box holds (its root frame: Qt replaces it when the text is
    // set anew or cleared, edits keep it), and the keys held for its text, each once.
    QPointer<QTextFrame> m_named;
    QSet<QString> m_held;
    QSet<QString> m_heldBefore;  // the keys of the text replaced, until the new text holds its own
    QHash<QString, QList<QUrl>> m_names;  // the names the document knows each held picture by
    QMetaObject::Connection m_following;
    QMetaObject::Connection m_parking;
    QList<QMetaObject::Connection> m_watching;  // of the document shown
    std::unique_ptr<LayingInByParts> m_layingIn;  // while a text taken ready is laid out
    bool m_relayoutAsked = false;
    bool m_pastesPictures = false;
    qsizetype m_storedSize = 0;  // of the stored text shown
};

}  // namespace quendra
