// The simulation form: layout, the growth period, the panel sliders and their value boxes, the
// construction modes, the zoom and the redraw of the shown picture. Its ways out are in
// FrmVTOOutputs.cpp.
#include "tracing/FrmVTO.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalBlocker>

#include "common/NumberText.h"
#include "common/Units.h"
#include "diagnosis/core/DiagnosisModels.h"
#include "intake/core/PuntiModel.h"
#include "intake/port/IntakePort.h"
#include "patients/port/CurrentPatient.h"
#include "patients/core/PatientModels.h"
#include "patients/core/StoredCalibration.h"
#include "patients/port/PatientsPort.h"
#include "personal/port/PersonalPort.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/TwipsLayout.h"
#include "tracing/TracingTexts.h"
#include "tracing/TracingWiring.h"
#include "tracing/core/SimulationConstruction.h"
#include "tracing/core/SimulationPanel.h"
#include "tracing/core/TracingCopies.h"
#include "platform/TextLabel.h"

using namespace quendra;

VtoSlider::VtoSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setMouseTracking(true);
    setSingleStep(1);
    setTickPosition(QSlider::TicksBelow);
}

void VtoSlider::mousePressEvent(QMouseEvent* e)
{
    m_refused = false;
    QSlider::mousePressEvent(e);
    // The slider arms its repeat after the first step; a refused first step is not repeated.
    if (m_refused)
        setRepeatAction(SliderNoAction);
    emit mouseDown();
}

void VtoSlider::refused()
{
    m_refused = true;
    setRepeatAction(SliderNoAction);
}

void VtoSlider::mouseMoveEvent(QMouseEvent* e)
{
    QSlider::mouseMoveEvent(e);
    emit mouseMoved();
}

void VtoSlider::mouseReleaseEvent(QMouseEvent* e)
{
    QSlider::mouseReleaseEvent(e);
    emit mouseUp();
}

namespace {

const QColor VtoDarkBlue(0x00, 0x00, 0xC0);  // &H00C00000&
const QColor VtoDarkRed(0x80, 0x00, 0x00);   // &H00000080&
const QColor VtoButtonFace(0xD4, 0xD0, 0xC8);

// The window's background: a 400 x 400 tile of soft diagonal bands, drawn here.
QImage vtoBackgroundTile()
{
    // The bands repeat every 16 pixels, a divisor of the tile's side, so the tiles meet unseen.
    QImage tile(400, 400, QImage::Format_RGB32);
    tile.fill(QColor(232, 237, 244));
    QPainter p(&tile);
    p.setPen(QColor(218, 225, 236));
    for (int i = -400; i < 400; i += 16)
        p.drawLine(i, 0, i + 400, 400);
    return tile;
}

QRect twipsRect(int left, int top, int width, int height)
{
    return {twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height)};
}

struct VtoRowDesign {
    const char* label;
    VtoSlider* FrmVTO::*slider;
    QLineEdit* FrmVTO::*box;
    int minimum;
    int maximum;
    int largeChange;
};

// The sixteen rows of the panel, top to bottom.
const VtoRowDesign VtoRows[] = {
    {"Anterior skull base  (N)", &FrmVTO::Slider8, &FrmVTO::TextNX, 0, 10, 2},
    {"Posterior skull base  (Ba)", &FrmVTO::Slider9, &FrmVTO::TextBaX, 0, 10, 2},
    {"Position of ramus  (Dc)", &FrmVTO::Slider10, &FrmVTO::TextDcX, 0, 8, 2},
    {"Condylar axis   (Xi)", &FrmVTO::Slider11, &FrmVTO::TextXIX, 0, 10, 2},
    {"Body axis  (Pm)", &FrmVTO::Slider12, &FrmVTO::TextPmX, 0, 20, 2},
    {"Nasal prominence  (En)", &FrmVTO::Slider13, &FrmVTO::TextEnX, 0, 15, 2},
    {"Maxilla  (A)", &FrmVTO::Slider4, &FrmVTO::TextAX, 0, 10, 2},
    {"Posterior occlusal point", &FrmVTO::Slider14, &FrmVTO::TextPocclAX, -10, 10, 2},
    {"Punto occlusale posteriore", &FrmVTO::Slider6, &FrmVTO::TextPocclPX, -10, 10, 2},
    {" Mandibular rotation", &FrmVTO::Slider5, &FrmVTO::TextRuota, -20, 20, 5},
    {"Angle of the mandible", &FrmVTO::Slider7, &FrmVTO::TextAngGon, -30, 30, 5},
    {"Maxillary rotation", &FrmVTO::Slider3, &FrmVTO::TextRotmax, -8, 8, 5},
    {"Upper incisor inclination", &FrmVTO::Slider16, &FrmVTO::TextIncSup, -25, 25, 2},
    {"Inclinazione incisivo inf.", &FrmVTO::Slider15, &FrmVTO::TextIncInf, -25, 25, 5},
    {"Dental arches", &FrmVTO::Slider2, &FrmVTO::Textall, -10, 10, 5},
    {"Total anterior vertical growt", nullptr, &FrmVTO::CrescitaPostRotate, 0, 0, 0},
};

