// A surname or a letterhead line is text, whatever it looks like: every window that shows the
// patient's name or the letterhead shows a value written like a picture's markup as the characters
// typed, and opens nothing it names (a FIFO would block the program for good, /dev/zero would
// fill its memory, a picture file would be shown). And no label of any window guesses whether its
// text is markup.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "analyses/ResultsRoadFixture.h"
#include "analyses/ReportForm.h"
#include "imaging/FormEtereo.h"
#include "imaging/frmAdjustRGB.h"
#include "imaging/frmBrightContrast.h"
#include "imaging/frmColorize.h"
#include "imaging/frmDialog.h"
#include "imaging/frmHistogram.h"
#include "imaging/frmNegativeColor.h"
#include "imaging/frmShift.h"
#include "imaging/frmSplines.h"
#include "imaging/frmTransforms.h"
#include "intake/frmEXIF.h"
#include "intake/frmGetWindow.h"
#include "intake/frmJPEGMarkers.h"
#include "intake/frmProgress.h"
#include "intake/frmSpooling.h"
#include "patients/frmCerca.h"
#include "patients/frmFind.h"
#include "patients/frmInizio.h"
#include "patients/frmInput.h"
#include "patients/frmLente.h"
#include "patients/frmSelez.h"
#include "patients/frmSetup.h"
#include "patients/frmSplash.h"
#include "personal/FRMCOPRE.h"
#include "personal/FrmAutori.h"
#include "personal/frmMisure.h"
#include "personal/frmPerRep.h"
#include "personal/frmPuntiBase.h"
#include "tracing/FrmSprite.h"
#include "tracing/FrmVTO.h"
#include "tracing/frmSovrapp.h"
#include "analyses/frmFine.h"
#include "diagnosis/frmDiagnosi.h"
#include "diagnosis/frmZav.h"
#include "intake/frmMain.h"
#include "patients/ADO_Form.h"
#include "patients/ToothSizeForms.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmElenco.h"
#include "patients/port/CurrentPatient.h"
#include "personal/frmPicturaPersonal.h"
#include "personal/frmTraceP.h"
#include "support/BlockingFiles.h"
#include "tracing/frmTrace.h"

using namespace quendra;
using namespace quendra::analyses;
using test::ResultsRoad;

namespace {

// Fixed texts of the program that are rich text on purpose, as "<window class>/<object name>".
// None so far: a label that needs markup is named here with the reason.
const QStringList kFixedRichTexts{};

// The texts a window shows: its title, its labels, boxes, lists and tables.
QStringList shownTexts(QWidget& window)
{
    QStringList out{window.windowTitle()};
    for (QLabel* l : window.findChildren<QLabel*>())
        out << l->text() << l->toolTip();
    for (QLineEdit* e : window.findChildren<QLineEdit*>())
        out << e->text();
    for (QComboBox* c : window.findChildren<QComboBox*>())
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
    for (QAbstractItemView* v : window.findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* m = v->model();
        if (!m)
            continue;
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                out << m->data(m->index(r, c)).toString();
    }
    return out;
}

// Every label of the window that does not show its text as plain text, by class and name.
QStringList labelsThatGuess(QWidget& window)
{
    QStringList out;
    for (QLabel* l : window.findChildren<QLabel*>()) {
        const QString who = QString::fromLatin1(window.metaObject()->className()) + QLatin1Char('/') +
                            l->objectName();
        if (l->textFormat() != Qt::PlainText && !kFixedRichTexts.contains(who))
            out << who + QStringLiteral(" (\"") + l->text() + QStringLiteral("\")");
    }
    return out;
}

// Lays out and draws every visible window, as the screen would: a label's markup is read here.
void drawVisibleWindows()
{
    QCoreApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            (void)w->grab();
}

class HostileNames : public ResultsRoad, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        ResultsRoad::SetUp();
        ASSERT_TRUE(files.ready);
    }

    // a short folder, so that the markup fits the card's 30 letters as a user could type it
    test::NamedFiles files{QDir::tempPath() + QStringLiteral("/qXXXXXX")};
    const QString& fifo = files.fifo;
    const QString& picture = files.picture;
};

}  // namespace

