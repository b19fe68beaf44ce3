/*
 * Runs the curve window, which has two picture boxes of the same size at the same place: the white
 * board PictBianco, and over it the drawing square picQuadro, created second. Both get a user
 * scale from Quadro. Clicks on the square fill the three placeholder control points of a fresh
 * curve and then append more; a right-button press picks the nearest point and a right drag moves
 * it, and each change redraws the spline through Pi with repaintSquare. End Curve draws the curve
 * for good into both boxes and starts a new one with NuovaCurva, so the board collects every
 * finished curve. OK sends the square's picture back to the image window through the clipboard.
 */
#include "imaging/frmSplines.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QWindowStateChangeEvent>
#include <cmath>

#include "common/Units.h"
#include "imaging/FormEtereo.h"
#include "intake/port/ImageWindowPort.h"
#include "patients/port/PatientsPort.h"
#include "patients/port/ProgramEnd.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

using namespace quendra;
using quendra::imaging::SplinePoint;

namespace {

const QString kAskReady = QStringLiteral("Is now the image ready?");
const QString kThicknessRange = QStringLiteral("Values between 1 and 9 are allowed!");

// Every side button shares the column at 8400 twips and the 1815 x 375 twips size; only the top
// differs, also given in twips.
QPushButton* sideButton(QWidget* parent, const QString& caption, int top)
{
    auto* b = new QPushButton(caption, parent);
    b->setGeometry(twipsToPx(8400), twipsToPx(top), twipsToPx(1815), twipsToPx(375));
    return b;
}

// "#0.000": three decimals, the locale's decimal sign
QString threeDecimals(double v) { return QLocale().toString(v, 'f', 3); }

// "#0.###": up to three decimals
QString upToThreeDecimals(double v)
{
    // Example: 1.5 gives "1.500" and the zeros are stripped to "1.5"; 2 gives "2.000", then "2.",
    // and the lone decimal sign is dropped to "2"; -0.0004 gives "-0.000" and ends as "-0",
    // written "0".
    QString s = QLocale().toString(v, 'f', 3);
    const QChar dot = QLocale().decimalPoint().at(0);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(dot))
        s.chop(1);
    if (s == QStringLiteral("-0"))
        s = QStringLiteral("0");
    return s;
}

// "#0.0##": one to three decimals
QString oneToThreeDecimals(double v)
{
    // Puts back one zero only when every decimal was stripped: 2 becomes "2.0", while 1.25 stays
    // "1.25".
    QString s = upToThreeDecimals(v);
    if (!s.contains(QLocale().decimalPoint()))
        s += QLocale().decimalPoint() + QLatin1Char('0');
    return s;
}

// v brought to three decimals, halves to the even digit
double round3(double v) { return std::nearbyint(v * 1000.0) / 1000.0; }

}  // namespace

