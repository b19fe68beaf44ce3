// The tracing form's commands other than its background modes: print, the copy to the image
// window, the patient card, the right-button menu of the tracing surface and the toolbar.
#include <QCursor>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <vector>

#include "intake/port/ImageWindowPort.h"
#include "patients/port/PatientsPort.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/LinePrinter.h"
#include "platform/PlatformTexts.h"
#include "common/Units.h"
#include "tracing/HiddenForPrint.h"
#include "tracing/TracingTexts.h"
#include "tracing/frmTrace.h"

using namespace quendra;

namespace {

void busyClipboard()
{
    Dialogs::msgBox(platform::texts::ClipboardBusy, MsgButtons::OK, MsgIcon::Critical);
}

}  // namespace

void frmTrace::mnuStampa_Click()
{
    unloadSuperimposition();
    auto printer = LinePrinter::choose();
    if (!printer)
        return;  // cancelled: nothing hidden, nothing printed
    const tracing::HiddenForPrint hidden{txtFields[9], navigator, tbToolBar, cmdDX, cmdSX,
                                cmdSu,       cmdGIU,    CmdRuotaAntior, CmdRuotaOrario};
    // The client area as shown: the surface in front with its prompts, the panel, the top strip.
    const QImage page = centralWidget()->grab().toImage();
    if (page.isNull()) {
        Dialogs::msgBox(tracing::texts::PrintNoPicture, MsgButtons::OK, MsgIcon::Critical);
        return;
    }
    QSizeF size(pixelsToTwips(page.width()), pixelsToTwips(page.height()));
    const QSizeF area = printer->pageSize();
    if (size.width() > area.width() || size.height() > area.height())
        size.scale(area, Qt::KeepAspectRatio);
    printer->paintPicture(page, 0, 0, size.width(), size.height());
    // A printer that cannot be opened or fails while sending has told the user why.
    printer->endDoc();
}

void frmTrace::mnucopia_Click()
{
    // The tracing surface's own picture: the radiograph with the analysis drawing, whichever
    // surface is in front.
    const QImage tracing = Picture1->image();
    Clipboard::clear();
    if (Clipboard::setImage(tracing) == ClipboardStatus::Busy) {
        busyClipboard();
        return;
    }
    imagewindow::show();
    switch (imagewindow::importClipboardPicture()) {
    case imagewindow::ClipboardImport::ClipboardBusy:
        busyClipboard();
        return;
    case imagewindow::ClipboardImport::NoPicture:
        return;
    case imagewindow::ClipboardImport::Imported:
        break;
    }
    imagewindow::setForTracing(Label7[0]->text(), Label7[1]->text(), txtFields[9]->text());
    Forms::hide(*this);
    unloadSuperimposition();
}

void frmTrace::mnuScheda_Click()
{
    Forms::hide(*this);
    patients::showCard();
    unloadSuperimposition();
}

void frmTrace::Picture1_MouseDown(Qt::MouseButton button)
{
    // The superimposition dialog stays open until an entry is chosen.
    if (button == Qt::RightButton)
        mnuFile->popup(QCursor::pos());
}

void frmTrace::tbToolBar_ButtonClick(const QString& key)
{
    if (key == QLatin1String("Report")) {
        mnuReport_Click();
        unloadSuperimposition();
    } else if (key == QLatin1String("Print")) {
        mnuStampa_Click();
        unloadSuperimposition();
    } else if (key == QLatin1String("Properties")) {
        mnuScheda_Click();
    } else if (key == QLatin1String("Rectangle")) {
        // The clinical record is placed on the current patient before this form lets go of it.
        patients::positionClinicalRecord();
        Forms::hide(*this);
        patients::showClinicalRecord();
        unloadSuperimposition();
    } else if (key == QLatin1String("Freeform")) {
        OnlyTrace();
    }
}

QIcon frmTrace::toolbarIcon(const QString& iconKey)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor ink(0x20, 0x20, 0x20);
    p.setPen(ink);
    if (iconKey == QLatin1String("Rulers")) {
        // two rulers crossing at a right angle, with their marks
        p.setBrush(QColor(0xF0, 0xD0, 0x60));
        p.drawRect(1, 10, 14, 4);
        p.drawRect(1, 1, 4, 13);
        for (int x = 7; x <= 13; x += 2)
            p.drawLine(x, 10, x, x % 4 == 3 ? 12 : 11);
        for (int y = 3; y <= 8; y += 2)
            p.drawLine(5, y, y % 4 == 3 ? 3 : 4, y);
    } else if (iconKey == QLatin1String("Print")) {
        // a printer with a sheet coming out of it
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 8, 6);
        p.setBrush(QColor(0xA0, 0xA0, 0xA0));
        p.drawRect(1, 6, 14, 6);
        p.setBrush(Qt::white);
        p.drawRect(4, 10, 8, 5);
        p.setPen(QColor(0x00, 0xA0, 0x00));
        p.drawPoint(13, 8);
    } else if (iconKey == QLatin1String("Properties")) {
        // a property sheet: a page with a title bar and lines of fields
        p.setBrush(Qt::white);
        p.drawRect(2, 1, 12, 14);
        p.fillRect(3, 2, 11, 2, QColor(0x00, 0x00, 0x80));
        for (int y = 6; y <= 12; y += 3) {
            p.drawLine(4, y, 6, y);
            p.drawRect(8, y - 1, 5, 2);
        }
    } else if (iconKey == QLatin1String("Rectangle")) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 2));
        p.drawRect(2, 3, 12, 10);
    } else if (iconKey == QLatin1String("Freeform")) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(0x00, 0x00, 0xC0), 1.6));
        QPainterPath curve(QPointF(1.5, 12.5));
        curve.cubicTo(QPointF(3, 1), QPointF(8, 16), QPointF(10, 6));
        curve.cubicTo(QPointF(11, 2), QPointF(14, 3), QPointF(14.5, 8));
        p.drawPath(curve);
    }
    p.end();
    return QIcon(pm);
}
