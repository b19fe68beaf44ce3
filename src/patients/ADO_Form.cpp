#include "patients/ADO_Form.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <QScreen>
#include <cmath>

#include "common/Units.h"
#include "imaging/core/DecoderProcess.h"
#include "intake/port/ImageWindowPort.h"
#include "patients/PatientTexts.h"
#include "patients/StoredDrawing.h"
#include "patients/core/CardRules.h"
#include "patients/core/DrawingRules.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmFind.h"
#include "patients/frmInizio.h"
#include "patients/frmScheda.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsLinks.h"
#include "patients/port/ProgramEnd.h"
#include "platform/Clipboard.h"
#include "platform/CommandWait.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/LinePrinter.h"
#include "platform/PictureFile.h"
#include "platform/PlatformTexts.h"
#include "tracing/port/TracingPort.h"
#include "platform/TextLabel.h"

using namespace quendra;
using patients::DrawMode;
namespace T = quendra::patients::texts;

namespace {

constexpr int kButtonHeight = 450;  // twips
constexpr int kLeftColumn = 240;
constexpr int kTileSize = 32;       // pixels
const QColor kDesignColour(0xFF, 0, 0);

QIcon modeIcon(DrawMode mode)
{
    QImage img(24, 24, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::black, 1.5));
    switch (mode) {
    case DrawMode::Select: {
        QPolygonF arrow{{6, 3}, {6, 19}, {10, 15}, {13, 21}, {15, 20}, {12, 14}, {18, 14}};
        p.setBrush(Qt::white);
        p.drawPolygon(arrow);
        break;
    }
    case DrawMode::Line: p.drawLine(4, 20, 20, 4); break;
    case DrawMode::Rectangle: p.drawRect(4, 6, 16, 12); break;
    case DrawMode::Bezier: {
        QPainterPath c(QPointF(3, 20));
        c.cubicTo(6, 0, 16, 24, 21, 4);
        p.drawPath(c);
        break;
    }
    case DrawMode::Rotate: {
        p.drawArc(QRectF(4, 4, 16, 16), 90 * 16, 270 * 16);
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygonF{{12, 1}, {12, 7}, {16, 4}});
        break;
    }
    }
    return QIcon(QPixmap::fromImage(img));
}

void paintButton(QPushButton* b, const QColor& c)
{
    b->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;").arg(c.name()));
}

}  // namespace


