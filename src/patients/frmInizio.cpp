/*
 * The start menu, drawn on a background widget. It holds two picture buttons, each a box with an
 * image inside and four hidden edge strips; a caption between them; and a framed panel with a side
 * picture and four command labels. Every mouse event arrives through eventFilter. Events on a
 * picture-button box or its image go to ModuleCool::SetButtonState for the button's look, and a
 * release runs EseguiPulsante. Events on a command label recolour the labels and run its command
 * on a release. Activation restores the label looks and sends the card back to its first record.
 * Each command shows another form and hides the menu.
 */
#include "patients/frmInizio.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>

#include "intake/port/ImageWindowPort.h"
#include "patients/ModuleCool.h"
#include "patients/PatientTexts.h"
#include "patients/port/ProgramEnd.h"
#include "patients/StartPictures.h"
#include "patients/frmCerca.h"
#include "patients/frmElenco.h"
#include "patients/frmInput.h"
#include "patients/frmScheda.h"
#include "patients/frmSplash.h"
#include "patients/ProgramClose.h"
#include "personal/port/PersonalPort.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/TextLabel.h"

using namespace quendra;

namespace {

// The image window on its own, with no patient: its patient buttons off and no patient labels.
void openFreeImageWindow()
{
    // The picture is emptied before the window is shown, so it does not open on whatever it last
    // held.
    imagewindow::emptyPicture();
    imagewindow::showFree();
}

// A strip that paints itself in its palette's window colour. It starts hidden, and the constructor
// makes the four edges of each picture button from these strips.
QWidget* makeLine(QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setAutoFillBackground(true);
    w->hide();
    return w;
}

}  // namespace

// The three text colours of the command labels: teal at rest, darker teal for the labels that are
// not hovered, bright cyan for the hovered one.
QColor frmInizio::normalText()
{
    return QColor(0, 128, 128);
}

QColor frmInizio::dimmedText()
{
    return QColor(0, 64, 64);
}

QColor frmInizio::hoveredText()
{
    return QColor(0, 255, 255);
}

