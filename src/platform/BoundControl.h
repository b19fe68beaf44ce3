#pragma once
// Controls bound to a field of a data control's current record.
//
// The data control talks to every bound widget through a BoundControl adapter. Ready adapters
// exist for QLineEdit, QLabel (text, or a picture for picture fields), QCheckBox, QComboBox,
// QTextEdit / rich-text boxes (HTML) and any widget implementing BindablePicture (PictureHolder
// below, or another helper's picture box). A new widget type is bound by writing a small
// BoundControl subclass and passing it to DataControl::bind().
//
// Values cross this interface in display form:
//   Text, Counter, Date, Number fields: QString as the user sees it (locale decimals and
//     dates; the data control converts to and from the stored form);
//   YesNo: bool;  Picture: QByteArray (the stored bytes, empty for no picture);
//   RichText: QString (HTML, or plain text stored before), or its UTF-8 bytes (QByteArray): a
//     table's notes are read and a rich-text box's written as those bytes, so the megabytes of
//     a note's pictures are never turned into a string and back.
#include <QByteArray>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "imaging/core/PendingDecode.h"
#include "platform/Database.h"

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;

namespace quendra {

// Set (true) on a note's box while its note is read elsewhere: another box showing the same note
// hands it what is typed meanwhile.
inline constexpr char kValueReadElsewhere[] = "quendraValueReadElsewhere";

// What a control's value was made ready into on another thread (a note's document built there).
class PreparedValue {
public:
    virtual ~PreparedValue();
};

class BoundControl {
public:
    virtual ~BoundControl();

    // The widget (or other object) this adapter drives; the binding is dropped when it dies.
    virtual QObject* object() const = 0;

    // Shows a value of the record (display form, see above). Must not count as an edit.
    virtual void load(const QVariant& value) = 0;

    // The value the control holds now, in the same form. Adapters whose widget is gone return
    // the last value they saw.
    virtual QVariant current() const = 0;

    // True when the control's value was changed (by the user or by code) since the last load.
    // The default compares current() with what the control showed right after load().
    virtual bool changedSinceLoad() const;

    FieldKind kind() const { return m_kind; }

    // While its value is read elsewhere the control takes no edits (what was typed would be lost
    // under the value, or stored over it); the default takes none anyway (only a note is read so).
    virtual void setWaiting(bool waiting) { (void)waiting; }
    // What the user typed while the control waited is kept, not lost: put once the value is
    // there (putKeptTyping, where the user's caret was: after all the control held), or dropped
    // when the value shown next is another record's or the edits are given up. Only a note keeps
    // typing; the default keeps none.
    // `waited`: the value was read elsewhere while the control stood empty, so where the user
    // stood was its end: the caret goes to the value's end even when nothing was kept (unless
    // the user placed it meanwhile).
    virtual bool holdsKeptTyping() const { return false; }
    virtual void putKeptTyping(bool waited) { (void)waited; }
    virtual void dropKeptTyping() {}

    // A value read on another thread may be made ready to be shown there too: the work to run
    // there on its stored bytes (it touches nothing of the control), or none.
    using Preparer = std::function<std::shared_ptr<PreparedValue>(const QByteArray&)>;
    virtual Preparer preparerApart() { return {}; }
    // Shown from what was made ready, the control is still laying the value in (by parts, the
    // event loop turning between them): what is typed is still kept until it is done.
    virtual bool layingIn() const { return false; }

protected:
    // Adapters call this whenever their widget reports a change; the data control uses it to
    // show the next ID of a new record as soon as one of its fields is edited.
    void notifyEdited();
    // Connections made by the adapter; they are cut when the adapter goes (the widget may live on).
    void track(QMetaObject::Connection c) { m_connections.push_back(c); }
    // Keeps what changedSinceLoad compares with, right after a load: by default current().
    virtual void rememberLoaded();
    // Shows a value from what its preparer made of it (null: as load does).
    virtual void loadPrepared(const QVariant& value, const std::shared_ptr<PreparedValue>& prepared)
    {
        (void)prepared;
        load(value);
    }

private:
    friend class DataControl;
    void loadValue(const QVariant& value);  // load() and take the snapshot
    void loadPreparedValue(const QVariant& value, const std::shared_ptr<PreparedValue>& prepared);
    QVariant m_snapshot;
    FieldKind m_kind = FieldKind::Text;
    bool m_loading = false;
    std::function<void()> m_onEdited;
    std::vector<QMetaObject::Connection> m_connections;
};

// A widget that holds a stored picture and can be bound to a picture field. The data control
// writes the picture back only when its revision changed since it was loaded, and then stores
// storedPictureBytes() as they are (no re-encoding).
class BindablePicture {
public:
    virtual ~BindablePicture();
    // Shows the stored bytes (empty: no picture).
    virtual void loadStoredPicture(const QByteArray& bytes) = 0;
    // The bytes to store for the picture shown now (empty: no picture).
    virtual QByteArray storedPictureBytes() const = 0;
    // A number that changes whenever the picture is set or cleared.
    virtual quint64 pictureRevision() const = 0;
};

// A label that shows a stored picture and keeps the exact bytes it came with. A stored picture
// (loadStoredPicture) is decoded in the background: the window shows and answers at once, the
// picture appears when decoded (shownChanged), or the reason it cannot be shown in its place.
// Bytes loaded anew, and the holder's end, abandon the decode of the bytes before (its process is
// ended), so only the picture of the record it holds now is ever shown.
class PictureHolder : public QLabel, public BindablePicture {
    Q_OBJECT
public:
    explicit PictureHolder(QWidget* parent = nullptr);

