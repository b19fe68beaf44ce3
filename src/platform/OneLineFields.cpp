#include "platform/OneLineFields.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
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

// A user's edit that brought refused characters in (a paste, a drop, the middle button's
// selection): they go as one edit, the caret staying among the characters that stay.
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
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (!box) {
            // an editable combo box hands its keys to its edit directly
            auto* combo = qobject_cast<QComboBox*>(watched);
            box = combo && combo->isEditable() ? combo->lineEdit() : nullptr;
            if (!box)
                return false;
        }
        watch(box);
        switch (event->type()) {
        case QEvent::KeyPress: {
            // a key whose text the box would insert (a text that starts with a control character
            // is a command to it: Backspace, Enter, Ctrl+A, ...)
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (!box->isReadOnly() && !text.isEmpty() && text.at(0).isPrint() && holdsRefused(text)) {
                event->accept();
                return true;
            }
            return false;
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
    // Every road by which the user edits a box (typing, pasting, dropping, composing) tells
    // textEdited; a box is watched from the first event it gets (it is polished before it shows).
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