TEST_P(HostileNames, EveryWindowShowsTheSurnameAndLetterheadAsTypedAndOpensNothing)
{
    const QString named = GetParam() ? fifo : picture;
    const QString surname = QStringLiteral("<img src=\"%1\">").arg(named);
    const QString firstName = QStringLiteral("<img src=%1>").arg(named);
    if (files.dir.path().size() <= 12) {
        EXPECT_LE(surname.size(), 30);  // as typed on the card
    }
    test::OpenWatch opened(named);
    ASSERT_TRUE(opened.watching());
    {
        QSqlQuery q(Database::open());
        q.prepare(QStringLiteral("UPDATE \"Pazienti\" SET \"Cognome\" = ?, \"Nome\" = ? WHERE \"ID\" = 4"));
        q.addBindValue(surname);
        q.addBindValue(firstName);
        ASSERT_TRUE(q.exec());
    }
    auto& head = patients::Letterhead::instance();
    for (int n = 1; n <= patients::Letterhead::kLines; ++n)
        head.setLine(n, surname);

    // Each step shows one window that names the patient (or the letterhead) and gives it back.
    struct Step {
        const char* window;
        std::function<QWidget&()> show;
    };
    frmFine* hub = nullptr;
    const auto report = [&](QCheckBox* frmMetodica::*box) -> QWidget& {
        choose(box);
        Forms::show(*hub);
        EXPECT_EQ(hub->CmdRisultati_Click(), RunOutcome::Drawn);
        Forms::get<frmTrace>().mnuReport_Click();
        Form* shown = Forms::active();
        return shown ? *shown : *hub;
    };
    const Step steps[] = {
        {"card, digitising form and results hub",
         [&]() -> QWidget& {
             hub = &walkToHub(&frmMetodica::CheckZavro);
             return *hub;
         }},
        {"digitising form", [&]() -> QWidget& { return Forms::get<frmPictura>(); }},
        {"card", [&]() -> QWidget& { return Forms::show<frmScheda>(); }},
        {"comparative report", [&]() -> QWidget& { return report(&frmMetodica::CheckZavro); }},
        {"Steiner report", [&]() -> QWidget& { return report(&frmMetodica::CheckStainer); }},
        {"Downs report", [&]() -> QWidget& { return report(&frmMetodica::CheckDowns); }},
        {"McNamara report", [&]() -> QWidget& { return report(&frmMetodica::CheckMcNamara); }},
        {"Ricketts report", [&]() -> QWidget& { return report(&frmMetodica::CheckRicketts); }},
        {"tracing form", [&]() -> QWidget& { return Forms::show<frmTrace>(); }},
        {"comparative tracing", [&]() -> QWidget& { return Forms::show<frmZav>(); }},
        {"diagnostic report", [&]() -> QWidget& { return Forms::show<frmDiagnosi>(); }},
        {"results hub", [&]() -> QWidget& {
             Forms::show(*hub);
             return *hub;
         }},
        {"patient list", [&]() -> QWidget& { return Forms::show<frmElenco>(); }},
        {"clinical record", [&]() -> QWidget& {
             dlg->answerMsgBox(MsgResult::OK);  // the total form's reset finds no photograph
             return Forms::show<frmCartellaClinica>();
         }},
        {"tooth sizes: Bolton", [&]() -> QWidget& {
             Forms::get<frmCartellaClinica>().cmdBolton->click();
             return Forms::get<frmSchemaOccl>();
         }},
        {"tooth sizes: anterior ratio", [&]() -> QWidget& {
             dlg->answerMsgBox(MsgResult::No);  // no picture of the plaster models is loaded
             Forms::get<frmCartellaClinica>().cmdDiscrAnt->click();
             return Forms::get<frmDiscrAnt>();
         }},
        {"image window", [&]() -> QWidget& {
             auto& w = Forms::get<frmMain>();
             w.setTracingMode(firstName, surname, QStringLiteral("4"));
             QImage gray(200, 150, QImage::Format_RGB32);
             gray.fill(Qt::gray);
             w.importPicture(gray);
             Forms::show(w);
             return w;
         }},
        {"drawing editor (the image window's CAD)", [&]() -> QWidget& {
             Forms::get<frmMain>().Command8->click();
             return Forms::get<ADO_Form>();
         }},
        {"personal tracing", [&]() -> QWidget& {
             auto& w = Forms::get<frmTraceP>();
             w.setPatient({4, firstName, surname, QStringLiteral("01/01/2000"), QStringLiteral("01/01/2010")});
             Forms::show(w);
             return w;
         }},
        {"personal picture form", [&]() -> QWidget& {
             auto& w = Forms::get<frmPicturaPersonal>();
             dlg->answerModal([](QWidget&) {});  // the points it asks for are not clicked
             (void)w.askForPoints(personal::MeasureDefinition{}, 4);
             Forms::show(w);
             return w;
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.window);
        test::FifoWatchdog watchdog(fifo);
        QWidget& window = step.show();
        drawVisibleWindows();
        watchdog.finished();
        EXPECT_FALSE(watchdog.blocked());
        EXPECT_FALSE(opened.touched());
        const QStringList shown = shownTexts(window);
        const bool showsName = std::any_of(shown.begin(), shown.end(), [&](const QString& t) {
            return t.contains(surname) || t.contains(firstName);
        });
        EXPECT_TRUE(showsName) << "the window shows neither the surname nor the first name";
        EXPECT_EQ(labelsThatGuess(window), QStringList());
    }
    // every label of every window loaded on the way
    QStringList guessing;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Form*>(w))
            guessing << labelsThatGuess(*w);
    EXPECT_EQ(guessing, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Names, HostileNames, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "NamingAFifo" : "NamingAPicture");
                         });

namespace {

// Loads each window and names its labels that guess.
template <class... Windows>
QStringList guessingLabelsOf()
{
    QStringList out;
    ((out << labelsThatGuess(Forms::get<Windows>())), ...);
    return out;
}

}  // namespace

// Every window of the program, loaded along the road and on its own: none of its labels guesses
// whether its text is markup (a label of a fixed rich text would be named in kFixedRichTexts).
TEST_F(ResultsRoad, NoLabelOfAnyWindowGuessesWhetherItsTextIsMarkup)
{
    walkToHub(&frmMetodica::CheckZavro);
    QStringList guessing = guessingLabelsOf<frmSplash, frmInizio, frmScheda, frmSetup, FrmScegli, FrmScegliTar, frmCartellaClinica,
             frmSchemaOccl, frmDiscrAnt, frmLente, frmCerca, frmElenco, frmFind, frmInput, frmSelez,
             ADO_Form, frmMain, frmEXIF, frmJPEGMarkers, frmGetWindow, frmProgress, frmSpooling,
             frmMetodica, frmPictura, frmPunti, frmFine, frmTrace, frmSovrapp, FrmSprite, FrmVTO, frmZav,
             frmDiagnosi, FrmAutori, frmMisure, frmPicturaPersonal, frmPuntiBase, frmTraceP, frmPerRep,
             FRMCOPRE, frmSplines, FormEtereo, frmBrightContrast, frmNegativeColor, frmHistogram,
             frmColorize, frmAdjustRGB, frmShift, frmTransforms, frmDialog>();
    for (Form* w : Forms::loaded())
        guessing << labelsThatGuess(*w);
    EXPECT_EQ(guessing, QStringList());
}
