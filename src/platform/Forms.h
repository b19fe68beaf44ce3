#pragma once
// The forms registry: every window of the program exists at most once; it is built on first use,
// then hidden and shown again and keeps its state until it is unloaded.
//
//   auto& card = Forms::get<frmScheda>();   // builds it (and runs onLoad) the first time
//   Forms::show(card);                      // shows, raises, runs onDeactivate of the previously
//                                           // active form and onActivate of this one
//   Forms::ifLoaded<frmScheda>();           // nullptr when it is not loaded (does not build it)
//   Forms::unload<frmScheda>();             // onUnload (may cancel), hide, destroy
//   Forms::unloadAll();                     // every form, newest first (reverse of loading)
//
// Unloading removes the window from the registry at once (the next get<T>() builds a new one);
// the QWidget itself is deleted with deleteLater(), so a handler of the form that unloads its own
// window may go on running to its end, as it could in the original forms run time; while any
// command waits (platform/CommandWait.h) it is not deleted before the last wait has ended.
// Windows made anew for every use (parameter dialogs) are plain Form objects the caller owns;
// Forms::unload(form) works on them too. A window kept while the event loop turns is held by a
// FormHandle (below): the user's close box or the program's end may unload it meanwhile.
#include <QList>
#include <QPointer>
#include <functional>
#include <typeindex>

#include "platform/ControlArray.h"
#include "platform/Form.h"

namespace quendra {

// A guarded handle on a window that may go while the holder waits: a box the user can close with
// its close box, every window at the program's end. It reads as empty from the moment the window
// is unloaded (not only once Qt has deleted it), so nothing is written to a window that went
// during an event loop. Keep one of these, never a plain pointer or reference to a form, across
// exec(), processEvents(), a local event loop or any wait that turns one (a scan, a download, a
// decode with its box), and in a lambda a timer or another window calls later.
template <class T>
class FormHandle {
public:
    FormHandle() = default;
    FormHandle(T* form) : m_form(form) {}  // NOLINT: made from what get<T>() gives
    FormHandle(T& form) : m_form(&form) {}  // NOLINT
    // The window while it is loaded, else nullptr.
    T* get() const { return m_form && static_cast<const Form*>(m_form.data())->isLoaded() ? m_form.data() : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { m_form = nullptr; }

private:
    QPointer<T> m_form;
};

class Forms {
public:
    // The form of type T, built (and its onLoad run) on first use.
    template <class T>
    static T& get()
    {
        if (Form* f = find(typeid(T)))
            return static_cast<T&>(*f);
        if (Form* kept = takeKept(typeid(T))) {
            static_cast<Form*>(kept)->onLoad();
            return static_cast<T&>(*kept);
        }
        T* form = new T();
        add(typeid(T), form);
        static_cast<Form*>(form)->onLoad();
        return *form;
    }

    // The form of type T when it is loaded, else nullptr. Never builds it.
    template <class T>
    static T* ifLoaded()
    {
        return static_cast<T*>(find(typeid(T)));
    }

    // get<T>() then show(); returns the form.
    template <class T>
    static T& show()
    {
        T& f = get<T>();
        show(f);
        return f;
    }

    // Shows the form (non-modal), brings it to the front and, unless it already was the active
    // form and visible, fires onDeactivate on the previous active form and onActivate on it.
    static void show(Form& form);
    static void show(Form* form) { if (form) show(*form); }

    // Shows a box that reports on the work of `owner` (a progress box) centred on it, within the
    // screen's working area, without making it the active form (on the screen's centre while the
    // owner is hidden).
    static void showOver(Form& box, const QWidget& owner);

    // Shows the form modally and returns when it is hidden or unloaded. The wait goes through the
    // dialog service, so tests script what happens inside (ScriptedDialogs::answerModal).
    static void showModal(Form& form);

    // Hides the form; fires onDeactivate when it was the active form.
    static void hide(Form& form);
    static void hide(Form* form) { if (form) hide(*form); }

    // Saves what was typed in the window's data controls before a command leaves it for another
    // window. False when a save failed: the command goes nowhere, and the window stays where it
    // is with its edits (its data control has said why), so the user can try again there.
    static bool saveBeforeLeaving(Form& form);

    // Unloads: onUnload (which may cancel: returns false), hide, remove from the registry,
    // deleteLater. True when the form is gone (or was not loaded).
    template <class T>
    static bool unload()
    {
        Form* f = find(typeid(T));
        return f ? unload(*f) : true;
    }
    // After the form's onUnload accepted, the records of its data controls are saved. A window
    // whose save fails stays loaded with what was typed in it (its data control has told why)
    // and unload returns false; while the program ends the user is asked instead whether to
    // save again or to end without the change.
    static bool unload(Form& form);
    static bool unload(Form* form) { return form ? unload(*form) : true; }

    // True while the program ends: a failed save then asks to save again or to leave the change.
    // The program's end is told by the query the composition installs, or set directly.
    static void setProgramEndingQuery(std::function<bool()> query);
    static void setProgramEnding(bool ending);
    static bool programEnding();

    // Unloads every registered form, the most recently loaded first. Returns false when any
    // form cancelled its unload (that form stays loaded; the others are unloaded anyway). The
    // reusable windows kept for a next load are destroyed too.
    static bool unloadAll();

    // Registered forms in load order.
    static QList<Form*> loaded();
    // How many times a window has been loaded since the program started (a reusable window
    // loaded again counts again). Reading shared state must load none.
    static quint64 loadCount();
    // The form our code last activated (nullptr when none / it was hidden or unloaded).
    static Form* active();

    // Deletes the windows unloaded so far now instead of at the next turn of the event loop
    // (tests use it to check that an unloaded window is really destroyed).
    static void flushDestroyed();

    // Held by a command of a window for as long as it waits with the event loop turning (a scan,
    // a print job, an operation with its progress box): an unload meanwhile (the program's end)
    // is done whole, but the window is destroyed only once the last such hold has gone, so the
    // command returns into a window that still exists (unloaded: isLoaded() says so).
    class Waiting {
    public:
        explicit Waiting(Form& form);
        ~Waiting();
        Waiting(const Waiting&) = delete;
        Waiting& operator=(const Waiting&) = delete;

    private:
        QPointer<Form> m_form;
    };

private:
    friend class Form;
    static Form* find(std::type_index type);
    static void add(std::type_index type, Form* form);
    static void forget(Form* form);
    // A reusable window unloaded earlier, registered again (nullptr when none is kept).
    static Form* takeKept(std::type_index type);
    // deleteLater once the last Waiting hold on the window has gone and no command waits
    // (platform/CommandWait.h).
    static void destroyLater(Form& form);
};

}  // namespace quendra

