// The widget part of the wait mechanism (platform/CommandWait.h): modal dialogs and windows.
#include <QDialog>
#include <QDrag>
#include <QPointer>
#include <QWidget>

#include "platform/CommandWait.h"

namespace quendra {

int CommandWait::execDialog(QDialog& dialog)
{
    QPointer<QDialog> guard(&dialog);
    // The dialog is the wait's box, so it alone keeps taking input; a Stop rejects it only while
    // the guard shows it still exists.
    CommandWait wait(&dialog, [guard] {
        if (guard)
            guard->reject();
    });
    return dialog.exec();
}

Qt::DropAction CommandWait::execDrag(QDrag& drag, Qt::DropActions actions)
{
    return drag.exec(actions);
}

void CommandWait::waitWhileShown(QWidget& window)
{
    QPointer<QWidget> guard(&window);
    // A hidden window returns at once, so no wait blocks other windows' input.
    if (!window.isVisible())
        return;
    CommandWait wait(&window, [guard] {
        if (guard)
            guard->hide();
    });
    // Polls at the default 50 ms until the window is hidden, destroyed or stopped.
    wait.turnUntil([&guard] { return !guard || !guard->isVisible(); });
}

}  // namespace quendra
