#include "imaging/FormEtereo.h"

#include <QCoreApplication>
#include <QDir>
#include <QMenuBar>
#include <cmath>

#include "common/Units.h"
#include "imaging/ImagingTexts.h"
#include "imaging/core/PictureRotation.h"
#include "imaging/frmSplines.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/PictureFile.h"
#include "platform/Translucency.h"
#include "patients/port/PatientsPort.h"

using namespace quendra;

namespace {

QString& templateOverride()
{
    static QString fileName;
    return fileName;
}

}  // namespace

FormEtereo::FormEtereo()
{
    setWindowTitle(QStringLiteral("Superimposition"));
    setWindowIcon(quendra::patients::cardIcon());
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    auto* mb = menuBar();
    mnuOpen = mb->addAction(QStringLiteral("&Open"));
    mnuLeft = mb->addAction(QStringLiteral("<- Rotate"));
    mnuRight = mb->addAction(QStringLiteral("Rotate ->"));
    auto* c = new QWidget(this);
    setCentralWidget(c);
    picDest = new PictureBox(c);
    picDest->setGeometry(0, 0, twipsToPx(7800), twipsToPx(7800));
    picDest->setBackColor(Qt::white);
    picDest->setScaleMode(ScaleMode::Pixels);
    picDest->setAutoRedraw(true);
    picDest->setCursor(Qt::CrossCursor);
    setFixedSize(twipsToPx(7860), twipsToPx(7860) + mb->sizeHint().height());
    connect(mnuOpen, &QAction::triggered, this, [this] { Open_Click(); });
    connect(mnuLeft, &QAction::triggered, this, [this] { RotateLeft_Click(); });
    connect(mnuRight, &QAction::triggered, this, [this] { RotateRight_Click(); });
    // a click on the template hides it; the curve tool shows it again when the button is released
    connect(picDest, &PictureBox::click, this, [this](Qt::MouseButton) { Forms::hide(*this); });
    m_decodes = new imaging::PendingDecodes(this);  // (gone with the window: its decode ends)
    connect(m_decodes, &imaging::PendingDecodes::ready, this,
            [this](quint64 ticket, const QImage& image, imaging::PictureGate) { templateDecoded(ticket, image); });
}

void FormEtereo::onLoad()
{
    setWindowTranslucency(this, 70);
    // The template is decoded in the background and shown when it comes; a missing or
    // unreadable template leaves the display empty.
    QByteArray bytes;
    if (readPictureFileBytes(templateFileName(), &bytes) == PictureLoad::Ok) {
        imaging::PendingDecodes::Request request;
        request.bytes = bytes;
        m_ticket = m_decodes->start(request);
    }
    RotateLeft_Click();
    RotateRight_Click();
}

void FormEtereo::onUnload(bool& cancel)
{
    (void)cancel;
    // closed, it shows nothing more: the template's decode ends
    m_decodes->abandonAll();
    m_ticket = 0;
}

void FormEtereo::templateDecoded(quint64 ticket, const QImage& image)
{
    if (ticket != m_ticket)
        return;
    m_ticket = 0;
    if (image.isNull())
        return;
    PicSource = image;
    drawAt(storedAngle());
}

QPoint FormEtereo::markerCentre()
{
    // the hidden marker: 135 x 135 twips with its top-left corner at 3000, 2880 twips
    const double cx = (3000 + 135 / 2.0) / TwipsPerPixel;
    const double cy = (2880 + 135 / 2.0) / TwipsPerPixel;
    return QPoint(int(std::nearbyint(cx)), int(std::nearbyint(cy)));
}

void FormEtereo::setTemplateFileNameForTests(const QString& fileName)
{
    templateOverride() = fileName;
}

QString FormEtereo::templateFileName()
{
    if (!templateOverride().isEmpty())
        return templateOverride();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Templates75DPI.BMP"));
}

int FormEtereo::storedAngle() const
{
    if (auto* s = Forms::ifLoaded<frmSplines>())
        return int(std::lround(s->Text2.toDouble()));
    return 1;
}

void FormEtereo::storeAngle(int degrees)
{
    if (auto* s = Forms::ifLoaded<frmSplines>())
        s->Text2 = QString::number(degrees);
}

void FormEtereo::drawAt(int degrees)
{
    picDest->clearPicture();
    QImage shown = picDest->image();
    const QPoint c = markerCentre();
    imaging::drawRotated(shown, c.x(), c.y(), PicSource, degrees);
    picDest->setAutoRedraw(true);
    picDest->setPicture(shown);
}

void FormEtereo::RotateLeft_Click()
{
    const int a = storedAngle() - 1;
    storeAngle(a);
    drawAt(a);
}

void FormEtereo::RotateRight_Click()
{
    const int a = storedAngle() + 1;
    storeAngle(a);
    drawAt(a);
}

void FormEtereo::Open_Click()
{
    const FileDialogResult f = Dialogs::openFile(
        {.title = QStringLiteral("Scegli immagine"), .filter = QStringLiteral("Bitmap|*.BMP|JPG|*.JPG|Tutti i file|*.*")});
    if (!f.accepted)
        return;
    const PictureResult read = readPictureFile(f.fileName);
    const QImage picture = read.image;
    if (picture.isNull()) {
        // the display stays as it was; the user is told why (a file that could not be read
        // counts as no picture)
        tellRefusedPicture(read.status == PictureLoad::Stopped ? imaging::PictureGate::Stopped : read.gate,
                           imaging::texts::notSupported());
        return;
    }
    // the template still being decoded is not wanted in its place
    m_decodes->abandon(m_ticket);
    m_ticket = 0;
    PicSource = picture;
    // a newly opened picture starts at 1 degree; the stored angle goes on from where it was
    drawAt(1);
}