constexpr int VtoFirstRowTop = 1320;
constexpr int VtoRowStep = 512;
constexpr int VtoRowHeight = 330;

QLineEdit* lockedBox(QWidget* parent, const QRect& at, bool centred)
{
    auto* box = new QLineEdit(parent);
    box->setGeometry(at);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    if (centred)
        box->setAlignment(Qt::AlignCenter);
    QPalette p = box->palette();
    p.setColor(QPalette::Text, VtoDarkBlue);
    box->setPalette(p);
    return box;
}

}  // namespace

FrmVTO::FrmVTO()
{
    setWindowTitle(QString());
    patientBinding = new patients::PatientBinding(this, [this](qint64 current) {
        for (PictureBox* p : {PIC, PicLoad, Picture1}) {
            p->cls();
            p->clearPicture();
        }
        m_received = QImage();  // the drawing received was the other patient's
        m_nobodys = false;
        patientBinding->bindTo(current);
        showPatientNames();
    });
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);

    auto* body = new QWidget(this);
    body->setAutoFillBackground(true);
    QPalette back = body->palette();
    back.setBrush(QPalette::Window, QBrush(vtoBackgroundTile()));
    body->setPalette(back);

    // ---- the pictures
    PIC = new PictureBox(body);
    PIC->move(twipsToPx(8400), twipsToPx(120));
    PIC->setScaleMode(ScaleMode::Pixels);
    PIC->setAutoRedraw(true);
    PIC->setBackColor(VtoButtonFace);
    PicLoad = new PictureBox(body);
    PicLoad->hide();
    PicLoad->setScaleMode(ScaleMode::Millimetres);
    PicLoad->setAutoRedraw(true);
    PicLoad->setForeColor(QColor(255, 0, 0));
    PicLoad->setFillStyle(0);
    PicLoad->setFillColor(QColor(255, 255, 0));
    PicLoad->setBackColor(VtoButtonFace);
    Picture1 = new PictureBox(body);
    Picture1->hide();
    Picture1->setScaleMode(ScaleMode::Twips);

    // ---- the growth period
    Slider1 = new VtoSlider(body);
    Slider1->setGeometry(twipsRect(360, 120, 6900, 450));
    Slider1->setRange(tracing::GrowthPeriodNone, tracing::GrowthPeriodCompleted);
    Slider1->setPageStep(5);
    Label6 = new TextLabel(tracing::texts::growthPeriodDesign, body);
    Label6->setGeometry(twipsRect(360, 600, 6900, 480));
    Label6->setAlignment(Qt::AlignCenter);
    QFont big(QStringLiteral("Verdana"));
    big.setPointSizeF(14.25);
    Label6->setFont(big);
    QPalette red = Label6->palette();
    red.setColor(QPalette::WindowText, VtoDarkRed);
    Label6->setPalette(red);

    // ---- the panel
    QFont bold = font();
    bold.setBold(true);
    for (size_t i = 0; i < std::size(VtoRows); ++i) {
        const VtoRowDesign& row = VtoRows[i];
        const int top = VtoFirstRowTop + int(i) * VtoRowStep;
        QLineEdit* label = lockedBox(body, twipsRect(360, top, 3420, VtoRowHeight), false);
        label->setFont(bold);
        label->setText(QString::fromLatin1(row.label));
        QLineEdit* box = lockedBox(body, twipsRect(6420, top, 840, VtoRowHeight), true);
        box->setText(QStringLiteral("0"));
        this->*row.box = box;
        if (!row.slider)
            continue;
        auto* slider = new VtoSlider(body);
        slider->setGeometry(twipsRect(3840, top, 2520, VtoRowHeight));
        slider->setRange(row.minimum, row.maximum);
        slider->setPageStep(row.largeChange);
        slider->setTickPosition(QSlider::NoTicks);
        this->*row.slider = slider;
        m_boxes[slider] = box;
        connect(slider, &QSlider::valueChanged, this, [this, slider] { panelSlider_Scroll(slider); });
        // A move by the mouse or the keyboard is refused before it takes effect.
        connect(slider, &QAbstractSlider::actionTriggered, this, [this, slider] { refuseMove(slider); });
        connect(slider, &VtoSlider::mouseUp, this, [this, slider] { panelSlider_MouseUp(slider); });
    }
    TextAX->clear();
    // The option buttons of the two construction modes stand in front of their rows.
    OptRotMand = new QRadioButton(body);
    OptRotMand->setGeometry(twipsRect(60, VtoFirstRowTop + 9 * VtoRowStep, 300, VtoRowHeight));
    OptAngGon = new QRadioButton(body);
    OptAngGon->setGeometry(twipsRect(60, VtoFirstRowTop + 10 * VtoRowStep, 300, VtoRowHeight));
    OptRotMand->setChecked(true);
    OptRotMand->setMouseTracking(true);
    OptRotMand->installEventFilter(this);
    Slider7->setEnabled(false);
    connect(OptAngGon, &QRadioButton::clicked, this, &FrmVTO::OptAngGon_Click);
    // A choice made with the keyboard sets the sliders as a click does.
    connect(OptRotMand, &QRadioButton::toggled, this, &FrmVTO::OptRotMand_MouseMove);

    connect(Slider1, &VtoSlider::mouseDown, this, &FrmVTO::Slider1_MouseDown);
    connect(Slider1, &VtoSlider::mouseMoved, this, &FrmVTO::Slider1_MouseMove);
    connect(Slider1, &VtoSlider::mouseUp, this, &FrmVTO::Slider1_MouseUp);

    // ---- zoom, patient and the two buttons under the panel
    ZoomxP = new QPushButton(QStringLiteral("+"), body);
    ZoomxP->setGeometry(twipsRect(7440, VtoFirstRowTop, 405, 405));
    ZoomxM = new QPushButton(QStringLiteral("-"), body);
    ZoomxM->setGeometry(twipsRect(7440, VtoFirstRowTop + 480, 405, 405));
    connect(ZoomxP, &QPushButton::clicked, this, &FrmVTO::ZoomxP_Click);
    connect(ZoomxM, &QPushButton::clicked, this, &FrmVTO::ZoomxM_Click);

    const int under = VtoFirstRowTop + int(std::size(VtoRows)) * VtoRowStep;
    m_namesFont = QFont(QStringLiteral("Verdana"));
    m_namesFont.setPointSizeF(9.75);
    // First name and surname each on a line of the panel's width, so the longest the card takes
    // shows whole.
    Label1 = new TextLabel(body);
    Label1->setGeometry(twipsRect(360, under, 7800, 330));
    Label2 = new TextLabel(body);
    Label2->setGeometry(twipsRect(360, under + 360, 7800, 330));
    for (TextLabel* l : {Label1, Label2}) {
        l->setFont(m_namesFont);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, VtoDarkBlue);
        l->setPalette(p);
    }
    HoverButton1 = new HoverButton(tracing::texts::vtoCad, body);
    HoverButton1->setGeometry(twipsRect(360, under + 840, 2400, 495));
    HoverButton3 = new HoverButton(tracing::texts::vtoMorphing, body);
    HoverButton3->setGeometry(twipsRect(2880, under + 840, 2400, 495));
    HoverButton3->hide();
    for (HoverButton* b : {HoverButton1, HoverButton3}) {
        // A greyed caption that stays readable on the button's grey face.
        QPalette p = b->palette();
        p.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
        b->setPalette(p);
    }
    connect(HoverButton1, &QPushButton::clicked, this, &FrmVTO::HoverButton1_Click);
    connect(HoverButton3, &QPushButton::clicked, this, &FrmVTO::HoverButton3_Click);

    body->setMinimumSize(twipsToPx(8400) + 200, twipsToPx(under + 1560));
    setCentralWidget(body);

    // ---- menus
    QMenuBar* bar = menuBar();
    mnurep = bar->addAction(tracing::texts::vtoReport);
    mnuesci = bar->addAction(tracing::texts::vtoExit);
    mnuprint = bar->addMenu(tracing::texts::vtoPrint);
    mnuimm = mnuprint->addAction(tracing::texts::vtoPrintImage);
    mnufrm = mnuprint->addAction(tracing::texts::vtoPrintSettings);
    mnumodifica = bar->addAction(tracing::texts::vtoEdit);
    connect(mnurep, &QAction::triggered, this, &FrmVTO::mnurep_Click);
    connect(mnuesci, &QAction::triggered, this, &FrmVTO::mnuesci_Click);
    connect(mnuimm, &QAction::triggered, this, &FrmVTO::mnuimm_Click);
    connect(mnufrm, &QAction::triggered, this, &FrmVTO::mnufrm_Click);
    connect(mnumodifica, &QAction::triggered, this, &FrmVTO::mnumodifica_Click);
}