frmSplines::frmSplines()
{
    setWindowTitle(QStringLiteral(" Curves"));
    setWindowIcon(quendra::patients::cardIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    auto* mb = menuBar();
    mnuExit = mb->addAction(QStringLiteral("&Exit"));
    QMenu* zoom = mb->addMenu(QStringLiteral("&Zoom"));
    mnuZoomShow = zoom->addAction(QStringLiteral("Show"));
    mnuZoomRemove = zoom->addAction(QStringLiteral("Remove"));

    auto* c = new QWidget(this);
    c->setMouseTracking(true);
    setCentralWidget(c);
    const int side = twipsToPx(7800);
    // PictBianco is created before picQuadro at the same geometry, so the square covers the board;
    // the board only receives finished curves and is read back by Delete Background.
    PictBianco = new PictureBox(c);
    PictBianco->setGeometry(twipsToPx(240), twipsToPx(480), side, side);
    PictBianco->setBackColor(Qt::white);
    picQuadro = new PictureBox(c);
    picQuadro->setGeometry(twipsToPx(240), twipsToPx(480), side, side);
    picQuadro->setBackColor(Qt::white);
    picQuadro->setCursor(Qt::CrossCursor);
    picQuadro->setMouseTracking(true);
    picQuadro->setScaleMode(ScaleMode::Pixels);

    CommandMain = sideButton(c, QStringLiteral("OK"), 480);
    Command10 = sideButton(c, QStringLiteral("End Curve"), 964);
    Command9 = sideButton(c, QStringLiteral("Show Curve"), 1448);
    Command7 = sideButton(c, QStringLiteral("Edit Curve"), 1932);
    Command2 = sideButton(c, QStringLiteral("Delete Last Curve"), 2416);
    Command5 = sideButton(c, QStringLiteral("Delete"), 2900);
    Command19 = sideButton(c, QStringLiteral("Delete Background"), 3360);
    CheckTemplate = new QCheckBox(QStringLiteral("Templates"), c);
    CheckTemplate->setGeometry(twipsToPx(8400), twipsToPx(3840), twipsToPx(1815), twipsToPx(375));
    CheckTemplate->setStyleSheet(QStringLiteral(
        "QCheckBox { font-weight: bold; color: purple; background: #d8d8d8; padding-left: 4px; }"));

    auto* frame = new QGroupBox(QStringLiteral("Colore and thickness"), c);
    frame->setGeometry(twipsToPx(8400), twipsToPx(5280), twipsToPx(1815), twipsToPx(975));
    CmdColore = new QPushButton(frame);
    CmdColore->setGeometry(twipsToPx(120), twipsToPx(360), twipsToPx(735), twipsToPx(375));
    Text1 = new QLineEdit(QStringLiteral("2"), frame);
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setGeometry(twipsToPx(960), twipsToPx(360), twipsToPx(735), twipsToPx(375));

    // The client size plus the menu bar's own height, so the menu takes no room from the square.
    setFixedSize(twipsToPx(13830), twipsToPx(9375) + mb->sizeHint().height());

    connect(CommandMain, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(Command10, &QPushButton::clicked, this, [this] { EndCurve_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { ShowCurve_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { EditCurve_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { DeleteLastCurve_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Delete_Click(); });
    connect(Command19, &QPushButton::clicked, this, [this] { DeleteBackground_Click(); });
    connect(CheckTemplate, &QCheckBox::clicked, this, [this] { Templates_Click(); });
    connect(CmdColore, &QPushButton::clicked, this, [this] { Colour_Click(); });
    connect(Text1, &QLineEdit::textChanged, this, [this] { Thickness_Change(); });
    connect(mnuExit, &QAction::triggered, this, [this] { Exit_Click(); });
    connect(mnuZoomShow, &QAction::triggered, this, [] { patients::showMagnifier(); });
    connect(mnuZoomRemove, &QAction::triggered, this, [] { patients::unloadMagnifier(); });

    // The square reports its mouse positions in the user units set by Quadro, not in pixels.
    connect(picQuadro, &PictureBox::mouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, double x, double y) { squareMouseDown(b, x, y); });
    connect(picQuadro, &PictureBox::mouseMove, this,
            [this](Qt::MouseButtons b, Qt::KeyboardModifiers, double x, double y) { squareMouseMove(b, x, y); });
    connect(picQuadro, &PictureBox::mouseUp, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, double, double) { squareMouseUp(); });
    connect(picQuadro, &PictureBox::click, this, [this](Qt::MouseButton) { squareClick(); });
    // a new picture drops the on-screen drawing: the curve comes back at once
    connect(picQuadro, &PictureBox::pictureChanged, this, [this] { repaintSquare(); });

    // NuovaCurva runs here while m_created is still false, the only time it also scales
    // PictBianco; later calls rescale only the square.
    NuovaCurva();
    m_created = true;
    showColourFace();
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

// The cancel flag is left untouched, so unloading is never refused here; the template window is
// hidden, not unloaded.
void frmSplines::onUnload(bool& cancel)
{
    (void)cancel;
    // the template window lives only as long as the curve tool
    if (auto* t = Forms::ifLoaded<FormEtereo>())
        Forms::hide(*t);
}

void frmSplines::closeEvent(QCloseEvent* event)
{
    // the close box: back to the start menu, never without a window; the tool starts afresh
    patients::unloadMagnifier();
    // at the program's end every window goes: none is shown again
    if (!programEnding())
        patients::showStartMenu();
    Form::closeEvent(event);
}

void frmSplines::changeEvent(QEvent* event)
{
    Form::changeEvent(event);
    // The base handler runs first so windowState() already holds the new state; a minimize is then
    // turned into a maximize, so the window never stays minimized.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void frmSplines::mouseMoveEvent(QMouseEvent* event)
{
    // Moves that reach the form itself refresh the colour button and blank the pointer readout.
    Form::mouseMoveEvent(event);
    showColourFace();
    pointerX.clear();
    pointerY.clear();
}

// ---- scale

double frmSplines::ArrotondaSu(double v)
{
    // Rounds up to the next whole number and leaves a whole number as it is: 2.3 gives 3, 2 gives
    // 2, and -1.5 gives -1 (floor -2 plus 1).
    const double f = std::floor(v);
    return f == v ? v : f + 1.0;
}

bool frmSplines::Quadro(PictureBox& target, double xmin, double xmax, double ymin, double ymax,
                        const QString& labelFormat, const QString& xName, int handlePixels,
                        double& offX, double& offY)
{
    // Equal y bounds pass here and are widened below; equal x bounds are refused. The message
    // names the axis that failed.
    if (xmin >= xmax || ymin > ymax) {
        Dialogs::msgBox(xmin >= xmax ? QStringLiteral("Errore di scala X.") : QStringLiteral("Errore di scala Y."),
                        MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Quadro"));
        return false;
    }
    (void)labelFormat;  // the window always passes "#0.0##"
    target.setDrawFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    // Picks a step for one axis and rounds the bounds outward to multiples of it. The exponent is
    // ArrotondaSu of log10(range / 20), the divisor being ln 10. The step 10^e is halved until the
    // range holds at least 5 steps, then doubled once if it holds more than 10. For -10..10:
    // log10(1) = 0, so step 1; that gives 20 steps, so the step becomes 2 and the bounds stay -10
    // and 10. For -5..5: log10(0.5) is about -0.301, rounded up to 0, so step 1, 10 steps, bounds
    // -5 and 5.
    const auto axis = [](double lo, double hi, double& a0, double& a1) {
        const float r = float(hi - lo);
        const double e = ArrotondaSu(std::log(double(r) / 20.0) / 2.3025851249694824);
        float step = float(std::pow(10.0, e));
        while (r / step < 5.0f)
            step /= 2.0f;
        if (r / step > 10.0f)
            step *= 2.0f;
        // round3 before floor and ArrotondaSu keeps a quotient that is a hair off a whole number
        // from moving the bound out by a whole step.
        a0 = std::floor(round3(lo / step)) * step;
        a1 = ArrotondaSu(round3(hi / step)) * step;
    };
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    axis(xmin, xmax, x0, x1);
    // A y range narrower than 0.0001 is widened by 0.0001 around its middle, so axis gets a
    // nonzero range even when ymin equals ymax.
    if (ymax - ymin < 0.0001) {
        ymin -= 0.00005;
        ymax += 0.00005;
    }
    axis(ymin, ymax, y0, y1);
    const double w = x1 - x0;
    const double h = y1 - y0;
    // The right margin is a twentieth of the x span, or a tenth when an x name is given; the
    // window passes "x", so it is 2 units for -10..10.
    const double r = xName.isEmpty() ? w / 20.0 : w / 10.0;
    // left margin from the widths of the y labels, in pixels of the target
    const QFontMetricsF fm(target.drawFont());
    const double lPx = std::max(fm.horizontalAdvance(QLatin1Char(' ') + oneToThreeDecimals(y0)),
                                fm.horizontalAdvance(QLatin1Char(' ') + oneToThreeDecimals(y1)));
    const double sPx = target.width();
    // The left margin in units, so that it spans the widest y label's lPx pixels: solving l / (w +
    // r + l) = lPx / sPx gives this formula. It is never less than a tenth of the x span, and that
    // tenth is also used when the labels are as wide as the box.
    double l = sPx > lPx ? lPx * (w + r) / (sPx - lPx) : w / 10.0;
    if (w / 10.0 > l)
        l = w / 10.0;
    // The top lies a seventh of the y span above y1 and the bottom a tenth below y0; for -5..5
    // that is about 6.43 and -6. setScale therefore gets a negative height, so y grows upward.
    const double top = y1 + h / 7.0;
    const double bottom = y0 - h / 10.0;
    target.setScaleMode(ScaleMode::User);
    target.setScale(x0 - l, top, (x1 + r) - (x0 - l), bottom - top);
    // handlePixels pixels expressed in user units for each axis, taken as absolute values because
    // the y units per pixel come out negative under this scale; PuntoVicino divides by them.
    offX = std::abs(handlePixels * target.unitsPerPixelX());
    offY = std::abs(handlePixels * target.unitsPerPixelY());
    target.setDrawStyle(0);
    target.setForeColor(Qt::black);
    target.setAutoRedraw(false);
    return true;
}

// ---- the curve

void frmSplines::NuovaCurva()
{
    // A fresh curve has three control points, all at (10, 10), and 1000 samples along the spline.
    // An x written "10.000" is the placeholder that squareMouseDown looks for when it places the
    // first three clicks.
    NPI = 3;
    NPC = 1000;
    Pi.assign(3, SplinePoint{10.0, 10.0});
    double ox = 0, oy = 0;
    Quadro(*picQuadro, -10, 10, -5, 5, QStringLiteral("#0.0##"), QStringLiteral("x"), 2, ox, oy);
    if (!m_created)
        Quadro(*PictBianco, -10, 10, -5, 5, QStringLiteral("#0.0##"), QStringLiteral("x"), 2, ox, oy);
    ScostamentoX = ox;
    ScostamentoY = oy;
    AggiornaPunti();
    PosizionaMarcatori();
}

void frmSplines::AggiornaPunti()
{
    // Rebuilding the table hides the polygon; every row is rewritten, so the table's size always
    // follows NPI.
    polygonShown = false;
    tableX.assign(std::size_t(NPI), QString());
    for (int k = 0; k < NPI; ++k)
        setPointTableRow(k);
}

void frmSplines::setPointTableRow(int k)
{
    tableX[std::size_t(k)] = threeDecimals(Pi[std::size_t(k)].x);
}

void frmSplines::PosizionaMarcatori()
{
    // Ends any move, so the repaint draws the curve again.
    InSpostamento = false;
    repaintSquare();
}

void frmSplines::MuoviPunto(double x, double y)
{
    // A selection outside 0..NPI-1 is ignored; otherwise the point, its table row and the screen
    // change together.
    const int k = PuntoSelezionato;
    if (k < 0 || k >= NPI)
        return;
    Pi[std::size_t(k)] = SplinePoint{x, y};
    setPointTableRow(k);
    repaintSquare();
}

int frmSplines::PuntoVicino(double x, double y) const
{
    // Finds the nearest control point, with each axis difference divided by that axis's handle
    // size, so x and y count alike in pixels whatever the scale. The first point wins a tie, and 0
    // comes back when there are no points.
    int best = 0;
    double bestD = 0.0;
    for (int i = 0; i < NPI; ++i) {
        const double dx = (x - Pi[std::size_t(i)].x) / ScostamentoX;
        const double dy = (y - Pi[std::size_t(i)].y) / ScostamentoY;
        const double d = dx * dx + dy * dy;
        if (i == 0 || d < bestD) {
            best = i;
            bestD = d;
        }
    }
    return best;
}

void frmSplines::DisegnaCurva(PictureBox& target)
{
    // Samples the spline through Pi in the order of Pi, then joins consecutive samples with lines
    // in curveColour at the thickness from Text1.
    Pc = quendra::imaging::cubicSpline(Pi, NPC);
    target.setDrawWidth(thickness());
    target.pset(Pc[0].x, Pc[0].y, curveColour);
    for (std::size_t i = 1; i < Pc.size(); ++i)
        target.line(Pc[i - 1].x, Pc[i - 1].y, Pc[i].x, Pc[i].y, curveColour);
    // Drawing ends with autoRedraw off on the target and on the square, so whatever is drawn next
    // stays on screen only until End Curve turns autoRedraw on again.
    target.setAutoRedraw(false);
    picQuadro->setAutoRedraw(false);
}

void frmSplines::repaintSquare()
{
    // With autoRedraw off, cls wipes what was drawn on screen only: click marks, the old curve,
    // the polygon and the handles.
    picQuadro->setAutoRedraw(false);
    picQuadro->cls();
    if (!InSpostamento)
        DisegnaCurva(*picQuadro);
    // The draw width is saved and restored at the end, so the box keeps the curve thickness set by
    // DisegnaCurva.
    const int width = picQuadro->drawWidth();
    if (polygonShown) {
        picQuadro->setDrawWidth(2);
        for (int i = 0; i + 1 < NPI; ++i)
            picQuadro->line(Pi[std::size_t(i)].x, Pi[std::size_t(i)].y, Pi[std::size_t(i) + 1].x,
                            Pi[std::size_t(i) + 1].y, polygonColour);
    }
    if (handlesShown) {
        // 6 x 6 pixel squares, filled in the window-text colour with a white border
        picQuadro->setDrawWidth(1);
        // hx and hy are 3 pixels in each axis's units, so each box runs 6 pixels each way whatever
        // the scale; the filled box is drawn first and the white outline over it.
        const double hx = 3 * picQuadro->unitsPerPixelX();
        const double hy = 3 * std::abs(picQuadro->unitsPerPixelY());
        const QColor fill = palette().color(QPalette::WindowText);
        for (const SplinePoint& p : Pi) {
            picQuadro->line(p.x - hx, p.y + hy, p.x + hx, p.y - hy, fill, LineBox::FilledBox);
            picQuadro->line(p.x - hx, p.y + hy, p.x + hx, p.y - hy, QColor(Qt::white), LineBox::Box);
        }
    }
    picQuadro->setDrawWidth(width);
}

int frmSplines::thickness() const
{
    bool ok = false;
    const int t = Text1->text().toInt(&ok);
    // Any text that is not a whole number from 1 to 9 reads as 2, the box's starting value.
    return ok && t >= 1 && t <= 9 ? t : 2;
}

void frmSplines::showColourFace()
{
    CmdColore->setStyleSheet(QStringLiteral("QPushButton { background: %1; }").arg(curveColour.name()));
}

// ---- commands

void frmSplines::closeTemplate()
{
    // The box is unticked along with unloading the template window, so the two stay in step.
    CheckTemplate->setChecked(false);
    if (auto* t = Forms::ifLoaded<FormEtereo>())
        Forms::unload(*t);
}

void frmSplines::OK_Click()
{
    // Any answer but Yes keeps the window open with the work as it is.
    if (Dialogs::msgBox(kAskReady, MsgButtons::YesNo) != MsgResult::Yes)
        return;
    imagewindow::show();
    closeTemplate();
    // the square's persistent picture: the picture with every finished curve, white around it
    Clipboard::clear();
    Clipboard::setImage(picQuadro->image());
    // the window's own picture coming back with the curves on it: the same work, not a
    // replacement to ask about (as the drawing editor's way back)
    imagewindow::showWithClipboardPicture();
    patients::unloadMagnifier();
    Forms::hide(*this);
    imagewindow::show();
}

void frmSplines::EndCurve_Click()
{
    closeTemplate();
    // With autoRedraw on, the curve goes into the persistent picture of both the board and the
    // square; NuovaCurva then starts the next curve from the three placeholders.
    for (PictureBox* target : {PictBianco, picQuadro}) {
        target->setAutoRedraw(true);
        DisegnaCurva(*target);
    }
    handlesShown = true;
    NuovaCurva();
}

void frmSplines::ShowCurve_Click()
{
    closeTemplate();
    // PosizionaMarcatori repaints with the old flags; the repaint after they are cleared shows the
    // curve alone.
    PosizionaMarcatori();
    polygonShown = false;
    handlesShown = false;
    repaintSquare();
}

void frmSplines::EditCurve_Click()
{
    closeTemplate();
    // Green marks the polygon as being edited; no step sets it back to red.
    polygonColour = Qt::green;
    polygonShown = true;
    handlesShown = true;
    repaintSquare();
}

void frmSplines::DeleteLastCurve_Click()
{
    closeTemplate();
    // Only the unfinished curve is dropped and its points go back to the placeholders; curves
    // fixed by End Curve stay in the pictures.
    handlesShown = true;
    picQuadro->setAutoRedraw(false);
    NuovaCurva();
}

void frmSplines::Delete_Click()
{
    closeTemplate();
    // cls with autoRedraw on clears the square's persistent drawing. The board is then cleared the
    // same way and the square's picture removed, so the finished curves and the background all go.
    picQuadro->setAutoRedraw(true);
    picQuadro->cls();
    DeleteLastCurve_Click();
    PictBianco->setAutoRedraw(true);
    PictBianco->cls();
    PictBianco->setAutoRedraw(false);
    picQuadro->clearPicture();
    picQuadro->setAutoRedraw(false);
    repaintSquare();
}

void frmSplines::DeleteBackground_Click()
{
    closeTemplate();
    // The square takes the board's image, which holds only the finished curves on white, so the
    // background goes and the curves stay.
    picQuadro->setPicture(PictBianco->image());
    picQuadro->setAutoRedraw(false);
    repaintSquare();
}

void frmSplines::Templates_Click()
{
    // Unticking does nothing here; the template window only closes through closeTemplate, or is
    // hidden on unload and on Exit.
    if (!CheckTemplate->isChecked())
        return;
    auto& t = Forms::show<FormEtereo>();
    t.move(twipsToPx(170), twipsToPx(530));
}

void frmSplines::Colour_Click()
{
    // A cancelled dialog leaves the colour as it was.
    const ColorDialogResult r = Dialogs::color(curveColour);
    if (!r.accepted)
        return;
    curveColour = r.color;
    showColourFace();
    repaintSquare();
}

void frmSplines::Thickness_Change()
{
    // Any text but a single digit from 1 to 9, including an empty box, brings the message. Setting
    // "2" fires this handler again, and "2" passes, so it does not loop.
    static const QStringList allowed{"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    if (allowed.contains(Text1->text()))
        return;
    Dialogs::msgBox(kThicknessRange);
    Text1->setText(QStringLiteral("2"));
}

void frmSplines::Exit_Click()
{
    // The window and the template are only hidden, so the curve in progress is still there when
    // the tool is shown again.
    Forms::hide(*this);
    imagewindow::show();
    patients::unloadMagnifier();
    if (auto* t = Forms::ifLoaded<FormEtereo>())
        Forms::hide(*t);
}

// ---- mouse

void frmSplines::squareMouseDown(Qt::MouseButton button, double x, double y)
{
    // the click's mark, on screen only
    picQuadro->setAutoRedraw(false);
    // The mark is drawn with autoRedraw off, so the next repaintSquare, such as the one on click,
    // erases it.
    picQuadro->pset(x, y, picQuadro->foreColor());
    picQuadro->circle(x, y, 0.4, QColor(Qt::red));
    pointerX = upToThreeDecimals(x);
    pointerY = upToThreeDecimals(y);
    // The right button picks the point nearest the click and moves it there at once, through the
    // same path a drag takes.
    if (button == Qt::RightButton) {
        PuntoSelezionato = PuntoVicino(x, y);
        squareMouseMove(Qt::RightButton, x, y);
        return;
    }
    // Other buttons only leave the mark.
    if (button != Qt::LeftButton)
        return;
    // The first three left clicks fill rows 0, 1 and 2 in order, each while its x still reads as
    // the placeholder; placing row 0 hides the polygon.
    const QString placeholder = threeDecimals(10.0);
    int selected = -1;
    if (tableX[0] == placeholder) {
        polygonShown = false;
        selected = 0;
    } else if (tableX[1] == placeholder) {
        selected = 1;
    } else if (tableX[2] == placeholder) {
        selected = 2;
    }
    if (selected >= 0) {
        PuntoSelezionato = selected;
        MuoviPunto(x, y);
        return;
    }
    // every further click appends a point where it was made, to three decimals as the pointer
    // position reads
    ++NPI;
    Pi.push_back(SplinePoint{round3(x), round3(y)});
    // The new point goes at the end, so the spline runs through the points in the order they were
    // clicked; AggiornaPunti resizes the table to the new NPI.
    AggiornaPunti();
    PosizionaMarcatori();
}

void frmSplines::squareMouseMove(Qt::MouseButtons buttons, double x, double y)
{
    showColourFace();
    // Acts only while the right button alone is held: the selected point follows the pointer, and
    // the green polygon and the handles are shown.
    if (buttons == Qt::RightButton) {
        polygonColour = Qt::green;
        polygonShown = true;
        handlesShown = true;
        MuoviPunto(x, y);
    }
    pointerX = upToThreeDecimals(x);
    pointerY = upToThreeDecimals(y);
}

void frmSplines::squareMouseUp()
{
    // Each release brings the template window back while Templates is ticked.
    if (CheckTemplate->isChecked())
        Forms::show<FormEtereo>();
}

void frmSplines::squareClick()
{
    // A click hides the polygon, and the repaint also erases the click's mark.
    polygonShown = false;
    repaintSquare();
}
