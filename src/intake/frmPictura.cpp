#include "intake/frmPictura.h"

#include "common/Units.h"

#include <QApplication>
#include <QCursor>
#include <QLinearGradient>
#include <QMenuBar>
#include <QPainter>

#include "common/NumberText.h"
#include "intake/DemoPatient.h"
#include "analyses/port/AnalysesPort.h"
#include "patients/core/PatientModels.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsPort.h"
#include "patients/port/ProgramEnd.h"
#include "intake/IntakeTexts.h"
#include "intake/LandmarkCards.h"
#include "intake/frmPunti.h"
#include "intake/core/StoredRadiograph.h"
#include "imaging/core/DecoderProcess.h"
#include "platform/FieldCodec.h"
#include "platform/PictureFile.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/TextLabel.h"

using namespace quendra;
namespace texts = quendra::intake::texts;

namespace {


constexpr int panelWidth = 272;

// The right-hand panel's background: a quiet blue-grey gradient with a thin frame line.
QImage panelPicture(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, QColor(0xDD, 0xE6, 0xF0));
    g.setColorAt(1, QColor(0x8E, 0xA4, 0xBC));
    p.fillRect(img.rect(), g);
    p.setPen(QPen(QColor(0x50, 0x64, 0x7C), 2));
    p.drawLine(1, 0, 1, height);
    return img;
}

void whiteLabel(TextLabel* l)
{
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, Qt::white);
    l->setPalette(pal);
}

intake::PuntiModel& punti()
{
    intake::landmarkRecord().ensurePositioned();
    return intake::landmarkRecord();
}

// Every landmark placed or taken back is in the patient row at once.
void storePlacedLandmarks()
{
    punti().store();
}

}  // namespace

