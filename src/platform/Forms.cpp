#include "platform/Forms.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/CommandWait.h"
#include "platform/DataControl.h"
#include "platform/Dialogs.h"
#include "platform/PlatformTexts.h"

namespace quendra {

namespace {

struct Entry {
    std::type_index type;
    Form* form;
};

struct Registry {
    std::vector<Entry> entries;  // load order
    std::vector<Entry> kept;     // reusable windows unloaded, hidden, waiting for their next load
    QPointer<Form> active;
    quint64 loads = 0;
};

Registry& registry()
{
    static Registry r;
    return r;
}

}  // namespace

// ---------------------------------------------------------------- Form

Form::Form(QWidget* parent) : QMainWindow(parent) {}

Form::~Form()
{
    Forms::forget(this);
}

void Form::closeEvent(QCloseEvent* event)
{
    // The close box unloads the window through the registry; a cancelled unload keeps it open.
    if (m_unloaded || m_unloading) {
        event->accept();
        return;
    }
    event->ignore();
    Forms::unload(*this);
}

// ---------------------------------------------------------------- Forms

Form* Forms::takeKept(std::type_index type)
{
    auto& kept = registry().kept;
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->type != type)
            continue;
        Form* form = it->form;
        kept.erase(it);
        form->m_unloaded = false;
        add(type, form);
        return form;
    }
    return nullptr;
}

Form* Forms::find(std::type_index type)
{
    for (const Entry& e : registry().entries)
        if (e.type == type)
            return e.form;
    return nullptr;
}

void Forms::add(std::type_index type, Form* form)
{
    registry().entries.push_back(Entry{type, form});
    ++registry().loads;
}

quint64 Forms::loadCount()
{
    return registry().loads;
}

void Forms::forget(Form* form)
{
    for (auto* v : {&registry().entries, &registry().kept}) {
        for (auto it = v->begin(); it != v->end();) {
            if (it->form == form)
                it = v->erase(it);
            else
                ++it;
        }
    }
    if (registry().active == form)
        registry().active = nullptr;
}

