#include "platform/CommandWait.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <utility>
#include <vector>

namespace quendra {

struct CommandWaitState {
    std::vector<CommandWait*> waits;                  // alive, oldest first
    std::vector<std::function<void()>> whenNone;      // run as the last wait goes
    std::vector<std::function<void()>> afterwards;    // posted as the last wait goes
    QObject* filter = nullptr;

    static CommandWaitState& get()
    {
        static CommandWaitState s;
        return s;
    }
    bool alive(const CommandWait* w) const { return std::find(waits.begin(), waits.end(), w) != waits.end(); }
    // True when `o` is the box of a wait alive or lies inside one (its controls, the menus and
    // pop-ups it opens).
    bool insideBox(const QObject* o) const
    {
        for (const QObject* p = o; p; p = p->parent())
            for (const CommandWait* w : waits)
                if (w->m_box && w->m_box.data() == p)
                    return true;
        return false;
    }
    // The waits whose box holds `o`.
    std::vector<CommandWait*> boxesHolding(const QObject* o) const
    {
        std::vector<CommandWait*> out;
        for (const QObject* p = o; p; p = p->parent())
            for (CommandWait* w : waits)
                if (w->m_box && w->m_box.data() == p)
                    out.push_back(w);
        return out;
    }
};

namespace {

CommandWaitState& state()
{
    return CommandWaitState::get();
}

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// Whether user input to `receiver` may be handled while commands wait: only inside their boxes.
// A shortcut goes to its action or shortcut object: it counts as inside a box when a widget it
// belongs to is.
bool mayTakeInput(const QObject* receiver, QEvent::Type type)
{
    const CommandWaitState& s = state();
    if (receiver->isWidgetType())
        return s.insideBox(receiver);
    if (type != QEvent::Shortcut)
        return true;  // a window of the window system hands it on to its widget, judged there
    if (const auto* action = qobject_cast<const QAction*>(receiver)) {
        const QList<QObject*> on = action->associatedObjects();
        return std::any_of(on.begin(), on.end(), [&s](const QObject* o) { return s.insideBox(o); });
    }
    return s.insideBox(receiver->parent());
}

class WaitInputFilter : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        CommandWaitState& s = state();
        if (s.waits.empty() || QThread::currentThread() != thread())
            return false;
        if (event->type() == QEvent::Close) {
            // the user's (or the window manager's) close box: a Stop of the command. The box's
            // own close box goes on to the box (it cancels there too); any other window stays.
            if (!event->spontaneous() || !receiver->isWidgetType())
                return false;
            const std::vector<CommandWait*> holding = s.boxesHolding(receiver);
            if (!holding.empty()) {
                for (CommandWait* w : holding)
                    if (s.alive(w))
                        w->stop();
                return false;
            }
            event->ignore();
            CommandWait::stopAll();
            return true;
        }
        if (!isUserInput(event->type()) || mayTakeInput(receiver, event->type()))
            return false;
        if (event->type() == QEvent::ShortcutOverride)
            event->accept();  // no shortcut is looked up for a key that goes nowhere
        return true;
    }
};

}  // namespace

CommandWait::CommandWait(QObject* box, std::function<void()> onStop) : m_box(box), m_onStop(std::move(onStop))
{
    CommandWaitState& s = state();
    s.waits.push_back(this);
    if (!s.filter && QCoreApplication::instance()) {
        s.filter = new WaitInputFilter;
        QCoreApplication::instance()->installEventFilter(s.filter);
    }
}

CommandWait::~CommandWait()
{
    CommandWaitState& s = state();
    s.waits.erase(std::remove(s.waits.begin(), s.waits.end(), this), s.waits.end());
    if (!s.waits.empty())
        return;
    if (s.filter) {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(s.filter);
        delete s.filter;
        s.filter = nullptr;
    }
    std::vector<std::function<void()>> now;
    now.swap(s.whenNone);
    for (auto& fn : now)
        fn();
    std::vector<std::function<void()>> later;
    later.swap(s.afterwards);
    for (auto& fn : later) {
        if (QCoreApplication::instance())
            QTimer::singleShot(0, QCoreApplication::instance(), std::move(fn));
        else
            fn();
    }
}

void CommandWait::setBox(QObject* box)
{
    m_box = box;
}

bool CommandWait::turn()
{
    QCoreApplication::processEvents();
    return !m_stopped;
}

bool CommandWait::turnWaiting(int ms)
{
    // a timer wakes the sleeping loop should nothing else come in
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(std::max(0, ms));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return !m_stopped;
}

bool CommandWait::turnUntil(const std::function<bool()>& done, int pollMs)
{
    while (!m_stopped && !done())
        turnWaiting(pollMs);
    return !m_stopped;
}

void CommandWait::stop()
{
    if (m_stopped)
        return;
    m_stopped = true;
    if (m_onStop) {
        const std::function<void()> onStop = m_onStop;  // it may replace ours
        onStop();
    }
}

int CommandWait::runProgram()
{
    return QCoreApplication::exec();
}

bool CommandWait::active()
{
    return !state().waits.empty();
}

void CommandWait::stopAll()
{
    const std::vector<CommandWait*> waits = state().waits;
    for (auto it = waits.rbegin(); it != waits.rend(); ++it)
        if (state().alive(*it))
            (*it)->stop();
}

void CommandWait::whenNoneWaits(std::function<void()> fn)
{
    if (!active()) {
        fn();
        return;
    }
    state().whenNone.push_back(std::move(fn));
}

void CommandWait::afterWaits(std::function<void()> fn)
{
    if (!active()) {
        fn();
        return;
    }
    state().afterwards.push_back(std::move(fn));
    stopAll();
}

}  // namespace quendra
