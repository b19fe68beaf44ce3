// The image window's Channels menu: alpha, RGB and HSL commands, run by the imaging subsystem
// through its port.
#include <QDir>
#include <QFileInfo>

#include "imaging/core/ChannelsMenu.h"
#include "imaging/port/ChannelsPort.h"
#include "intake/IntakeTexts.h"
#include "intake/frmMain.h"
#include "platform/Dialogs.h"

using namespace quendra;
namespace T = quendra::intake::texts::imagewin;

// Builds the Alpha, RGB and HSL submenus under the Channels menu. Every plain command ends in
// mnuChannels_Click with its channel command number. The Add alpha mask submenu keeps index 0 for
// asking for a file and index 1 for a separator, so LoadAlphaMaskMenu, run last, can number the
// mask files from 2 onward.
void frmMain::buildChannelsMenu()
{
    namespace C = imaging::channels;
    namespace X = imaging::channels::texts;
    // Adds one command: the action shows the caption, sends its command number to
    // mnuChannels_Click and is stored at the given index, so it can be found again by index.
    auto item = [this](QMenu* menu, quendra::ControlArray<QAction>& array, int index, const QString& caption,
                       int command) {
        QAction* a = menu->addAction(caption);
        connect(a, &QAction::triggered, this, [this, command] { mnuChannels_Click(command); });
        array.add(index, a);
    };

    mnuChannelsAlphaMenu = mnuChannelsMenu->addMenu(X::alpha);
    mnuChannelsAlphaAddMaskMenu = mnuChannelsAlphaMenu->addMenu(X::addAlphaMask);
    // The submenu's own action sits at index 0 of mnuChannelsAlpha; LoadAlphaMaskMenu shows or
    // hides it through that index.
    mnuChannelsAlpha.add(0, mnuChannelsAlphaAddMaskMenu->menuAction());
    QAction* fromFile = mnuChannelsAlphaAddMaskMenu->addAction(X::fromFile);
    // Index 0 tells mnuChannelsAlphaAddMask_Click to ask for a picture file instead of reading a
    // stored path.
    connect(fromFile, &QAction::triggered, this, [this] { mnuChannelsAlphaAddMask_Click(0); });
    mnuChannelsAlphaAddMask.add(0, fromFile);
    // The separator takes index 1, so the mask files start at index 2.
    mnuChannelsAlphaAddMask.add(1, mnuChannelsAlphaAddMaskMenu->addSeparator());
    item(mnuChannelsAlphaMenu, mnuChannelsAlpha, 1, X::addAlphaByColour, C::AddAlphaByColour);
    item(mnuChannelsAlphaMenu, mnuChannelsAlpha, 2, X::setConstantAlpha, C::SetConstantAlpha);
    item(mnuChannelsAlphaMenu, mnuChannelsAlpha, 3, X::invertAlpha, C::InvertAlpha);
    item(mnuChannelsAlphaMenu, mnuChannelsAlpha, 4, X::flattenOntoColour, C::FlattenOntoColour);
    item(mnuChannelsAlphaMenu, mnuChannelsAlpha, 5, X::antialiasAlpha, C::AntialiasAlpha);
    mnuChannelsAlpha.add(6, mnuChannelsAlphaMenu->addSeparator());
    item(mnuChannelsAlphaMenu, mnuChannelsAlpha, 7, X::clear, C::ClearAlpha);

    mnuChannelsRGBMenu = mnuChannelsMenu->addMenu(X::rgb);
    item(mnuChannelsRGBMenu, mnuChannelsRGB, 0, X::adjust, C::AdjustRgb);
    item(mnuChannelsRGBMenu, mnuChannelsRGB, 1, X::shift, C::ShiftRgb);
    mnuChannelsRGBSwapMenu = mnuChannelsRGBMenu->addMenu(X::swap);
    // The Swap submenu takes index 2 of mnuChannelsRGB, after Adjust and Shift.
    mnuChannelsRGB.add(2, mnuChannelsRGBSwapMenu->menuAction());
    item(mnuChannelsRGBSwapMenu, mnuChannelsRGBSwap, 0, X::swapRedGreen, C::SwapRedGreen);
    item(mnuChannelsRGBSwapMenu, mnuChannelsRGBSwap, 1, X::swapRedBlue, C::SwapRedBlue);
    item(mnuChannelsRGBSwapMenu, mnuChannelsRGBSwap, 2, X::swapBlueGreen, C::SwapBlueGreen);

    mnuChannelsAdjustMenu = mnuChannelsMenu->addMenu(X::hsl);
    item(mnuChannelsAdjustMenu, mnuChannelsAdjust, 0, X::adjust, C::AdjustHsl);

    // This must come after the Add alpha mask submenu and its entry at index 0 exist, because it
    // adds to that submenu and reads mnuChannelsAlpha[0].
    LoadAlphaMaskMenu();
}

// Adds one entry per mask file found in the mask folder, stored at k + 2. For example, two files
// become indices 2 and 3, and a click on 3 reads the path of files[1].
void frmMain::LoadAlphaMaskMenu()
{
    const QString folder = imaging::channels::alphaMaskFolder();
    const QStringList files = imaging::channels::alphaMaskFiles(folder);
    for (int k = 0; k < files.size(); ++k) {
        // the caption is the file name; an ampersand in it is doubled so it shows as itself
        QAction* a = mnuChannelsAlphaAddMaskMenu->addAction(imaging::channels::menuCaption(files[k]));
        // The full path is kept in the action's data, so the click handler needs only the index to
        // find the file.
        a->setData(QDir(folder).filePath(files[k]));
        connect(a, &QAction::triggered, this, [this, k] { mnuChannelsAlphaAddMask_Click(k + 2); });
        mnuChannelsAlphaAddMask.add(k + 2, a);
    }
    // The whole Add alpha mask submenu, including its From file entry, is shown only when at least
    // one mask file was found.
    mnuChannelsAlpha[0]->setVisible(!files.isEmpty());
}

// Does nothing without an image. Otherwise the imaging subsystem runs the command, and any failure
// comes back through RaiseError.
void frmMain::mnuChannels_Click(int command)
{
    if (noImage())
        return;
    imaging::channelsCommand(doc(), command, [this](const ImagingError& e) { RaiseError(e); });
}

void frmMain::mnuChannelsAlphaAddMask_Click(int index)
{
    if (noImage())
        return;
    QString path;
    if (index == 0) {
        const std::optional<QString> file = askPictureFile();
        // A cancelled file dialog ends the command quietly.
        if (!file)
            return;
        path = *file;
    } else {
        QAction* a = mnuChannelsAlphaAddMask[index];
        // An index with no stored action ends the command quietly.
        if (!a)
            return;
        path = a->data().toString();
    }
    imaging::addAlphaMask(doc(), path, [this](const ImagingError& e) { RaiseError(e); });
}