frmInizio::frmInizio()
{
    setWindowTitle(patients::texts::StartCaption);
    setWindowIcon(startpictures::cardIcon());
    // No maximize button; the size is fixed.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    mnuHeading = menuBar()->addAction(patients::texts::MenuHeading);
    mnuAbout = menuBar()->addAction(patients::texts::MenuAbout);
    mnuFirstTime = menuBar()->addAction(patients::texts::MenuFirstTime);
    connect(mnuHeading, &QAction::triggered, this, [this] { heading(); });
    connect(mnuAbout, &QAction::triggered, this, [this] { about(); });
    connect(mnuFirstTime, &QAction::triggered, this, [this] { firstTime(); });

    // Mouse tracking lets moves with no button held reach the filter, which uses moves over the
    // background to undo hover looks.
    m_back = new QWidget(this);
    m_back->setAutoFillBackground(true);
    m_back->setMouseTracking(true);
    m_back->installEventFilter(this);
    setCentralWidget(m_back);

    // The two picture buttons above the frame, and the name of the hovered one between them.
    const QPixmap pictures[2] = {startpictures::imageProcessingButton(), startpictures::methodologyButton()};
    // Index i is stored in both picButton and imgButton, so buttonIndexOf maps either the box or
    // its image back to the same button. Each 64 by 56 box sits at x 40 or x 554; the image is
    // inset 2 pixels; each edge is a 2-pixel strip along one side, for example the bottom at y 54
    // covering rows 54 and 55.
    for (int i = 0; i < 2; ++i) {
        auto* box = new QWidget(m_back);
        box->setMouseTracking(true);
        box->setGeometry(i == 0 ? 40 : 554, 18, 64, 56);
        box->installEventFilter(this);
        picButton.add(i, box);
        TextLabel* img = new TextLabel(box);
        img->setPixmap(pictures[i]);
        img->setAlignment(Qt::AlignCenter);
        img->setGeometry(2, 2, 60, 52);
        img->setMouseTracking(true);
        img->installEventFilter(this);
        imgButton.add(i, img);
        linTop.add(i, makeLine(box))->setGeometry(0, 0, 64, 2);
        linLeft.add(i, makeLine(box))->setGeometry(0, 0, 2, 56);
        linBottom.add(i, makeLine(box))->setGeometry(0, 54, 64, 2);
        linRight.add(i, makeLine(box))->setGeometry(62, 0, 2, 56);
    }
    // Label7 shows the name of the picture button the pointer moves over. It is cleared by moves
    // over the frame or the background.
    Label7 = new TextLabel(m_back);
    Label7->setGeometry(120, 30, 418, 32);
    Label7->setAlignment(Qt::AlignCenter);
    QFont f7(QStringLiteral("Verdana"), 12);
    f7.setItalic(true);
    Label7->setFont(f7);
    Label7->setStyleSheet(QStringLiteral("color: rgb(150, 230, 230);"));
    Label7->setMouseTracking(true);

    Frame2 = new QFrame(m_back);
    Frame2->setFrameShape(QFrame::Box);
    Frame2->setFrameShadow(QFrame::Sunken);
    Frame2->setGeometry(24, 92, 610, 330);
    Frame2->setMouseTracking(true);
    Frame2->installEventFilter(this);
    Frame2->setStyleSheet(QStringLiteral("QFrame#Frame2 { border: 1px solid rgb(0,96,96); }"));
    Frame2->setObjectName(QStringLiteral("Frame2"));

    Image1 = new TextLabel(Frame2);
    Image1->setPixmap(startpictures::sidePicture());
    Image1->setGeometry(22, 62, 120, 200);
    Image1->setMouseTracking(true);
    Image1->installEventFilter(this);

    const QString captions[4] = {patients::texts::AddNewPatient, patients::texts::ListOfPatients, patients::texts::FindPatient,
                                 patients::texts::CloseProgram};
    // The captions, these member slots and menuLabels share one order, so label i lands in the
    // member that labelCommand tests for it.
    TextLabel** targets[4] = {&lblNuovo, &lblElenco, &lblCerca, &Label2};
    QFont big(QStringLiteral("Verdana"));
    big.setPointSizeF(15.75);
    for (int i = 0; i < 4; ++i) {
        TextLabel* l = new TextLabel(captions[i], Frame2);
        l->setFont(big);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Box);
        l->setLineWidth(1);
        l->setAutoFillBackground(true);
        // The labels stack 76 pixels apart at y 22, 98, 174 and 250. Each is 58 high, so the last
        // ends at 308, inside the frame's 330.
        l->setGeometry(170, 22 + i * 76, 410, 58);
        l->setMouseTracking(true);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        *targets[i] = l;
        setLabelLook(l, normalText(), Qt::black);
    }

    // The menu bar's height is added so the area below it stays 446 pixels high, enough for the
    // frame that ends at 92 + 330 = 422.
    setFixedSize(658, 446 + menuBar()->sizeHint().height());
    // The window is centred on the primary screen's available area; with no primary screen it
    // keeps its default place.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
}

void frmInizio::resizeEvent(QResizeEvent* event)
{
    // The background picture is rebuilt at the widget's new size on every resize, after the base
    // class has handled the event.
    Form::resizeEvent(event);
    QPalette pal = m_back->palette();
    pal.setBrush(QPalette::Window, QBrush(startpictures::startBackground(m_back->size())));
    m_back->setPalette(pal);
}

QList<TextLabel*> frmInizio::menuLabels() const
{
    return {lblNuovo, lblElenco, lblCerca, Label2};
}

// Both colour setters change only one palette role. The Window role shows on the labels because
// they fill their background.
void frmInizio::setTextColour(TextLabel* label, const QColor& text)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, text);
    label->setPalette(pal);
}