bool FrmVTO::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == OptRotMand && event->type() == QEvent::MouseMove)
        OptRotMand_MouseMove();
    return Form::eventFilter(watched, event);
}

void FrmVTO::open(const QImage& drawing, qint64 patient)
{
    FrmVTO& w = Forms::get<FrmVTO>();
    // the current patient's; none while a new record is typed, or for nobody's drawing (it
    // follows the next one made current)
    w.m_nobodys = patient == 0;
    w.patientBinding->bindTo(w.m_nobodys ? 0 : patients::currentPatient().patientId());
    // Kept by the window itself: what a later command puts on the clipboard (a zoomed copy with a
    // forecast drawn in it) is never taken for the drawing received.
    w.m_received = drawing;
    Clipboard::clear();
    Clipboard::setImage(drawing);  // a busy clipboard changes nothing here: the window keeps its copy
    w.PIC->setPicture(drawing);
    w.loadWorkingPicture(drawing);
    w.showPatientNames();
    Forms::show(w);
}

void FrmVTO::onLoad()
{
    showPatientNames();
    setWindowIcon(patients::cardIcon());
    ZoomX = 1;
    ZoomY = 1;
    PIC->cls();
    PIC->resize(qRound(PicLoad->width() * ZoomX), qRound(PicLoad->height() * ZoomY));
}

