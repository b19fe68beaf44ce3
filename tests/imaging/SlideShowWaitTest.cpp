// The slide show is a command's wait: what arrives while it shows a picture (the close box of its
// own window or of another, its window unloaded behind its back, the program's end) ends the
// show, and the show never touches a window that went.
#include <QCoreApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

#include "imaging/SlideShowCommand.h"
#include "imaging/core/StopShow.h"
#include "imaging/frmSlideShow.h"
#include "intake/frmMain.h"
#include "intake/port/ImageWindowPort.h"
#include "patients/port/ProgramEnd.h"
#include "platform/CommandWait.h"
#include "platform/Forms.h"
#include "support/DialogScript.h"
#include "support/WindowManagerClose.h"

using namespace quendra;

namespace {

class frmBesideTheShow : public Form {};

class SlideShowWaits : public ::testing::Test {
protected:
    void SetUp() override
    {
        Forms::unloadAll();
        Forms::flushDestroyed();
        dlg = &test::scriptDialogs();
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"a.png", "b.png", "c.png"}) {
            QImage img(24, 16, QImage::Format_RGB32);
            img.fill(Qt::darkCyan);
            ASSERT_TRUE(img.save(dir.filePath(QString::fromLatin1(name)), "PNG"));
        }
        ends = 0;
        setProgramEndAction([this] { ++ends; });
    }
    void TearDown() override
    {
        EXPECT_FALSE(CommandWait::active());
        imaging::setSlideShowWatch({});
        setProgramEndAction([] {});
        Forms::unloadAll();
        Forms::flushDestroyed();
    }
    QTemporaryDir dir;
    ScriptedDialogs* dlg = nullptr;
    int ends = 0;
};

}  // namespace

TEST_F(SlideShowWaits, WhateverArrivesWhileAPictureShowsEndsTheShowAndNothingTouchesAWindowThatWent)
{
    struct Road {
        const char* name;
        std::function<void(frmSlideShow&, Form& beside)> arrive;
        bool ends = false;
        bool stops = true;  // a Stop of the show (its window unloaded ends it without one)
    };
    const Road roads[] = {
        {"its own window's close box", [](frmSlideShow& w, Form&) { test::closeFromWindowManager(w); }},
        {"another window's close box", [](frmSlideShow&, Form& beside) { test::closeFromWindowManager(beside); }},
        {"its window unloaded behind its back", [](frmSlideShow& w, Form&) { EXPECT_TRUE(Forms::unload(w)); }, false, false},
        {"the program's end", [](frmSlideShow&, Form&) { EXPECT_FALSE(unloadAllAndEnd()); }, true},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        dlg->clear();
        imagewindow::showFree();
        Form& beside = Forms::show<frmBesideTheShow>();
        QPointer<frmSlideShow> shown;
        int frames = 0;
        imaging::SlideShowWatch watch;
        watch.frame = [&](const QString&, const QImage&) {
            if (++frames != 1)
                return;
            shown = Forms::ifLoaded<frmSlideShow>();
            QTimer::singleShot(0, [&] {
                ASSERT_FALSE(shown.isNull());
                road.arrive(*shown, beside);
            });
        };
        imaging::setSlideShowWatch(watch);
        dlg->answerInput("2").answerOpenFile(dir.filePath("a.png"));
        imaging::slideShow(Forms::get<frmMain>().doc(), false, [](const ImagingError&) {});
        EXPECT_EQ(frames, 1);  // ended while the first picture waited its delay
        EXPECT_EQ(imaging::StopShow, road.stops);
        EXPECT_FALSE(CommandWait::active());
        EXPECT_EQ(Forms::ifLoaded<frmSlideShow>(), nullptr);
        EXPECT_TRUE(imagewindow::isShown());
        EXPECT_TRUE(beside.isLoaded());  // a close box while the show ran stopped it, nothing else
        EXPECT_TRUE(dlg->messages().empty());
        Forms::flushDestroyed();
        EXPECT_TRUE(shown.isNull());  // freed once the show had let it go
        EXPECT_EQ(ends, 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(ends, road.ends ? 1 : 0);  // the end asked meanwhile comes after the show
        Forms::unloadAll();
        Forms::flushDestroyed();
        setProgramEndAction([this] { ++ends; });
        ends = 0;
    }
}