void frmInizio::setBackColour(TextLabel* label, const QColor& back)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, back);
    label->setPalette(pal);
}

void frmInizio::setLabelLook(TextLabel* label, const QColor& text, const QColor& back)
{
    setTextColour(label, text);
    setBackColour(label, back);
}

void frmInizio::setLabelBorder(TextLabel* label, bool on)
{
    label->setFrameShape(on ? QFrame::Box : QFrame::NoFrame);
}

void frmInizio::onActivate()
{
    // Coming back to the menu puts the card on the first record of the table, by the card's rule
    // on the record it holds. A failure of the card's data control is reported by the card; the
    // menu itself stays loaded.
    Forms::get<frmScheda>().backToStartMenu();
    // Hover and press looks can linger from before the menu was left; every activation starts the
    // labels from the rest look.
    for (TextLabel* l : menuLabels())
        setLabelLook(l, normalText(), Qt::black);
}

void frmInizio::onDeactivate()
{
    // While another window is active, the label backgrounds take the application's button colour.
    // The next activation puts the black back.
    const QColor face = QApplication::palette().color(QPalette::Button);
    for (TextLabel* l : menuLabels())
        setBackColour(l, face);
}

void frmInizio::onUnload(bool& cancel)
{
    // Closing the menu ends the program: every window goes, nothing is parked or emptied.
    if (programEnding())
        return;
    cancel = !unloadAllAndEnd();
}

// m_captured is -1 or the captured button's index; it is cleared only when the index matches.
void frmInizio::releaseButton(int index)
{
    if (m_captured == index)
        m_captured = -1;
}

// The index is looked up in the boxes first, then in the images. For any other object it returns
// -1 and leaves isImage as it was.
int frmInizio::buttonIndexOf(QObject* o, bool* isImage) const
{
    for (auto [i, w] : picButton)
        if (w == o) {
            *isImage = false;
            return i;
        }
    for (auto [i, w] : imgButton)
        if (w == o) {
            *isImage = true;
            return i;
        }
    return -1;
}

