#pragma once
// Base class of every window of the program.
//
// A window is a QMainWindow (so it can carry a menu bar, toolbars and a status bar) with four
// hooks that the forms registry (Forms.h) calls:
//   onLoad()        once, right after the registry has built the window (first use);
//   onActivate()    each time our code shows the window or brings it forward (Forms::show);
//   onDeactivate()  when Forms::show brings another window forward, or Forms::hide hides this one
//                   while it is the active one;
//   onUnload(cancel) before the window is destroyed (Forms::unload / unloadAll / its close box);
//                   set cancel = true to keep the window. Forms save their data controls here.
//
// Activation is deliberately NOT Qt's window-activation event: a message box closing over a
// window re-activates it in Qt, and that must never re-run activation code.
//
// Closing the window with its close box unloads it through the registry (the next use builds it
// afresh). Never keep a pointer to a form across an unload; use Forms::get<T>() again.
#include <QMainWindow>

namespace quendra {

class Forms;

class Form : public QMainWindow {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    virtual void onLoad() {}
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    virtual void onUnload(bool& cancel) { (void)cancel; }

    // True from construction until an unload has been accepted (the object may then still exist
    // for a moment until Qt deletes it).
    bool isLoaded() const { return !m_unloaded; }

    // A reusable window is not destroyed by its unload: the registry keeps it hidden and the
    // next get<T>() loads it again (onLoad runs again) instead of building a new window. For
    // windows that come and go often and hold nothing the user made (the help cards).
    void setReusable(bool reusable) { m_reusable = reusable; }
    bool isReusable() const { return m_reusable; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class Forms;
    bool m_unloaded = false;
    bool m_unloading = false;
    bool m_reusable = false;
    int m_waiting = 0;             // Forms::Waiting holds on it
    bool m_destroyPending = false; // unloaded while held: destroyed when the last hold goes
};

}  // namespace quendra
