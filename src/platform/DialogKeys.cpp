/*
 * Gives a window Enter and Escape as a dialog would have them: setDialogButtons marks the default
 * button and attaches a DialogKeys filter as a child of the window, so the filter lives and dies
 * with it. The filter acts only on key presses delivered to the window object itself, and clicks
 * the matching button only when that button can be used.
 */
#include "platform/DialogKeys.h"

#include <QKeyEvent>
#include <QPointer>

namespace quendra {

namespace {

class DialogKeys : public QObject {
public:
    DialogKeys(QWidget& window, QPushButton* defaultButton, QPushButton* cancelButton)
        : QObject(&window), default_(defaultButton), cancel_(cancelButton)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // a key press that reached the window itself: the control with the focus left it
        if (event->type() == QEvent::KeyPress && watched == parent()) {
            const auto* k = static_cast<QKeyEvent*>(event);
            // The keypad flag is ignored so that the keypad's Enter counts like Return; any Shift,
            // Ctrl, Alt or Meta leaves the key to the window.
            const bool plain = (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
            if (plain && k->key() == Qt::Key_Escape && press(cancel_, false))
                return true;
            if (plain && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && press(default_, true))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static bool press(QPushButton* b, bool asDefault)
    {
        // A button that has been deleted reads as null through its QPointer; the default button is
        // refused once it no longer holds the default state.
        if (!b || !b->isEnabled() || !b->isVisibleTo(b->window()) || (asDefault && !b->isDefault()))
            return false;
        b->click();
        return true;
    }

    QPointer<QPushButton> default_;
    QPointer<QPushButton> cancel_;
};

}  // namespace

void setDialogButtons(QWidget& window, QPushButton* defaultButton, QPushButton* cancelButton)
{
    if (defaultButton)
        defaultButton->setDefault(true);
    new DialogKeys(window, defaultButton, cancelButton);
}

}  // namespace quendra