bool frmInizio::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    const bool mouse = t == QEvent::MouseMove || t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease;

    bool isImage = false;
    const int button = buttonIndexOf(watched, &isImage);
    // On a disabled button, mouse events are swallowed and all other events pass on unhandled,
    // without going through Form::eventFilter.
    if (button >= 0 && !picButton[button]->isEnabled())
        return mouse;
    if (button >= 0) {
        if (t == QEvent::Leave) {
            // The pointer left a captured button: it sees a move outside itself and goes flat.
            if (m_captured == button)
                ModuleCool::SetButtonState(QStringLiteral("state"), button, *this, -1, -1, QApplication::mouseButtons());
            return false;
        }
        if (!mouse)
            return Form::eventFilter(watched, event);
        auto* me = static_cast<QMouseEvent*>(event);
        QPointF pos = me->position();
        // Image coordinates are mapped into the box, so SetButtonState always gets box
        // coordinates: with the 2-pixel inset, a point at 10, 10 on the image becomes 12, 12 on
        // the box.
        if (isImage)
            pos = imgButton[button]->mapTo(picButton[button], pos);
        if (t == QEvent::MouseButtonPress) {
            // A press on the image counts with any mouse button; a press on the box itself counts
            // only with the left button.
            if (isImage || me->button() == Qt::LeftButton)
                ModuleCool::SetButtonState(QStringLiteral("down"), button, *this);
        } else if (t == QEvent::MouseMove) {
            ModuleCool::SetButtonState(QStringLiteral("state"), button, *this, pos.x(), pos.y(), me->buttons());
            if (!isImage)
                Label7->setText(button == 0 ? patients::texts::ImageProcessing : patients::texts::EditMethodology);
        } else if (t == QEvent::MouseButtonRelease) {
            if (isImage || me->button() == Qt::LeftButton) {
                ModuleCool::SetButtonState(QStringLiteral("up"), button, *this);
                EseguiPulsante(button);
                // The flat look is set only when picButton still gives a widget for this index
                // after the command has run.
                if (picButton.value(button))
                    ModuleCool::SetButtonState(QStringLiteral("flat"), button, *this);
            }
        }
        // Every mouse event on a picture button is consumed here.
        return true;
    }

    if (!mouse)
        return Form::eventFilter(watched, event);

    auto* me = static_cast<QMouseEvent*>(event);
    for (TextLabel* l : menuLabels()) {
        if (watched != l)
            continue;
        // On a move, the hovered label turns bright and framed and the others dim, and every
        // background goes black, which also undoes a press's white.
        if (t == QEvent::MouseMove) {
            for (TextLabel* other : menuLabels()) {
                if (other == l) {
                    setTextColour(other, hoveredText());
                    setLabelBorder(other, true);
                } else {
                    setTextColour(other, dimmedText());
                }
                setBackColour(other, Qt::black);
            }
        } else if (t == QEvent::MouseButtonPress) {
            setBackColour(l, Qt::white);
            setTextColour(l, dimmedText());
        } else if (t == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton
                   && l->rect().contains(me->position().toPoint())) {
            labelCommand(l);
        }
        return true;
    }
    if (t != QEvent::MouseMove)
        return Form::eventFilter(watched, event);
    // Moving over the frame clears the caption and the label borders but keeps the text colours.
    // Over the background, the colours are restored and the caption is cleared. Over the side
    // picture, only the colours are restored.
    if (watched == Frame2) {
        Label7->clear();
        for (TextLabel* l : menuLabels())
            setLabelBorder(l, false);
    } else if (watched == m_back) {
        for (TextLabel* l : menuLabels())
            setTextColour(l, normalText());
        Label7->clear();
    } else if (watched == Image1) {
        for (TextLabel* l : menuLabels())
            setTextColour(l, normalText());
    }
    return Form::eventFilter(watched, event);
}

void frmInizio::labelCommand(TextLabel* label)
{
    if (label == lblNuovo)
        addNewPatient();
    else if (label == lblElenco)
        listOfPatients();
    else if (label == lblCerca)
        findPatient();
    else if (label == Label2)
        TerminaProgramma();
}

void frmInizio::addNewPatient()
{
    frmScheda& card = Forms::get<frmScheda>();
    // The delete button is disabled and a new record is started before the card is shown, so the
    // card opens on a blank record.
    card.disableDeleteButton();
    card.Data1->AddNew();
    Forms::show(card);
    // as the card's own "New": the cursor in the surname, so what is typed at once lands there
    // and not on the button the card was left with (a blank would press it)
    card.txtFields[1]->setFocus(Qt::OtherFocusReason);
    Forms::hide(*this);
}

void frmInizio::listOfPatients()
{
    Forms::show<frmElenco>();
    Forms::hide(*this);
}

void frmInizio::findPatient()
{
    Forms::show<frmCerca>();
    Forms::hide(*this);
}

void frmInizio::heading()
{
    Forms::hide(*this);
    Forms::show<frmInput>();
}

void frmInizio::about()
{
    Forms::hide(*this);
    Forms::show<frmSplash>();
}

void frmInizio::firstTime()
{
    Dialogs::msgBox(patients::texts::FirstTimeHelp, MsgButtons::OK);
}

void frmInizio::EseguiPulsante(int index)
{
    // Button 0 opens the image window and leaves the menu shown. Button 1 hides the menu and opens
    // the landmark library. Any other index does nothing.
    if (index == 0) {
        openFreeImageWindow();
    } else if (index == 1) {
        Forms::hide(*this);
        personal::showLandmarkLibrary();
    }
}

void frmInizio::TerminaProgramma()
{
    // a window's unsaved work is asked about before anything is parked
    endProgramAfter([] { parkAndEmptyPictureHolders(); });
}
