// The image window's Draw menu: the drawing settings of its imaging object, the mouse tools that
// draw, the flood fill that waits for a click, a picture placed with the mouse and the text
// dialog. The commands that ask something live in the imaging subsystem.
#include <QAction>

#include "imaging/core/DrawMenu.h"
#include "imaging/port/ImagingPort.h"
#include "intake/IntakeTexts.h"
#include "intake/frmMain.h"
#include "platform/Dialogs.h"

using namespace quendra;

namespace {
namespace D = imaging::draw;
namespace T = quendra::intake::texts::imagewin;

// The captions of the Setup submenus with check marks, by the Setup item that heads them.
QStringList drawSettingItems(int setupItem)
{
    // Returns the check-marked captions for the five settings submenus. Colour, Texture and any
    // other item get an empty list.
    switch (setupItem) {
    case D::Antialias: return D::antialiasItems();
    case D::Thickness: return D::thicknessItems();
    case D::LineStyle: return D::lineStyleItems();
    case D::FillStyle: return D::fillStyleItems();
    case D::Opacity: return D::opacityItems();
    default: return {};
    }
}
}  // namespace

// Puts the load-time drawing settings into the document, then builds the Draw menu from
// D::items(). The Setup position becomes a submenu, and every other non-separator item goes to
// mnuDraw_Click(i). The Setup submenu is then filled: Colour is a plain command, the five settings
// are checkable lists, and the remaining entry gets the Texture submenu.
void frmMain::buildDrawMenu()
{
    // what the window sets when it loads
    doc().setDrawAntialias(D::kLoadAntialias);
    doc().setDrawThickness(D::kLoadThickness);
    doc().setDrawLineStyle(D::kLoadLineStyle);

    const QStringList items = D::items();
    for (int i = 0; i < items.size(); ++i) {
        QAction* a = nullptr;
        // Separators are also stored at their own index, so indices in mnuDraw always match
        // positions in D::items().
        if (items[i] == QLatin1String("-")) {
            a = mnuDrawMenu->addSeparator();
        } else if (i == D::Setup) {
            mnuDrawSetupMenu = mnuDrawMenu->addMenu(items[i]);
            a = mnuDrawSetupMenu->menuAction();
        } else {
            a = mnuDrawMenu->addAction(items[i]);
            connect(a, &QAction::triggered, this, [this, i] { mnuDraw_Click(i); });
        }
        mnuDraw.add(i, a);
    }
    // Check marks are refreshed each time either menu opens, so they follow settings changed
    // anywhere.
    connect(mnuDrawMenu, &QMenu::aboutToShow, this, &frmMain::ShowDrawState);
    connect(mnuDrawSetupMenu, &QMenu::aboutToShow, this, &frmMain::ShowDrawState);

    const QStringList setup = D::setupItems();
    auto arrayOf = [this](int setupItem) -> ControlArray<QAction>* {
        switch (setupItem) {
        case D::Antialias: return &mnuDrawAntialias;
        case D::Thickness: return &mnuDrawThickness;
        case D::LineStyle: return &mnuDrawLineStyle;
        case D::FillStyle: return &mnuDrawFillStyle;
        case D::Opacity: return &mnuDrawOpacity;
        default: return nullptr;
        }
    };
    for (int i = 0; i < setup.size(); ++i) {
        if (i == D::Colour) {
            QAction* a = mnuDrawSetupMenu->addAction(setup[i]);
            connect(a, &QAction::triggered, this, [this, i] { mnuDrawSetup_Click(i); });
            mnuDrawSetup.add(i, a);
            continue;
        }
        QMenu* sub = mnuDrawSetupMenu->addMenu(setup[i]);
        mnuDrawSetup.add(i, sub->menuAction());
        // arrayOf returns null for every item that is neither Colour nor one of the five settings,
        // so such an item falls through to the Texture code below.
        if (ControlArray<QAction>* entries = arrayOf(i)) {
            const QStringList captions = drawSettingItems(i);
            for (int k = 0; k < captions.size(); ++k) {
                QAction* e = sub->addAction(captions[k]);
                // Qt flips the mark on a click, but mnuDrawSetting_Click ends with ShowDrawState,
                // which marks only the entry that matches the setting.
                e->setCheckable(true);
                connect(e, &QAction::triggered, this, [this, i, k] { mnuDrawSetting_Click(i, k); });
                entries->add(k, e);
            }
            continue;
        }
        // Texture
        const QStringList texture = D::textureItems();
        for (int k = 0; k < texture.size(); ++k) {
            QAction* e = nullptr;
            if (texture[k] == QLatin1String("-")) {
                e = sub->addSeparator();
            } else if (k == D::TextureExamples || k == D::TextureGradient) {
                QMenu* inner = sub->addMenu(texture[k]);
                e = inner->menuAction();
                const bool examples = k == D::TextureExamples;
                const QStringList captions = examples ? D::textureExamples() : D::gradientItems();
                for (int j = 0; j < captions.size(); ++j) {
                    QAction* x = inner->addAction(captions[j]);
                    if (examples) {
                        connect(x, &QAction::triggered, this, [this, j] { mnuDrawTextureEx_Click(j); });
                        mnuDrawTextureEx.add(j, x);
                    } else {
                        connect(x, &QAction::triggered, this, [this, j] { mnuDrawTextureGradient_Click(j); });
                        mnuDrawTextureGradient.add(j, x);
                    }
                }
            } else {
                e = sub->addAction(texture[k]);
                connect(e, &QAction::triggered, this, [this, k] { mnuDrawTexture_Click(k); });
            }
            // Every texture entry is stored at its position k, including separators and nested
            // submenu actions.
            mnuDrawTexture.add(k, e);
        }
    }
    ShowDrawState();
}

