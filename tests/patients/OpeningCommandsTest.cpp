// Every command that opens another window is enabled in every window that offers it, by the
// program's own wiring. No close box leaves the program running without a window on screen.
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <functional>

#include "Composition.h"
#include "WindowFixture.h"
#include "analyses/frmDowns.h"
#include "analyses/frmFine.h"
#include "analyses/frmMcNamara.h"
#include "analyses/frmRicketts.h"
#include "analyses/frmSteiner.h"
#include "diagnosis/frmDiagnosi.h"
#include "diagnosis/frmZav.h"
#include "intake/DemoPatient.h"
#include "intake/frmEXIF.h"
#include "intake/frmJPEGMarkers.h"
#include "intake/frmMain.h"
#include "intake/frmMetodica.h"
#include "intake/frmPictura.h"
#include "patients/ADO_Form.h"
#include "patients/frmCerca.h"
#include "patients/frmElenco.h"
#include "patients/frmInizio.h"
#include "patients/frmInput.h"
#include "patients/frmScheda.h"
#include "patients/frmSelez.h"
#include "patients/frmSetup.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsLinks.h"
#include "tracing/FrmVTO.h"
#include "tracing/frmSovrapp.h"
#include "tracing/frmTrace.h"
#include "personal/frmPerRep.h"
#include "personal/frmTraceP.h"

using namespace quendra;
using namespace quendra::test;

namespace {

bool anyWindowVisible()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isHidden())
            return true;
    return false;
}

class OpeningCommandsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The demonstration patient is current: every window has a patient to stand on.
        auto& card = Forms::get<frmScheda>();
        card.Data1->setIndex(QStringLiteral("PrimaryKey"));
        card.Data1->Seek(QStringLiteral("="), intake::demoPatientId);
    }

    struct Command {
        const char* what;
        std::function<bool()> enabled;  // opens its window as the program does and reads the state
    };

    // Every window unloaded as at the program's end, ready for the next command.
    void closeEverything()
    {
        unloadEverything();
    }

    // The image window shown in tracing mode with a picture, as the commands that need one find it.
    static frmMain& imageWindow()
    {
        frmMain& w = Forms::get<frmMain>();
        w.setTracingMode(QStringLiteral("Ugo"), QStringLiteral("Raggi"), QStringLiteral("4"));
        QImage picture(20, 20, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        if (w.noImage())
            w.importPicture(picture);
        Forms::show(w);
        return w;
    }

    // Each command's state, read on its own with every window closed in between.
    void expectEveryEnabled(const std::vector<Command>& commands)
    {
        for (const Command& c : commands) {
            EXPECT_TRUE(c.enabled()) << c.what;
            closeEverything();
        }
    }

    // The commands that open the simulation.
    std::vector<Command> simulationCommands()
    {
        const auto editorButton = [](HoverButton* ADO_Form::*button) {
            return [button] { return (Forms::show<ADO_Form>().*button)->isEnabled(); };
        };
        return {
            {"drawing editor: VTO", editorButton(&ADO_Form::cmdVto)},
            {"drawing editor: Duplicate for VTO", editorButton(&ADO_Form::cmdDuplicateVto)},
        };
    }

    // The commands that open the drawing editor.
    std::vector<Command> drawingEditorCommands()
    {
        const auto imageButton = [](QPushButton* frmMain::*button) {
            return [button] { return (imageWindow().*button)->isEnabled(); };
        };
        return {
            {"image window: Superimposition", imageButton(&frmMain::Command21)},
            {"image window: CAD", imageButton(&frmMain::Command8)},
            {"image window: Enlarge Windows", imageButton(&frmMain::Command14)},
            {"simulation: C A D", [] { return Forms::show<FrmVTO>().HoverButton1->isEnabled(); }},
        };
    }

    // The commands that open the personal analyses.
    std::vector<Command> personalCommands()
    {
        return {
            {"start menu: the methods button",
             [] {
                 auto& menu = Forms::show<frmInizio>();
                 return menu.picButton[1]->isEnabled() && menu.imgButton[1]->isEnabled();
             }},
            {"methodology: More Analysis", [] { return Forms::show<frmMetodica>().Check1->isEnabled(); }},
        };
    }

    // The commands that open the clinical record (from every window that offers it) and the
    // magnifier.
    std::vector<Command> clinicalRecordCommands()
    {
        const auto report = [](auto form) {
            return [form] {
                auto* r = form();
                Forms::show(*r);
                return r->Command3->isEnabled() || (r->mnuCartcl && r->mnuCartcl->isEnabled());
            };
        };
        return {
            {"digitising form: Zoom (the magnifier)",
             [] { return Forms::show<frmPictura>().mnuZoom->menuAction()->isEnabled(); }},
            {"patient card: &Case history", [] { return Forms::show<frmScheda>().mnuCartella->isEnabled(); }},
            {"patient card: toolbar Case history",
             [] { return Forms::show<frmScheda>().Toolbar1Buttons[6]->isEnabled(); }},
            {"results hub: Case history",
             [] { return Forms::show<frmFine>().toolbarButton(QStringLiteral("Rectangle"))->isEnabled(); }},
            {"Steiner report: Record examination", report([] { return &Forms::get<frmSteiner>(); })},
            {"Downs report: Record examination", report([] { return &Forms::get<frmDowns>(); })},
            {"McNamara report: Record examination", report([] { return &Forms::get<frmMcNamara>(); })},
            {"Ricketts report: Record examination", report([] { return &Forms::get<frmRicketts>(); })},
            {"comparative report: Case history",
             [] {
                 auto& zav = Forms::show<frmZav>();
                 return zav.Command3->isEnabled() || zav.mnuCartCl->isEnabled();
             }},
            {"tracing form: Case history",
             [] { return Forms::show<frmTrace>().toolbarButton(QStringLiteral("Rectangle"))->isEnabled(); }},
        };
    }
};

}  // namespace