void FrmVTO::onActivate()
{
    setWindowIcon(patients::cardIcon());
    setQuietly(Slider1, 0);
    // The caption goes back with the slider, as the window first showed it: a period named beside
    // a slider at 0 would be an earlier run's (perhaps another patient's).
    Label6->setText(tracing::texts::growthPeriodDesign);
    for (QLineEdit* b : {TextNX, TextBaX, TextDcX, TextXIX, TextPmX, TextEnX})
        b->setText(QStringLiteral("0"));
    for (QSlider* s : {Slider4, Slider12, Slider8, Slider9, Slider10, Slider11, Slider14, Slider6,
                       Slider5, Slider3, Slider2, Slider15, Slider13})
        setQuietly(s, 0);
    TextAX->clear();
    CrescitaPostRotate->setText(QStringLiteral("0"));
    RedrawPic();
}

void FrmVTO::onUnload(bool&)
{
    hide();
    // The patient card goes with the simulation, and the personal digitising window with the
    // card; the start screen is what stays.
    personal::hideDigitising();
    patients::hideCard();
    if (!Forms::programEnding())
        patients::showStartMenu();
}

void FrmVTO::showPatientNames()
{
    // A long name is shown smaller rather than cut; nobody's drawing is no patient's (whatever
    // record the card stands on, the reserved one included).
    showWholeLine(Label1, m_nobodys ? QString() : CurrentPatient::firstName(), m_namesFont);
    showWholeLine(Label2, m_nobodys ? QString() : CurrentPatient::surname(), m_namesFont);
}

void FrmVTO::setQuietly(QSlider* slider, int value)
{
    const QSignalBlocker quiet(slider);
    slider->setValue(value);
}

QLineEdit* FrmVTO::boxOf(const VtoSlider* slider) const
{
    const auto it = m_boxes.find(slider);
    return it == m_boxes.end() ? nullptr : it->second;
}

