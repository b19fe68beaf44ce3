/*
 * Builds the calibration window and its two choice boxes, and turns two clicks on a marker of
 * known length, or a scan resolution picked in Combo1, into a stored calibration factor. Clicks on
 * Picture1 collect points in the hidden cboX/cboY lists. Mouse moves over the side panel and its
 * buttons enable "&Save" and read the quick combo. Save opens FrmScegli and a quick choice opens
 * FrmScegliTar; each box calls back into frmSetup through Forms::get, which checks the input,
 * stores the factor through the patients core and returns to the image window. A refused or
 * invalid factor keeps the calibration form open so the user can try again.
 */
#include "patients/frmSetup.h"

#include <QEvent>
#include <QPainter>

#include "common/NumberText.h"
#include "intake/port/ImageWindowPort.h"
#include "common/SinglePrecision.h"
#include "common/Units.h"
#include "patients/port/CurrentPatient.h"
#include "patients/PatientTexts.h"
#include "patients/port/ProgramEnd.h"
#include "patients/core/Calibration.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/PictureFile.h"

#include "patients/core/PatientModels.h"
#include "patients/core/StoredCalibration.h"
#include "platform/TextBinding.h"
#include "platform/TextLabel.h"

using namespace quendra;
namespace T = quendra::patients::texts;

