#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

#include "platform/CommandWait.h"
#include "platform/Forms.h"
#include "support/WindowManagerClose.h"

using namespace quendra;

namespace {

// A plain window with a button, a typing box and an action bound to it, to be pressed and typed
// into while a command waits.
struct WaitProbeWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QPushButton* button = nullptr;
    QLineEdit* edit = nullptr;
    QAction* action = nullptr;
    int clicks = 0;
    int triggered = 0;

    explicit WaitProbeWindow(const QString& title)
    {
        window->setWindowTitle(title);
        auto* layout = new QVBoxLayout(window.get());
        button = new QPushButton(QStringLiteral("Press"), window.get());
        edit = new QLineEdit(window.get());
        layout->addWidget(button);
        layout->addWidget(edit);
        action = new QAction(window.get());
        action->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
        window->addAction(action);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        QObject::connect(action, &QAction::triggered, [this] { ++triggered; });
        window->show();
    }
    // Everything the user can do to it: a click, two keys, the action's shortcut.
    void useIt()
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClicks(edit, QStringLiteral("ab"));
        QShortcutEvent shortcut(action->shortcut(), 0);
        QCoreApplication::sendEvent(action, &shortcut);
    }
    bool untouched() const { return clicks == 0 && triggered == 0 && edit->text().isEmpty(); }
    bool used() const { return clicks == 1 && triggered == 1 && edit->text() == QLatin1String("ab"); }
};

class frmWaitProbe : public Form {
public:
    void onUnload(bool&) override { ++unloads; }
    int unloads = 0;
};

using test::closeFromWindowManager;

class CommandWaitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Forms::unloadAll();
        Forms::flushDestroyed();
    }
    void TearDown() override
    {
        EXPECT_FALSE(CommandWait::active());
        Forms::unloadAll();
        Forms::flushDestroyed();
    }
};

}  // namespace

TEST_F(CommandWaitTest, OnlyTheBoxTakesInputWhileACommandWaitsAndAllOfItAfter)
{
    WaitProbeWindow box(QStringLiteral("box")), other(QStringLiteral("other"));
    {
        CommandWait wait(box.window.get());
        box.useIt();
        other.useIt();
        wait.turn();
        EXPECT_TRUE(box.used());
        EXPECT_TRUE(other.untouched());
        // a modal box the command itself opens (its own wait) takes input too, the box below stays
        WaitProbeWindow inner(QStringLiteral("inner"));
        CommandWait innerWait(inner.window.get());
        inner.useIt();
        other.useIt();
        EXPECT_TRUE(inner.used());
        EXPECT_TRUE(other.untouched());
    }
    // the wait over, the program takes input everywhere again
    other.useIt();
    EXPECT_TRUE(other.used());
}

TEST_F(CommandWaitTest, AnyCloseBoxIsTheCommandsStopAndTheWindowStays)
{
    WaitProbeWindow box(QStringLiteral("box")), other(QStringLiteral("other"));
    frmWaitProbe& form = Forms::show<frmWaitProbe>();
    int stops = 0;
    {
        CommandWait wait(box.window.get(), [&stops] { ++stops; });
        closeFromWindowManager(*other.window);
        EXPECT_TRUE(other.window->isVisible());
        EXPECT_TRUE(wait.stopped());
        EXPECT_EQ(stops, 1);
        // a form's close box neither unloads it nor stops twice
        closeFromWindowManager(form);
        EXPECT_EQ(form.unloads, 0);
        EXPECT_TRUE(form.isLoaded());
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(wait.turn());
        EXPECT_EQ(stops, 1);
    }
    {
        // the box's own close box is a Stop too, and goes on to the box (which closes)
        CommandWait wait(box.window.get(), [&stops] { ++stops; });
        closeFromWindowManager(*box.window);
        EXPECT_TRUE(wait.stopped());
        EXPECT_EQ(stops, 2);
        EXPECT_FALSE(box.window->isVisible());
    }
    // no command waits: a close box closes again
    closeFromWindowManager(form);
    EXPECT_EQ(form.unloads, 1);
    EXPECT_EQ(Forms::ifLoaded<frmWaitProbe>(), nullptr);
}

TEST_F(CommandWaitTest, AWindowUnloadedDuringAWaitIsGoneAtOnceButFreedOnlyAfterTheLastWait)
{
    frmWaitProbe& form = Forms::show<frmWaitProbe>();
    const QPointer<frmWaitProbe> memory(&form);
    const FormHandle<frmWaitProbe> handle(form);
    auto outer = std::make_unique<CommandWait>();
    {
        CommandWait inner;
        EXPECT_TRUE(Forms::unload(form));
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(form.isLoaded());
        EXPECT_FALSE(handle);
        EXPECT_EQ(Forms::ifLoaded<frmWaitProbe>(), nullptr);
        inner.turn();
        Forms::flushDestroyed();
        EXPECT_FALSE(memory.isNull());
    }
    // another wait still alive: still kept
    Forms::flushDestroyed();
    EXPECT_FALSE(memory.isNull());
    outer.reset();
    Forms::flushDestroyed();
    EXPECT_TRUE(memory.isNull());
}

TEST_F(CommandWaitTest, ARoadArrivingDuringAWaitStopsItAndRunsOnceItHasEnded)
{
    int stops = 0;
    int runs = 0;
    {
        CommandWait wait(nullptr, [&stops] { ++stops; });
        CommandWait::afterWaits([&runs] { ++runs; });
        EXPECT_TRUE(wait.stopped());
        EXPECT_EQ(stops, 1);
        wait.turn();
        EXPECT_EQ(runs, 0);
    }
    EXPECT_EQ(runs, 0);  // from the event loop, once the command has returned
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    // none waiting: at once
    CommandWait::afterWaits([&runs] { ++runs; });
    EXPECT_EQ(runs, 2);
}