namespace {

// A window about to appear: one that reports for an owner on screen is centred on it, one that
// nobody placed is centred on its screen, and none is left partly off the screen's working area
// (a window larger than it starts at its top-left corner).
void placeOnScreen(Form& form, const QWidget* owner = nullptr)
{
    if (!form.isWindow() || form.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    if (owner && !owner->isVisible())
        owner = nullptr;
    const QWidget& on = owner ? *owner : form;
    const QScreen* screen = on.screen() ? on.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect r = form.frameGeometry();
    if (owner)
        r.moveCenter(owner->frameGeometry().center());
    else if (!form.testAttribute(Qt::WA_Moved))
        r.moveCenter(area.center());
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    if (r.topLeft() != form.frameGeometry().topLeft())
        form.move(r.topLeft());
}

}  // namespace

void Forms::show(Form& form)
{
    const bool wasVisible = form.isVisible();
    if (!wasVisible)
        placeOnScreen(form);
    form.show();
    if (!wasVisible)
        placeOnScreen(form);  // again with the frame the window system gave it
    form.raise();
    form.activateWindow();
    Form* previous = registry().active;
    if (previous == &form && wasVisible)
        return;
    registry().active = &form;
    if (previous && previous != &form)
        previous->onDeactivate();
    form.onActivate();
}

void Forms::showOver(Form& box, const QWidget& owner)
{
    placeOnScreen(box, &owner);
    box.show();
    placeOnScreen(box, &owner);  // again with the frame the window system gave it
    box.raise();
}

void Forms::showModal(Form& form)
{
    QPointer<Form> guard(&form);
    const Qt::WindowModality before = form.windowModality();
    if (!form.isVisible())
        form.setWindowModality(Qt::ApplicationModal);
    show(form);
    Dialogs::runModal(form);
    if (guard && !guard->isVisible()) {
        guard->setWindowModality(before);
        if (registry().active == guard.data()) {  // hidden behind our back (not Forms::hide)
            registry().active = nullptr;
            guard->onDeactivate();
        }
    }
}

void Forms::hide(Form& form)
{
    form.hide();
    if (registry().active == &form) {
        registry().active = nullptr;
        form.onDeactivate();
    }
}

namespace {

bool& endingSet()
{
    static bool ending = false;
    return ending;
}

std::function<bool()>& endingQuery()
{
    static std::function<bool()> query;
    return query;
}

bool endingFlag()
{
    return endingSet() || (endingQuery() && endingQuery()());
}

// Saves the records of the window's data controls before it goes. False: a save failed and the
// window stays (with its edits). At the program's end the user chooses between saving again and
// ending without the change, so nothing typed goes without a word.
bool saveDataControls(Form& form)
{
    for (DataControl* dc : form.findChildren<DataControl*>()) {
        for (;;) {
            if (!endingFlag()) {
                if (!dc->unload())
                    return false;
                break;
            }
            // at the end the question below says why: no message box of the window's own first
            dc->setErrorsQuiet(true);
            const bool saved = dc->unload();
            dc->setErrorsQuiet(false);
            if (saved)
                break;
            if (!dc->lastErrorIsFileTrouble()) {
                // a value the field can never take (a text that is no date): trying again
                // cannot help, and the change goes as it always did at the end
                dc->discard();
                break;
            }
            const QString why = dc->lastError().description;
            const QString title = form.windowTitle().isEmpty() ? platform::texts::ProgramTitle : form.windowTitle();
            if (Dialogs::msgBox(platform::texts::UnsavedAtEnd.arg(title, why), MsgButtons::YesNo,
                                MsgIcon::Exclamation) != MsgResult::Yes) {
                dc->discard();
                break;
            }
            // saving again waits for another program's lock again
            Database::setWaitForLocks(true);
        }
    }
    return true;
}

}  // namespace

void Forms::setProgramEndingQuery(std::function<bool()> query)
{
    endingQuery() = std::move(query);
}

void Forms::setProgramEnding(bool ending)
{
    endingSet() = ending;
}

bool Forms::programEnding()
{
    return endingFlag();
}

bool Forms::saveBeforeLeaving(Form& form)
{
    for (DataControl* dc : form.findChildren<DataControl*>())
        if (!dc->saveEdits())
            return false;
    return true;
}

bool Forms::unload(Form& form)
{
    if (form.m_unloaded)
        return true;
    if (form.m_unloading)  // unloaded again from inside its own onUnload
        return false;
    form.m_unloading = true;
    bool cancel = false;
    form.onUnload(cancel);
    if (!cancel && !saveDataControls(form))
        cancel = true;
    form.m_unloading = false;
    if (cancel)
        return false;
    form.m_unloaded = true;
    if (form.m_reusable) {
        std::optional<std::type_index> type;
        for (const Entry& e : registry().entries)
            if (e.form == &form)
                type = e.type;
        forget(&form);
        form.hide();
        if (type) {
            registry().kept.push_back(Entry{*type, &form});
            return true;
        }
        destroyLater(form);
        return true;
    }
    forget(&form);
    form.hide();
    destroyLater(form);
    return true;
}

namespace {

// A window unloaded while a command waits is gone for everyone at once (hidden, out of the
// registry) but freed only once no command waits: a command may hold it by a plain reference.
void freeWhenNoneWaits(Form& form)
{
    CommandWait::whenNoneWaits([kept = QPointer<Form>(&form)] {
        if (kept)
            kept->deleteLater();
    });
}

}  // namespace

void Forms::destroyLater(Form& form)
{
    if (form.m_waiting > 0)
        form.m_destroyPending = true;
    else
        freeWhenNoneWaits(form);
}

Forms::Waiting::Waiting(Form& form) : m_form(&form)
{
    ++form.m_waiting;
}

Forms::Waiting::~Waiting()
{
    if (!m_form)
        return;
    if (--m_form->m_waiting == 0 && m_form->m_destroyPending) {
        m_form->m_destroyPending = false;
        freeWhenNoneWaits(*m_form);
    }
}

bool Forms::unloadAll()
{
    bool all = true;
    // Newest first. Forms unloaded by another form's onUnload are skipped through the guard.
    std::vector<QPointer<Form>> forms;
    for (const Entry& e : registry().entries)
        forms.emplace_back(e.form);
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        Form* f = it->data();
        if (f && !f->m_unloaded && !unload(*f))
            all = false;
    }
    std::vector<Entry> kept;
    kept.swap(registry().kept);
    for (const Entry& e : kept)
        destroyLater(*e.form);
    return all;
}

QList<Form*> Forms::loaded()
{
    QList<Form*> out;
    for (const Entry& e : registry().entries)
        out.append(e.form);
    return out;
}

Form* Forms::active()
{
    return registry().active;
}

void Forms::flushDestroyed()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace quendra
