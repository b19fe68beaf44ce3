// What may happen while an image-window command waits with the event loop turning ("Progress",
// a demonstration, the print job's spooling box): each wait against each road that arrives
// meanwhile. Only the command's own box takes input; any close box is the command's Stop and
// leaves its window; a road that would change the picture stops the command and comes after it;
// an operation never commits to another picture than the one it started on.
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ImageWindowFixture.h"
#include "intake/frmProgress.h"
#include "intake/frmSpooling.h"
#include "intake/port/ImageWindowPort.h"
#include "patients/port/ProgramEnd.h"
#include "platform/CommandWait.h"
#include "platform/ImagePrinter.h"
#include "support/WindowManagerClose.h"

using namespace quendra;

namespace {

// A window behind the image window, with a button the user might press meanwhile.
class frmBehindTheWait : public Form {
public:
    frmBehindTheWait()
    {
        button = new QPushButton(QStringLiteral("Press"), this);
        setCentralWidget(button);
        connect(button, &QPushButton::clicked, this, [this] { ++presses; });
    }
    QPushButton* button = nullptr;
    int presses = 0;
};

enum class WaitRoad { BoxClosed, OwnWindowClosed, WindowBehind, PictureEmptied, PictureRemovedUnderneath, ProgramEnd };

const char* roadName(WaitRoad road)
{
    switch (road) {
    case WaitRoad::BoxClosed: return "its box closed";
    case WaitRoad::OwnWindowClosed: return "the image window closed";
    case WaitRoad::WindowBehind: return "the window behind pressed, then closed";
    case WaitRoad::PictureEmptied: return "the start menu's picture button";
    case WaitRoad::PictureRemovedUnderneath: return "the picture removed under the document";
    case WaitRoad::ProgramEnd: return "the program's end";
    }
    return "";
}

class ImageWindowWaits : public test::ImageWindowTest {
protected:
    void SetUp() override
    {
        test::ImageWindowTest::SetUp();
        ends = 0;
        setProgramEndAction([this] { ++ends; });
    }
    void TearDown() override
    {
        EXPECT_FALSE(CommandWait::active());
        setProgramEndAction([] {});
        test::ImageWindowTest::TearDown();
    }
    static QImage stripes()
    {
        // wide enough for every operation to report several times
        QImage img(640, 480, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixel(x, y, qRgb((x * 7) % 256, (y * 3) % 256, ((x + y) * 5) % 256));
        return img;
    }
    int ends = 0;
    QTemporaryDir dir;
};

}  // namespace

TEST_F(ImageWindowWaits, EveryRoadDuringAWaitStopsTheCommandAndNothingReachesItsPicture)
{
    struct Wait {
        const char* name;
        std::function<void(frmMain&)> start;
        std::function<QWidget*()> box;  // its box while it waits (empty: it has none)
        bool keepsWhatItDrew;           // stopped, it keeps what it drew (the balls), else nothing
        bool stoppable = true;          // the colour grid runs to its end whatever is pressed
        int progressAfterMs = 0;        // 0: every operation puts its box up, as on a loaded machine
    };
    const Wait waits[] = {
        {"Rotate +30 with its progress box", [](frmMain& f) { f.Command10->click(); },
         [] { return static_cast<QWidget*>(Forms::ifLoaded<frmProgress>()); }, false},
        {"Draw Color Grid with its progress box", [](frmMain& f) { f.mnuDemosGrid->trigger(); },
         [] { return static_cast<QWidget*>(Forms::ifLoaded<frmProgress>()); }, false, false},
        {"the transparent balls, each ball with its progress box", [](frmMain& f) { f.mnuDemosOverlayBalls->trigger(); },
         {}, true},
        {"the transparent balls, between two balls", [](frmMain& f) { f.mnuDemosOverlayBalls->trigger(); },
         {}, true, true, 60000},
        {"printing with its spooling box", [this](frmMain& f) {
             dlg->answerPrint(dir.filePath(QStringLiteral("spooled.pdf")));
             f.mnuFilePrint[1]->trigger();
         },
         [] { return static_cast<QWidget*>(Forms::ifLoaded<frmSpooling>()); }, false},
    };
    const WaitRoad roads[] = {WaitRoad::BoxClosed,      WaitRoad::OwnWindowClosed,          WaitRoad::WindowBehind,
                              WaitRoad::PictureEmptied, WaitRoad::PictureRemovedUnderneath, WaitRoad::ProgramEnd};
    const QImage before = stripes();
    for (const Wait& wait : waits) {
        for (const WaitRoad road : roads) {
            SCOPED_TRACE(std::string(wait.name) + ", " + roadName(road));
            dlg->clear();
            frmMain& f = Forms::get<frmMain>();
            ASSERT_TRUE(f.importPicture(before));
            f.doc().clearUndo();
            f.doc().setProgressDelay(wait.progressAfterMs);
            Forms::show(f);
            frmBehindTheWait& behind = Forms::show<frmBehindTheWait>();
            Forms::show(f);
            const QPointer<frmMain> window(&f);
            bool arrived = false;
            bool boxSeen = false;
            QTimer::singleShot(0, [&] {
                arrived = true;
                ASSERT_TRUE(CommandWait::active());
                QWidget* box = wait.box ? wait.box() : nullptr;
                boxSeen = box && box->isVisible();
                switch (road) {
                case WaitRoad::BoxClosed:
                    if (box)
                        test::closeFromWindowManager(*box);
                    else
                        test::closeFromWindowManager(behind);  // no box of its own: any close box
                    break;
                case WaitRoad::OwnWindowClosed: test::closeFromWindowManager(f); break;
                case WaitRoad::WindowBehind:
                    QTest::mouseClick(behind.button, Qt::LeftButton);
                    test::closeFromWindowManager(behind);
                    break;
                case WaitRoad::PictureEmptied: imagewindow::emptyPicture(); break;
                case WaitRoad::PictureRemovedUnderneath: f.removeCurrentImage(); break;
                case WaitRoad::ProgramEnd: EXPECT_FALSE(unloadAllAndEnd()); break;
                }
            });
            wait.start(f);
            ASSERT_TRUE(arrived);
            EXPECT_EQ(boxSeen, bool(wait.box));  // the road came while the box was up
            EXPECT_FALSE(CommandWait::active());
            // the command has returned, stopped, into a window that is still there
            ASSERT_FALSE(window.isNull());
            EXPECT_TRUE(f.isEnabled());
            for (const auto& m : dlg->messages())
                ADD_FAILURE() << "told: " << m.text.toStdString();
            EXPECT_EQ(behind.presses, 0);
            EXPECT_TRUE(behind.isLoaded());
            if (road == WaitRoad::PictureRemovedUnderneath) {
                EXPECT_TRUE(f.doc().noImage());  // and nothing was written to a picture that went
            } else if (wait.keepsWhatItDrew) {
                EXPECT_EQ(f.doc().undoCount(), 1);  // one step, whatever was drawn before the Stop
            } else if (!wait.stoppable) {
                EXPECT_EQ(f.doc().undoCount(), 1);
                EXPECT_NE(f.picture(), before);
            } else {
                EXPECT_EQ(f.picture(), before);
                EXPECT_EQ(f.doc().undoCount(), 0);
            }
            if (road == WaitRoad::OwnWindowClosed || road == WaitRoad::BoxClosed) {
                EXPECT_TRUE(f.isLoaded());
                EXPECT_TRUE(f.isVisible());
            }
            // a road that waited for the command goes on now, once
            EXPECT_EQ(ends, 0);
            if (road == WaitRoad::PictureEmptied || road == WaitRoad::ProgramEnd)
                dlg->answerUnsaved(UnsavedAnswer::Discard);  // the picture of nobody's: let it go
            QCoreApplication::processEvents();
            if (road == WaitRoad::PictureEmptied) {
                EXPECT_TRUE(f.doc().noImage());
            }
            EXPECT_EQ(ends, road == WaitRoad::ProgramEnd ? 1 : 0);
            Forms::unloadAll();
            Forms::flushDestroyed();
            EXPECT_TRUE(window.isNull());
            setProgramEndAction([this] { ++ends; });
            ends = 0;
        }
    }
}
