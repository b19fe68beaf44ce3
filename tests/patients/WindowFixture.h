#pragma once
// A fresh database, scripted dialogs and a recorded program end for each window test; every
// window is unloaded afterwards.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "Composition.h"
#include "patients/port/ProgramEnd.h"
#include "platform/DbFixture.h"
#include "platform/Forms.h"
#include "support/DialogScript.h"

namespace quendra::test {

class WindowTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        dlg = &scriptDialogs();
        setProgramEndAction([this] { ++ends; });
    }
    void TearDown() override
    {
        beginProgramEnd();
        Forms::unloadAll();
        Forms::flushDestroyed();
        setProgramEndAction({});
        DbTest::TearDown();
    }

    // Every window unloaded as at the program's end, ready for the next command of the same test
    // (the program wired again when `rewire`: a road that ends the program needs its links back).
    void unloadEverything(bool rewire = false)
    {
        beginProgramEnd();
        Forms::unloadAll();
        Forms::flushDestroyed();
        setProgramEndAction([this] { ++ends; });
        if (rewire)
            wireProgram();
    }

    // The texts of the message boxes shown so far.
    QStringList messageTexts() const
    {
        QStringList out;
        for (const DialogCall& c : dlg->messages())
            out << c.text;
        return out;
    }

    // A mouse move (no button held) or a click at `pos` of `w`, as the window system sends them.
    static void moveOver(QWidget* w, QPoint pos = QPoint(5, 5), Qt::MouseButtons held = Qt::NoButton)
    {
        QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    static void press(QWidget* w, QPoint pos = QPoint(5, 5), Qt::MouseButton b = Qt::LeftButton)
    {
        QMouseEvent e(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), b, b, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    static void release(QWidget* w, QPoint pos = QPoint(5, 5), Qt::MouseButton b = Qt::LeftButton)
    {
        QMouseEvent e(QEvent::MouseButtonRelease, pos, w->mapToGlobal(pos), b, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    static void click(QWidget* w, QPoint pos = QPoint(5, 5))
    {
        press(w, pos);
        release(w, pos);
    }

    ScriptedDialogs* dlg = nullptr;
    int ends = 0;
};

}  // namespace quendra::test
