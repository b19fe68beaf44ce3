/*
 * The tracing window. Picture1 shows the radiograph with the trace replayed from the shared
 * TracingSurface. PicDis is the plain or drawing background that carries the six move buttons and
 * the click prompts. A right-hand panel shows the letterhead and the patient fields bound to
 * Data1's "Pazienti" records. The constructor connects the surface's changed signal to
 * showSurface, which replays only when the revision moves. The menu commands choose which surface
 * lies in front, record that in m_picDisFront, and raise Picture2 and Picture3 again so the top
 * strip and panel stay over both. patientBinding follows the current patient through
 * followPatient. Most commands also unload the superimposition dialog and its colour.
 */
#include "tracing/frmTrace.h"

#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>

#include "analyses/port/AnalysesPort.h"
#include "common/Units.h"
#include "diagnosis/port/DiagnosisPort.h"
#include "intake/core/AnalysisChoice.h"
#include "intake/port/IntakePort.h"
#include "patients/core/Letterhead.h"
#include "patients/core/PatientModels.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsPort.h"
#include "patients/port/ProgramEnd.h"
#include "platform/PictureFile.h"
#include "platform/DataControl.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/LinePrinter.h"
#include "platform/TextBinding.h"
#include "platform/TwipsLayout.h"
#include "tracing/core/SuperimpositionColour.h"
#include "tracing/core/TracingCopies.h"
#include "tracing/core/TracingSurface.h"
#include "tracing/frmSovrapp.h"
#include "platform/TextLabel.h"

using namespace quendra;

namespace {

// The letterhead lines of the panel: MS Sans Serif 13.5 pt italic.
QFont letterheadFont()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(13.5);
    f.setItalic(true);
    return f;
}


// Purple is the colour of the letterhead lines and of the product name in the top strip.
const QColor Purple(0x80, 0, 0x80);
const QColor LightYellow(0xFF, 0xFF, 0xC0);

// A centred prompt on a light yellow ground. setAutoFillBackground is needed for the label to
// paint its Window palette colour at all.
TextLabel* prompt(QWidget* parent, const QString& text, int left, int top, int width, int height)
{
    TextLabel* l = placeLabel(parent, text, left, top, width, height);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, LightYellow);
    l->setPalette(p);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(12);
    l->setFont(f);
    return l;
}

// The picture of a turn button: an arc over the top with its arrow head on the right (clockwise)
// or on the left (anticlockwise), so that the two buttons tell their directions apart.
QIcon turnIcon(bool clockwise)
{
    // The transparent fill leaves only the arc and the arrow head visible on the button.
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap));
        QPainterPath arc;
        // The arc starts at 200° and sweeps −190°, clockwise in Qt's angle convention, ending at
        // 10° on the right. That is where the triangle head sits, pointing down.
        arc.arcMoveTo(QRectF(2, 3, 12, 12), 200);
        arc.arcTo(QRectF(2, 3, 12, 12), 200, -190);
        p.drawPath(arc);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygonF({QPointF(10.5, 8), QPointF(15.5, 8), QPointF(13, 12.5)}));
    }
    // The horizontal mirror moves the head to the left edge, which gives the anticlockwise
    // picture.
    return QIcon(QPixmap::fromImage(clockwise ? img : img.mirrored(true, false)));
}

}  // namespace

QString frmTrace::loadPictureFilter()
{
    // The pattern pairs are separated by "|". mnuDisegno_Click passes the same string to
    // fileFilterMatches together with the index the user picked.
    return QStringLiteral("Bitmap|*.BMP|JPG|*.JPG|Tutti i file|*.*");
}