ADO_Form::ADO_Form()
{
    setWindowTitle(T::DrawCaption);
    auto* central = new QWidget(this);
    central->setMouseTracking(true);
    setCentralWidget(central);

    mnuPrintSetup = menuBar()->addAction(T::DrawPrintSetup);
    mnuPrint = menuBar()->addAction(T::DrawPrint);

    // the button columns: as wide as their longest caption needs
    auto column = [&](std::initializer_list<std::pair<HoverButton**, QString>> buttons, int left,
                      std::initializer_list<int> tops) {
        int width = twipsToPx(1800);
        std::vector<HoverButton*> made;
        auto top = tops.begin();
        for (const auto& [slot, caption] : buttons) {
            auto* b = new HoverButton(caption, central);
            width = std::max(width, b->fontMetrics().horizontalAdvance(caption.trimmed()) + 20);
            b->move(left, twipsToPx(*top++));
            made.push_back(b);
            *slot = b;
        }
        for (HoverButton* b : made)
            b->resize(width, twipsToPx(kButtonHeight));
        return left + width;
    };
    const int leftRight = column({{&cmdLoadPicture, T::DrawLoadPicture},
                                  {&cmdRemoveRx, T::DrawRemoveRx},
                                  {&cmdSaveMetafile, T::DrawSaveMetafile},
                                  {&cmdRemoveObject, T::DrawRemoveObject},
                                  {&cmdClear, T::DrawClear},
                                  {&cmdMainForm, T::DrawMainForm},
                                  {&cmdExit, T::DrawExit},
                                  {&cmdSetColour, T::DrawSetColour},
                                  {&cmdDuplicateVto, T::DrawDuplicateVto},
                                  {&cmdStoreSuperimposition, T::DrawStoreSuperimposition},
                                  {&cmdSaveDrowing, T::DrawSave},
                                  {&HoverButton8, T::DrawLoadFirst}},
                                 twipsToPx(kLeftColumn),
                                 {720, 1260, 1800, 2340, 2880, 3420, 3960, 5520, 6060, 6600, 7140, 7680});
    cmdRemoveObject->setToolTip(T::DrawRemoveObjectTip);
    const int secondLeft = leftRight + 8;
    const int secondRight = column({{&cmdVto, T::DrawVto},
                                    {&cmdLoadSuperimposition, T::DrawLoadSuperimposition},
                                    {&cmdFindDrowing, T::DrawFind}},
                                   secondLeft, {6600, 7140, 7680});

    // the colour and thickness, between "Exit" and "Set Color/Thickness"
    frameColour = new QGroupBox(T::DrawColourFrame, central);
    frameColour->setGeometry(twipsToPx(kLeftColumn), twipsToPx(4500), leftRight - twipsToPx(kLeftColumn),
                             twipsToPx(900));
    CmdColore = new QPushButton(frameColour);
    CmdColore->setGeometry(10, 24, 28, 24);
    m_lineColour = kDesignColour;
    paintButton(CmdColore, m_lineColour);
    Text1 = new QLineEdit(T::DrawThicknessStart, frameColour);
    Text1->setGeometry(48, 24, 36, 24);

    // the drawing modes, in the second column
    auto modeButton = [&](DrawMode mode, const QString& tip, int top) {
        auto* b = new QToolButton(central);
        b->setIcon(modeIcon(mode));
        b->setIconSize(QSize(24, 24));
        b->setToolTip(tip);
        b->setGeometry(secondLeft, twipsToPx(top), 32, 32);
        connect(b, &QToolButton::clicked, this, [this, mode] { setDrawMode(mode); });
        return b;
    };
    cmdPuntatore = modeButton(DrawMode::Select, T::DrawPointer, 720);
    cmdEdit[11] = modeButton(DrawMode::Select, T::DrawPointer, 1260);
    cmdEdit[1] = modeButton(DrawMode::Line, T::DrawLine, 1800);
    cmdEdit[2] = modeButton(DrawMode::Rectangle, T::DrawRectangle, 2340);
    Command16 = modeButton(DrawMode::Bezier, T::DrawBezier, 2880);
    CmdRuotaOrario = modeButton(DrawMode::Rotate, T::DrawRotate, 3420);

    Slider1 = new QSlider(Qt::Horizontal, central);
    Slider1->setRange(1, 10);
    Slider1->setPageStep(1);
    Slider1->setToolTip(T::DrawZoomTip);
    Slider1->setGeometry(secondLeft, twipsToPx(4140), std::max(secondRight - secondLeft, 100), 24);

    // the palette, one column
    const int paletteLeft = std::max(secondRight, secondLeft + 100) + 12;
    int tileTop = twipsToPx(720);
    for (int tile : {1, 2, 4, 3, 5, 8, patients::kTextTile}) {
        TextLabel* l = new TextLabel(central);
        l->setPixmap(QPixmap::fromImage(patients::paletteTile(tile, kTileSize)));
        l->setGeometry(paletteLeft, tileTop, kTileSize, kTileSize);
        // the last tooth tile (8) has no tool tip of its own
        if (tile == patients::kTextTile)
            l->setToolTip(T::DrawTextTileTip);
        else if (tile != 8)
            l->setToolTip(T::DrawTileTip);
        l->setCursor(Qt::OpenHandCursor);
        l->installEventFilter(this);
        rbnTools[tile] = l;
        tileTop += twipsToPx(620);
    }
    mdrIcon = new TextLabel(central);
    mdrIcon->setGeometry(paletteLeft, tileTop + 8, twipsToPx(495), twipsToPx(495));
    mdrIcon->setToolTip(T::DrawIconTip);
    mdrIcon->setAlignment(Qt::AlignCenter);

    // the patient's labels above the canvas
    const int canvasLeft = paletteLeft + kTileSize + 16;
    // in a row that grows with the names, so a long name is shown whole
    auto* names = new QWidget(central);
    names->setGeometry(canvasLeft, twipsToPx(200), 1200, 24);
    auto* row = new QHBoxLayout(names);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    Label1 = new TextLabel(names);
    Label2 = new TextLabel(names);
    Label3 = new TextLabel(names);
    for (TextLabel* l : {Label1, Label2, Label3})
        row->addWidget(l);
    row->addStretch(1);
    Text2 = new QLineEdit(central);
    Text2->hide();

    DrawCanvas1 = new DrawCanvas(central);
    DrawCanvas1->move(canvasLeft, twipsToPx(720));
    DrawCanvas1->resize(640, 480);

    connect(cmdLoadPicture, &QPushButton::clicked, this, &ADO_Form::LoadPicture);
    connect(cmdRemoveRx, &QPushButton::clicked, this, &ADO_Form::RemoveRx);
    connect(cmdSaveMetafile, &QPushButton::clicked, this, &ADO_Form::SaveMetafile);
    connect(cmdRemoveObject, &QPushButton::clicked, this, &ADO_Form::RemoveObject);
    connect(cmdClear, &QPushButton::clicked, this, &ADO_Form::ClearCanvas);
    connect(cmdMainForm, &QPushButton::clicked, this, &ADO_Form::MainForm);
    connect(cmdExit, &QPushButton::clicked, this, &ADO_Form::ExitEditor);
    connect(cmdSetColour, &QPushButton::clicked, this, &ADO_Form::SetColorThickness);
    connect(cmdDuplicateVto, &QPushButton::clicked, this, &ADO_Form::DuplicateForVto);
    connect(cmdStoreSuperimposition, &QPushButton::clicked, this, &ADO_Form::StoreSuperimposition);
    connect(cmdSaveDrowing, &QPushButton::clicked, this, &ADO_Form::SaveDrowing);
    connect(HoverButton8, &QPushButton::clicked, this, &ADO_Form::LoadFirstDrowing);
    connect(cmdVto, &QPushButton::clicked, this, &ADO_Form::Vto);
    connect(cmdLoadSuperimposition, &QPushButton::clicked, this, &ADO_Form::LoadSuperimposition);
    connect(cmdFindDrowing, &QPushButton::clicked, this, &ADO_Form::FindDrowing);
    connect(CmdColore, &QPushButton::clicked, this, &ADO_Form::ChooseColour);
    connect(Text1, &QLineEdit::textChanged, this, &ADO_Form::thicknessChanged);
    connect(Slider1, &QSlider::valueChanged, this, &ADO_Form::zoomTo);
    connect(mnuPrintSetup, &QAction::triggered, this, &ADO_Form::PrintSetup);
    connect(mnuPrint, &QAction::triggered, this, &ADO_Form::Print);
    connect(DrawCanvas1, &DrawCanvas::rightClicked, this, &ADO_Form::canvasRightClick);
    connect(DrawCanvas1, &DrawCanvas::deletePressed, this, [this] { DrawCanvas1->drawing().deleteSelection(); });
    connect(DrawCanvas1, &DrawCanvas::tileDropped, this,
            [this](int tile, QPoint at) { DrawObject(tile, at.x(), at.y()); });
    connect(DrawCanvas1, &DrawCanvas::textDoubleClicked, this, [this](int number) {
        const patients::DrawingItem* item = DrawCanvas1->drawing().item(number);
        if (!item)
            return;
        const InputBoxResult r = Dialogs::inputBox(T::DrawEditTextPrompt, T::DrawCaption, item->text);
        if (!r.cancelled && !r.text.isEmpty())
            DrawCanvas1->drawing().setText(number, r.text);
    });

    connect(&DrawCanvas1->drawing(), &patients::CanvasDrawing::changed, this, [this] {
        ++m_revision;
        if (patientBinding)
            showWhoseDrawing();  // a line drawn while no patient is current makes the drawing its patient's work
    });
    // A drawing not saved is the user's: before the editor starts anew for another patient, the
    // user says whether it is saved for its own patient, discarded, or kept there. Nobody's
    // drawing is asked about (discard or keep) by the roads that would take it away and at the
    // program's end; a change of patient leaves it as it is.
    patients::UnsavedWork drawing;
    drawing.pending = [this] { return hasUnsavedDrawing() && !DrawCanvas1->drawing().isEmpty(); };
    drawing.pendingForNobody = [this] { return holdsNobodysDrawing(); };
    drawing.ask = [this](qint64 own, patients::UnsavedMoment when) { return askAboutUnsaved(own, when); };
    drawing.store = [this](qint64 own) { return storeFor(own, false); };
    drawing.stayed = [this](qint64) { showWhoseDrawing(); };
    patientBinding =
        new patients::PatientBinding(this, std::move(drawing), [this](qint64 current) { startFor(current); });
    // the card's boxes change the current patient to none and back without an announcement
    connect(&patients::currentPatient(), &patients::CurrentPatientModel::changed, this, [this] { showWhoseDrawing(); });
    m_storedDecodes = new imaging::PendingDecodes(this);
    resize(1024, 700);
    setWindowState(Qt::WindowMaximized);
}

