#include "platform/BoundControl.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <type_traits>

#include "imaging/core/DecoderProcess.h"
#include "platform/PictureBox.h"

#include "platform/PictureFile.h"
#include "platform/PlatformTexts.h"
#include "platform/RichTextBox.h"

namespace quendra {

// ---- BoundControl --------------------------------------------------------------------------

BoundControl::~BoundControl()
{
    for (const QMetaObject::Connection& c : m_connections)
        QObject::disconnect(c);
}

bool BoundControl::changedSinceLoad() const
{
    return current() != m_snapshot;
}

void BoundControl::notifyEdited()
{
    if (!m_loading && m_onEdited)
        m_onEdited();
}

void BoundControl::loadValue(const QVariant& value)
{
    m_loading = true;
    load(value);
    m_loading = false;
    rememberLoaded();
}

void BoundControl::loadPreparedValue(const QVariant& value, const std::shared_ptr<PreparedValue>& prepared)
{
    m_loading = true;
    loadPrepared(value, prepared);
    m_loading = false;
    rememberLoaded();
}

PreparedValue::~PreparedValue() = default;

void BoundControl::rememberLoaded()
{
    m_snapshot = current();
}

BindablePicture::~BindablePicture() = default;

QByteArray pngBytes(const QImage& image)
{
    QByteArray png;
    if (image.isNull())
        return png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, "PNG");
    return png;
}

namespace {
// Stored bytes decoded with the size check of the picture files.
QImage decode(const QByteArray& bytes, imaging::PictureGate* why)
{
    if (bytes.isEmpty()) {
        *why = imaging::PictureGate::Invalid;
        return {};
    }
    const PictureResult r = readPictureData(bytes);
    *why = r.gate;
    return r.image;
}
}  // namespace

// ---- PictureHolder -------------------------------------------------------------------------

PictureHolder::PictureHolder(QWidget* parent) : QLabel(parent), m_decodes(new imaging::PendingDecodes(this))
{
    setTextFormat(Qt::PlainText);  // as every label of the program (TextLabel.h)
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);  // (the reason a picture is not shown, in its place)
    connect(m_decodes, &imaging::PendingDecodes::ready, this,
            [this](quint64 ticket, const QImage& image, imaging::PictureGate why) { decoded(ticket, image, why); });
}

void PictureHolder::show(const QImage& image)
{
    abandonDecode();  // a picture set over one still decoding: that one is not wanted
    m_abandoned = false;
    m_reason.clear();
    m_image = image;
    if (image.isNull())
        QLabel::clear();
    else
        setPixmap(QPixmap::fromImage(image));
}

QString storedPictureCause(imaging::PictureGate why)
{
    namespace t = platform::texts;
    switch (why) {
    case imaging::PictureGate::TooLarge: return t::StoredPictureTooLarge;
    case imaging::PictureGate::TooComplex: return t::StoredPictureTooComplex;
    case imaging::PictureGate::NotSupported: return t::StoredPictureNoPicture;
    case imaging::PictureGate::Stopped: return t::StoredPictureStopped;
    case imaging::PictureGate::TookTooLong: return t::StoredPictureTookTooLong;
    case imaging::PictureGate::NoDecoder:
        return imaging::decoder::notWorking() ? t::StoredPictureDecoderNotWorking : t::StoredPictureNoDecoder;
    case imaging::PictureGate::DecoderEnded: return t::StoredPictureDecoderEnded.arg(imaging::decoder::endedHow());
    case imaging::PictureGate::Ok:
    case imaging::PictureGate::Invalid: break;
    }
    return t::StoredPictureDamaged;
}

QString storedPictureReason(imaging::PictureGate why)
{
    return platform::texts::StoredPictureNotShown.arg(storedPictureCause(why));
}

QImage PictureHolder::image() const
{
    if (m_ticket != 0 || m_abandoned) {
        // wanted now: decoded here rather than waited for, the command waiting with Stop
        auto* self = const_cast<PictureHolder*>(this);
        self->abandonDecode();  // (first: the same picture is not decoded twice at once)
        const QByteArray bytes = m_bytes;
        const PictureResult r = readStoredPicture(bytes, m_sideLimit);
        m_refusal = r.image.isNull() ? r.gate : imaging::PictureGate::Ok;
        self->show(r.image);
        if (m_image.isNull()) {
            self->m_reason = storedPictureReason(m_refusal);
            self->setText(m_reason);
        }
        emit self->shownChanged();
    }
    return m_image;
}

