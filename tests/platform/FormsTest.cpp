/*
 * Tests the Forms registry. Forms::get<T> builds one form of each type, running onLoad once, until
 * unload destroys it. show and hide fire onActivate and onDeactivate only when the active form
 * changes. onUnload can cancel an unload. The hook log and build counter are function statics that
 * every test form writes to. The fixture resets them only after unloading and flushing leftover
 * forms. Destruction waits for flushDestroyed, so QPointer guards are checked only after that
 * call.
 */
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/Forms.h"
#include "support/DialogScript.h"

using namespace quendra;

namespace {

// Shared log of the hooks the test forms run.
QStringList& hookLog()
{
    // A function-local static, so hooks of every form and every test append to one list.
    static QStringList log;
    return log;
}

int& builds()
{
    static int n = 0;
    return n;
}

// refuseUnload makes onUnload cancel. askOnActivate opens a message box from inside onActivate, to
// check that closing the box fires no second activation.
class frmOne : public Form {
public:
    frmOne() { ++builds(); }
    void onLoad() override { hookLog() << "one:load"; }
    void onActivate() override
    {
        hookLog() << "one:activate";
        if (askOnActivate)
            Dialogs::msgBox(QStringLiteral("Hello"));
    }
    void onDeactivate() override { hookLog() << "one:deactivate"; }
    void onUnload(bool& cancel) override
    {
        hookLog() << "one:unload";
        cancel = refuseUnload;
    }
    bool refuseUnload = false;
    bool askOnActivate = false;
    // Written by a test to tell whether a reloaded form is a new object.
    QString state;
};

class frmTwo : public Form {
public:
    void onActivate() override { hookLog() << "two:activate"; }
    void onDeactivate() override { hookLog() << "two:deactivate"; }
    void onUnload(bool&) override { hookLog() << "two:unload"; }
};

class FormsTest : public ::testing::Test {
protected:
    // Leftover forms are unloaded before the log is cleared, because unloadAll runs onUnload hooks
    // that would otherwise leave entries in it.
    void SetUp() override
    {
        Forms::unloadAll();
        Forms::flushDestroyed();
        hookLog().clear();
        builds() = 0;
    }
    void TearDown() override
    {
        Forms::unloadAll();
        Forms::flushDestroyed();
    }
};

}  // namespace

TEST_F(FormsTest, GetBuildsOnceAndKeepsStateUntilUnload)
{
    EXPECT_EQ(Forms::ifLoaded<frmOne>(), nullptr);
    frmOne& a = Forms::get<frmOne>();
    a.state = QStringLiteral("kept");
    EXPECT_EQ(&Forms::get<frmOne>(), &a);
    EXPECT_EQ(Forms::ifLoaded<frmOne>(), &a);
    EXPECT_EQ(builds(), 1);
    EXPECT_EQ(hookLog(), QStringList{"one:load"});

    // unload only schedules destruction, so the guard turns null only after flushDestroyed.
    QPointer<frmOne> guard(&a);
    EXPECT_TRUE(Forms::unload<frmOne>());
    EXPECT_EQ(Forms::ifLoaded<frmOne>(), nullptr);
    Forms::flushDestroyed();
    EXPECT_TRUE(guard.isNull()) << "unload must destroy the window";

    // The new form may reuse the old address, so emptiness of state, not the address, shows that
    // it is fresh.
    frmOne& b = Forms::get<frmOne>();
    EXPECT_EQ(builds(), 2);
    EXPECT_TRUE(b.state.isEmpty()) << "a reloaded form starts afresh";
}

TEST_F(FormsTest, ActivationFiresFromShowOnlyAndSwitchesDeactivate)
{
    frmOne& one = Forms::get<frmOne>();
    frmTwo& two = Forms::get<frmTwo>();
    // Clearing after both gets drops frmOne's "one:load" entry.
    hookLog().clear();

    Forms::show(one);
    Forms::show(one);  // already the active, visible form: nothing fires
    Forms::show(two);
    Forms::show(one);
    Forms::hide(one);
    EXPECT_EQ(hookLog(), (QStringList{"one:activate", "one:deactivate", "two:activate",
                                      "two:deactivate", "one:activate", "one:deactivate"}));
    EXPECT_EQ(Forms::active(), nullptr);
}

TEST_F(FormsTest, MessageBoxClosingDoesNotReRunActivation)
{
    auto& dlg = test::scriptDialogs();
    dlg.answerMsgBox(MsgResult::OK);
    frmOne& one = Forms::get<frmOne>();
    one.askOnActivate = true;
    hookLog().clear();
    Forms::show(one);
    // Let Qt deliver whatever window (re)activation it wants.
    QApplication::processEvents();
    one.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(hookLog(), QStringList{"one:activate"});
    EXPECT_EQ(dlg.messages().size(), 1u);
}