frmTrace::frmTrace()
{
    setWindowTitle(QStringLiteral("Tracing"));
    Data1 = new DataControl(this);
    Data1->setRecordSource(QStringLiteral("Pazienti"));

    auto* body = new QWidget(this);
    body->setAutoFillBackground(true);
    QPalette white = body->palette();
    white.setColor(QPalette::Window, Qt::white);
    body->setPalette(white);

    // The two surfaces, stacked: PicDis at the left edge, Picture1 120 twips to its right.
    PicDis = new PictureBox(body);
    PicDis->setGeometry(0, quendra::twipsToPx(480), 530, 530);
    PicDis->setBackColor(Qt::white);
    PicDis->setAutoRedraw(true);
    // The plain background measures in the radiograph's millimetres, as the radiograph surface
    // does: a tracing laid on it keeps the size it has over the radiograph and fits whole.
    PicDis->setScaleMode(ScaleMode::Millimetres);
    // Picture1 is created after PicDis, so it starts above it. mnuTracesuRx_Click lowers PicDis
    // explicitly as well.
    Picture1 = new PictureBox(body);
    Picture1->setGeometry(quendra::twipsToPx(120), quendra::twipsToPx(480), 530, 530);
    Picture1->setScaleMode(ScaleMode::Millimetres);
    Picture1->setBackColor(Qt::white);
    Picture1->setAutoRedraw(true);
    // This colour is used until the first replay in showSurface sets the surface's own colours.
    Picture1->setForeColor(tracing::TracingSurface::designForeColour());

    const struct {
        QPushButton** button;
        int left;
        QIcon icon;
    } moves[] = {{&cmdDX, 120, style()->standardIcon(QStyle::SP_ArrowRight)},
                 {&cmdSX, 525, style()->standardIcon(QStyle::SP_ArrowLeft)},
                 {&CmdRuotaAntior, 930, turnIcon(false)},
                 {&CmdRuotaOrario, 1350, turnIcon(true)},
                 {&cmdSu, 1755, style()->standardIcon(QStyle::SP_ArrowUp)},
                 {&cmdGIU, 2160, style()->standardIcon(QStyle::SP_ArrowDown)}};
    for (const auto& m : moves) {
        // The buttons are children of PicDis, so they are covered along with it whenever Picture1
        // lies in front.
        auto* b = new QPushButton(PicDis);
        b->setGeometry(quendra::twipsToPx(m.left), quendra::twipsToPx(120), quendra::twipsToPx(375), quendra::twipsToPx(375));
        b->setIcon(m.icon);
        b->setToolTip(QStringLiteral("Muove il tracciato nella direzione della freccia"));
        *m.button = b;
    }
    // LabelClick and Label2Click share one place. setPrompt and the superimposition dialog decide
    // which of the two shows.
    LabelClick = prompt(PicDis, QStringLiteral("Click on S point (Sella)"), 4440, 120, 3015, 375);
    Label2Click =
        prompt(PicDis, QStringLiteral("Double click on S point (Sella)"), 4440, 120, 3255, 375);
    LabelClickBis = prompt(PicDis, QStringLiteral("with right mouse button"), 4440, 480, 3015, 255);
    // This prompt drops back to the default font, smaller than the 12 pt of the others.
    LabelClickBis->setFont(QFont());
    lblX = new TextLabel(PicDis);
    lblY = new TextLabel(PicDis);
    lblX->hide();
    lblY->hide();

    // The right-hand panel.
    Picture3 = new PictureBox(body);
    Picture3->setGeometry(quendra::twipsToPx(7800), quendra::twipsToPx(360), quendra::twipsToPx(3975), quendra::twipsToPx(7815));
    QFont small = Picture3->font();
    small.setPointSizeF(8);
    Picture3->setFont(small);
    const QFont head = letterheadFont();
    Label198.add(1, placeLabel(Picture3, {}, 120, 360, 3375, 375));
    Label55.add(0, placeLabel(Picture3, {}, 120, 765, 3375, 375));
    Label199.add(1, placeLabel(Picture3, {}, 120, 1155, 3375, 375));
    Label199.add(2, placeLabel(Picture3, {}, 120, 1560, 3375, 375));
    for (TextLabel* l : {Label198[1], Label55[0], Label199[1], Label199[2]}) {
        l->setFont(head);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Purple);
        l->setPalette(p);
    }
    lblLabels.add(6, placeLabel(Picture3, QStringLiteral("Methodology:"), 480, 2400));
    lblLabels.add(5, placeLabel(Picture3, QStringLiteral("Tipo metodica"), 1560, 2400, 2175));
    Label7.add(0, placeLabel(Picture3, {}, 480, 2820, 3495));
    Label7.add(1, placeLabel(Picture3, {}, 480, 3240, 3495));
    lblLabels.add(1, placeLabel(Picture3, QStringLiteral("Brth date:"), 480, 3660));
    Label9 = placeLabel(Picture3, {}, 1800, 3660, 1800);
    lblLabels.add(4, placeLabel(Picture3, QStringLiteral("RX date:"), 480, 4080));
    Label10 = placeLabel(Picture3, {}, 1800, 4080, 1800);
    placeLabel(Picture3, QStringLiteral("Age:"), 480, 4920);
    Label2.add(1, placeLabel(Picture3, {}, 840, 4920, 345));
    placeLabel(Picture3, QStringLiteral("years  "), 1200, 4920);
    Label4.add(1, placeLabel(Picture3, {}, 1680, 4920, 240));
    // the age the patient card (or the methodology dialog) computed
    showAge(Label2[1], Label4[1], patients::age());
    placeLabel(Picture3, QStringLiteral("months"), 1920, 4920);
    // The bound patient ID is disabled so it cannot be typed in. onDeactivate and the
    // superimposition dialog's Cancel read it to put the current patient back on this record.
    txtFields.add(9, new QLineEdit(Picture3));
    txtFields[9]->setGeometry(quendra::twipsToPx(480), quendra::twipsToPx(6960), quendra::twipsToPx(735), quendra::twipsToPx(285));
    txtFields[9]->setEnabled(false);
    txtFields[9]->setAlignment(Qt::AlignCenter);
    Data1->bind(QStringLiteral("Nome"), Label7[0]);
    Data1->bind(QStringLiteral("Cognome"), Label7[1]);
    Data1->bind(QStringLiteral("Data di nascita"), Label9);
    Data1->bind(QStringLiteral("Data RX"), Label10);
    Data1->bind(QStringLiteral("ID"), txtFields[9]);
    patientBinding = new patients::PatientBinding(this, [this](qint64 current) { followPatient(current); });
    // At every reposition, the binding follows the record's key, or 0 when there is no current
    // record.
    connect(Data1, &DataControl::Reposition, this,
            [this] { patientBinding->bindTo(Data1->hasCurrentRecord() ? Data1->boundKey().value_or(0) : 0); });
    navigator = new QWidget(Picture3);
    navigator->setGeometry(quendra::twipsToPx(2160), quendra::twipsToPx(6600), quendra::twipsToPx(1440), quendra::twipsToPx(375));
    auto* nav = new QHBoxLayout(navigator);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(0);
    const struct {
        const char* text;
        bool (DataControl::*move)();
    } steps[] = {{"|<", &DataControl::MoveFirst}, {"<", &DataControl::MovePrevious},
                 {">", &DataControl::MoveNext}, {">|", &DataControl::MoveLast}};
    for (const auto& s : steps) {
        auto* b = new QPushButton(QString::fromUtf8(s.text), navigator);
        b->setFixedWidth(quendra::twipsToPx(360));
        nav->addWidget(b);
        const auto move = s.move;
        connect(b, &QPushButton::clicked, this, [this, move] {
            (Data1->*move)();
            // Moving past either end lands on the last or the first record, so the bound fields
            // never show an empty position.
            if (Data1->EOF_())
                Data1->MoveLast();
            else if (Data1->BOF_())
                Data1->MoveFirst();
        });
    }
    // The form shows one patient's radiograph, tracing, age and header together: its navigator
    // would move the header alone to another patient, so it stays greyed while a tracing is
    // on screen, which is whenever the form is.
    navigator->setEnabled(false);

    // The top strip: the product name and the toolbar.
    Picture2 = new PictureBox(body);
    // The extra 2 px let the toolbar's 390-twip height fit under the strip's 375 twips.
    Picture2->setGeometry(0, 0, quendra::twipsToPx(12015), quendra::twipsToPx(375) + 2);
    Label6 = placeLabel(Picture2, QStringLiteral("Quendra"), 120, 0);
    QFont product(QStringLiteral("MS Sans Serif"));
    product.setPointSize(12);
    product.setBold(true);
    product.setItalic(true);
    Label6->setFont(product);
    Label6->adjustSize();
    QPalette pp = Label6->palette();
    pp.setColor(QPalette::WindowText, Purple);
    Label6->setPalette(pp);
    tbToolBar = new QToolBar(Picture2);
    tbToolBar->setGeometry(quendra::twipsToPx(7800), 0, quendra::twipsToPx(2715), quendra::twipsToPx(390));
    tbToolBar->setIconSize(QSize(16, 16));
    tbToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const struct {
        const char* key;
        const char* tip;
        const char* icon;
    } keys[] = {{"Report", "Report", "Rulers"},
                {"Print", "Print", "Print"},
                {"Properties", "Imput form", "Properties"},
                {"Rectangle", "Case history", "Rectangle"},
                {"Freeform", "Only trace", "Freeform"}};
    for (const auto& k : keys) {
        // Each action keeps its key as its object name. actionTriggered dispatches by that name,
        // and toolbarButton finds actions by it.
        QAction* a = tbToolBar->addAction(toolbarIcon(QString::fromUtf8(k.icon)), QString());
        a->setObjectName(QString::fromUtf8(k.key));
        a->setToolTip(QString::fromUtf8(k.tip));
    }
    connect(tbToolBar, &QToolBar::actionTriggered, this,
            [this](QAction* a) { tbToolBar_ButtonClick(a->objectName()); });

    // Menus.
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnucerca = mnuFile->addAction(QStringLiteral("&Find"));
    mnuelenco = mnuFile->addAction(QStringLiteral("&List"));
    mnumenu = mnuFile->addAction(QStringLiteral("&Menu"));
    mnuback = mnuFile->addAction(QStringLiteral("&Back"));
    mnuStampa = mnuFile->addAction(QStringLiteral("&Print"));
    // These two actions stay hidden but their handlers still run; mnuTracesuDisegno_Click calls
    // mnuDisegno_Click.
    mnuStampa->setVisible(false);
    mnuScheda = menuBar()->addAction(QStringLiteral("&Patient form"));
    mnuReport = menuBar()->addAction(QStringLiteral("&Report"));
    mnucopia = menuBar()->addAction(QStringLiteral("&Edit"));
    QMenu* images = menuBar()->addMenu(QStringLiteral("&Images"));
    mnufreefile = images->addAction(QStringLiteral("Tracing on plain background"));
    mnuTracesuDisegno = images->addAction(QStringLiteral("&Tracing on predefined background"));
    mnuTracesuRx = images->addAction(QStringLiteral("Tracing on RX"));
    mnusovrbianco = images->addAction(QStringLiteral("Superinposition on plain background"));
    mnuDisegno = images->addAction(QStringLiteral("&Load picture"));
    mnuDisegno->setVisible(false);
    // navigate hides this window, shows the target and unloads the superimposition, in that order.
    connect(mnucerca, &QAction::triggered, this, [this] { navigate(&patients::showSearch); });
    connect(mnuelenco, &QAction::triggered, this,
            [this] { navigate(&patients::showPatientList); });
    connect(mnumenu, &QAction::triggered, this, [this] { navigate(&patients::showStartMenu); });
    connect(mnuback, &QAction::triggered, this, [this] { navigate(&analyses::showResultsHub); });
    connect(mnuScheda, &QAction::triggered, this, &frmTrace::mnuScheda_Click);
    connect(mnuStampa, &QAction::triggered, this, &frmTrace::mnuStampa_Click);
    connect(mnucopia, &QAction::triggered, this, &frmTrace::mnucopia_Click);
    connect(mnuReport, &QAction::triggered, this, &frmTrace::mnuReport_Click);
    connect(mnuTracesuRx, &QAction::triggered, this, &frmTrace::mnuTracesuRx_Click);
    connect(mnufreefile, &QAction::triggered, this, &frmTrace::mnufreefile_Click);
    connect(mnuTracesuDisegno, &QAction::triggered, this, &frmTrace::mnuTracesuDisegno_Click);
    connect(mnuDisegno, &QAction::triggered, this, &frmTrace::mnuDisegno_Click);
    connect(mnusovrbianco, &QAction::triggered, this, &frmTrace::mnusovrbianco_Click);
    // A double click with any button on the radiograph surface acts as the Report menu.
    connect(Picture1, &PictureBox::dblClick, this, [this](Qt::MouseButton) { mnuReport_Click(); });
    connect(Picture1, &PictureBox::mouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, double, double) { Picture1_MouseDown(b); });

    setCentralWidget(body);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFixedSize(quendra::twipsToPx(11880), quendra::twipsToPx(8850));
    // The window is centred on the primary screen's available area once, when it is built.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());

    connect(&tracing::tracingSurface(), &tracing::TracingSurface::changed, this,
            &frmTrace::showSurface);
    // This first call draws whatever the surface already holds, so an analysis run before this
    // window existed still shows.
    showSurface();
    // The strip and panel are raised last, so that neither surface, raised during the replay,
    // covers them.
    Picture2->raise();
    Picture3->raise();
    wireRegistration();
}

