/*
 * Builds the hub window shown after a patient's tracing: a clickable radiograph thumbnail, four
 * letterhead lines, the patient's names, and buttons for results, patient list, search, start menu
 * and tracing colour. Each activation refreshes names and thumbnail from the current patient, and
 * Letterhead's changed signal also repaints the letterhead. Navigation hides this window before
 * showing the next one. The reset and delete commands ask first, then clear and store the
 * landmarks and return to the patient card. Closing the hub ends the program.
 */
#include "analyses/frmFine.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>

#include "common/Units.h"
#include "analyses/AnalysesTexts.h"
#include "analyses/core/ReportModels.h"
#include "analyses/ResultsRun.h"
#include "diagnosis/port/DiagnosisPort.h"
#include "intake/core/PuntiModel.h"
#include "intake/port/IntakePort.h"
#include "patients/core/Letterhead.h"
#include "patients/core/ProgramVersion.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsPort.h"
#include "patients/port/ProgramEnd.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "tracing/port/TracingPort.h"
#include "platform/TwipsLayout.h"
#include "platform/TextLabel.h"

using namespace quendra;
using namespace quendra::analyses;

namespace {

// The letterhead lines of the header: MS Sans Serif 13.5 pt italic.
QFont letterheadFont()
{
    // The constructor and showLetterhead both build their letterhead labels from this font, so a
    // repaint keeps the same face and size.
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(13.5);
    f.setItalic(true);
    return f;
}


// Every hub button is bold, black on blue, and turns white on dark blue under the pointer; all of
// them share the main-form tooltip. Only the point size varies.
HoverButton* hubButton(const QString& caption, double points, QWidget* parent)
{
    auto* b = new HoverButton(caption, parent);
    QFont f(QStringLiteral("Comic Sans MS"));
    f.setPointSizeF(points);
    f.setBold(true);
    b->setFont(f);
    b->setForeColor(Qt::black);
    b->setBackColor(QColor(0x40, 0x80, 0xFF));
    b->setForeOver(Qt::white);
    b->setBackOver(QColor(0, 0, 0x80));
    b->setToolTip(texts::MainFormTip);
    return b;
}

}  // namespace