frmPictura::frmPictura()
{
    setWindowTitle(texts::programName);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);
    auto* body = new QWidget(this);
    body->setAutoFillBackground(true);
    QPalette pal = body->palette();
    pal.setColor(QPalette::Window, Qt::white);
    body->setPalette(pal);
    setCentralWidget(body);

    Data1 = new DataControl(this);
    Data1->setRecordSource(QStringLiteral("Pazienti"));
    Data1->setVisible(false);

    Picture1 = new PictureBox(body);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(0, 0, pictureSide, pictureSide);
    Picture1->setBackColor(Qt::white);
    Picture1->setScaleMode(ScaleMode::Millimetres);
    Picture1->setForeColor(QColor(0xFF, 0x00, 0x00));
    Picture1->setDrawWidth(3);
    // The dots live on the screen image only: the stored radiograph never changes.
    Picture1->setAutoRedraw(false);
    Picture1->setCursor(Qt::CrossCursor);

    const int panelHeight = twipsToPx(8775);
    Picture2 = new PictureBox(body);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(pictureSide, 0, panelWidth, panelHeight);
    Picture2->setPicture(panelPicture(panelWidth, 1200));
    // Maximised where a window manager does it; never smaller than the picture and the panel.
    body->setMinimumSize(pictureSide + panelWidth, std::max(pictureSide, panelHeight));

    Label1 = new TextLabel(Picture2);
    Label1->setGeometry(twipsToPx(360), twipsToPx(5400), twipsToPx(3135), twipsToPx(255));
    Label2 = new TextLabel(Picture2);
    Label2->setGeometry(twipsToPx(360), twipsToPx(5760), twipsToPx(3135), twipsToPx(255));
    lblXX = new TextLabel(Picture2);
    lblXX->setGeometry(twipsToPx(1320), twipsToPx(6720), twipsToPx(615), twipsToPx(255));
    lblYY = new TextLabel(Picture2);
    lblYY->setGeometry(twipsToPx(2040), twipsToPx(6720), twipsToPx(615), twipsToPx(255));
    for (TextLabel* l : {Label1, Label2, lblXX, lblYY})
        whiteLabel(l);
    auto* id = txtFields.add(0, new QLineEdit(Picture2));
    id->setGeometry(twipsToPx(360), twipsToPx(7440), twipsToPx(615), twipsToPx(285));
    id->setEnabled(false);
    id->setAlignment(Qt::AlignCenter);

    lblX = new TextLabel(body);
    lblY = new TextLabel(body);
    lblX->hide();
    lblY->hide();
    TextFileName = new QLineEdit(body);
    TextFileName->hide();
    PicBianco = new PictureBox(body);
    PicBianco->setGeometry(0, 0, pictureSide, pictureSide);
    QImage blank(pictureSide, pictureSide, QImage::Format_RGB32);
    blank.fill(Qt::white);
    PicBianco->setPicture(blank);
    PicBianco->hide();

    Data1->bind(QStringLiteral("TeleRX"), Picture1);
    Data1->bind(QStringLiteral("Nome"), Label1);
    Data1->bind(QStringLiteral("Cognome"), Label2);
    Data1->bind(QStringLiteral("ID"), id);
    Data1->bind(QStringLiteral("FileName"), TextFileName);

    mnuDelete = menuBar()->addMenu(texts::menuDelete);
    mnuDeleteLast = mnuDelete->addAction(texts::menuDeleteLast);
    mnuDeleteAll = mnuDelete->addAction(texts::menuDeleteAll);
    mnuDeletePicture = mnuDelete->addAction(texts::menuDeletePicture);
    mnuZoom = menuBar()->addMenu(texts::menuZoom);
    mnuZoomShow = mnuZoom->addAction(texts::menuZoomShow);
    mnuZoomRemove = mnuZoom->addAction(texts::menuZoomRemove);
    connect(mnuDeleteLast, &QAction::triggered, this, [this] {
        EliminaUltimoPunto();
        ProssimoPunto();
    });
    connect(mnuDeleteAll, &QAction::triggered, this, &frmPictura::deleteAllLandmarks);
    connect(mnuDeletePicture, &QAction::triggered, this, &frmPictura::deletePicture);
    connect(mnuZoomShow, &QAction::triggered, this, [] { patients::showMagnifier(); });
    connect(mnuZoomRemove, &QAction::triggered, this, [] { patients::unloadMagnifier(); });

    connect(Picture1, &PictureBox::mouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, double x, double y) { Picture1_MouseDown(b, x, y); });
    connect(Picture1, &PictureBox::click, this, [this](Qt::MouseButton b) {
        if (b == Qt::LeftButton)
            Picture1_Click();
    });
    connect(Picture1, &PictureBox::mouseMove, this, [this] { ProssimoPunto(); });
    connect(Picture2, &PictureBox::click, this, [this] { ProssimoPunto(); });

    connect(Data1, &DataControl::Error, this,
            [](int, const QString& d) { Dialogs::msgBox(texts::errorPrefix + d); });
    auto defaultPointer = [] {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    };
    connect(Data1, &DataControl::Reposition, this, defaultPointer);
    connect(Data1, &DataControl::Validate, this, defaultPointer);
    // A new patient (or none) brings a new picture: the dots of the last one go with it.
    // The panel of the last click is one patient's too: it starts empty for each patient.
    // The form shows one patient's radiograph: another patient current, it shows that one's.
    // (Followed quietly: the follow runs while the change of patient is told to one window after
    // another, where a box turning the event loop would let another change be told in the middle
    // of this one.)
    patientBinding = new quendra::patients::PatientBinding(this, [this](qint64 current) {
        const imaging::decoder::QuietDecodes quiet;
        positionOn(current);
    });
    connect(Data1, &DataControl::Reposition, this, [this] {
        m_dots.clear();
        const std::optional<qint64> here = Data1->boundKey();
        patientBinding->bindTo(here.value_or(0));
        if (here == m_panelPatient)
            return;
        m_panelPatient = here;
        for (TextLabel* l : {lblX, lblY, lblXX, lblYY})
            l->clear();
    });
}

bool frmPictura::positionOn(const QVariant& id)
{
    if (m_lightBoxPatient && m_lightBoxPatient->toString().trimmed() != id.toString().trimmed())
        endLightBox();
    // The command waits for the radiograph: read before the move, where the box with Stop may turn
    // the event loop; the move then takes this read, a Stop included, as its own.
    const auto ahead = readRadiographAhead(id);
    return Data1->seekKey(id);
}