namespace {


// The picture the form shows before the image window gives it one: a ruler in millimetres,
// drawn here so that it needs no file.
QImage rulerPicture()
{
    // The image is the size of Picture1, 7800 twips a side. Ticks are placed at 96 px per mm, so
    // 25 mm lands at x = 10 + int(94.49 + 0.5) = 104.
    QImage img(quendra::twipsToPx(7800), quendra::twipsToPx(7800), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    const double pxPerMm = 96.0 / 25.4;
    // The ruler is a 60 px band centred vertically, and ticks hang down from its top edge.
    const int top = img.height() / 2 - 30;
    p.setPen(Qt::black);
    // The frame runs from x = 10 to width - 11, and the loop condition keeps every tick inside
    // that edge.
    p.drawRect(10, top, img.width() - 21, 60);
    for (int mm = 0; 10 + mm * pxPerMm < img.width() - 11; ++mm) {
        const int x = 10 + int(mm * pxPerMm + 0.5);
        // Ticks are 24 px every 10 mm, 16 px every 5 mm and 9 px otherwise.
        const int len = mm % 10 == 0 ? 24 : (mm % 5 == 0 ? 16 : 9);
        p.drawLine(x, top, x, top + len);
        // Each centimetre mark except 0 gets a label in centimetres: mm 30 prints "3".
        if (mm % 10 == 0 && mm > 0)
            p.drawText(QRect(x - 15, top + 26, 30, 16), Qt::AlignCenter, QString::number(mm / 10));
    }
    return img;
}

// Position and size are given in twips and converted by twipsToPx.
QPushButton* button(QWidget* parent, const QString& caption, int left, int top, int width, int height)
{
    auto* b = new QPushButton(caption, parent);
    b->setGeometry(quendra::twipsToPx(left), quendra::twipsToPx(top), quendra::twipsToPx(width), quendra::twipsToPx(height));
    // Mouse tracking lets move events arrive without a pressed button, and the event filter counts
    // on those moves to update "&Save".
    b->setMouseTracking(true);
    return b;
}

}  // namespace

frmSetup::frmSetup()
{
    setWindowTitle(T::SetupCaption);
    // Only the title and close box are shown, with no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Data1 = new DataControl(this);
    Data1->setRecordSource(QStringLiteral("Pazienti"));
    Datasetup = new DataControl(this);
    // Data1 follows the patient table and Datasetup the settings table; each one's Taratura field
    // is bound to a hidden box below.
    Datasetup->setRecordSource(QStringLiteral("Impost-Taratura"));
    auto* central = new QWidget(this);
    setCentralWidget(central);

    Picture1 = new PictureBox(central);
    Picture1->setGeometry(0, 0, quendra::twipsToPx(7800), quendra::twipsToPx(7800));
    Picture1->setScaleMode(ScaleMode::Millimetres);
    Picture1->setBackColor(Qt::white);
    Picture1->setForeColor(Qt::red);
    Picture1->setDrawWidth(3);
    Picture1->setAutoRedraw(true);
    Picture1->setCursor(Qt::CrossCursor);
    Picture1->setMouseTracking(true);
    // The ruler is only the starting picture; openWith and "Load picture" replace it.
    Picture1->setPicture(rulerPicture());

    Label4 = new TextLabel(T::SetupNoCalibration, central);
    Label4->setGeometry(0, quendra::twipsToPx(7850), quendra::twipsToPx(7800), quendra::twipsToPx(300));
    Label4->setAlignment(Qt::AlignCenter);

    Picture2 = new QWidget(central);
    Picture2->setGeometry(quendra::twipsToPx(7860), 0, quendra::twipsToPx(11610 - 7860), quendra::twipsToPx(8775));
    Picture2->setMouseTracking(true);
    // Every panel button starts 240 twips from the left, is 3000 wide and 495 high, and sits 600
    // twips below the one before it.
    const int L = 240, W = 3000;
    CmdDel = button(Picture2, T::SetupDeleteLandmarks, L, 240, W, 495);
    CmdDist = button(Picture2, T::SetupSave, L, 840, W, 495);
    Command17 = button(Picture2, T::SetupDeletePicture, L, 1440, W, 495);
    Command16 = button(Picture2, T::SetupLoadPicture, L, 2040, W, 495);
    CommandEsci = button(Picture2, T::SetupClose, L, 2640, W, 495);
    Label1 = new TextLabel(T::SetupResolution, Picture2);
    Label1->setGeometry(quendra::twipsToPx(L), quendra::twipsToPx(3360), quendra::twipsToPx(W + 400), quendra::twipsToPx(300));
    Combo1 = new QComboBox(Picture2);
    Combo1->setEditable(true);
    Combo1->addItems(calibration::quickComboItems());
    Combo1->setGeometry(quendra::twipsToPx(L), quendra::twipsToPx(3720), quendra::twipsToPx(W), quendra::twipsToPx(360));
    Combo1->setEditText(T::SetupQuick);
    Label2 = new TextLabel(T::SetupMarkerLabel, Picture2);
    Label2->setGeometry(quendra::twipsToPx(L), quendra::twipsToPx(4320), quendra::twipsToPx(W + 400), quendra::twipsToPx(300));
    TextRepere = new QLineEdit(T::SetupMarkerDefault, Picture2);
    TextRepere->setGeometry(quendra::twipsToPx(L), quendra::twipsToPx(4680), quendra::twipsToPx(1200), quendra::twipsToPx(360));
    lblXX = new TextLabel(Picture2);
    lblXX->setGeometry(quendra::twipsToPx(L), quendra::twipsToPx(5280), quendra::twipsToPx(1200), quendra::twipsToPx(300));
    lblYY = new TextLabel(Picture2);
    lblYY->setGeometry(quendra::twipsToPx(L + 1400), quendra::twipsToPx(5280), quendra::twipsToPx(1200), quendra::twipsToPx(300));

    // hidden holders
    cboX = new QComboBox(Picture2);
    // cboX and cboY hold one entry per left click, in click order, and StoreTwoPointFactor reads
    // entries 0 and 1.
    cboY = new QComboBox(Picture2);
    lblX = new TextLabel(Picture2);
    lblY = new TextLabel(Picture2);
    TextQuestaAnalisi = new QLineEdit(Picture2);
    TextAbituale = new QLineEdit(Picture2);
    TextTaratura = new QLineEdit(Picture2);
    TextCOE = new QLineEdit(Picture2);
    for (QWidget* w : std::initializer_list<QWidget*>{cboX, cboY, lblX, lblY, TextQuestaAnalisi, TextAbituale,
                                                       TextTaratura, TextCOE})
        w->hide();
    TextQuestaAnalisi->setReadOnly(true);
    TextAbituale->setReadOnly(true);
    TextTaratura->setReadOnly(true);
    // TextTaratura is disabled as well as read-only, because its text comes only from the working
    // calibration.
    TextTaratura->setEnabled(false);
    Data1->bind(QStringLiteral("Taratura"), TextQuestaAnalisi);
    Datasetup->bind(QStringLiteral("Taratura"), TextAbituale);
    // a record that cannot be read or stored is told, never passed over
    for (DataControl* data : {Data1, Datasetup})
        connect(data, &DataControl::Error, this, [this](int, const QString& description) { tellDataError(description); });
    // The working factor is a number of the patients core; this box only shows it.
    auto& working = patients::workingCalibration();
    // The box shows factorText() and is tied to the model's changed signal, so a reset or a store
    // shows up here.
    showText(TextTaratura, &working, &patients::CalibrationModel::changed, [&working] { return working.factorText(); });

    // Moves over the panel run Picture2_MouseMove, and moves over CmdDist or CmdDel only update
    // "&Save".
    for (QWidget* w : std::initializer_list<QWidget*>{Picture2, CmdDist, CmdDel})
        w->installEventFilter(this);
    connect(Picture1, &PictureBox::mouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, double x, double y) { Picture1_MouseDown(b, x, y); });
    connect(Picture1, &PictureBox::click, this, [this](Qt::MouseButton) { Picture1_Click(); });
    connect(Picture1, &PictureBox::mouseMove, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, double, double) { Picture1_MouseMove(); });
    connect(CmdDel, &QPushButton::clicked, this, &frmSetup::CmdDel_Click);
    connect(CmdDist, &QPushButton::clicked, this, &frmSetup::CmdDist_Click);
    connect(Command17, &QPushButton::clicked, this, &frmSetup::DeletePicture);
    connect(Command16, &QPushButton::clicked, this, &frmSetup::LoadPicture);
    connect(CommandEsci, &QPushButton::clicked, this, &frmSetup::CloseCalibration);
    // The window has a fixed size of 11610 × 9195 twips.
    setFixedSize(quendra::twipsToPx(11610), quendra::twipsToPx(9195));
}