QAction* frmTrace::toolbarButton(const QString& key) const
{
    // This returns nullptr when no action carries the key.
    for (QAction* a : tbToolBar->actions())
        if (a->objectName() == key)
            return a;
    return nullptr;
}

bool frmTrace::picDisInFront() const
{
    return m_picDisFront;
}

void frmTrace::showSurface()
{
    auto& surface = tracing::tracingSurface();
    // The caption is refreshed at every call, before the revision test, so a caption-only change
    // shows without a replay.
    lblLabels[5]->setText(surface.method());
    if (m_shownRevision == surface.revision())
        return;
    m_shownRevision = surface.revision();
    // A new drawing: the radiograph replaces whatever was drawn, the trace goes over it, and
    // the radiograph surface comes to the front with PicDis emptied.
    Picture1->setPicture(surface.background());
    // The trace is replayed in the colour it was drawn in. The fore colour is then set to the
    // current one, so later lines use the newer colour while the drawn trace keeps its own.
    Picture1->setForeColor(surface.drawnColour());
    Picture1->setFillStyle(1);
    Picture1->setFillColor(Qt::black);
    Picture1->replay(surface.trace());
    Picture1->setForeColor(surface.foreColour());
    // An empty trace, as after reset or setBackground, leaves the stacking and PicDis as they
    // were.
    if (!surface.trace().empty()) {
        PicDis->clearPicture();
        Picture1->raise();
        m_picDisFront = false;
        Picture2->raise();
        Picture3->raise();
    }
}