std::unique_ptr<StoredPictureReadAhead> frmPictura::readRadiographAhead(const QVariant& id) const
{
    if (m_lightBoxPatient && m_lightBoxPatient->toString().trimmed() == id.toString().trimmed())
        return nullptr;  // (the light box stays: no radiograph is shown)
    const std::optional<qint64> key = fieldcodec::key(id);
    const QByteArray stored = key ? intake::storedRadiographOf(*key) : QByteArray();
    // (the radiograph it shows already is not decoded again)
    return std::make_unique<StoredPictureReadAhead>(stored,
                                                    Picture1->showsStored(stored) ? Picture1->picture() : QImage());
}

void frmPictura::showLightBox()
{
    if (!showsLightBox()) {
        Data1->unbind(Picture1);
        m_lightBoxPatient = Data1->hasCurrentRecord() ? Data1->value(QStringLiteral("ID"))
                                                      : QVariant();
    }
    m_dots.clear();
    Picture1->setPicture(PicBianco->picture());
}

void frmPictura::endLightBox()
{
    if (!showsLightBox())
        return;
    m_lightBoxPatient.reset();
    m_dots.clear();
    Picture1->clearPicture();
    Data1->bind(QStringLiteral("TeleRX"), Picture1);  // shows the stored radiograph again
}

bool frmPictura::positionOnCurrentPatient()
{
    return positionOn(CurrentPatient::idText());
}

void frmPictura::onLoad()
{
    lblX->clear();
    lblY->clear();
}

void frmPictura::onActivate()
{
    Picture1->setCursor(Qt::CrossCursor);
}

void frmPictura::onUnload(bool&)
{
    patients::unloadMagnifier();
    intake::cards::unloadAll();
    // unloaded by the end of the program, it shows nothing more
    if (!programEnding())
        patients::showCard();
}

void frmPictura::Picture1_MouseDown(Qt::MouseButton button, double x, double y)
{
    if (button == Qt::RightButton) {
        // Not exec(): the menu must not hold up the caller.
        mnuDelete->popup(QCursor::pos());
        return;
    }
    if (button != Qt::LeftButton)
        return;
    Picture1->pset(x, y);
    m_dots.push_back(QPointF(x, y));
    const QString tx = formatOneDecimal(x);
    const QString ty = formatOneDecimal(y);
    lblX->setText(tx);
    lblXX->setText(tx);
    lblY->setText(ty);
    lblYY->setText(ty);
}

bool frmPictura::landmarksOnOwnPatient()
{
    const std::optional<qint64> own = Data1->boundKey();
    if (!own)
        return false;
    auto& record = intake::landmarkRecord();
    if (record.key() != own)
        record.positionOn(own);
    return record.key() == own;
}

void frmPictura::refuseClick(const QString& why)
{
    if (!m_dots.isEmpty() && !lblX->text().isEmpty()) {
        m_dots.removeLast();
        redrawDots();
    }
    for (TextLabel* l : {lblX, lblY, lblXX, lblYY})
        l->clear();
    Dialogs::msgBox(why, MsgButtons::OK, MsgIcon::Exclamation);
}

void frmPictura::Picture1_Click()
{
    RipristinaColori();
    // The click was made on this patient's radiograph: it goes into this patient's landmarks or
    // nowhere, whatever record another window left the landmark record on.
    const std::optional<qint64> clickedOn = Data1->boundKey();
    patientBinding->sync();
    if (Data1->boundKey() != clickedOn) {
        refuseClick(texts::clickOnAnotherPatient);
        return;
    }
    if (!landmarksOnOwnPatient()) {
        refuseClick(texts::clickNotStored);
        return;
    }
    auto& record = punti();
    const std::optional<int> slot = record.firstMissingSlot();
    if (!slot)
        return;
    if (!lblX->text().isEmpty())
        record.setMarkedSlot(*slot);
    record.place(*slot, lblX->text(), lblY->text());
    VerificaUltimoPunto();
    lblX->clear();
    lblY->clear();
    ProssimoPunto();
}