void frmSetup::openWith(const QImage& picture)
{
    // The form is positioned on the current patient first, so storeFactor later has its ID.
    Data1->seekKey(CurrentPatient::idText());
    cboX->clear();
    cboY->clear();
    // Drawn points are wiped and the point lists emptied before the new picture is set, so no
    // point from an earlier session is carried over.
    Picture1->cls();
    Picture1->setPicture(picture);
    Forms::show(*this);
}

void frmSetup::Picture1_MouseDown(Qt::MouseButton button, double x, double y)
{
    // Only left clicks add a point.
    if (button != Qt::LeftButton)
        return;
    Picture1->pset(x, y);
    const QString xs = formatOneDecimal(x);
    const QString ys = formatOneDecimal(y);
    lblX->setText(xs);
    lblXX->setText(xs);
    lblY->setText(ys);
    lblYY->setText(ys);
    // The stored coordinate is rounded to single precision, while the labels show one decimal.
    cboX->addItem(formatSingle(toSingle(x)));
    cboY->addItem(formatSingle(toSingle(y)));
}

void frmSetup::Picture1_Click()
{
    // With three or more points collected, the user is told only two are allowed and the points,
    // the drawing and the working factor are cleared, so measuring starts over.
    if (CmdDist->isVisible() && cboX->count() >= 3) {
        Dialogs::msgBox(T::SetupOnlyTwo, MsgButtons::OK);
        resetPoints();
    }
}

void frmSetup::resetPoints()
{
    cboX->clear();
    cboY->clear();
    // Resetting also resets the working factor, not only the points.
    patients::workingCalibration().reset();
    Picture1->cls();
}

void frmSetup::updateSaveEnabled()
{
    // Save needs at least two points: after one click it stays disabled.
    CmdDist->setEnabled(cboX->count() >= 2);
}

void frmSetup::Picture1_MouseMove()
{
    updateSaveEnabled();
}