ADO_Form::~ADO_Form()
{
    abandonStoredDrawing();
}


void ADO_Form::onLoad()
{
    if (auto* card = Forms::ifLoaded<frmScheda>())
        setWindowIcon(card->windowIcon());
    layoutCanvas();
    DrawCanvas1->drawing().setPen(kDesignColour, Text1->text().toInt());
    DrawCanvas1->setEditMode(DrawMode::Select);
    DrawCanvas1->setBackgroundColour(Qt::white);
}

void ADO_Form::onActivate()
{
    mayHandOn();
    showPatientNames();
}

void ADO_Form::showPatientNames()
{
    // the names of the patient whose drawing this is, by name and ID, wherever the editor was
    // opened from (an editor kept on its own patient goes on naming that one); nobody's names none
    if (!patientBinding->isBound()) {
        for (TextLabel* l : {Label1, Label2, Label3})
            l->clear();
        return;
    }
    if (!patientBinding->isCurrent())
        return;
    Label1->setText(CurrentPatient::firstName());
    Label2->setText(CurrentPatient::surname());
    Label3->setText(CurrentPatient::idText());
}

void ADO_Form::startFor(qint64 patient)
{
    // the previous patient's stored drawing, still being decoded, is no longer wanted here
    abandonStoredDrawing();
    // A drawing begun while no patient was current (the free image window's) is nobody's: it
    // never becomes the drawing of the patient made current later.
    if (!patientBinding->isBound() && !DrawCanvas1->drawing().isEmpty()) {
        showWhoseDrawing();
        return;
    }
    emptyFor(patient);
}

void ADO_Form::emptyFor(qint64 patient, const QString& firstName, const QString& surname)
{
    abandonStoredDrawing();
    // nothing of the previous patient's (or nobody's) drawing stays to be stored or simulated
    // for this one
    DrawCanvas1->drawing().clear();
    DrawCanvas1->drawing().setPicture(QImage());
    Text2->clear();
    markSaved();
    patientBinding->bindTo(patient);
    showPatientNames();
    if (patient != 0 && !patientBinding->isCurrent()) {
        Label1->setText(firstName);
        Label2->setText(surname);
        Label3->setText(QString::number(patient));
    }
    showWhoseDrawing();
}

bool ADO_Form::holdsNobodysDrawing() const
{
    return !patientBinding->isBound() && hasUnsavedDrawing() && !DrawCanvas1->drawing().isEmpty();
}