void frmPictura::RipristinaColori()
{
    punti().setMarkedSlot(-1);
}

void frmPictura::VerificaUltimoPunto()
{
    if (!punti().isComplete())
        return;
    if (Dialogs::msgBox(texts::lastLandmarkQuestion, MsgButtons::YesNo) == MsgResult::No) {
        EliminaUltimoPunto();
        return;
    }
    patients::unloadMagnifier();
    intake::cards::unloadAll();
    Forms::hide(*this);
    analyses::showResultsHub();
}

// Takes back the last stored landmark: its dot goes (the radiograph under it is shown again) and
// its x slot is emptied. The mark stays on that box, so a second call takes back nothing more.
void frmPictura::EliminaUltimoPunto()
{
    if (!lblXX->text().isEmpty())
        removeLastDotAt(lblXX->text(), lblYY->text());
    auto& record = punti();
    if (record.markedSlot() >= 0) {
        record.remove(record.markedSlot());
    }
}

void frmPictura::removeLastDotAt(const QString& x, const QString& y)
{
    if (m_dots.isEmpty())
        return;
    const QPointF last = m_dots.back();
    if (formatOneDecimal(last.x()) != x || formatOneDecimal(last.y()) != y)
        return;
    m_dots.removeLast();
    redrawDots();
}

void frmPictura::redrawDots()
{
    Picture1->cls();
    for (const QPointF& d : m_dots)
        Picture1->pset(d.x(), d.y());
}

void frmPictura::ProssimoPunto()
{
    if (const std::optional<int> slot = punti().firstMissingSlot())
        intake::cards::showForSlot(*slot);
}

void frmPictura::deleteAllLandmarks()
{
    if (Dialogs::msgBox(texts::deleteAllQuestion, MsgButtons::YesNo, MsgIcon::None, texts::attention)
        == MsgResult::Yes) {
        punti().clearLandmarks();
        storePlacedLandmarks();
        // The radiograph without the dots; the blank light box is not put back.
        analyses::setHubThumbnail(Picture1->picture());
        m_dots.clear();
        if (TextFileName->text() == texts::lightBoxMarker)
            Picture1->clearPicture();
        else
            Picture1->cls();
    }
    ProssimoPunto();
}

QImage frmPictura::restoreRadiograph()
{
    if (showsLightBox()) {
        showLightBox();  // the light box clean again
        return Picture1->picture();
    }
    // The stored bytes are put back as they are, so the radiograph is never re-encoded.
    const QByteArray bytes = Picture1->storedPictureBytes();
    m_dots.clear();
    Picture1->clearPicture();
    if (TextFileName->text() != texts::lightBoxMarker && !bytes.isEmpty())
        Picture1->loadStoredPicture(bytes);
    // a stored radiograph that cannot be read now stays stored: the blank is never put over it
    if (radiographUnread())
        return {};
    if (!Picture1->hasPicture()) {
        Picture1->setPicture(PicBianco->picture());
        TextFileName->setText(texts::lightBoxMarker);
    }
    return Picture1->picture();
}

bool frmPictura::tellUnreadRadiograph()
{
    if (!radiographUnread())
        return false;
    tellUnreadStoredPicture(Picture1->unreadBecause());
    return true;
}

void frmPictura::deletePicture()
{
    if (Dialogs::msgBox(texts::deletePictureQuestion, MsgButtons::YesNo, MsgIcon::None, texts::attention)
        != MsgResult::Yes) {
        ProssimoPunto();
        return;
    }
    patients::unloadMagnifier();
    endLightBox();  // the stored radiograph is the one deleted
    Picture1->clearPicture();
    m_dots.clear();
    punti().clearLandmarks();
    storePlacedLandmarks();
    if (Data1->hasCurrentRecord())
        Data1->UpdateRecord();  // the radiograph goes from the patient row now
    Forms::hide(*this);
    patients::showCard();
    intake::cards::unloadAll();
}