void frmTrace::onLoad()
{
    // The window opens in radiograph mode, which also unloads any superimposition dialog.
    mnuTracesuRx_Click();
    intake::unloadLandmarkCards();
}

void frmTrace::followPatient(qint64 current)
{
    // The radiograph and trace drawn for another patient go (the surface, replayed, empties the
    // radiograph surface), and so does a radiograph put there without a run.
    if (tracing::tracingSurface().patientId() != current) {
        tracing::tracingSurface().reset();
        // The radiograph surface is cleared here directly as well as through the surface reset.
        Picture1->clearPicture();
    }
    PicDis->clearPicture();
    // Seeking the key moves Data1, and with it every bound header field, onto the current patient.
    Data1->seekKey(current);
}

void frmTrace::onActivate()
{
    // On activation the binding is checked against the current patient, which may have changed
    // while another window was active.
    patientBinding->sync();
    Picture2->raise();
    Picture3->raise();
    showLetterhead();
}

void frmTrace::onDeactivate()
{
    // The current patient follows the record shown here.
    if (const QString id = txtFields[9]->text().trimmed(); !id.isEmpty())
        CurrentPatient::makeCurrent(id);
}

void frmTrace::onUnload(bool&)
{
    // The record source is unloaded before the surface is reset. The start menu appears only when
    // the program is not ending.
    Data1->unload();
    tracing::tracingSurface().reset();
    hide();
    if (!programEnding())
        patients::showStartMenu();
}