void frmSetup::Picture2_MouseMove()
{
    updateSaveEnabled();
    // An emptied marker length is put back to the default before any quick choice is read.
    if (TextRepere->text().isEmpty()) {
        TextRepere->setText(T::SetupMarkerDefault);
        Dialogs::msgBox(T::SetupMarkerMessage, MsgButtons::OK);
    }
    const QString text = Combo1->currentText();
    // The stop entry of the combo triggers nothing.
    if (text == T::SetupQuickStop)
        return;
    // Text that quickFactor cannot map, such as the starting prompt, leaves nothing to store.
    const std::optional<double> factor = calibration::quickFactor(text);
    if (!factor)
        return;
    TextCOE->setText(formatCalibration(*factor));
    // The combo text is replaced with quickTakenText before the modal box opens, and TextCOE holds
    // the factor that StoreQuickFactor will read.
    Combo1->setEditText(calibration::quickTakenText(text));
    Forms::showModal(Forms::get<FrmScegliTar>());
}

bool frmSetup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        if (watched == Picture2)
            Picture2_MouseMove();
        else
            updateSaveEnabled();
    }
    // The event is never consumed; it goes on to the watched widget.
    return Form::eventFilter(watched, event);
}

void frmSetup::CmdDel_Click()
{
    resetPoints();
}

void frmSetup::CmdDist_Click()
{
    // "&Save" is disabled below two points as soon as the mouse passes over it; a click that
    // comes without that pass has nothing to measure yet.
    updateSaveEnabled();
    if (!CmdDist->isEnabled())
        return;
    // The box is modal, and its buttons call StoreTwoPointFactor or BackToImageWindow.
    Forms::showModal(Forms::get<FrmScegli>());
}

void frmSetup::DeletePicture()
{
    // The picture is cleared only on Yes.
    if (Dialogs::msgBox(T::SetupDeleteImageAsk, MsgButtons::YesNo, MsgIcon::None, T::SetupAttention)
        == MsgResult::Yes)
        Picture1->clearPicture();
}

void frmSetup::LoadPicture()
{
    FileDialogOptions options;
    options.filter = T::SetupFilter;
    const FileDialogResult chosen = Dialogs::openFile(options);
    // A cancelled dialog or an unreadable file leaves the current picture unchanged.
    if (!chosen.accepted)
        return;
    const PictureResult read = readPictureFile(chosen.fileName);
    if (read.ok())
        Picture1->setPicture(read.image);
}

void frmSetup::unloadChoiceBoxes()
{
    // Unloading frees the choice boxes, and Forms::get creates them again on the next use.
    Forms::unload<FrmScegli>();
    Forms::unload<FrmScegliTar>();
}

void frmSetup::CloseCalibration()
{
    // The choice boxes are hidden only after this form, so the image window comes back first.
    Forms::hide(*this);
    imagewindow::show();
    unloadChoiceBoxes();
}

void frmSetup::onUnload(bool& cancel)
{
    (void)cancel;
    unloadChoiceBoxes();
    // When the program is ending, the image window is not shown again.
    if (programEnding())
        return;  // every window goes: nothing is shown again
    if (isVisible())
        Forms::hide(*this);
    imagewindow::show();
}

void frmSetup::BackToImageWindow()
{
    // ifLoaded leaves boxes that were never created unbuilt; this form itself is not hidden here.
    if (auto* box = Forms::ifLoaded<FrmScegli>())
        Forms::hide(*box);
    if (auto* box = Forms::ifLoaded<FrmScegliTar>())
        Forms::hide(*box);
    imagewindow::show();
}

bool frmSetup::storeFactor(const QString& text, bool future)
{
    // The factor is stored and made the working factor by the patients core; the hidden boxes
    // then show the stored values again.
    std::optional<qint64> patient;
    // Without a current record, an empty patient is passed to the core.
    if (Data1->hasCurrentRecord())
        patient = Data1->value(QStringLiteral("ID")).toLongLong();
    QString error;
    const bool stored = patients::storeFactor(patient, text, future, &error);
    if (patient)
        Data1->seekKey(*patient);
    Datasetup->Refresh();
    if (!stored)
        Dialogs::msgBox(T::EnginePrefix + error, MsgButtons::OK);
    return stored;
}

void frmSetup::tellDataError(const QString& description)
{
    Dialogs::msgBox(T::EnginePrefix + description, MsgButtons::OK, MsgIcon::Critical);
}