// The drawing editor's commands that open the simulation are enabled.
TEST_F(OpeningCommandsTest, EveryCommandThatOpensTheSimulationIsEnabled)
{
    expectEveryEnabled(simulationCommands());
}

// Every command that opens the drawing editor is enabled.
TEST_F(OpeningCommandsTest, EveryCommandThatOpensTheDrawingEditorIsEnabled)
{
    expectEveryEnabled(drawingEditorCommands());
}

// Every command that opens the personal analyses is enabled.
TEST_F(OpeningCommandsTest, EveryCommandThatOpensThePersonalAnalysesIsEnabled)
{
    expectEveryEnabled(personalCommands());
}

// Every command that opens the clinical record or the magnifier is enabled.
TEST_F(OpeningCommandsTest, EveryCommandThatOpensTheClinicalRecordIsEnabled)
{
    expectEveryEnabled(clinicalRecordCommands());
}

// Whatever window the user closes with its close box, the program either ends or shows a window.
TEST_F(OpeningCommandsTest, EveryCloseBoxLeadsToAVisibleWindowOrTheEnd)
{
    const struct {
        const char* what;
        std::function<Form*()> open;
        std::function<Form*()> openedFrom = {};  // the window that stays beside it, if any
    } windows[] = {
        {"start menu", [] { return &Forms::show<frmInizio>(); }},
        {"patient card", [] { return &Forms::show<frmScheda>(); }},
        {"patient search", [] { return &Forms::show<frmCerca>(); }},
        {"patient list", [] { return &Forms::show<frmElenco>(); }},
        {"letterhead", [] { return &Forms::show<frmInput>(); }},
        {"tracing search", [] { return &Forms::show<frmSelez>(); }},
        {"calibration", [] { return &Forms::show<frmSetup>(); }},
        {"image window", [] { return &Forms::show<frmMain>(); }},
        {"methodology", [] { return &Forms::show<frmMetodica>(); }},
        {"digitising form", [] { return &Forms::show<frmPictura>(); }},
        // the image window's metadata windows stand beside it
        {"EXIF", [] { return &Forms::show<frmEXIF>(); }, [] { return &Forms::show<frmMain>(); }},
        {"JPEG markers", [] { return &Forms::show<frmJPEGMarkers>(); }, [] { return &Forms::show<frmMain>(); }},
        {"results hub", [] { return &Forms::show<frmFine>(); }},
        {"Steiner report", [] { return &Forms::show<frmSteiner>(); }},
        {"Downs report", [] { return &Forms::show<frmDowns>(); }},
        {"McNamara report", [] { return &Forms::show<frmMcNamara>(); }},
        {"Ricketts report", [] { return &Forms::show<frmRicketts>(); }},
        {"comparative report", [] { return &Forms::show<frmZav>(); }},
        {"diagnostic report", [] { return &Forms::show<frmDiagnosi>(); }},
        {"tracing form", [] { return &Forms::show<frmTrace>(); }},
        // the superimposition dialog stands over the tracing form
        {"superimposition", [] { return &Forms::show<frmSovrapp>(); }, [] { return &Forms::show<frmTrace>(); }},
        {"simulation", [] { return &Forms::show<FrmVTO>(); }},
        {"personal tracing", [] { return &Forms::show<frmTraceP>(); }},
        {"personal report", [] { return &Forms::show<frmPerRep>(); }},
        {"drawing editor", [] { return &Forms::show<ADO_Form>(); }},
    };
    for (const auto& c : windows) {
        ends = 0;
        Form* from = c.openedFrom ? c.openedFrom() : nullptr;
        Form* w = c.open();
        // It is the only window on screen, but for the one it was opened from.
        for (Form* other : Forms::loaded())
            if (other != w && other != from)
                Forms::hide(*other);
        ASSERT_TRUE(w->isVisible()) << c.what;
        w->close();
        Forms::flushDestroyed();
        EXPECT_TRUE(ends > 0 || anyWindowVisible()) << c.what << ": no window left on screen";
        dlg->clear();
        closeEverything();
    }
}