void frmTrace::showLetterhead()
{
    auto& head = patients::Letterhead::instance();
    showWholeLine(Label198[1], head.line(1), letterheadFont());
    showWholeLine(Label55[0], head.line(2), letterheadFont());
    showWholeLine(Label199[1], head.line(3), letterheadFont());
    showWholeLine(Label199[2], head.line(4), letterheadFont());
}

void frmTrace::setPrompt(bool click, bool doubleClick, bool bis)
{
    LabelClick->setVisible(click);
    Label2Click->setVisible(doubleClick);
    LabelClickBis->setVisible(bis);
}

void frmTrace::showMoveButtons()
{
    for (QPushButton* b : {cmdDX, cmdSX, CmdRuotaAntior, CmdRuotaOrario, cmdSu, cmdGIU})
        b->show();
}

void frmTrace::navigate(void (*show)())
{
    Forms::hide(*this);
    show();
    unloadSuperimposition();
}

void frmTrace::unloadSuperimposition()
{
    // Unloading runs the dialog's own onUnload, which already resets the colour. The reset below
    // covers the case where the dialog was never loaded.
    Forms::unload<frmSovrapp>();
    // Its colour goes with it.
    tracing::superimpositionColour().reset();
}

void frmTrace::showSuperimposition(const QString& id, const QString& entry)
{
    auto& s = Forms::get<frmSovrapp>();
    // The patient ID text is parsed as a number; text that is not numeric binds to 0.
    s.patientBinding->bindTo(id.trimmed().toLongLong());
    Forms::show(s);
    // The text is set after show, and the textChanged signal enables the dialog's "Show Tracing"
    // button.
    s.TextID->setText(id);
    s.Label2->setText(entry);
}