bool ADO_Form::settleNobodysDrawing()
{
    if (!holdsNobodysDrawing() || patientBinding->settleUnsavedWork())
        return true;
    showWhoseDrawing();
    return false;
}

bool ADO_Form::mayHandOn()
{
    patientBinding->sync();
    showWhoseDrawing();
    return !patientBinding->standsOnAnother();
}

bool ADO_Form::followCurrentPatient()
{
    patients::CurrentPatientModel& model = patients::currentPatient();
    model.ensurePositioned();
    const qint64 now = model.patientId();
    // the current patient's data never goes into nobody's drawing: the editor becomes his first
    if (now != 0 && !patientBinding->isBound()) {
        if (!settleNobodysDrawing())
            return false;
        emptyFor(now);
    }
    return mayHandOn();
}

bool ADO_Form::followPicturesPatient(qint64 patient, const QString& firstName, const QString& surname)
{
    if (patient == 0) {
        // nobody's picture: the editor becomes nobody's (a patient's drawing asked about first);
        // one nobody's already goes on with what it holds
        if (!patientBinding->isBound())
            return true;
        if (!patientBinding->settleUnsavedWork()) {
            showWhoseDrawing();
            return false;
        }
        emptyFor(0);
        return true;
    }
    patients::currentPatient().ensurePositioned();
    if (patient == patients::currentPatient().patientId())
        return followCurrentPatient();
    if (!patientBinding->isBound()) {
        if (!settleNobodysDrawing())
            return false;
        emptyFor(patient, firstName, surname);
        return true;
    }
    if (!patientBinding->followTo(patient)) {
        showWhoseDrawing();
        return false;
    }
    Label1->setText(firstName);
    Label2->setText(surname);
    Label3->setText(QString::number(patient));
    showWhoseDrawing();
    return true;
}

QString ADO_Form::namedFor(qint64 patient) const
{
    if (patient != 0 && patient == patients::currentPatient().patientId())
        return patients::patientNamed(CurrentPatient::firstName(), CurrentPatient::surname(), patient);
    return patients::patientNamed(Label1->text(), Label2->text(), patient);
}

QString ADO_Form::drawingsPatient() const
{
    return patients::patientNamed(Label1->text(), Label2->text(), patientBinding->patient());
}

void ADO_Form::showWhoseDrawing()
{
    // staying on its own patient while another is current, the editor says whose drawing it is
    // in its title as in its names
    if (!patientBinding->standsOnAnother()) {
        setWindowTitle(T::DrawCaption);
        return;
    }
    if (Label3->text().isEmpty())
        Label3->setText(QString::number(patientBinding->patient()));
    setWindowTitle(T::DrawCaptionFor.arg(T::DrawCaption, drawingsPatient()));
}

patients::UnsavedChoice ADO_Form::askAboutUnsaved(qint64 own, patients::UnsavedMoment when)
{
    if (own == 0) {
        // nobody's drawing: no patient to store it for
        const UnsavedAnswer answer =
            Dialogs::askUnsaved({.window = T::DrawCaption,
                                 .patient = QString(),
                                 .text = T::DrawNobodysQuestion,
                                 .endingProgram = when == patients::UnsavedMoment::ProgramEnd,
                                 .forNobody = true});
        if (answer != UnsavedAnswer::Discard)
            return patients::UnsavedChoice::Stay;
        markSaved();  // what the road leaves of it is asked about no more
        return patients::UnsavedChoice::Discard;
    }
    const QString whose = patients::patientNamed(Label1->text(), Label2->text(), own);
    switch (Dialogs::askUnsaved({.window = T::DrawCaption,
                                 .patient = whose,
                                 .text = T::DrawUnsavedQuestion.arg(whose),
                                 .endingProgram = when == patients::UnsavedMoment::ProgramEnd})) {
    case UnsavedAnswer::Store: return patients::UnsavedChoice::Store;
    case UnsavedAnswer::Discard: return patients::UnsavedChoice::Discard;
    case UnsavedAnswer::Stay: break;
    }
    return patients::UnsavedChoice::Stay;
}

void ADO_Form::onUnload(bool& cancel)
{
    // the close box takes nobody's drawing away with the editor: the user says so first (a
    // patient's drawing goes as it always has; the program's end asks about both)
    if (!programEnding() && !settleNobodysDrawing()) {
        cancel = true;
        return;
    }
    abandonStoredDrawing();
    if (programEnding())
        return;
    // the finder only lays drawings over this editor's canvas: it goes with it, so that a pick
    // made after the editor is gone cannot land in an editor nobody sees
    if (auto* finder = Forms::ifLoaded<frmFind>())
        Forms::unload(*finder);
    // the user is never left without a window: back where the editor was opened from
    if (m_returnTo)
        m_returnTo();
    else
        Forms::show<frmInizio>();
}

void ADO_Form::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    layoutCanvas();
}

void ADO_Form::layoutCanvas()
{
    if (!DrawCanvas1)
        return;
    const QWidget* central = centralWidget();
    const int top = DrawCanvas1->y();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->geometry().height() : 768;
    const int height = std::min(screenHeight - screenHeight / 6, central->height() - top - 8);
    const int width = central->width() - DrawCanvas1->x() - 8;
    DrawCanvas1->resize(std::max(width, 200), std::max(height, 150));
}