void frmSetup::StoreTwoPointFactor(bool future)
{
    // Only the first two clicked points are used, together with the marker length typed in
    // TextRepere.
    const calibration::FactorResult r = calibration::twoPointFactor(
        {cboX->itemText(0), cboX->itemText(1)}, {cboY->itemText(0), cboY->itemText(1)}, TextRepere->text());
    if (!r.ok()) {
        // nothing is stored; the user stays on the calibration to click or type again
        using E = calibration::FactorError;
        // SamePlace and BadMarker have their own messages, and any other error is reported as a
        // bad factor.
        const QString text = r.error == E::SamePlace   ? T::SetupSamePlace
                             : r.error == E::BadMarker ? T::SetupBadMarker
                                                       : T::SetupBadFactor;
        if (auto* box = Forms::ifLoaded<FrmScegli>())
            Forms::hide(*box);
        Dialogs::msgBox(text, MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    // the choice box goes first, so a refused save is told over the calibration form, which
    // stays open to try again
    if (auto* box = Forms::ifLoaded<FrmScegli>())
        Forms::hide(*box);
    if (!storeFactor(r.text, future))
        return;
    // This form is hidden only after a successful store.
    Forms::hide(*this);
    BackToImageWindow();
}

void frmSetup::StoreQuickFactor(bool future)
{
    const QString text = TextCOE->text();
    // The factor is checked before the box is hidden, so an invalid one is reported without
    // storing anything.
    if (!calibration::isUsableFactor(text)) {
        if (auto* box = Forms::ifLoaded<FrmScegliTar>())
            Forms::hide(*box);
        Dialogs::msgBox(T::SetupBadFactor, MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    if (auto* box = Forms::ifLoaded<FrmScegliTar>())
        Forms::hide(*box);
    if (!storeFactor(text, future))
        return;
    Forms::hide(*this);
    BackToImageWindow();
}

// ---- the choice boxes ----------------------------------------------------------------------

FrmScegliBase::FrmScegliBase(QSize twips)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    Label1 = new TextLabel(T::ChooseQuestion, central);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(quendra::twipsToPx(120), quendra::twipsToPx(120), quendra::twipsToPx(twips.width() - 240), quendra::twipsToPx(1200));
    // Four 120-twip gaps share the width with three equal buttons; for 5040 twips, w = 1520 and
    // the buttons start at 120, 1760 and 3400.
    const int w = (twips.width() - 480) / 3;
    Command1 = button(central, T::ChooseThis, 120, 1560, w, 615);
    Command2 = button(central, T::ChooseFuture, 240 + w, 1560, w, 615);
    Command3 = button(central, T::ChooseCancel, 360 + 2 * w, 1560, w, 615);
    setFixedSize(quendra::twipsToPx(twips.width()), quendra::twipsToPx(twips.height()));
}

FrmScegli::FrmScegli() : FrmScegliBase(QSize(5040, 2805))
{
    // Each button works on the frmSetup instance held by Forms, with false meaning this tracing
    // only and true meaning future tracings too.
    connect(Command1, &QPushButton::clicked, this, [] { Forms::get<frmSetup>().StoreTwoPointFactor(false); });
    connect(Command2, &QPushButton::clicked, this, [] { Forms::get<frmSetup>().StoreTwoPointFactor(true); });
    connect(Command3, &QPushButton::clicked, this, [] { Forms::get<frmSetup>().BackToImageWindow(); });
}

double FrmScegli::Distanza(double x1, double x2, double y1, double y2)
{
    // The arguments are passed on in the same x1, x2, y1, y2 order.
    return calibration::Distanza(x1, x2, y1, y2);
}

FrmScegliTar::FrmScegliTar() : FrmScegliBase(QSize(5100, 3090))
{
    connect(Command1, &QPushButton::clicked, this, [] { Forms::get<frmSetup>().StoreQuickFactor(false); });
    connect(Command2, &QPushButton::clicked, this, [] { Forms::get<frmSetup>().StoreQuickFactor(true); });
    connect(Command3, &QPushButton::clicked, this, [] { Forms::get<frmSetup>().BackToImageWindow(); });
}