QString FrmVTO::boxText(double v) const
{
    return formatGeneral(v, m_locale);
}

std::optional<double> FrmVTO::boxNumber(const QLineEdit* box) const
{
    return parseNumber(box->text(), m_locale);
}

void FrmVTO::loadWorkingPicture(const QImage& picture)
{
    PicLoad->setPicture(picture);
    if (!picture.isNull())
        PicLoad->resize(picture.size());
}

// ---- growth period -----------------------------------------------------------------------

void FrmVTO::Slider1_MouseDown()
{
    TextAX->clear();
}

void FrmVTO::Slider1_MouseMove()
{
    const int p = Slider1->value();
    Label6->setText(tracing::growthPeriodCaption(p));
    const auto increments = tracing::growthIncrements(p);
    if (!increments)
        return;
    TextNX->setText(boxText(increments->N));
    TextBaX->setText(boxText(increments->Ba));
    TextDcX->setText(boxText(increments->Dc));
    TextXIX->setText(boxText(increments->Xi));
    TextPmX->setText(boxText(increments->Pm));
    TextEnX->setText(boxText(increments->En));
}

void FrmVTO::Slider1_MouseUp()
{
    const int p = Slider1->value();
    // The release starts the construction twice over: a run that cannot be computed is told once.
    m_failureTold = false;
    m_oneMessage = true;
    const auto endOfRelease = qScopeGuard([this] { m_oneMessage = false; });
    Command5_Click();
    if (p != tracing::GrowthPeriodNone)
        HoverButton2_Click();
    Command4_Click();
    if (p == tracing::GrowthPeriodCompleted) {
        setQuietly(Slider5, 0);
        TextRuota->setText(QStringLiteral("0"));
        setQuietly(Slider7, 0);
        TextAngGon->setText(QStringLiteral("0"));
        for (QLineEdit* b : {TextNX, TextBaX, TextDcX, TextXIX, TextPmX, TextEnX})
            b->setText(QStringLiteral("0"));
        for (QSlider* s : {Slider4, Slider12, Slider8, Slider9, Slider10, Slider11, Slider14,
                           Slider6, Slider7, Slider3, Slider2, Slider15, Slider13})
            setQuietly(s, 0);
        TextAX->clear();
        CrescitaPostRotate->setText(QStringLiteral("0"));
    }
    if (p == tracing::GrowthPeriodNone) {
        for (QLineEdit* b : {TextNX, TextBaX, TextDcX, TextXIX, TextPmX, TextEnX})
            b->setText(QStringLiteral("0"));
        for (QSlider* s : {Slider4, Slider12, Slider7})
            setQuietly(s, 0);
        for (QLineEdit* b : {CrescitaPostRotate, TextRuota, TextAngGon})
            b->setText(QStringLiteral("0"));
        Forms::show(*this);
        // The drawing as it was received, without any forecast.
        if (!m_received.isNull()) {
            PIC->setPicture(m_received);
            loadWorkingPicture(m_received);
            RedrawPic();
        }
    }
    if (p > tracing::GrowthPeriodNone && p < tracing::GrowthPeriodCompleted)
        automaticRotation();
    HoverButton2_Click();
}

void FrmVTO::Command4_Click()
{
    for (QLineEdit* b : {TextPocclAX, TextPocclPX, TextRotmax, TextIncSup, TextIncInf, Textall, TextAngGon})
        b->setText(QStringLiteral("0"));
    TextRuota->setText(m_locale.toString(Slider5->value()));
    for (QSlider* s : {Slider14, Slider6, Slider5, Slider3, Slider2, Slider15, Slider16, Slider12})
        setQuietly(s, 0);
    const std::pair<QSlider*, QLineEdit*> follow[] = {
        {Slider4, TextAX},   {Slider8, TextNX},   {Slider9, TextBaX}, {Slider10, TextDcX},
        {Slider11, TextXIX}, {Slider12, TextPmX}, {Slider13, TextEnX}};
    for (const auto& [slider, box] : follow) {
        if (box->text().isEmpty())
            continue;
        const std::optional<double> v = boxNumber(box);
        if (!v)
            return;  // a box that holds no number ends the synchronisation here
        // A value beyond the slider's range shows at its end; the box keeps the value.
        setQuietly(slider, tracing::roundHalfToEven(*v));
    }
}

