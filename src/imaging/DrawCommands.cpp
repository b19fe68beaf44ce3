/*
 * Carries out the Draw menu commands that need answers from the user. Each asks through message
 * boxes, input boxes or the window colour dialog and then sets the document's draw colour or
 * texture, so a cancel at any question leaves the document unchanged. Textures come from a chosen
 * file, one of three example files, or a 256-pixel two-colour gradient. The text dialog runs
 * modally while its drawing is lent to the image window as a preview.
 */
#include "imaging/DrawCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <cmath>

#include "imaging/core/CommandValues.h"
#include "imaging/core/DrawMenu.h"
#include "imaging/WindowColour.h"
#include "imaging/frmText.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/PictureFile.h"

namespace quendra::imaging {

namespace {
namespace DT = draw::texts;

bool& examplesMessageShown()
{
    // Shared by every call for the whole program run; resetExamplesMessage sets it back.
    static bool shown = false;
    return shown;
}

std::optional<QColor> askColour()
{
    return askWindowColour();
}

// The hourglass for as long as it lives.
struct WaitPointer {
    WaitPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QGuiApplication::restoreOverrideCursor(); }
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
};

void tellFailure(const QString& description)
{
    Dialogs::msgBox(description, MsgButtons::OK);
}

// The image of a texture file: an icon over a chosen colour, a GIF's first picture, else the
// page the user picks. Nothing (after telling why, or silently for a cancel) when it fails.
std::optional<QImage> textureFromFile(const QString& file)
{
    const QString lower = file.toLower();
    // Checked on the lower-cased name, so ".ICO" counts too.
    if (lower.endsWith(QLatin1String(".ico"))) {
        Dialogs::msgBox(DT::iconColour, MsgButtons::OK);
        const std::optional<QColor> c = askWindowColour();
        if (!c) {
            // here a cancelled colour is an error like any other
            tellFailure(QStringLiteral("Cancel was selected."));
            return std::nullopt;
        }
        const QImage icon = readPictureFile(file).image;
        if (icon.isNull()) {
            tellFailure(QStringLiteral("The image you selected is corrupt or not supported."));
            return std::nullopt;
        }
        // Painting the icon over an opaque fill turns its transparent parts into the chosen
        // colour.
        QImage over(icon.size(), QImage::Format_RGB32);
        over.fill(*c);
        QPainter p(&over);
        p.drawImage(0, 0, icon);
        return over;
    }
    ImagingDocument pages;
    if (!pages.loadFile(file)) {
        tellFailure(pages.lastError().description);
        return std::nullopt;
    }
    const int n = pages.count();
    int chosen = 1;
    // A GIF or a single-page file always gives its first picture without asking.
    if (n >= 2 && !lower.endsWith(QLatin1String(".gif"))) {
        for (;;) {
            const InputBoxResult a = Dialogs::inputBox(DT::imageNumberPrompt(n), QString(), QStringLiteral("1"));
            if (a.cancelled)
                return std::nullopt;  // a way out of the question
            // The answer is read up to its first non-number and rounded: "2.6" with 3 pages gives
            // page 3. An empty, out-of-range or unfittable answer is refused and asked again.
            const auto v = command::nearestWhole(command::leadingNumber(a.text));
            if (!a.text.isEmpty() && v && *v >= 1 && *v <= n) {
                chosen = *v;
                break;
            }
            Dialogs::msgBox(DT::invalidImageNumber, MsgButtons::OK);
        }
    }
    // Page numbers count from 1 for the user and from 0 here.
    return pages.item(chosen - 1).image;
}
}  // namespace

std::optional<FloodFillChoice> runAskFloodFill()
{
    FloodFillChoice c;
    // Only the tolerance box can cancel; a No here just means a fill that is not a surface fill.
    c.surface = Dialogs::msgBox(DT::surfaceFill, MsgButtons::YesNo, MsgIcon::Question, DT::floodFillTitle) ==
                MsgResult::Yes;
    const InputBoxResult a = Dialogs::inputBox(DT::tolerancePrompt, DT::toleranceTitle, QStringLiteral("0"));
    if (a.cancelled)
        return std::nullopt;
    c.tolerance = draw::floodFillTolerance(a.text);
    return c;
}

void runChooseDrawColour(ImagingDocument& doc)
{
    if (const auto c = askColour())
        doc.setDrawColour(c->rgb());
}

void runSelectTextureFile(ImagingDocument& doc)
{
    const FileDialogResult f = Dialogs::openFile({.filter = DT::textureFilter, .filterIndex = 1});
    if (!f.accepted)
        return;
    if (const auto picture = textureFromFile(f.fileName))
        doc.setDrawTexture(*picture);
}

QString exampleTexturePath(int k)
{
    return installedResource(QDir(draw::texturesFolder()).filePath(draw::exampleTextureFile(k)));
}

void resetExamplesMessage()
{
    examplesMessageShown() = false;
}

void runExampleTexture(ImagingDocument& doc, int k)
{
    // Only examples 0, 1 and 2 exist; any other value does nothing.
    if (k < 0 || k > 2)
        return;
    if (!examplesMessageShown()) {
        // Set before the file is read, so the message shows once even if the texture then fails.
        examplesMessageShown() = true;
        Dialogs::msgBox(DT::examplesMessage, MsgButtons::OK);
    }
    const QString path = exampleTexturePath(k);
    const QImage texture = readPictureFile(path).image;  // a file like any other: through the picture gate
    if (texture.isNull()) {
        tellFailure(DT::textureMissing(QDir::toNativeSeparators(path)));
        return;
    }
    doc.setDrawTexture(texture);
    doc.setDrawTextureStyle(int(ops::TextureStyle::Tile));
}

void runGradientTexture(ImagingDocument& doc, int direction)
{
    const auto first = askColour();
    if (!first)
        return;
    const auto second = askColour();
    if (!second)
        return;
    WaitPointer wait;
    ImagingDocument gradient;
    ops::GradientLinearParams p;
    p.width = 256;
    p.height = 256;
    p.type = ImageType::Rgb24;
    p.start = QPointF(0, 0);
    // Direction 1 runs the gradient from top to bottom; any other value runs it from left to
    // right.
    p.end = direction == 1 ? QPointF(0, 255) : QPointF(255, 0);
    // Both colours are made fully opaque.
    p.colours = {{first->rgb() | 0xFF000000u, {}}, {second->rgb() | 0xFF000000u, {}}};
    // a failure only gives the pointer back
    if (gradient.gradientLinear(p, QString()))
        doc.setDrawTexture(gradient.picture());
}

void runOpenTextDialog(const TextDialogHost& host)
{
    if (!host.doc)
        return;
    // A guarded pointer, since the dialog may be deleted while it is shown; the preview lambda and
    // the unload below both check it.
    QPointer<frmText> dlg = new frmText(host);
    if (host.setPreview)
        host.setPreview([dlg](QPainter& p) {
            if (dlg)
                dlg->Draw(p);
        });
    Forms::showModal(*dlg);
    // The preview is removed before the dialog is unloaded, so the window stops drawing from it
    // first.
    if (host.setPreview)
        host.setPreview({});
    if (dlg)
        Forms::unload(*dlg);
}

}  // namespace quendra::imaging
