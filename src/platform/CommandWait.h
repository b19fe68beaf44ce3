#pragma once
// The one place where the event loop turns while a command waits: a progress box, a print job's
// spooling, a scan, a download, a slide show's pause, a demonstration, a modal window or dialog.
// Nothing else in src/ or app/ calls processEvents(), makes a QEventLoop or runs exec() on a
// dialog, a menu or a loop (the build's include check refuses it).
//
//   CommandWait wait(box, [&] { box->Cancelled = true; });  // box: takes input meanwhile
//   while (working) {
//       ...
//       if (!wait.turn())   // lets the program draw and answer the box; false once stopped
//           break;
//   }
//
// While any wait is alive:
//   - the program takes no user input (mouse, keys, wheel, shortcuts, drag and drop, context
//     menus) but in the boxes of the waits alive (and the windows and menus they open);
//   - the close box of any other window is a Stop of every wait alive; that window stays;
//   - a window unloaded meanwhile is hidden and reads as gone at once, but is freed only once no
//     command waits (Forms::destroyLater), so a command never returns into a freed window;
//   - a road that would change what the commands work on (the program's end) stops them and
//     runs once they have ended (afterWaits).
#include <QObject>
#include <QPointer>
#include <functional>

class QDialog;
class QDrag;
class QWidget;

namespace quendra {

class CommandWait {
public:
    // `box`: the window that keeps taking input during the wait (nullptr: none); `onStop`: what
    // a Stop does to the command (called at most once, from inside turn() or stopAll()).
    explicit CommandWait(QObject* box = nullptr, std::function<void()> onStop = {});
    ~CommandWait();
    CommandWait(const CommandWait&) = delete;
    CommandWait& operator=(const CommandWait&) = delete;

    // The box shown later in the wait (a progress box put up at the first report).
    void setBox(QObject* box);

    // Lets the program handle what has come in (drawing, the box's Stop, timers). False once the
    // wait was stopped.
    bool turn();
    // The same, sleeping until something comes in or `ms` have passed.
    bool turnWaiting(int ms);
    // Turns until `done()` or a Stop; each turn sleeps until something comes in or `pollMs`
    // passed, so a flag set by another thread is seen within `pollMs`. False when stopped.
    bool turnUntil(const std::function<bool()>& done, int pollMs = 50);

    bool stopped() const { return m_stopped; }
    // Stops this wait: runs its onStop once.
    void stop();

    // Runs a modal dialog to its end through a wait whose box it is; its result code. A Stop
    // rejects it. (CommandWaitWidgets.cpp: the widget part of the mechanism.)
    static int execDialog(QDialog& dialog);
    // Waits until the (shown, modal) window is hidden or destroyed; its box is the window, and a
    // Stop hides it.
    static void waitWhileShown(QWidget& window);
    // A drag the user makes with the mouse: Qt follows his gesture in a loop of its own until
    // the drop. It is no command's wait (the drop goes where he lets go), so nothing is held.
    static Qt::DropAction execDrag(QDrag& drag, Qt::DropActions actions);
    // The program's own event loop, from the start to its end (main()).
    static int runProgram();

    // True while any command waits.
    static bool active();
    // Stops every wait alive, the innermost first.
    static void stopAll();
    // Runs `fn` at once when no command waits; otherwise when the last wait has gone (in the same
    // turn that ends it, so it may only free or forget, never show or ask).
    static void whenNoneWaits(std::function<void()> fn);
    // A road that must not run while a command works: at once when none waits, otherwise every
    // wait is stopped and `fn` runs from the event loop once the last has ended.
    static void afterWaits(std::function<void()> fn);

private:
    QPointer<QObject> m_box;
    std::function<void()> m_onStop;
    bool m_stopped = false;
    friend struct CommandWaitState;
};

}  // namespace quendra