// Reads the document's drawing settings and checks each entry whose mapped value equals the
// current one, clearing all others.
void frmMain::ShowDrawState()
{
    const ops::DrawSettings& s = doc().drawSettings();
    auto mark = [](ControlArray<QAction>& entries, const std::function<bool(int)>& matches) {
        for (int k : entries.indices())
            entries[k]->setChecked(matches(k));
    };
    mark(mnuDrawAntialias, [&](int k) { return D::antialiasValue(k) == s.antialias; });
    mark(mnuDrawThickness, [&](int k) { return D::thicknessValue(k) == s.thickness; });
    // Line styles are compared by position, the same number mnuDrawSetting_Click passes to
    // setDrawLineStyle.
    mark(mnuDrawLineStyle, [&](int k) { return k == int(s.lineStyle); });
    mark(mnuDrawFillStyle, [&](int k) { return D::fillStyleValue(k) == s.fillStyle; });
    // Opacity is not stored on its own; it is compared with the alpha of the drawing colour.
    mark(mnuDrawOpacity, [&](int k) { return D::opacityAlpha(k) == qAlpha(s.colour); });
    // Line style can be chosen only at thickness 1. For example, at thickness 3 the submenu is
    // greyed out.
    mnuDrawSetup[D::LineStyle]->setEnabled(s.thickness == 1);
}

// Does nothing without an image. Items that map to a mouse tool (mouseToolOf gives 0 or more) only
// select that tool in the combo box. The rest are Flood fill, Image and Text.
void frmMain::mnuDraw_Click(int index)
{
    if (noImage())
        return;
    const int tool = D::mouseToolOf(index);
    if (tool >= 0) {
        cmbMouseTool->setCurrentIndex(tool);
        return;
    }
    switch (index) {
    case D::FloodFill: {
        const auto choice = imaging::askFloodFill();
        if (!choice)
            return;  // cancelled at the tolerance: nothing is armed
        // The fill is only armed here. The lambda is stored with the tolerance and surface choice
        // and runs later at the clicked coordinates.
        RequestFloodFill(choice->tolerance, choice->surface,
                         [](ImagingDocument& d, int x, int y, int tolerance, bool surface) {
                             return d.floodFill(x, y, tolerance, surface, QString());
                         });
        break;
    }
    case D::Image: DrawImageOverlay(); break;
    case D::Text: OpenTextDialog(); break;
    default: break;
    }
}

void frmMain::mnuDrawSetup_Click(int index)
{
    // Only the Colour entry acts, and only when an image is open.
    if (index == D::Colour && !noImage())
        imaging::chooseDrawColour(doc());
}

void frmMain::mnuDrawSetting_Click(int setupItem, int index)
{
    // Unlike the commands, no image check is made, so settings can change with no picture open.
    ImagingDocument& d = doc();
    switch (setupItem) {
    case D::Antialias: d.setDrawAntialias(D::antialiasValue(index)); break;
    case D::Thickness:
        d.setDrawThickness(D::thicknessValue(index));
        Imaging->setMouseTool(Imaging->mouseTool());
        break;
    case D::LineStyle: d.setDrawLineStyle(index); break;
    case D::FillStyle: d.setDrawFillStyle(D::fillStyleValue(index)); break;
    case D::Opacity: d.setDrawAlpha(D::opacityAlpha(index)); break;
    default: break;
    }
    ShowDrawState();
}

void frmMain::mnuDrawTexture_Click(int index)
{
    ImagingDocument& d = doc();
    switch (index) {
    case D::TextureSelect: imaging::selectTextureFile(d); break;
    case D::TextureClear: d.setDrawTexture(QImage()); break;
    case D::StretchToAction:
    case D::StretchToImage:
    // The style number is the entry's offset from StretchToAction, so the order of these three
    // entries fixes the style numbers.
    case D::Tile: d.setDrawTextureStyle(index - D::StretchToAction); break;
    default: break;
    }
}

void frmMain::mnuDrawTextureEx_Click(int index)
{
    imaging::exampleTexture(doc(), index);
}

void frmMain::mnuDrawTextureGradient_Click(int index)
{
    imaging::gradientTexture(doc(), index);
}

// Tells the user what will happen, asks for a file and loads it into a separate document. The
// first loaded image is then placed with the mouse.
void frmMain::DrawImageOverlay()
{
    Dialogs::msgBox(D::texts::overlayMessage, MsgButtons::OK);
    const std::optional<QString> file = askPictureFile();
    if (!file)
        return;
    ImagingDocument loaded;
    // The loader reports progress through the window's own handler.
    loaded.setProgressHandler(doc().progressHandler());
    if (!loaded.loadFile(*file)) {
        // A load the user cancelled is not reported as an error.
        if (loaded.lastError().number != imaging_errors::Cancelled)
            RaiseError(loaded.lastError());
        return;
    }
    BeginOverlayPlacement(loaded.item(0).image);
}

// Does nothing without an image. The dialog works through the host's callbacks: it reads the
// picture origin and zoom, installs a preview painter, repaints and reports errors.
void frmMain::OpenTextDialog()
{
    if (noImage())
        return;
    imaging::TextDialogHost host;
    host.doc = &doc();
    host.pictureOrigin = [this] { return Imaging->pictureOrigin(); };
    host.zoom = [this] { return Imaging->zoom(); };
    host.setPreview = [this](std::function<void(QPainter&)> draw) { SetTextPreview(std::move(draw)); };
    host.repaint = [this] { Imaging->refresh(); };
    host.raise = [this](const ImagingError& e) { RaiseError(e); };
    imaging::openTextDialog(host);
}
