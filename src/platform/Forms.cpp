#include "platform/Forms.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Dialogs.h"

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

// A window about to appear: one that nobody placed is centred on its screen, and none is left
// partly off the screen's working area (a window larger than it starts at its top-left corner).
void placeOnScreen(Form& form)
{
    if (!form.isWindow() || form.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect r = form.frameGeometry();
    if (!form.testAttribute(Qt::WA_Moved))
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

bool Forms::unload(Form& form)
{
    if (form.m_unloaded)
        return true;
    if (form.m_unloading)  // unloaded again from inside its own onUnload
        return false;
    form.m_unloading = true;
    bool cancel = false;
    form.onUnload(cancel);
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
        form.deleteLater();
        return true;
    }
    forget(&form);
    form.hide();
    form.deleteLater();
    return true;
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
        e.form->deleteLater();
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
