#include "platform/OneLineFields.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

#include "common/OneLineText.h"

namespace quendra {

namespace {

const char* const kWatched = "quendraOneLineField";

bool holdsRefused(const QString& text)
{
    for (const QChar c : text)
        if (refusedInOneLine(c))
            return true;
    return false;
}

// Ends the box's current undo step: its next edit is a step of its own. The box starts a new
// step where its caret moves, so the caret steps aside and back (with a selection the step ends
// anyway: replacing it starts one).
void endUndoStep(QLineEdit* box)
{
    if (box->hasSelectedText() || box->text().isEmpty())
        return;
    const int at = box->cursorPosition();
    box->setCursorPosition(at > 0 ? at - 1 : at + 1);
    box->setCursorPosition(at);
}

// Puts `text` into the box as the user's paste does: over the selection or at the caret, as one
// step of its own that Ctrl+Z undoes, cut to the box's limit. It comes in cleaned: what the box
// holds, and what every handler of its change is told, is the one-line text.
void pasteCleaned(QLineEdit* box, const QString& text)
{
    const QString taken = oneLineText(text);
    if (taken.isEmpty() && !box->hasSelectedText())
        return;
    endUndoStep(box);
    box->insert(taken);
    endUndoStep(box);
}

QClipboard::Mode pasteMode(const QKeyEvent& key)
{
    // Ctrl+Shift+Insert pastes the selection where the platform keeps one
    const bool selection = key.key() == Qt::Key_Insert &&
                           key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                           QGuiApplication::clipboard()->supportsSelection();
    return selection ? QClipboard::Selection : QClipboard::Clipboard;
}

// A user's edit that brought refused characters in by a road no event shows (the program's own
// call of paste()): they go as one edit, the caret staying among the characters that stay.
void keepOneLine(QLineEdit* box)
{
    const QString text = box->text();
    if (!holdsRefused(text))
        return;
    const QString taken = oneLineText(text);
    const int caret = std::min<int>(oneLineText(text.left(box->cursorPosition())).size(), taken.size());
    box->selectAll();
    box->insert(taken);  // (a user's edit: undone as one, and the field counts as changed)
    box->setCursorPosition(caret);
}

class OneLineFieldRule : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* menu = qobject_cast<QMenu*>(watched))
                takeOverPasteOf(menu);
            return false;
        }
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (!box) {
            // an editable combo box hands its keys to its edit directly
            auto* combo = qobject_cast<QComboBox*>(watched);
            box = combo && combo->isEditable() ? combo->lineEdit() : nullptr;
            if (!box)
                return false;
        }
        watch(box);
        if (box->isReadOnly())
            return false;
        // Every road by which the user brings text in is met here, before the box takes it:
        // the box holds only the cleaned text, its limit counts the cleaned text, its handlers
        // are told it alone, and its undo steps are the user's own.
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Paste)) {
                const QString clip = QGuiApplication::clipboard()->text(pasteMode(*key));
                if (!holdsRefused(clip))
                    return false;
                pasteCleaned(box, clip);
                event->accept();
                return true;
            }
            // a key whose text the box would insert: a printable one, or a format character
            // such as an override (a text that starts with a control character is a command to
            // it: Backspace, Enter, Ctrl+A, ...)
            const QString text = key->text();
            if (!text.isEmpty() && text.at(0).category() != QChar::Other_Control && holdsRefused(text)) {
                event->accept();
                return true;
            }
            return false;
        }
        case QEvent::MouseButtonRelease: {
            // the middle button pastes the selection where the platform keeps one
            auto* mouse = static_cast<QMouseEvent*>(event);
            QClipboard* clipboard = QGuiApplication::clipboard();
            if (mouse->button() != Qt::MiddleButton || !clipboard->supportsSelection() ||
                !box->rect().contains(mouse->position().toPoint()))
                return false;
            const QString clip = clipboard->text(QClipboard::Selection);
            if (!holdsRefused(clip))
                return false;
            box->deselect();
            pasteCleaned(box, clip);
            event->accept();
            return true;
        }
        case QEvent::Drop: {
            // the box takes the drop as it would, of the cleaned text
            auto* drop = static_cast<QDropEvent*>(event);
            const QMimeData* data = drop->mimeData();
            if (!data || !data->hasText() || !holdsRefused(data->text()))
                return false;
            QMimeData cleaned;
            cleaned.setText(oneLineText(data->text()));
            QDropEvent taken(drop->position(), drop->possibleActions(), &cleaned, drop->buttons(),
                             drop->modifiers());
            taken.setDropAction(drop->dropAction());
            endUndoStep(box);  // (the drop is a step of its own, as a paste is)
            QCoreApplication::sendEvent(box, &taken);
            drop->setDropAction(taken.dropAction());
            drop->setAccepted(taken.isAccepted());
            return true;
        }
        case QEvent::InputMethod: {
            auto* e = static_cast<QInputMethodEvent*>(event);
            if (holdsRefused(e->commitString()))
                e->setCommitString(oneLineText(e->commitString()), e->replacementStart(), e->replacementLength());
            return false;
        }
        default:
            return false;
        }
    }

private:
    // The box's own menu (its Paste item pastes the clipboard's text as it stands): its Paste
    // takes the cleaned text as the keys do.
    static void takeOverPasteOf(QMenu* menu)
    {
        auto* box = qobject_cast<QLineEdit*>(menu->parentWidget());
        if (!box)
            return;
        QPointer<QLineEdit> guarded(box);
        for (QAction* a : menu->actions()) {
            // (the box connects its Paste by name or by member, as its version does)
            const bool paste = QObject::disconnect(a, &QAction::triggered, box, &QLineEdit::paste) ||
                               QObject::disconnect(a, SIGNAL(triggered()), box, SLOT(paste())) ||
                               QObject::disconnect(a, SIGNAL(triggered(bool)), box, SLOT(paste()));
            if (!paste)
                continue;
            QObject::connect(a, &QAction::triggered, box, [guarded] {
                if (!guarded || guarded->isReadOnly())
                    return;
                const QString clip = QGuiApplication::clipboard()->text();
                if (holdsRefused(clip))
                    pasteCleaned(guarded, clip);
                else
                    guarded->paste();
            });
        }
    }

    // What still brings refused characters in (no event shows the program's call of paste()) is
    // cleaned once the box has it, as one more edit.
    void watch(QLineEdit* box)
    {
        if (box->property(kWatched).toBool())
            return;
        box->setProperty(kWatched, true);
        QPointer<QLineEdit> guarded(box);
        connect(box, &QLineEdit::textEdited, box, [guarded] {
            if (guarded)
                keepOneLine(guarded);
        });
    }
};

}  // namespace

void installOneLineFieldRule()
{
    static QPointer<OneLineFieldRule> rule;
    if (rule || !qApp)
        return;
    rule = new OneLineFieldRule(qApp);
    qApp->installEventFilter(rule);
}

}  // namespace quendra