std::optional<double> FrmVTO::cranialBaseAngle() const
{
    const auto& rows = diagnosis::comparativeRowsModel();
    const qint64 patient = CurrentPatient::id();
    if (patient != 0 && rows.patientId() == patient) {
        if (const auto a = parseNumber(rows.result(39).text, m_locale))
            return a;
    }
    return cranialBaseAngleFromLandmarks();
}

void FrmVTO::automaticRotation()
{
    const std::optional<double> angle = cranialBaseAngle();
    if (!angle)
        return;  // nothing to go by: the rotation stays as the synchronisation left it
    if (const auto turn = tracing::automaticMandibleTurn(*angle)) {
        setQuietly(Slider5, *turn);
        TextRuota->setText(m_locale.toString(*turn));
    }
}

// ---- panel sliders -----------------------------------------------------------------------

const QString* FrmVTO::refusal(const VtoSlider* slider) const
{
    if (Slider1->value() != tracing::GrowthPeriodNone)
        return nullptr;
    if (slider == Slider5 || slider == Slider8)
        return &tracing::texts::setGrowthPeriod;
    if (slider == Slider4)
        return &tracing::texts::setGrowthPeriodMaxilla;
    if (slider == Slider12)
        return &tracing::texts::setGrowthPeriodBody;
    return nullptr;
}

void FrmVTO::refuseMove(VtoSlider* slider)
{
    const QString* message = refusal(slider);
    if (!message)
        return;
    // The thumb goes back where it stood, so no later release or synchronisation takes the
    // refused position for a value; a held click on the groove repeats no step behind the
    // message box.
    slider->setSliderPosition(slider->value());
    slider->refused();
    Dialogs::msgBox(*message, MsgButtons::OK);
}

void FrmVTO::panelSlider_Scroll(VtoSlider* slider)
{
    QLineEdit* box = boxOf(slider);
    if (!box)
        return;
    if (const QString* message = refusal(slider)) {
        Dialogs::msgBox(*message, MsgButtons::OK);
        return;
    }
    box->setText(m_locale.toString(slider->value()));
}

void FrmVTO::panelSlider_MouseUp(VtoSlider* slider)
{
    if (slider == Slider7) {
        gonialRecompute();
        return;
    }
    if (slider == Slider8)
        TextAX->clear();
    if (slider == Slider9)
        TextDcX->setText(TextBaX->text());
    if (slider == Slider10 && !OptAngGon->isChecked())
        TextBaX->setText(TextDcX->text());
    if (OptAngGon->isChecked())
        gonialRecompute();
    else
        HoverButton2_Click();
}

void FrmVTO::OptAngGon_Click()
{
    OptRotMand_MouseMove();
}

void FrmVTO::OptRotMand_MouseMove()
{
    const bool gonial = OptAngGon->isChecked();
    Slider5->setEnabled(!gonial);
    Slider7->setEnabled(gonial);
}

// ---- constructions -----------------------------------------------------------------------

void FrmVTO::HoverButton2_Click()
{
    if (Slider1->value() == tracing::GrowthPeriodNone)
        return;
    // Always from the patient's own landmarks as they stand: a period chosen with the keyboard
    // has not refreshed the copy, and the tracing form may have moved it since.
    Command5_Click();
    const bool drawn = runConstruction(false);
    RedrawPic();
    if (!drawn)
        return;  // a run that cannot be computed is told once
    runConstruction(false);
    RedrawPic();
}

void FrmVTO::gonialRecompute()
{
    if (Slider1->value() != tracing::GrowthPeriodNone)
        Command5_Click();
    const bool drawn = runConstruction(true);
    RedrawPic();
    if (!drawn)
        return;
    runConstruction(true);
    RedrawPic();
}

void FrmVTO::Command1_Click()
{
    runConstruction(false);
}

void FrmVTO::Command6_Click()
{
    runConstruction(true);
}

void FrmVTO::Command5_Click()
{
    // The current patient's landmarks, copied as they are; the LS placeholder goes only into the
    // copy, never into the record the patient keeps.
    const qint64 patient = CurrentPatient::id();
    if (patient == 0 || !intake::positionLandmarksOn(CurrentPatient::idText()))
        return;
    tracing::syncWorkingTracing();
    tracing::TracingCopy& working = tracing::FrmPuntiBis();
    working.setPoints(
        tracing::refreshedWorkingCopy(intake::landmarkRecord().landmarks(), working.points()),
        patient);
}