frmFine::frmFine()
{
    // All geometry below is given in twips and converted to pixels through twipsToPx.
    setWindowTitle(texts::ProgramName);
    // A fixed dialog without minimise, maximise or close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    tbToolBar = addToolBar(QStringLiteral("tbToolBar"));
    tbToolBar->setMovable(false);
    // Each action's object name is its key. tbToolBar_ButtonClick dispatches on that string and
    // toolbarButton looks it up, so a key changed here must change in both places.
    const struct {
        const char* key;
        const char* tip;
        QStyle::StandardPixmap icon;
    } keys[] = {{"Delete", "Delete RX", QStyle::SP_TrashIcon},
                {"Justify", "List", QStyle::SP_FileDialogListView},
                {"Properties", "Patient input form", QStyle::SP_FileDialogDetailedView},
                {"Rectangle", "Case history", QStyle::SP_DirOpenIcon},
                {"Forward", "Tracing", QStyle::SP_ArrowForward}};
    for (const auto& k : keys) {
        QAction* a = tbToolBar->addAction(style()->standardIcon(k.icon), QString::fromUtf8(k.tip));
        a->setObjectName(QString::fromUtf8(k.key));
        a->setToolTip(QString::fromUtf8(k.tip));
        const QString key = QString::fromUtf8(k.key);
        // The key is captured by value, so each action keeps its own copy after the loop variable
        // is gone.
        connect(a, &QAction::triggered, this, [this, key] { tbToolBar_ButtonClick(key); });
    }
    // Called only so that the window's status bar exists.
    statusBar();

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    // The &Tracing entry runs the results, as the thumbnail and the View Tracing button also do.
    mnuViewStatusBar = view->addAction(QStringLiteral("&Tracing"));
    view->addSeparator();
    mnuHelpAbout = view->addAction(QStringLiteral("&About"));
    mnureset = menuBar()->addAction(QStringLiteral("&Reset"));
    connect(mnuViewStatusBar, &QAction::triggered, this, [this] { CmdRisultati_Click(); });
    connect(mnuHelpAbout, &QAction::triggered, this, &frmFine::mnuHelpAbout_Click);
    connect(mnureset, &QAction::triggered, this, &frmFine::mnureset_Click);

    auto* body = new QWidget(this);
    Image1 = new ImageBox(body);
    Image1->setStretch(true);
    Image1->setKeepAspect(true);
    // The thumbnail is a 5055-twip square 240 twips from the top-left, stretched while keeping the
    // picture's aspect.
    Image1->setGeometry(quendra::twipsToPx(240), quendra::twipsToPx(240), quendra::twipsToPx(5055), quendra::twipsToPx(5055));
    Image1->setToolTip(texts::ClickToView);
    connect(Image1, &ImageBox::click, this, [this] { CmdRisultati_Click(); });
    TextLabel* frame = new TextLabel(body);  // the thumbnail's border
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The border is one pixel larger on every side and is lowered beneath the image, so only its
    // edge shows.
    frame->setGeometry(Image1->geometry().adjusted(-1, -1, 1, 1));
    frame->lower();

    const QFont head = letterheadFont();
    Label198.add(1, new TextLabel(body));
    Label55.add(0, new TextLabel(body));
    Label199.add(1, new TextLabel(body));
    Label199.add(2, new TextLabel(body));
    // The four letterhead lines start at 240 twips and step 400 twips (240, 640, 1040, 1440); each
    // is 375 tall, leaving a 25-twip gap between lines.
    int y = 240;
    for (TextLabel* l : {Label198[1], Label55[0], Label199[1], Label199[2]}) {
        l->setFont(head);
        l->setGeometry(quendra::twipsToPx(5640), quendra::twipsToPx(y), quendra::twipsToPx(4700), quendra::twipsToPx(375));
        y += 400;
    }
    Label1 = new TextLabel(body);
    Label2 = new TextLabel(body);
    QFont name = Label1->font();
    name.setPointSizeF(12);
    name.setBold(true);
    // The name labels use 12 pt bold; onActivate fills Label1 with the first name and Label2 with
    // the surname.
    for (TextLabel* l : {Label1, Label2})
        l->setFont(name);
    Label1->setGeometry(quendra::twipsToPx(5640), quendra::twipsToPx(2040), quendra::twipsToPx(4700), quendra::twipsToPx(375));
    Label2->setGeometry(quendra::twipsToPx(5640), quendra::twipsToPx(2440), quendra::twipsToPx(4700), quendra::twipsToPx(375));

    HoverButton2 = hubButton(QStringLiteral("View Tracing"), 9.75, body);
    HoverButton2->setGeometry(quendra::twipsToPx(5640), quendra::twipsToPx(3000), quendra::twipsToPx(2200), quendra::twipsToPx(495));
    Command6 = new QPushButton(QStringLiteral("&Tracing Color"), body);
    Command6->setGeometry(quendra::twipsToPx(8040), quendra::twipsToPx(3000), quendra::twipsToPx(2200), quendra::twipsToPx(495));
    HoverButton7 = hubButton(QStringLiteral("List"), 14.25, body);
    HoverButton1 = hubButton(QStringLiteral("Search"), 14.25, body);
    HoverButton5 = hubButton(QStringLiteral("Menu"), 14.25, body);
    // The three navigation buttons sit at x 5640, 7200 and 8760; each is 1440 wide, leaving 120
    // twips between them.
    int x = 5640;
    for (HoverButton* b : {HoverButton7, HoverButton1, HoverButton5}) {
        b->setGeometry(quendra::twipsToPx(x), quendra::twipsToPx(3840), quendra::twipsToPx(1440), quendra::twipsToPx(615));
        x += 1560;
    }
    // CmdRisultati and Command5 stay hidden. Their actions are reached through the thumbnail, View
    // Tracing, the menu and the toolbar's Delete key.
    CmdRisultati = new QPushButton(QStringLiteral("Risultati"), body);
    CmdRisultati->hide();
    Command5 = new QPushButton(QStringLiteral("CANCELLA  RX  e  PUNTI"), body);
    Command5->hide();
    connect(HoverButton2, &QPushButton::clicked, this, [this] { CmdRisultati_Click(); });
    connect(CmdRisultati, &QPushButton::clicked, this, [this] { CmdRisultati_Click(); });
    connect(Command5, &QPushButton::clicked, this, &frmFine::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &frmFine::Command6_Click);
    connect(HoverButton7, &QPushButton::clicked, this, &frmFine::lblLista_Click);
    connect(HoverButton1, &QPushButton::clicked, this, &frmFine::lblCerca_Click);
    connect(HoverButton5, &QPushButton::clicked, this, &frmFine::lblMnu_Click);
    setCentralWidget(body);

    // The size is fixed at 10620 by 6675 twips, then the window is centred on the primary screen's
    // available area. With no primary screen it stays where it was placed.
    setFixedSize(quendra::twipsToPx(10620), quendra::twipsToPx(6675));
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    // Letterhead edits made while the hub is open repaint the four lines at once.
    connect(&patients::Letterhead::instance(), &patients::Letterhead::changed, this,
            &frmFine::showLetterhead);
    showLetterhead();
}