void PictureHolder::abandonDecode()
{
    if (m_ticket == 0)
        return;
    m_decodes->abandon(m_ticket);
    m_ticket = 0;
    m_abandoned = true;
}

void PictureHolder::park()
{
    m_parked = true;
    abandonDecode();
}

void PictureHolder::resume()
{
    m_parked = false;
    if (m_abandoned)
        decodeInBackground();
}

void PictureHolder::decodeInBackground()
{
    show(QImage());
    if (m_bytes.isEmpty())
        return;
    if (m_sideLimit > 0) {
        if (const QImage kept = keptPicturePreview(m_bytes, m_sideLimit); !kept.isNull()) {
            show(kept);
            return;
        }
    }
    if (m_parked) {
        m_abandoned = true;  // (nobody sees it: decoded when shown)
        return;
    }
    imaging::PendingDecodes::Request r;
    r.bytes = m_bytes;
    r.maxSide = m_sideLimit;
    m_ticket = m_decodes->start(r);
}

void PictureHolder::decoded(quint64 ticket, const QImage& image, imaging::PictureGate why)
{
    if (ticket != m_ticket)
        return;  // asked for bytes the holder no longer holds
    m_ticket = 0;
    show(image);
    m_refusal = image.isNull() ? why : imaging::PictureGate::Ok;
    if (image.isNull()) {
        m_reason = storedPictureReason(why);
        setText(m_reason);
    } else if (m_sideLimit > 0) {
        keepPicturePreview(m_bytes, m_sideLimit, image);
    }
    emit shownChanged();
}

QImage PictureHolder::decodeShown(const QByteArray& bytes) const
{
    return m_sideLimit > 0 ? readPicturePreview(bytes, m_sideLimit, &m_refusal) : decode(bytes, &m_refusal);
}

bool PictureHolder::setPictureBytes(const QByteArray& bytes)
{
    const QImage img = decodeShown(bytes);
    if (img.isNull())
        return false;
    m_bytes = bytes;
    show(img);
    ++m_revision;
    emit pictureChanged();
    return true;
}

bool PictureHolder::setPictureBytes(const QByteArray& bytes, const QImage& shown)
{
    if (shown.isNull() || bytes.isEmpty())
        return false;
    m_refusal = imaging::PictureGate::Ok;
    m_bytes = bytes;
    show(shown);
    ++m_revision;
    emit pictureChanged();
    return true;
}

void PictureHolder::setPicture(const QImage& image)
{
    if (image.isNull()) {
        clearPicture();
        return;
    }
    m_bytes = pngBytes(image);
    show(image);
    ++m_revision;
    emit pictureChanged();
}

void PictureHolder::clearPicture()
{
    m_bytes.clear();
    show(QImage());
    ++m_revision;
    emit pictureChanged();
}

void PictureHolder::loadStoredPicture(const QByteArray& bytes)
{
    // The bytes it shows already (the record read back after its own save, or sought again):
    // what is shown is their picture, and a stored drawing is not rendered once more.
    const bool shownAlready = (!m_image.isNull() || m_ticket != 0) && bytes == m_bytes;
    m_bytes = bytes;  // kept even when undecodable, so it is never lost
    if (!shownAlready)
        decodeInBackground();
    ++m_revision;
    emit pictureChanged();
}

// ---- QLineEdit -----------------------------------------------------------------------------

LineEditBinding::LineEditBinding(QLineEdit* w) : m_w(w), m_last(w->text())
{
    track(QObject::connect(w, &QLineEdit::textChanged, w, [this](const QString& t) {
        m_last = t;
        notifyEdited();
    }));
}

QObject* LineEditBinding::object() const { return m_w; }

void LineEditBinding::load(const QVariant& value)
{
    m_last = value.toString();
    if (m_w)
        m_w->setText(m_last);
}

QVariant LineEditBinding::current() const
{
    return m_w ? m_w->text() : m_last;
}

// ---- QLabel (text or picture) --------------------------------------------------------------

LabelBinding::LabelBinding(QLabel* w) : m_w(w), m_last(w->text()) {}