// ---- zoom and redraw ---------------------------------------------------------------------

void FrmVTO::ZoomxP_Click()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const double screenTwips = pixelsToTwips(screen ? screen->geometry().height() : 0);
    if (screenTwips - pixelsToTwips(PIC->height()) <= 2000)
        return;
    ZoomX = ZoomX / 0.95f;
    ZoomY = ZoomX;
    RedrawPic();
}

void FrmVTO::ZoomxM_Click()
{
    ZoomX = ZoomX * 0.95f;
    ZoomY = ZoomX;
    RedrawPic();
}

void FrmVTO::RedrawPic()
{
    PIC->cls();
    const QSize size(qMax(1, qRound(PicLoad->width() * double(ZoomX))),
                     qMax(1, qRound(PicLoad->height() * double(ZoomY))));
    PIC->resize(size);
    if (!PicLoad->hasPicture()) {
        PIC->clearPicture();
        return;
    }
    const QImage source = PicLoad->image();
    PIC->setPicture(source.size() == size
                        ? source
                        : source.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    PIC->update();
}

// ---- the construction --------------------------------------------------------------------

bool FrmVTO::runConstruction(bool gonial)
{
    tracing::ForecastInput in;
    const qint64 patient = CurrentPatient::id();
    tracing::syncWorkingTracing();
    in.working = tracing::FrmPuntiBis().points();
    if (patient != 0 && intake::positionLandmarksOn(CurrentPatient::idText()))
        in.live = intake::landmarkRecord().landmarks();
    in.factor = patients::factorFor(patient).value_or(0);
    tracing::ForecastPanel& panel = in.panel;
    panel.growthPeriod = Slider1->value();
    panel.mode = gonial ? tracing::ForecastMode::GonialAngle : tracing::ForecastMode::MandibleRotation;
    // The boxes hold numbers this form wrote, in its own locale.
    const auto number = [this](const QLineEdit* box) { return boxNumber(box).value_or(0); };
    panel.TextNX = number(TextNX);
    panel.TextBaX = number(TextBaX);
    panel.TextDcX = number(TextDcX);
    panel.TextXIX = number(TextXIX);
    panel.TextPmX = number(TextPmX);
    panel.TextEnX = number(TextEnX);
    if (!TextAX->text().isEmpty())
        panel.TextAX = number(TextAX);
    panel.TextRotmax = number(TextRotmax);
    panel.Textall = number(Textall);
    panel.TextRuota = number(TextRuota);
    panel.TextAngGon = number(TextAngGon);
    panel.TextIncInf = number(TextIncInf);
    panel.TextIncSup = number(TextIncSup);
    panel.TextPocclAX = number(TextPocclAX);
    panel.TextPocclPX = number(TextPocclPX);
    panel.CrescitaPostRotate = number(CrescitaPostRotate);

    const tracing::ForecastRun run = tracing::runForecast(in);
    switch (run.outcome) {
    case tracing::ForecastOutcome::Skipped:
        return true;
    case tracing::ForecastOutcome::Failed:
        if (!(m_oneMessage && m_failureTold))
            Dialogs::msgBox(run.error, MsgButtons::OK, MsgIcon::Exclamation);
        m_failureTold = true;
        return false;
    case tracing::ForecastOutcome::Drawn:
        break;
    }
    tracing::FrmPuntiBis().setPoints(run.working, patient);
    if (TextAX->text().isEmpty() && run.panel.TextAX)
        TextAX->setText(formatOneDecimal(*run.panel.TextAX, m_locale));
    CrescitaPostRotate->setText(formatOneDecimal(run.panel.CrescitaPostRotate, m_locale));
    PicLoad->replay(run.commands);
    return true;
}

std::optional<double> FrmVTO::cranialBaseAngleFromLandmarks() const
{
    if (CurrentPatient::id() == 0 || !intake::positionLandmarksOn(CurrentPatient::idText()))
        return std::nullopt;
    return tracing::posteriorCranialBaseAngle(intake::landmarkRecord().landmarks());
}