    // Sets a picture from file bytes (kept as they are); false when they are not a picture
    // (then nothing changes).
    bool setPictureBytes(const QByteArray& bytes);
    // Sets the bytes the program made of a picture it holds (its own drawing written out), shown as
    // `shown`: nothing is decoded, so this also stores while the program ends, when no decoder
    // starts. False for a null picture (then nothing changes).
    bool setPictureBytes(const QByteArray& bytes, const QImage& shown);
    // Why the last picture decoded here (setPictureBytes, one wanted at once, or the stored one in
    // the background) was refused.
    imaging::PictureGate lastRefusal() const { return m_refusal; }
    // Sets a picture made by the program; it is stored as PNG.
    void setPicture(const QImage& image);
    // Empties the picture.
    void clearPicture();

    bool hasPicture() const { return !m_bytes.isEmpty(); }
    // The picture: the full picture, or its small copy under a side limit. A caller that needs it
    // now (a command) waits for a decode still under way: it is decoded here (readStoredPicture:
    // the progress box and its Stop). Null when the stored bytes cannot be shown, lastRefusal()
    // saying why (PictureGate::Stopped: the user stopped it).
    QImage image() const;
    // What is shown now, never waiting: null while the picture is decoded or when it cannot be.
    QImage shownImage() const { return m_image; }
    // A stored picture still being decoded.
    bool isDecoding() const { return m_ticket != 0; }
    // Why the stored picture cannot be shown (empty when it is shown, decoding, or none).
    QString shownReason() const { return m_reason; }
    // Abandons the decode under way (the window closes): its process is ended; the bytes stay,
    // and are decoded again when loaded again or at once when the picture is wanted (image()).
    void abandonDecode();
    // Parked while its window is hidden: nothing is decoded in the background, a decode under way
    // is abandoned, and pictures loaded meanwhile wait undecoded (image() still decodes at once).
    // Resumed (the window shown), what waits is decoded.
    void park();
    void resume();

    // Shows stored pictures as small copies of at most `side` pixels a side (0: full size), so a
    // holder that only feeds small viewers never decodes a huge picture in full, and showing the
    // same picture again costs nothing. The stored bytes stay as they came.
    void setShownSideLimit(int side) { m_sideLimit = side; }