QObject* LabelBinding::object() const { return m_w; }

void LabelBinding::load(const QVariant& value)
{
    if (isPicture()) {
        m_loadedBytes = value.toByteArray();
        if (!m_w)
            return;
        imaging::PictureGate why = imaging::PictureGate::Ok;
        const QImage img = decode(m_loadedBytes, &why);
        if (!img.isNull())
            m_w->setPixmap(QPixmap::fromImage(img));
        else
            m_w->clear();
        m_loadedKey = m_w->pixmap().cacheKey();
        return;
    }
    m_last = value.toString();
    if (m_w) {
        // a stored value is text: shown as markup, an <img> in it would make Qt read the file it
        // names (every label of the program is plain already; a label of Qt's own is made so here)
        m_w->setTextFormat(Qt::PlainText);
        m_w->setText(m_last);
    }
}

bool LabelBinding::changedSinceLoad() const
{
    if (!isPicture())
        return BoundControl::changedSinceLoad();
    return m_w && m_w->pixmap().cacheKey() != m_loadedKey;
}

QVariant LabelBinding::current() const
{
    if (!isPicture())
        return m_w ? m_w->text() : m_last;
    if (!changedSinceLoad())
        return m_loadedBytes;
    const QPixmap pm = m_w->pixmap();
    return pm.isNull() ? QByteArray() : pngBytes(pm.toImage());
}

// ---- QCheckBox -----------------------------------------------------------------------------

CheckBoxBinding::CheckBoxBinding(QCheckBox* w) : m_w(w), m_last(w->isChecked())
{
    track(QObject::connect(w, &QCheckBox::toggled, w, [this](bool on) {
        m_last = on;
        notifyEdited();
    }));
}

QObject* CheckBoxBinding::object() const { return m_w; }

void CheckBoxBinding::load(const QVariant& value)
{
    m_last = value.toBool();
    if (m_w)
        m_w->setChecked(m_last);
}

QVariant CheckBoxBinding::current() const
{
    return m_w ? m_w->isChecked() : m_last;
}

// ---- QPlainTextEdit -------------------------------------------------------------------------

PlainTextBinding::PlainTextBinding(QPlainTextEdit* w) : m_w(w), m_last(w->toPlainText())
{
    track(QObject::connect(w, &QPlainTextEdit::textChanged, w, [this] {
        if (m_w)
            m_last = m_w->toPlainText();
        notifyEdited();
    }));
}

QObject* PlainTextBinding::object() const { return m_w; }

void PlainTextBinding::load(const QVariant& value)
{
    m_last = value.toString();
    if (m_w)
        m_w->setPlainText(m_last);
}

QVariant PlainTextBinding::current() const
{
    return m_w ? m_w->toPlainText() : m_last;
}

// ---- QComboBox -----------------------------------------------------------------------------

ComboBoxBinding::ComboBoxBinding(QComboBox* w) : m_w(w), m_last(w->currentText())
{
    track(QObject::connect(w, &QComboBox::currentTextChanged, w, [this](const QString& t) {
        m_last = t;
        notifyEdited();
    }));
}

QObject* ComboBoxBinding::object() const { return m_w; }

void ComboBoxBinding::load(const QVariant& value)
{
    m_last = value.toString();
    if (!m_w)
        return;
    if (m_w->isEditable())
        m_w->setEditText(m_last);
    else
        m_w->setCurrentIndex(m_w->findText(m_last));
}

QVariant ComboBoxBinding::current() const
{
    return m_w ? m_w->currentText() : m_last;
}

// ---- QTextEdit (rich text) -----------------------------------------------------------------

TextEditBinding::TextEditBinding(QTextEdit* w) : m_w(w)
{
    // (the text is written out as HTML only when it is asked for: a note holding large embedded
    // pictures would otherwise be written out whole at every key typed)
    track(QObject::connect(w, &QTextEdit::textChanged, w, [this] { notifyEdited(); }));
}

QObject* TextEditBinding::object() const { return m_w; }