// ---------------------------------------------------------------------------------- pictures

namespace {

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1);
}

}  // namespace

bool ADO_Form::setCanvasPicture(const QImage& picture)
{
    patients::CanvasDrawing& d = DrawCanvas1->drawing();
    if (d.setPicture(picture))
        return true;
    Dialogs::msgBox(T::DrawPictureTooLarge.arg(megabytes(d.picturesCostWith(picture, true)),
                                               megabytes(patients::drawingPicturesCap())),
                    MsgButtons::OK, MsgIcon::Exclamation);
    return false;
}

bool ADO_Form::addStoredPicture(const QByteArray& bytes, QString* why, bool replace)
{
    // read as every road reads a stored drawing (the tracing form's background too); the user
    // waits for it, with the box with Stop if it is long
    const patients::StoredDrawingRead read = patients::readStoredDrawing(DrawCanvas1->drawing(), bytes, replace);
    if (why)
        *why = read.why;
    return read.state == patients::StoredDrawingRead::State::Shown;
}

void ADO_Form::openStoredDrawing(const QByteArray& bytes, bool superimposition, bool replace, bool savedOnceShown)
{
    // one at a time: one asked for before is placed first, as it would have been
    settleStoredDrawing();
    PendingStored p;
    p.bytes = bytes;
    p.superimposition = superimposition;
    p.replace = replace;
    p.savedOnceShown = savedOnceShown;
    p.patient = patientBinding->patient();
    p.revision = m_revision;
    p.ticket = m_storedDecodes->run([this, bytes]() -> imaging::PendingDecodes::Delivery {
        // (only what is handed on is built here: the editor is reached on its own thread)
        patients::StoredDrawingDecoded decoded = patients::decodeStoredDrawing(bytes);
        return [this, decoded = std::move(decoded)](quint64 ticket) { storedDrawingDecoded(ticket, decoded); };
    });
    m_stored = p;
}

void ADO_Form::storedDrawingDecoded(quint64 ticket, const patients::StoredDrawingDecoded& decoded)
{
    if (!m_stored || m_stored->ticket != ticket)
        return;  // abandoned, or settled meanwhile
    const PendingStored p = std::move(*m_stored);
    m_stored.reset();
    placeStoredDrawing(p, decoded);
}

void ADO_Form::placeStoredDrawing(const PendingStored& p, patients::StoredDrawingDecoded decoded)
{
    // what the user drew while it was decoded stays: the stored drawing is laid over it (what it
    // holds stored alike with what the editor holds is not laid a second time)
    const bool untouched = m_revision == p.revision;
    const std::vector<patients::DrawingItem> storedObjects = decoded.objects;
    const patients::StoredDrawingRead read =
        patients::placeStoredDrawing(DrawCanvas1->drawing(), std::move(decoded), p.replace && untouched);
    const patients::DrawingField field = patients::drawingField(p.superimposition);
    if (read.state == patients::StoredDrawingRead::State::Shown) {
        // seen: what is stored there may be stored over
        patients::seenDrawings().seen(p.patient, field, p.bytes);
        // the patient's drawing shown on an untouched editor, or an editor left holding exactly
        // the stored drawing, holds nothing to store
        if ((p.savedOnceShown && untouched) ||
            (!p.superimposition && DrawCanvas1->drawing().holdsExactly(storedObjects)))
            markSaved();
        return;
    }
    // not seen as it is stored now: a store over it asks first
    patients::seenDrawings().notShown(p.patient, field, p.bytes, read.why);
    Dialogs::msgBox(patients::storedDrawingNotShown({patients::StoredDrawingRead::State::NotShown, read.why}),
                    MsgButtons::OK, MsgIcon::Exclamation);
}

void ADO_Form::settleStoredDrawing()
{
    if (!m_stored)
        return;
    const PendingStored p = std::move(*m_stored);
    m_stored.reset();
    m_storedDecodes->abandon(p.ticket);  // (the background's process ends: it is decoded here instead)
    placeStoredDrawing(p, patients::decodeStoredDrawing(p.bytes));  // (the user waits, with Stop)
}

void ADO_Form::abandonStoredDrawing()
{
    if (!m_stored)
        return;
    m_storedDecodes->abandon(m_stored->ticket);
    m_stored.reset();
}

void ADO_Form::DrawObject(int objectType, int x, int y)
{
    patients::CanvasDrawing& d = DrawCanvas1->drawing();
    const QPointF at = DrawCanvas1->toDrawing(QPointF(x, y));
    int inserted = 0;
    if (patients::isStencilTile(objectType))
        inserted = d.addOutline(patients::toothStencil(patients::stencilOfTile(objectType)), kDesignColour, 1);
    else if (objectType == patients::kTextTile)
        inserted = d.addText(at, T::DrawNewText);
    if (inserted < patients::CanvasDrawing::kFirstNumber)
        return;
    const patients::DrawingItem* item = d.item(inserted);
    d.moveObject(inserted, patients::centringOffset(item->bounds(), at));
}

// ---------------------------------------------------------------------------------- commands

