#pragma once
// Answers the next real QFileDialog from inside its own event loop: notes the filter it opened on
// (as a 1-based position in the dialog's list), chooses the filter at `choose` and the name `file`,
// and accepts. With no file dialog open it fails the test and closes any it finds.
#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>

namespace quendra::test {

inline void answerRealFileDialog(int choose, const QString& file, int* openedOn)
{
    QTimer::singleShot(0, [=] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "no file dialog is open";
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* fd = qobject_cast<QFileDialog*>(w))
                    fd->reject();
            return;
        }
        *openedOn = int(d->nameFilters().indexOf(d->selectedNameFilter())) + 1;
        d->selectNameFilter(d->nameFilters().value(choose - 1));
        d->selectFile(file);
        QMetaObject::invokeMethod(d, "accept");
    });
}

}  // namespace quendra::test