void TextEditBinding::load(const QVariant& value)
{
    m_last = value;  // (shared with the record, not a copy)
    if (!m_w)
        return;
    if (auto* box = qobject_cast<RichTextBox*>(m_w.data())) {
        // (the stored bytes as they came: a note of pictures is never turned into a string whole)
        if (value.typeId() == QMetaType::QByteArray)
            box->setStoredText(value.toByteArray());
        else
            box->setStoredText(value.toString());
        return;
    }
    const QString text = value.toString();
    if (text.isEmpty()) {
        m_w->clear();
    } else if (Qt::mightBeRichText(text)) {
        m_w->setHtml(text);
    } else {
        m_w->setPlainText(text);
    }
}

QVariant TextEditBinding::current() const
{
    if (!m_w)
        return m_last;
    if (auto* box = qobject_cast<RichTextBox*>(m_w.data()))
        return box->storedUtf8();
    return m_w->toHtml();
}

namespace {

// A note's text made ready for its box on another thread.
struct PreparedNote : PreparedValue {
    std::shared_ptr<RichTextBox::Prepared> text;
};

}  // namespace

BoundControl::Preparer TextEditBinding::preparerApart()
{
    auto* box = qobject_cast<RichTextBox*>(m_w.data());
    if (!box)
        return {};
    return [prepare = box->preparer()](const QByteArray& utf8) -> std::shared_ptr<PreparedValue> {
        auto out = std::make_shared<PreparedNote>();
        out->text = prepare(utf8);
        return out;
    };
}

void TextEditBinding::loadPrepared(const QVariant& value, const std::shared_ptr<PreparedValue>& prepared)
{
    auto* box = qobject_cast<RichTextBox*>(m_w.data());
    const auto* note = dynamic_cast<const PreparedNote*>(prepared.get());
    if (!box || !note || !note->text) {
        load(value);
        return;
    }
    m_last = value;
    QString html;
    box->setPreparedText(note->text, &html);
    m_preparedHtml = std::move(html);
}

bool TextEditBinding::layingIn() const
{
    auto* box = qobject_cast<RichTextBox*>(m_w.data());
    return box && box->layingIn();
}

void TextEditBinding::rememberLoaded()
{
    // (a text made ready elsewhere was written out there: its megabytes are not written again)
    m_loadedHtml = m_preparedHtml ? *std::exchange(m_preparedHtml, std::nullopt) : m_w ? m_w->toHtml() : QString();
    // (what the box shows is what is stored: its next change is a first change again, which has
    // a large note's store made ready)
    if (m_w)
        m_w->document()->setModified(false);
}

