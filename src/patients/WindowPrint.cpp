/*
 * Prints one picture on a printer page. The picture is scaled into the page's viewport with its
 * proportions kept; a printer that cannot be opened, or a failure when printing ends, is shown in
 * a message box and returned as false.
 */
#include "patients/WindowPrint.h"

#include <QPainter>

#include "platform/Dialogs.h"
#include "platform/LinePrinter.h"
#include "platform/PlatformTexts.h"

namespace quendra::patients {

bool printWindowPicture(QPrinter& printer, const QPixmap& image)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        Dialogs::msgBox(platform::texts::PrinterNotOpened + printerDestination(printer), MsgButtons::OK,
                        MsgIcon::Critical);
        return false;
    }
    const QRect page = painter.viewport();
    // For example, a 400×300 picture on an 800×1000 page becomes 800×600, anchored at the page's
    // top left.
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    // The window in picture pixels maps onto the shrunken viewport, so drawing at picture
    // coordinates fills it exactly.
    painter.setWindow(image.rect());
    painter.drawPixmap(0, 0, image);
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        Dialogs::msgBox(platform::texts::PrintFailed, MsgButtons::OK, MsgIcon::Critical);
        return false;
    }
    return true;
}

}  // namespace quendra::patients