void ADO_Form::LoadPicture()
{
    const FileDialogResult f = Dialogs::openFile({.filter = T::DrawPictureFilter});
    if (!f.accepted)
        return;
    const PictureResult r = readPictureFile(f.fileName);
    if (r.ok()) {
        setCanvasPicture(r.image);
        return;
    }
    // A picture larger than a picture may be, in the drawing's words with the cap (a file past
    // the cap is refused before a byte of it is read: no decode gave a reason); every other
    // refusal (damaged, a decode past its time, a decoder that ended) in the words of every
    // road, a stop by the user told nothing.
    if (r.status == PictureLoad::TooLarge
        && (r.gate == imaging::PictureGate::TooLarge || r.gate == imaging::PictureGate::Invalid)) {
        Dialogs::msgBox(T::DrawFileTooLarge.arg(megabytes(patients::drawingPicturesCap())), MsgButtons::OK,
                        MsgIcon::Exclamation);
        return;
    }
    tellRefusedPicture(r.status == PictureLoad::Stopped ? imaging::PictureGate::Stopped : r.gate, T::InvalidImage);
}

void ADO_Form::RemoveRx()
{
    if (Dialogs::msgBox(T::DrawSure, MsgButtons::YesNo, MsgIcon::None, T::DrawSureTitle) != MsgResult::Yes)
        return;
    DrawCanvas1->drawing().removeRadiograph();
}

void ADO_Form::SaveMetafile()
{
    const FileDialogResult f = Dialogs::saveFile({.filter = T::DrawMetafileFilter});
    if (!f.accepted)
        return;
    QSaveFile file(f.fileName);
    const QByteArray emf = DrawCanvas1->drawing().toEmf();
    if (!file.open(QIODevice::WriteOnly) || file.write(emf) != emf.size() || !file.commit())
        Dialogs::msgBox(T::DrawMetafileNotWritten.arg(file.errorString()), MsgButtons::OK, MsgIcon::Critical);
}

void ADO_Form::RemoveObject()
{
    if (Dialogs::msgBox(T::DrawSureObject, MsgButtons::YesNo, MsgIcon::None, T::DrawSureTitle) != MsgResult::Yes)
        return;
    DrawCanvas1->drawing().deleteSelection();
}

void ADO_Form::ClearCanvas()
{
    if (Dialogs::msgBox(T::DrawSure, MsgButtons::YesNo, MsgIcon::None, T::DrawSureTitle) != MsgResult::Yes)
        return;
    DrawCanvas1->drawing().clear();
}

void ADO_Form::MainForm()
{
    // the image window is the current patient's: a drawing kept for another stays here
    if (!mayHandOn())
        return;
    // the picture the image window holds is asked about before the clipboard is touched
    if (!imagewindow::mayTakePicture())
        return;
    if (Clipboard::setImage(DrawCanvas1->drawing().render()) == ClipboardStatus::Busy) {
        Dialogs::msgBox(platform::texts::ClipboardBusy);
        return;
    }
    imagewindow::showWithClipboardPicture();
    Forms::hide(*this);
    imagewindow::setPatientNames(Label1->text(), Label2->text());
}

void ADO_Form::ExitEditor()
{
    Forms::hide(*this);
    Forms::show<frmInizio>();
}

void ADO_Form::SetColorThickness()
{
    patients::CanvasDrawing& d = DrawCanvas1->drawing();
    d.setPen(m_lineColour, Text1->text().toInt());
    d.styleSelection();
}

void ADO_Form::DuplicateForVto()
{
    // the copy is made for the current patient's simulation: a drawing kept for another stays
    // as it is
    if (!mayHandOn())
        return;
    // a copied picture is stored as a picture of its own: copies past the drawing's budget are refused
    if (!DrawCanvas1->drawing().selectionCopyFits()) {
        Dialogs::msgBox(T::DrawCopiesTooLarge.arg(megabytes(patients::drawingPicturesCap())), MsgButtons::OK,
                        MsgIcon::Exclamation);
        return;
    }
    // the selection stays where it is in blue; its red copy lies 10 units to the right and down
    DrawCanvas1->drawing().duplicateSelection(QColor(0, 0, 0xFF), QColor(0xFF, 0, 0), QPointF(10, 10));
    setDrawMode(DrawMode::Select);
}

bool ADO_Form::storeRefused()
{
    if (card::isReservedId(CurrentPatient::idText())) {
        Dialogs::msgBox(T::ReservedRecord);
        return true;
    }
    // A drawing kept for its own patient while another (or nobody) is current is never stored
    // on the current one. The refusal is this click's one box and says how to go on; it is not
    // followed by the question about the drawing, which would offer at once what the refusal
    // just declined. The drawing stays as it is, named for its patient.
    if (patientBinding->isBound() && !patientBinding->isCurrent()) {
        Dialogs::msgBox(T::DrawBelongsTo.arg(drawingsPatient()), MsgButtons::OK, MsgIcon::Critical);
        showWhoseDrawing();
        return true;
    }
    return false;
}