QString frmTrace::chosenMethodName()
{
    // The methodology dialog's boxes show the choice; a dialog never loaded has nothing chosen.
    switch (intake::analysisChoice().chosen().value_or(intake::Analysis::Personal)) {
    case intake::Analysis::Ricketts:
        return QStringLiteral("Ricketts");
    case intake::Analysis::Downs:
        return QStringLiteral("Downs");
    case intake::Analysis::Steiner:
        return QStringLiteral("Steiner");
    case intake::Analysis::McNamara:
        return QStringLiteral("McNamara");
    case intake::Analysis::Comparative:
    case intake::Analysis::Personal:
        break;
    }
    return {};
}

bool frmTrace::showChosenReport()
{
    // With Personal, or with nothing chosen, no report opens and false keeps this window on
    // screen.
    switch (intake::analysisChoice().chosen().value_or(intake::Analysis::Personal)) {
    case intake::Analysis::Comparative:
        diagnosis::showComparativeReport();
        return true;
    case intake::Analysis::Ricketts:
        analyses::showReport(analyses::Report::Ricketts);
        return true;
    case intake::Analysis::Downs:
        analyses::showReport(analyses::Report::Downs);
        return true;
    case intake::Analysis::Steiner:
        analyses::showReport(analyses::Report::Steiner);
        return true;
    case intake::Analysis::McNamara:
        analyses::showReport(analyses::Report::McNamara);
        return true;
    case intake::Analysis::Personal:
        break;
    }
    return false;
}

void frmTrace::mnuTracesuRx_Click()
{
    unloadSuperimposition();
    // Lowering PicDis leaves the radiograph surface Picture1 in view.
    PicDis->lower();
    m_picDisFront = false;
    const QString name = chosenMethodName();
    if (!name.isEmpty())
        tracing::tracingSurface().setMethod(name);
}