TEST_F(FormsTest, UnloadCanBeCancelledAndUnloadAllGoesNewestFirst)
{
    frmOne& one = Forms::get<frmOne>();
    Forms::get<frmTwo>();
    hookLog().clear();

    one.refuseUnload = true;
    EXPECT_FALSE(Forms::unload(one));
    EXPECT_EQ(Forms::ifLoaded<frmOne>(), &one);
    // unloadAll tries frmTwo first, as the newest, then frmOne, which refuses. It returns false
    // and leaves only the refusing form loaded.
    EXPECT_FALSE(Forms::unloadAll());
    EXPECT_EQ(hookLog(), (QStringList{"one:unload", "two:unload", "one:unload"}));
    EXPECT_EQ(Forms::ifLoaded<frmTwo>(), nullptr);
    EXPECT_EQ(Forms::loaded(), QList<Form*>{&one});

    one.refuseUnload = false;
    EXPECT_TRUE(Forms::unloadAll());
    EXPECT_TRUE(Forms::loaded().isEmpty());
}

TEST_F(FormsTest, CloseBoxUnloads)
{
    frmOne& one = Forms::show<frmOne>();
    QPointer<frmOne> guard(&one);
    // The close box unloads at once, but the window is destroyed only at the flush.
    one.close();
    EXPECT_EQ(Forms::ifLoaded<frmOne>(), nullptr);
    Forms::flushDestroyed();
    EXPECT_TRUE(guard.isNull());
}

TEST_F(FormsTest, ShowModalGoesThroughTheDialogService)
{
    auto& dlg = test::scriptDialogs();
    frmTwo& two = Forms::get<frmTwo>();
    bool answered = false;
    // The scripted answer receives the modal widget and hides it, which ends the modal show.
    // pending() of 0 shows the answer was used.
    dlg.answerModal([&](QWidget& w) {
        answered = (&w == &two);
        Forms::hide(two);
    });
    Forms::showModal(two);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(two.isVisible());
    EXPECT_EQ(dlg.pending(), 0);
}

// Indices may leave gaps. count is 2 while ubound is 2, value() gives nullptr for a gap,
// operator[] throws, and iteration yields index and element in ascending order.
TEST(ControlArrayTest, SparseIndicesAndMissingElement)
{
    QWidget parent;
    ControlArray<QLabel> labels;
    labels.add(0, new QLabel(QStringLiteral("a"), &parent));
    labels.add(2, new QLabel(QStringLiteral("c"), &parent));
    EXPECT_EQ(labels[2]->text(), QStringLiteral("c"));
    EXPECT_EQ(labels.count(), 2);
    EXPECT_EQ(labels.lbound(), 0);
    EXPECT_EQ(labels.ubound(), 2);
    EXPECT_FALSE(labels.contains(1));
    EXPECT_EQ(labels.value(1), nullptr);
    EXPECT_THROW(labels[1], std::out_of_range);
    std::vector<int> seen;
    for (auto [i, l] : labels)
        seen.push_back(i);
    EXPECT_EQ(seen, (std::vector<int>{0, 2}));
}

// A window nobody placed opens centred; none opens partly off the screen.
TEST(FormsPlacement, WindowsOpenCentredOrInsideTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Placed : quendra::Form {};
    const struct {
        const char* what;
        QPoint moveTo;  // (-1, -1): not placed
    } cases[] = {
        {"not placed", {-1, -1}}, {"off to the right", {area.right() - 20, 10}},
        {"off the bottom", {10, area.bottom() - 5}}, {"off to the left and top", {-150, -90}},
    };
    for (const auto& c : cases) {
        // Each form is left to unload and the final flush to delete, never deleted here.
        auto* f = new Placed;
        f->resize(300, 200);
        if (c.moveTo != QPoint(-1, -1))
            f->move(c.moveTo);
        quendra::Forms::show(*f);
        // frameGeometry includes the window frame, so the whole window must lie inside the
        // available area.
        const QRect r = f->frameGeometry();
        EXPECT_TRUE(area.contains(r)) << c.what;
        if (c.moveTo == QPoint(-1, -1)) {
            // A Manhattan distance of up to 4 allows for rounding between the two centres.
            EXPECT_LE((r.center() - area.center()).manhattanLength(), 4) << c.what;
        }
        quendra::Forms::unload(*f);
    }
    quendra::Forms::flushDestroyed();
}