bool ADO_Form::storeOnPatient(bool superimposition)
{
    if (storeRefused())
        return false;
    if (!patientBinding->isBound()) {
        // nobody's drawing: this store is the one road that makes it a patient's, the one current
        // now; with none current it is stored nowhere
        patients::currentPatient().ensurePositioned();
        const qint64 now = patients::currentPatient().patientId();
        if (now == 0) {
            Dialogs::msgBox(T::DrawNoPatientToStore, MsgButtons::OK, MsgIcon::Exclamation);
            return false;
        }
        if (!storeFor(now, superimposition))
            return false;
        if (!superimposition) {
            patientBinding->bindTo(now);
            showPatientNames();
            showWhoseDrawing();
        }
        return true;
    }
    if (!patientBinding->isCurrent() && (!patientBinding->sync() || !patientBinding->isCurrent())) {
        Dialogs::msgBox(T::DrawNotStored, MsgButtons::OK, MsgIcon::Critical);
        return false;
    }
    return storeFor(patientBinding->patient(), superimposition);
}

bool ADO_Form::storeFor(qint64 patient, bool superimposition)
{
    // a stored drawing still being decoded is first shown, or known as not shown
    settleStoredDrawing();
    auto& record = Forms::get<frmCartellaClinica>();
    // a record that could not be left stays where it was, which may be another patient: the
    // drawing goes nowhere but onto its own patient
    const auto onPatient = [&record, patient] {
        if (record.Data1->seekKey(patient) && record.recordPatient() == patient)
            return true;
        if (record.Data1->lastError().number == DataError::None)  // (an engine failure was told)
            Dialogs::msgBox(T::DrawNotStored, MsgButtons::OK, MsgIcon::Critical);
        return false;
    };
    if (!onPatient())
        return false;
    PictureHolder* holder = superimposition ? record.ImgSovr : record.imgDisegno1;
    // one the user has not seen in this run is replaced only when he says so (the record may
    // have followed the current patient while he was asked)
    const patients::DrawingField field = patients::drawingField(superimposition);
    if (!patients::mayReplaceStoredDrawing(patient, namedFor(patient), field, holder->storedPictureBytes(),
                                           T::DrawReplacedByDrawing) ||
        (record.recordPatient() != patient && !onPatient()))
        return false;
    // (the holder is handed the drawing as the editor shows it: nothing to decode, which matters
    // at the program's end, when no decoder starts)
    const QByteArray svg = DrawCanvas1->drawing().toSvg();
    if (!record.Data1->hasCurrentRecord() || !holder->setPictureBytes(svg, DrawCanvas1->drawing().render())) {
        Dialogs::msgBox(T::DrawNotStored, MsgButtons::OK, MsgIcon::Critical);
        return false;
    }
    if (!record.Data1->UpdateRecord()) {
        // the record's data control has told why; the record shows what it holds
        record.Data1->CancelUpdate();
        return false;
    }
    if (!superimposition)
        markSaved();
    patients::seenDrawings().seen(patient, field, svg);
    // the record, moved to this patient for the store, goes back to the current one
    record.patientBinding->sync();
    return true;
}

void ADO_Form::StoreSuperimposition()
{
    if (storeRefused())
        return;
    if (Dialogs::msgBox(T::DrawStoreQuestion, MsgButtons::YesNo, MsgIcon::None, T::DrawStoreTitle) != MsgResult::Yes)
        return;
    storeOnPatient(true);
}

void ADO_Form::SaveDrowing()
{
    if (storeRefused())
        return;
    if (Dialogs::msgBox(T::DrawStoreQuestion, MsgButtons::YesNo, MsgIcon::None, T::DrawStoreTitle) != MsgResult::Yes)
        return;
    storeOnPatient(false);
}

QByteArray ADO_Form::patientsDrawing(bool superimposition)
{
    // an editor kept on another patient's drawing takes nothing of the current patient's
    if (!followCurrentPatient())
        return {};
    auto& record = Forms::get<frmCartellaClinica>();
    // not positioned on the current patient: no drawing of his (never another patient's)
    if (!record.Data1->seekKey(CurrentPatient::idText()))
        return {};
    return (superimposition ? record.ImgSovr : record.imgDisegno1)->storedPictureBytes();
}

void ADO_Form::LoadFirstDrowing()
{
    // the current patient's drawing: an editor kept on another patient's does nothing
    if (!followCurrentPatient())
        return;
    // a superimposition of tracings in progress ends here
    tracing::dropSuperimposition();
    const QByteArray stored = patientsDrawing();
    if (!stored.isEmpty()) {
        // shown on an untouched editor, the stored drawing is what the editor holds as stored
        openStoredDrawing(stored, false, false, !hasUnsavedDrawing());
        return;
    }
    if (Dialogs::msgBox(T::DrawNoFirst, MsgButtons::YesNo) == MsgResult::Yes)
        LoadPicture();
}

void ADO_Form::Vto()
{
    // the simulation is the current patient's: another patient's drawing never goes there
    if (!mayHandOn())
        return;
    const QImage drawing = DrawCanvas1->drawing().render();
    // the simulation takes the drawing from the clipboard again later; it stays there
    Clipboard::clear();
    Clipboard::setImage(drawing);
    // (nobody's drawing goes as nobody's: the simulation names no patient for it)
    patients::links::openSimulation(drawing, patientBinding->patient());
    Forms::hide(*this);
}

void ADO_Form::LoadSuperimposition()
{
    if (!followCurrentPatient())
        return;
    // what "Store Superimposition" stored
    const QByteArray stored = patientsDrawing(true);
    if (stored.isEmpty()) {
        Dialogs::msgBox(T::DrawNoStored);
        return;
    }
    openStoredDrawing(stored, true);
}