void frmTrace::mnufreefile_Click()
{
    showMoveButtons();
    // Leaving for the plain background drops the frozen first tracing of any superimposition.
    tracing::FrmPuntiTer().unload();
    unloadSuperimposition();
    PicDis->raise();
    m_picDisFront = true;
    PicDis->clearPicture();
    // Only the single-click prompt and its right-button line show.
    setPrompt(true, false, true);
    Picture2->raise();
    Picture3->raise();
}

void frmTrace::mnuTracesuDisegno_Click()
{
    showMoveButtons();
    tracing::FrmPuntiTer().unload();
    unloadSuperimposition();
    // read as the drawing editor reads it: one stored that cannot be shown is no missing one, and
    // the image loaded next replaces it only when the user says so
    const patients::StoredDrawingView stored = patients::storedDrawingView();
    // There are three outcomes. A stored drawing that can be shown goes onto PicDis. One that
    // cannot is reported, and a new image is offered unless the decode was stopped. With none
    // stored, the user is asked before loading.
    switch (stored.state) {
    case patients::StoredDrawingView::State::Shown:
        PicDis->setPicture(stored.picture);
        setPrompt(true, false, true);
        PicDis->raise();
        m_picDisFront = true;
        break;
    case patients::StoredDrawingView::State::NotShown:
        // (loading an image asks before it stores one in its place; a decode the user stopped
        // ends the command)
        Dialogs::msgBox(stored.notShown, MsgButtons::OK, MsgIcon::Exclamation);
        if (!stored.stopped)
            mnuDisegno_Click();
        break;
    case patients::StoredDrawingView::State::None:
        if (Dialogs::msgBox(QStringLiteral("You have to load an image to place tracing on. Will you go on?"),
                            MsgButtons::YesNo) == MsgResult::Yes)
            mnuDisegno_Click();
        break;
    }
    // Whatever the branch, PicDis comes forward only when it holds a picture. A declined load
    // leaves the stacking as it was.
    if (PicDis->hasPicture()) {
        PicDis->raise();
        m_picDisFront = true;
    }
    Picture2->raise();
    Picture3->raise();
}

void frmTrace::mnuDisegno_Click()
{
    // the drawing stored for the patient goes only as the user says
    if (!patients::mayStoreDrawing())
        return;
    FileDialogOptions o;
    o.filter = loadPictureFilter();
    const FileDialogResult f = Dialogs::openFile(o);
    if (!f.accepted)
        return;
    // The prompt is set as soon as a file is chosen, even if the file is then refused below.
    setPrompt(true, false, true);
    // The dialog's patterns match upper and lower case alike (*.BMP takes x.bmp too).
    if (!fileFilterMatches(f.fileName, o.filter, f.filterIndex))
        return;
    // a file beyond the picture cap is refused before it is read (its bytes left empty, which the
    // store refuses and tells)
    QByteArray bytes;
    if (readPictureFileBytes(f.fileName, &bytes) != PictureLoad::Ok)
        bytes.clear();
    if (!patients::storeDrawing(bytes))
        return;
    // The picture shown is the drawing read back from the store, not the file's bytes as loaded.
    PicDis->setPicture(patients::storedDrawing());
    PicDis->raise();
    m_picDisFront = true;
    Picture2->raise();
    Picture3->raise();
}

void frmTrace::mnusovrbianco_Click()
{
    showMoveButtons();
    tracing::FrmPuntiTer().unload();  // the dialog itself stays, with its colour
    PicDis->raise();
    m_picDisFront = true;
    PicDis->clearPicture();
    // All prompts are hidden here. The dialog's "Show Tracing" later shows the double-click prompt
    // and its right-button line.
    setPrompt(false, false, false);
    Picture2->raise();
    Picture3->raise();
    // The dialog's name line reads first name, a comma and three spaces, then the surname.
    showSuperimposition(CurrentPatient::idText(),
                                    CurrentPatient::firstName() + QStringLiteral(",   ") +
                                        CurrentPatient::surname());
}

void frmTrace::mnuReport_Click()
{
    unloadSuperimposition();
    // The window hides only when a report was actually shown.
    if (showChosenReport())
        Forms::hide(*this);
}