namespace {

// Hands the keys a waiting note's box is given to its binding, which keeps those it takes.
class NoteTypingKeeper : public QObject {
public:
    explicit NoteTypingKeeper(std::function<bool(const QKeyEvent*, bool keep)> take) : m_take(std::move(take)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            // a key the box keeps is the box's, not a shortcut of its window
            if (m_take(static_cast<QKeyEvent*>(event), false)) {
                event->accept();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            if (m_take(static_cast<QKeyEvent*>(event), true))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(const QKeyEvent*, bool keep)> m_take;
};

}  // namespace

void TextEditBinding::setWaiting(bool waiting)
{
    if (!m_w || waiting == m_waiting)
        return;
    m_waiting = waiting;
    if (waiting)
        m_readOnlyBefore = m_w->isReadOnly();
    m_w->setReadOnly(waiting || m_readOnlyBefore);
    m_w->setProperty(kValueReadElsewhere, waiting);
    if (waiting && !m_readOnlyBefore) {
        // (what is typed meanwhile is kept, never lost under the note or dropped)
        m_keeper = std::make_unique<NoteTypingKeeper>(
            [this](const QKeyEvent* key, bool keep) { return keepKey(key, keep); });
        m_w->installEventFilter(m_keeper.get());
    } else if (!waiting) {
        m_keeper.reset();
    }
}

bool TextEditBinding::keepKey(const QKeyEvent* key, bool keep)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const auto add = [this, keep](KeptKey::Kind kind, const QString& text = {}) {
        if (!keep)
            return true;
        if (kind == KeptKey::Text && !m_kept.empty() && m_kept.back().kind == KeptKey::Text)
            m_kept.back().text += text;
        else
            m_kept.push_back({kind, text});
        return true;
    };
    if (key->matches(QKeySequence::Paste))
        return add(KeptKey::Paste);
    if (key->key() == Qt::Key_Backspace && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        if (!keep)
            return true;
        // it erases what was typed; before anything was, the box showed nothing to erase
        if (m_kept.empty() || m_kept.back().kind == KeptKey::Erase)
            return m_kept.empty() ? true : add(KeptKey::Erase);
        if (m_kept.back().kind == KeptKey::Paste)
            return add(KeptKey::Erase);
        QString& text = m_kept.back().text;
        text.chop(text.size() >= 2 && text.back().isLowSurrogate() ? 2 : 1);
        if (text.isEmpty())
            m_kept.pop_back();
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        // (as the box takes them: a new paragraph, or a line break with Shift)
        return add(KeptKey::Text, QString(mods & Qt::ShiftModifier ? QChar::LineSeparator : QChar::ParagraphSeparator));
    }
    // the keys a box takes as text (neither Ctrl's nor Ctrl+Shift's shortcuts)
    const QString text = key->text();
    if (text.isEmpty() || mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    const QChar c = text.front();
    const bool typed = c.isPrint() || c == QLatin1Char('\t') || c.category() == QChar::Other_Format ||
                       c.category() == QChar::Other_PrivateUse ||
                       (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
    return typed && add(KeptKey::Text, text);
}

void TextEditBinding::putKeptTyping(bool waited)
{
    std::vector<KeptKey> kept = std::exchange(m_kept, {});
    if (!m_w || m_w->isReadOnly())
        return;
    // The box stood empty: the caret the user typed at was after all it held, which is now the
    // note's end. What was typed goes there, the caret after it, as it would have gone; with
    // nothing typed, the caret still goes there unless the user placed it meanwhile.
    if (kept.empty() && (!waited || m_w->textCursor().position() != 0 || m_w->textCursor().hasSelection()))
        return;
    QTextCursor at(m_w->document());
    at.movePosition(QTextCursor::End);
    const int start = at.position();
    if (kept.empty()) {
        // (the view stays where it is: the note is read from its beginning)
        QScrollBar* bar = m_w->verticalScrollBar();
        const int shown = bar->value();
        m_w->setTextCursor(at);
        bar->setValue(shown);
        return;
    }
    m_w->setTextCursor(at);
    for (const KeptKey& k : kept) {
        switch (k.kind) {
        case KeptKey::Text:
            m_w->insertPlainText(k.text);
            break;
        case KeptKey::Paste:
            m_w->paste();
            break;
        case KeptKey::Erase:
            if (m_w->textCursor().position() > start)
                m_w->textCursor().deletePreviousChar();
            break;
        }
    }
    m_w->ensureCursorVisible();
}

bool TextEditBinding::changedSinceLoad() const
{
    // (the text shown, not the text to store: a box's pictures are not written out to compare)
    return m_w && m_w->toHtml() != m_loadedHtml;
}

// ---- BindablePicture -----------------------------------------------------------------------

PictureBinding::PictureBinding(BindablePicture* holder)
    : m_holder(holder), m_obj(dynamic_cast<QObject*>(holder))
{
    auto follow = [this](auto* w) {
        if (!w)
            return;
        track(QObject::connect(w, &std::remove_pointer_t<decltype(w)>::pictureChanged, w, [this] {
            if (m_obj)
                m_last = m_holder->storedPictureBytes();
            notifyEdited();
        }));
    };
    follow(dynamic_cast<PictureHolder*>(holder));
    follow(dynamic_cast<PictureBox*>(holder));
    follow(dynamic_cast<ImageBox*>(holder));
}

QObject* PictureBinding::object() const { return m_obj; }

void PictureBinding::load(const QVariant& value)
{
    m_last = value.toByteArray();
    if (!m_obj)
        return;
    // Loaded as its data control moves to a record: no box turns the event loop here, where a
    // window following another patient meanwhile would move the control under its own move.
    const imaging::decoder::QuietDecodes quiet;
    m_holder->loadStoredPicture(m_last);
    m_loadedRevision = m_holder->pictureRevision();
}

QVariant PictureBinding::current() const
{
    return m_obj ? m_holder->storedPictureBytes() : m_last;
}

bool PictureBinding::changedSinceLoad() const
{
    return m_obj && m_holder->pictureRevision() != m_loadedRevision;
}

}  // namespace quendra
