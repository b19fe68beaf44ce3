#pragma once
// A box of rich text (HTML) whose pictures never come from outside its text: Qt's own text box
// loads an <img> by reading the file it names (a device or a FIFO blocks it, any file is read)
// and decodes embedded data unchecked. Here an embedded picture passes the picture gate and any
// other is one transparent pixel (imaging::textPicture); style sheets it names are empty. Every
// rich-text box that shows or takes stored or pasted text is one of these. Its pictures come from
// a TextPictures (the box's own, or one shared by the boxes shown together): a picture beyond
// what is left of its budget shows as that pixel.
#include <QByteArray>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QTextEdit>
#include <QTextFrame>
#include <memory>

#include "imaging/core/PictureGuard.h"

namespace quendra {

// The decoded pictures of the rich-text boxes shown together (the notes of one record, a note
// shown in two boxes), under one budget of the picture cap. A picture is decoded once, whichever
// box asks for it first, and every box whose text names it shows that one copy. It is kept in the
// form the boxes draw (a pixmap: a text box handed a picture converts a copy of it each time it
// lays it out or draws it) and charged for the bytes that form keeps, for as long as any box's
// text names it.
class TextPictures {
public:
    TextPictures() = default;  // the picture cap as it is at each decode
    explicit TextPictures(qint64 cap) : m_budget(cap) {}
    TextPictures(const TextPictures&) = delete;
    TextPictures& operator=(const TextPictures&) = delete;

    // The picture `url` names, one more holder of it; one transparent pixel (held by nobody)
    // when it is refused or no embedded picture. `key` gets what release takes (empty for none).
    QPixmap take(const QUrl& url, QByteArray* key);
    // One holder less of the picture; it goes, and gives its bytes back, with its last holder.
    void release(const QByteArray& key);

    const imaging::PictureBudget& budget() const { return m_budget; }
    // How many pictures are kept.
    int kept() const { return int(m_pictures.size()); }

private:
    struct Kept {
        QPixmap pixmap;
        qint64 charged = 0;
        int holders = 0;
    };
    imaging::PictureBudget m_budget;
    QHash<QByteArray, Kept> m_pictures;  // by a digest of the url (the url holds the bytes)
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

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void releaseWhenReplaced();
    void releaseAll();

    std::shared_ptr<TextPictures> m_pictures;
    // The document whose pictures the box holds (its root frame: Qt drops the pictures it keeps
    // with the frame when the text is set anew or cleared, edits keep both), and their keys.
    QPointer<QTextFrame> m_shown;
    QList<QByteArray> m_held;
};

}  // namespace quendra