    void loadStoredPicture(const QByteArray& bytes) override;
    QByteArray storedPictureBytes() const override { return m_bytes; }
    quint64 pictureRevision() const override { return m_revision; }

signals:
    void pictureChanged();
    // What is shown changed: a background decode ended (the picture, or the reason).
    void shownChanged();

private:
    void show(const QImage& image);
    QImage decodeShown(const QByteArray& bytes) const;
    void decodeInBackground();
    void decoded(quint64 ticket, const QImage& image, imaging::PictureGate why);
    int m_sideLimit = 0;
    QByteArray m_bytes;
    QImage m_image;
    QString m_reason;
    mutable imaging::PictureGate m_refusal = imaging::PictureGate::Ok;  // why the last decode here was refused
    quint64 m_revision = 0;
    imaging::PendingDecodes* m_decodes = nullptr;
    quint64 m_ticket = 0;  // the decode under way for m_bytes (0: none)
    bool m_abandoned = false;  // the decode of m_bytes was abandoned before it ended, or never begun
    bool m_parked = false;
};

// Ready adapters (normally created by DataControl::bind overloads).
class LineEditBinding : public BoundControl {
public:
    explicit LineEditBinding(QLineEdit* w);
    QObject* object() const override;
    void load(const QVariant& value) override;
    QVariant current() const override;

private:
    QPointer<QLineEdit> m_w;
    QString m_last;
};

// A label shows the text of a text field, or the picture of a picture field (a picture set on
// it by code is then stored as PNG; use PictureHolder to keep a file's own bytes).
class LabelBinding : public BoundControl {
public:
    explicit LabelBinding(QLabel* w);
    QObject* object() const override;
    void load(const QVariant& value) override;
    QVariant current() const override;
    bool changedSinceLoad() const override;

private:
    bool isPicture() const { return kind() == FieldKind::Picture; }
    QPointer<QLabel> m_w;
    QString m_last;
    QByteArray m_loadedBytes;
    qint64 m_loadedKey = 0;
};

class CheckBoxBinding : public BoundControl {
public:
    explicit CheckBoxBinding(QCheckBox* w);
    QObject* object() const override;
    void load(const QVariant& value) override;
    QVariant current() const override;

private:
    QPointer<QCheckBox> m_w;
    bool m_last = false;
};

// Plain text over several lines.
class PlainTextBinding : public BoundControl {
public:
    explicit PlainTextBinding(QPlainTextEdit* w);
    QObject* object() const override;
    void load(const QVariant& value) override;
    QVariant current() const override;

private:
    QPointer<QPlainTextEdit> m_w;
    QString m_last;
};

class ComboBoxBinding : public BoundControl {
public:
    explicit ComboBoxBinding(QComboBox* w);
    QObject* object() const override;
    void load(const QVariant& value) override;
    QVariant current() const override;

private:
    QPointer<QComboBox> m_w;
    QString m_last;
};

// A rich-text box (RichTextBox) is given the stored text and hands back the text to store, its
// embedded pictures kept aside while it shows them; whether it changed is told by the text it
// shows, which names them briefly.
class TextEditBinding : public BoundControl {
public:
    explicit TextEditBinding(QTextEdit* w);
    QObject* object() const override;
    void load(const QVariant& value) override;
    QVariant current() const override;
    bool changedSinceLoad() const override;
    void setWaiting(bool waiting) override;
    bool holdsKeptTyping() const override { return !m_kept.empty(); }
    void putKeptTyping(bool waited) override;
    void dropKeptTyping() override { m_kept.clear(); }
    Preparer preparerApart() override;
    bool layingIn() const override;

protected:
    void rememberLoaded() override;
    void loadPrepared(const QVariant& value, const std::shared_ptr<PreparedValue>& prepared) override;

private:
    // A key typed while the note was read: text, a paste, or the erasing of what came before.
    struct KeptKey {
        enum Kind { Text, Paste, Erase } kind;
        QString text;
    };
    // Whether the box keeps the key (and, with `keep`, keeps it).
    bool keepKey(const QKeyEvent* key, bool keep);

    QPointer<QTextEdit> m_w;
    bool m_waiting = false;
    bool m_readOnlyBefore = false;
    std::unique_ptr<QObject> m_keeper;  // takes the keys typed into the box while it waits
    std::vector<KeptKey> m_kept;
    QVariant m_last;
    QString m_loadedHtml;  // what the box showed right after the load
    std::optional<QString> m_preparedHtml;  // what it shows from a text made ready, as written there
};

class PictureBinding : public BoundControl {
public:
    // `holder` must also be a QObject (a widget) so the binding can follow its lifetime.
    explicit PictureBinding(BindablePicture* holder);
    QObject* object() const override;
    void load(const QVariant& value) override;
    QVariant current() const override;
    bool changedSinceLoad() const override;

private:
    BindablePicture* m_holder;
    QPointer<QObject> m_obj;
    quint64 m_loadedRevision = 0;
    QByteArray m_last;
};

// PNG bytes of a picture the program made (empty for a null image).
QByteArray pngBytes(const QImage& image);

// What a window shows in place of a stored picture it cannot show, by the reason.
QString storedPictureReason(imaging::PictureGate why);
// The reason alone, as a clause ("it is damaged.", "the picture decoder does not work."), for a
// message that names the picture its own way.
QString storedPictureCause(imaging::PictureGate why);

}  // namespace quendra