// A linear search over the toolbar's actions by object name; it returns nullptr when no key
// matches.
QAction* frmFine::toolbarButton(const QString& key) const
{
    for (QAction* a : tbToolBar->actions())
        if (a->objectName() == key)
            return a;
    return nullptr;
}

void frmFine::showLetterhead()
{
    auto& head = patients::Letterhead::instance();
    const QColor colour = head.textColour(QPalette().color(QPalette::WindowText));
    const QList<TextLabel*> labels = {Label198[1], Label55[0], Label199[1], Label199[2]};
    for (int n = 0; n < labels.size(); ++n) {
        showWholeLine(labels[n], head.line(n + 1), letterheadFont());
        QPalette p = labels[n]->palette();
        p.setColor(QPalette::WindowText, colour);
        labels[n]->setPalette(p);
    }
}

void frmFine::onLoad()
{
    // Landmark cards are unloaded whenever the hub loads.
    intake::unloadLandmarkCards();
}

void frmFine::onActivate()
{
    // The names and thumbnail are reread on every activation, so returning from another patient or
    // a new radiograph shows the current one.
    diagnosis::hideDiagnosticReport();
    Label1->setText(CurrentPatient::firstName());
    Label2->setText(CurrentPatient::surname());
    Image1->setPicture(intake::radiograph());
    showLetterhead();
}

void frmFine::onUnload(bool& cancel)
{
    // The hub's end is the program's end: every window goes, nothing is left running unseen
    // (unless the user chose not to end it).
    if (!programEnding() && !unloadAllAndEnd())
        cancel = true;
}

// The outcome of runResults is returned, but the button and menu lambdas discard it.
RunOutcome frmFine::CmdRisultati_Click()
{
    return runResults();
}

// Keys not listed here do nothing.
void frmFine::tbToolBar_ButtonClick(const QString& key)
{
    if (key == QLatin1String("Delete"))
        Command5_Click();
    else if (key == QLatin1String("Justify"))
        lblLista_Click();
    else if (key == QLatin1String("Properties")) {
        // The hub is hidden before the patient card is shown, as in every navigation below.
        Forms::hide(*this);
        patients::showCard();
    } else if (key == QLatin1String("Rectangle")) {
        Forms::hide(*this);
        patients::positionClinicalRecord();
        patients::showClinicalRecord();
    } else if (key == QLatin1String("Forward"))
        CmdRisultati_Click();
}

void frmFine::lblLista_Click()
{
    Forms::hide(*this);
    patients::showPatientList();
}

void frmFine::lblCerca_Click()
{
    Forms::hide(*this);
    patients::showSearch();
}

void frmFine::lblMnu_Click()
{
    Forms::hide(*this);
    patients::showStartMenu();
}

void frmFine::Command6_Click()
{
    // The colour dialog opens on the chosen tracing colour, or on blue (0, 0, 255) when none is
    // chosen. Cancelling leaves the choice unchanged.
    const auto chosen = tracingColour().colour();
    const ColorDialogResult r = Dialogs::color(chosen.value_or(QColor(0, 0, 255)));
    if (r.accepted)
        tracingColour().choose(r.color);
}

void frmFine::mnuHelpAbout_Click()
{
    Dialogs::msgBox(texts::VersionPrefix + quendra::versionText(), MsgButtons::OK,
                    MsgIcon::None, texts::ProgramName);
}

void frmFine::mnureset_Click()
{
    // Nothing is cleared unless the answer is Yes. Unlike Command5 this keeps the radiograph:
    // landmarks are cleared and stored, then the thumbnail is reloaded and the radiograph
    // restored.
    if (Dialogs::msgBox(texts::EraseLandmarksQuestion, MsgButtons::YesNo, MsgIcon::None,
                        texts::Attention) != MsgResult::Yes)
        return;
    currentLandmarks().clearLandmarks();
    intake::storeLandmarks();
    Image1->setPicture(intake::radiograph());
    intake::restoreRadiograph();
    Forms::hide(*this);
    patients::showCard();
}

void frmFine::Command5_Click()
{
    // The superimposition is hidden before the question, so it is hidden even when the answer is
    // No.
    tracing::hideSuperimposition();
    if (Dialogs::msgBox(texts::DeletePictureQuestion, MsgButtons::YesNo, MsgIcon::None,
                        texts::Attention) != MsgResult::Yes)
        return;
    // The radiograph is deleted first, then the landmarks are cleared and the empty set stored,
    // before returning to the card.
    intake::deleteRadiograph();
    currentLandmarks().clearLandmarks();
    intake::storeLandmarks();
    Forms::hide(*this);
    patients::showCard();
}

// Performs the same clearing as the reset, but asks nothing and leaves the hub's visibility
// unchanged.
void frmFine::CancellaPunti()
{
    currentLandmarks().clearLandmarks();
    intake::storeLandmarks();
    patients::showCard();
}