void ADO_Form::FindDrowing()
{
    frmFind& finder = Forms::get<frmFind>();
    // beside the editor, over the right side of its canvas
    const QRect g = frameGeometry();
    finder.move(std::max(g.x(), g.right() - finder.width() - 16), g.y() + 80);
    Forms::show(finder);
}

void ADO_Form::ChooseColour()
{
    const ColorDialogResult c = Dialogs::color(m_lineColour);
    if (!c.accepted)
        return;
    m_lineColour = c.color;
    paintButton(CmdColore, m_lineColour);
}

void ADO_Form::PrintSetup()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>();
    if (Dialogs::print(*m_printer))
        keepMinimumMargins(*m_printer);
}

void ADO_Form::Print()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>();
        keepMinimumMargins(*m_printer);
    }
    QPrinter& printer = *m_printer;
    const patients::CanvasDrawing& d = DrawCanvas1->drawing();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPainter painter;
    if (!painter.begin(&printer)) {
        QApplication::restoreOverrideCursor();
        const QString where = printerDestination(printer);
        // A printer that failed to open stays busy with the failed job and refuses another choice:
        // a fresh one with the same choices lets "Print Setup" choose again.
        renewPrinter();
        Dialogs::msgBox(platform::texts::PrinterNotOpened + where, MsgButtons::OK, MsgIcon::Critical);
        return;
    }
    const patients::DrawingPrintPlacement at =
        patients::drawingPrintPlacement(d.extent(), printer.resolution(), printer.paperRect(QPrinter::DevicePixel),
                                        printer.pageRect(QPrinter::DevicePixel));
    painter.translate(at.origin);
    painter.scale(at.scale, at.scale);
    painter.setFont(QFont(QStringLiteral("Arial"), 16));
    d.paint(painter);
    const bool ok = painter.end() && printer.printerState() != QPrinter::Error;
    QApplication::restoreOverrideCursor();
    if (!ok) {
        renewPrinter();
        Dialogs::msgBox(platform::texts::PrintFailed, MsgButtons::OK, MsgIcon::Critical);
    }
}

void ADO_Form::renewPrinter()
{
    auto fresh = std::make_unique<QPrinter>();
    if (m_printer) {
        fresh->setOutputFormat(m_printer->outputFormat());
        if (m_printer->outputFormat() == QPrinter::PdfFormat)
            fresh->setOutputFileName(m_printer->outputFileName());
        else
            fresh->setPrinterName(m_printer->printerName());
        fresh->setPageLayout(m_printer->pageLayout());
    }
    keepMinimumMargins(*fresh);
    m_printer = std::move(fresh);
}

void ADO_Form::setDrawMode(DrawMode mode)
{
    DrawCanvas1->setEditMode(mode);
}

void ADO_Form::zoomTo(int position)
{
    DrawCanvas1->setZoom(1);
    const patients::ZoomSetting z = patients::zoomForSlider(position);
    DrawCanvas1->setZoom(z.factor);
    DrawCanvas1->setViewMode(z.viewMode);
}

void ADO_Form::canvasRightClick()
{
    DrawCanvas1->setEditMode(patients::modeAfterRightClick(DrawCanvas1->editMode()));
}

void ADO_Form::thicknessChanged(const QString& text)
{
    if (patients::thicknessAccepted(text))
        return;
    Dialogs::msgBox(T::DrawThicknessRange);
    Text1->setText(patients::kThicknessAfterRefusal);
}

// ---------------------------------------------------------------------------------- the palette

bool ADO_Form::eventFilter(QObject* watched, QEvent* event)
{
    int tile = 0;
    for (const auto& [n, label] : rbnTools)
        if (label == watched)
            tile = n;
    if (tile != 0) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->button() == Qt::LeftButton) {
                m_pressedTile = tile;
                m_tilePress = m->position().toPoint() * int(TwipsPerPixel);
            }
        } else if (event->type() == QEvent::MouseMove) {
            auto* m = static_cast<QMouseEvent*>(event);
            const QPoint now = m->position().toPoint() * int(TwipsPerPixel);
            if ((m->buttons() & Qt::LeftButton) && m_pressedTile == tile &&
                (std::abs(now.x() - m_tilePress.x()) >= 100 || std::abs(now.y() - m_tilePress.y()) >= 100)) {
                m_pressedTile = 0;
                startTileDrag(tile);
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_pressedTile = 0;
        }
    }
    return Form::eventFilter(watched, event);
}

void ADO_Form::startTileDrag(int tile)
{
    const QPixmap icon = QPixmap::fromImage(patients::paletteTile(tile, kTileSize));
    mdrIcon->setPixmap(icon);
    rbnTools[tile]->setFrameShape(QFrame::Box);  // kept once dragged
    auto* data = new QMimeData;
    data->setData(kPaletteTileMime, QByteArray::number(tile));
    auto* drag = new QDrag(rbnTools[tile]);
    drag->setMimeData(data);
    drag->setPixmap(icon);
    drag->setHotSpot(QPoint(kTileSize / 2, kTileSize / 2));
    CommandWait::execDrag(*drag, Qt::CopyAction);
}
