/*
 * Runs the Channels menu's alpha and colour-channel commands on an ImagingDocument. Most commands
 * first gather their values from input boxes or the colour window, and a question left unanswered
 * ends the command without changes. They then hand one operation to run, which applies it through
 * the document and passes any failure except a user's stop to the error sink. The RGB, HSL and
 * shift commands open their dialogs modally instead. wireChannelsPort points the channels links at
 * runChannelsCommand and runAddAlphaMask.
 */
#include "imaging/ChannelsCommands.h"

#include <QFileInfo>
#include <functional>
#include <optional>

#include "imaging/core/ChannelsMenu.h"
#include "imaging/core/ops/ChannelTables.h"
#include "imaging/core/ops/Channels.h"
#include "imaging/frmAdjustRGB.h"
#include "imaging/WindowColour.h"
#include "imaging/frmShift.h"
#include "imaging/port/ChannelsLinks.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

namespace quendra::imaging {

// Named rather than anonymous: the unity build compiles this file together with the other commands.
namespace channel_commands {
namespace C = channels;
namespace X = channels::texts;
using ops::Picture;

// Asks `prompt` until `read` accepts the answer; each refused answer is offered again as the
// default. An empty answer or Cancel ends the command (nothing).
template <class T>
std::optional<T> askUntil(const QString& prompt, const QString& firstDefault,
                          const std::function<std::optional<T>(const QString&)>& read)
{
    QString last = firstDefault;
    for (;;) {
        const InputBoxResult a = Dialogs::inputBox(prompt, QString(), last);
        if (a.cancelled || a.text.isEmpty())
            return std::nullopt;
        if (const std::optional<T> v = read(a.text))
            return v;
        // An answer that read refuses, such as one outside the bounds it checks, comes back in the
        // box for correcting instead of the original default.
        last = a.text;
    }
}

// The merge type, asked only when `ask` is set (0 without asking); nothing when the user ended
// the command.
std::optional<int> askMergeTypeWhen(bool ask)
{
    // Merge type 0 is used whenever the question is not asked.
    if (!ask)
        return 0;
    return askUntil<int>(X::mergePrompt(), X::mergeDefault, &C::mergeTypeAnswer);
}

std::optional<QRgb> askColour()
{
    const std::optional<QColor> c = askWindowColour();
    if (!c)
        return std::nullopt;
    // Only red, green and blue are taken from the chosen colour, and qRgb makes the result fully
    // opaque.
    return qRgb(c->red(), c->green(), c->blue());
}

void run(ImagingDocument& doc, ops::OpId id, const QString& undoText,
         const std::function<ops::Result(const Picture&, const ops::Progress&)>& fn, const ErrorSink& raise)
{
    // A failed applyOperation goes to raise unless its error is Cancelled; when raise is empty,
    // every failure is dropped and the document is left as applyOperation left it.
    if (!doc.applyOperation(id, undoText, fn) && raise && doc.lastError().number != imaging_errors::Cancelled)
        raise(doc.lastError());
}

void alphaByColour(ImagingDocument& doc, const ErrorSink& raise)
{
    const auto colour = askColour();
    if (!colour)
        return;
    const auto tolerance = askUntil<int>(X::tolerancePrompt, X::toleranceDefault,
                                         [](const QString& a) { return C::boundedWholeAnswer(a, 0, 100); });
    if (!tolerance)
        return;
    const std::optional<int> merge =
        askMergeTypeWhen(doc.type() == ImageType::Grey16Alpha || doc.type() == ImageType::Rgba32);
    if (!merge)
        return;
    // matching pixels clear, the others opaque, before the merge
    const QRgb c = *colour;
    // The tolerance is asked as a whole number from 0 to 100 but is handed to the operation as a
    // double.
    const double tol = *tolerance;
    run(doc, ops::OpId::AlphaByColour, QString(), [c, tol, merge = *merge](const Picture& in, const ops::Progress& pr) {
        return ops::alphaByColour(in, c, tol, 0, 255, merge, pr);
    }, raise);
}

void constantAlpha(ImagingDocument& doc, const ErrorSink& raise)
{
    const auto alpha = askUntil<int>(X::alphaPrompt, X::alphaDefault,
                                     [](const QString& a) { return C::boundedWholeAnswer(a, 0, 255); });
    if (!alpha)
        return;
    // Here the merge question depends on 32 bits per pixel rather than on the image type, the same
    // as in runAddAlphaMask.
    const std::optional<int> merge = askMergeTypeWhen(doc.bitsPerPixel() == 32);
    if (!merge)
        return;
    // setConstantAlpha is called directly rather than through run, so the rule of not raising a
    // Cancelled error is repeated here.
    if (!doc.setConstantAlpha(*alpha, *merge, QString()) && raise
        && doc.lastError().number != imaging_errors::Cancelled)
        raise(doc.lastError());
}

void antialias(ImagingDocument& doc, const ErrorSink& raise)
{
    // The level is read as a double, and C::antialiasAnswer decides which answers are accepted.
    const auto level = askUntil<double>(X::antialiasPrompt, X::antialiasDefault, &C::antialiasAnswer);
    if (!level)
        return;
    const ops::AntialiasAlphaParams p{*level};
    run(doc, ops::OpId::AntialiasAlpha, QString(), [p](const Picture& in, const ops::Progress& pr) {
        return ops::antialiasAlpha(in, p, pr);
    }, raise);
}

}  // namespace channel_commands

void runChannelsCommand(ImagingDocument& doc, int command, const ErrorSink& raise)
{
    using namespace channel_commands;
    // With no picture loaded, every command does nothing, before any question is asked.
    if (doc.noImage())
        return;
    switch (command) {
    case C::AddAlphaByColour:
        alphaByColour(doc, raise);
        return;
    case C::SetConstantAlpha:
        constantAlpha(doc, raise);
        return;
    case C::InvertAlpha: {
        // The table is built once and captured by copy into the operation.
        const auto table = C::invertTable();
        run(doc, ops::OpId::ReplaceAlpha, X::invertUndo, [table](const Picture& in, const ops::Progress& pr) {
            return ops::replaceAlpha(in, table, pr);
        }, raise);
        return;
    }
    case C::FlattenOntoColour: {
        const auto colour = askColour();
        if (!colour)
            return;
        const QRgb c = *colour;
        run(doc, ops::OpId::FlattenAlpha, QString(), [c](const Picture& in, const ops::Progress& pr) {
            return ops::flattenOnto(in, c, pr);
        }, raise);
        return;
    }
    case C::AntialiasAlpha:
        antialias(doc, raise);
        return;
    case C::ClearAlpha:
        run(doc, ops::OpId::ClearAlpha, QString(), [](const Picture& in, const ops::Progress& pr) {
            return ops::clearAlphaChannel(in, pr);
        }, raise);
        return;
    case C::SwapRedGreen:
    case C::SwapRedBlue:
    case C::SwapBlueGreen: {
        // The command number itself selects which two channels swap, through C::swapSources.
        const ops::SwapChannelsParams p{C::swapSources(C::Command(command))};
        run(doc, ops::OpId::SwapChannels, QString(), [p](const Picture& in, const ops::Progress& pr) {
            return ops::swapChannels(in, p, pr);
        }, raise);
        return;
    }
    case C::AdjustRgb:
    case C::AdjustHsl: {
        // Both adjust commands share one dialog; setHSL selects HSL for AdjustHsl and RGB for
        // AdjustRgb before Setup gives the dialog the document and the sink.
        auto& dlg = Forms::get<frmAdjustRGB>();
        dlg.setHSL(command == C::AdjustHsl);
        dlg.Setup(doc, raise);
        Forms::showModal(dlg);
        return;
    }
    case C::ShiftRgb: {
        auto& dlg = Forms::get<frmShift>();
        dlg.Setup(doc, raise);
        Forms::showModal(dlg);
        return;
    }
    // Unknown command numbers do nothing.
    default:
        return;
    }
}

void runAddAlphaMask(ImagingDocument& doc, const QString& path, const ErrorSink& raise)
{
    using namespace channel_commands;
    if (doc.noImage())
        return;
    // The mask file is decoded before any question, so an unreadable file is reported without
    // asking about the merge or the fit.
    const DecodeResult mask = codecs::readFile(path);
    if (!mask.ok()) {
        // a mask gone since start-up, or not a picture: said, and nothing changes
        ImagingError e = mask.error;
        // A failed read that carries no error of its own is given one: InvalidPicture, with
        // Imaging.Import.FromFile as its source.
        if (!e.isSet())
            e = {imaging_errors::InvalidPicture, QString(), QStringLiteral("Imaging.Import.FromFile")};
        // A file mask.png that failed with "bad header" yields maskUnreadable, a space and
        // "mask.png. bad header"; with no description, the text ends after the file name.
        e.description = X::maskUnreadable + QLatin1Char(' ') + QFileInfo(path).fileName()
                        + (e.description.isEmpty() ? QString() : QStringLiteral(". ") + e.description);
        if (raise)
            raise(e);
        return;
    }
    const std::optional<int> merge = askMergeTypeWhen(doc.bitsPerPixel() == 32);
    if (!merge)
        return;
    // Any answer other than Yes passes fit as false.
    const bool fit = Dialogs::msgBox(X::sizeMaskToFit, MsgButtons::YesNo) == MsgResult::Yes;
    // Only the first decoded page is used as the mask.
    const QImage maskPicture = mask.pages.front().image;
    run(doc, ops::OpId::AlphaMask, QString(), [maskPicture, fit, merge = *merge](const Picture& in, const ops::Progress& pr) {
        return ops::alphaFromMask(in, maskPicture, fit, merge, pr);
    }, raise);
}

void wireChannelsPort()
{
    // Fills the two links through which the channels port's calls reach this file.
    links::channelsCommand = &runChannelsCommand;
    links::addAlphaMask = &runAddAlphaMask;
}

}  // namespace quendra::imaging
