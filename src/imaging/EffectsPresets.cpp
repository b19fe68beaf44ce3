/*
 * Runs the preset submenus of the Effects menu, AutoDeskew and the Transforms menu on the window's
 * imaging document. runEffectsPreset dispatches on the submenu to one helper per submenu. Most
 * helpers take item 0 as "ask in a dialog" (Dither uses item 9) and items from 2 on as rows of a
 * fixed example table; other items do nothing. Typed numbers go through command::leadingNumber and
 * nearestWhole or nearestByte, and a value that does not fit raises the operation's overflow error
 * before anything changes. Failures are reported in one of three ways: a cancellation is silent,
 * the palette and thumbnail helpers use an exclamation box, Perspective and Transforms show a
 * plain message, and the rest go to the caller's ErrorSink.
 */
#include "imaging/EffectsPresets.h"

#include <QApplication>
#include <QFileInfo>

#include "imaging/core/CommandValues.h"
#include "imaging/core/EffectsMenu.h"
#include "imaging/core/PresetMenus.h"
#include "imaging/core/TransformEdits.h"
#include "imaging/core/ops/Registry.h"
#include "imaging/core/ops/Resample.h"
#include "imaging/frmTransforms.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

namespace quendra::imaging {

namespace {

namespace fx = effects;
namespace P = presets;

// Filter text for the open-file dialog, as description|pattern pairs; the second pair lets any
// file be chosen, and readPaletteFile then judges it.
QString paletteFilter() { return QStringLiteral("Palette Files|*.pal|All Files|*.*"); }
QString notValidPalette(const QString& path) { return path + QStringLiteral(" is not a valid palette file."); }

// The box of Crop, Thumbnail and Apply Palette: a stopped operation is passed over silently.
void exclamation(const ImagingError& e)
{
    // An unset error shows nothing as well, so callers can pass doc.lastError() without checking
    // it first.
    if (!e.isSet() || e.number == imaging_errors::Cancelled)
        return;
    Dialogs::msgBox(QStringLiteral("Error: ") + QString::number(e.number) + QStringLiteral("\r\n\r\n") + e.description,
                    MsgButtons::OK, MsgIcon::Exclamation, e.source);
}

// Chooses and reads a palette file; nothing when cancelled or not valid (its message shown).
std::optional<QVector<QRgb>> choosePalette(bool beepOnBadByte)
{
    const FileDialogResult f = Dialogs::openFile({.filter = paletteFilter(), .filterIndex = 1});
    if (!f.accepted)
        return std::nullopt;
    // readPaletteFile reports one of three statuses. Only Ok carries colours, while CannotOpen
    // brings its own message text.
    const ops::PaletteFile p = ops::readPaletteFile(f.fileName);
    switch (p.status) {
    case ops::PaletteFile::Ok:
        return p.colours;
    case ops::PaletteFile::CannotOpen:
        Dialogs::msgBox(p.error, MsgButtons::OK, MsgIcon::None);
        return std::nullopt;
    case ops::PaletteFile::NotValid:
        // a wrong length is told without a beep; a bad byte (the file is 768 bytes) with one
        if (beepOnBadByte && QFileInfo(f.fileName).size() == 768)
            QApplication::beep();
        Dialogs::msgBox(notValidPalette(f.fileName), MsgButtons::OK, MsgIcon::None);
        return std::nullopt;
    }
    // A status outside the three handled cases also gives nothing, so the caller never applies a
    // half-read palette.
    return std::nullopt;
}

// PaletteFile asks the user for a file, and every other item is mapped by
// presets::standardPaletteNumber to a built-in palette. The file is read without the bad-byte beep
// that displayPaletteFile asks for.
void applyPalette(ImagingDocument& doc, int item, bool ditherPalette)
{
    QVector<QRgb> palette;
    if (item == P::PaletteFile) {
        const auto chosen = choosePalette(false);
        if (!chosen)
            return;
        palette = *chosen;
    } else {
        palette = ops::standardPalette(P::standardPaletteNumber(item));
    }
    if (!edits::applyPalette(doc, palette, ditherPalette, QString()))
        exclamation(doc.lastError());
}

// Shows a palette file's colours as a new picture instead of changing the current one: a new 256 x
// 128 black RGB picture is opened and the swatches are drawn at 0,0 at full opacity.
void displayPaletteFile(ImagingDocument& doc)
{
    const auto chosen = choosePalette(true);
    if (!chosen)
        return;
    // Batch mode wraps the import and the drawing, and it is switched off again whether or not the
    // import succeeded.
    doc.setBatch(true);
    if (doc.importFromNew(256, 128, qRgba(0, 0, 0, 255), ImageType::Rgb24, QStringLiteral("Display Palette File")))
        doc.drawPicture(ops::paletteSwatches(*chosen), 0, 0, 1.0, QStringLiteral("no undo"));
    doc.setBatch(false);
}

// Item 9 asks for the number of colours; any other item takes its count from
// presets::ditherColours, where 0 means the item runs nothing.
void dither(ImagingDocument& doc, int item, const ErrorSink& raise)
{
    int colours = P::ditherColours(item);
    if (item == 9) {
        const auto answer = askParameters(QStringLiteral("Dither Image"),
                                          {ParameterRow{QStringLiteral("Number of colors [2..255]:"),
                                                        QStringLiteral("255"), ParameterRow::Text, {}}});
        if (!answer)
            return;
        // The typed text is read as its leading number rounded to a whole. The label's range is
        // not checked here, so the value goes to edits::dither as read.
        const std::optional<int> n = command::nearestWhole(command::leadingNumber(answer->at(0).toString()));
        if (!n) {
            raise(command::overflowError(ops::info(ops::OpId::Dither).source));
            return;
        }
        colours = *n;
    } else if (colours == 0) {
        return;
    }
    // A cancelled dither is silent, and any other failure goes to the caller's ErrorSink.
    if (!edits::dither(doc, colours, QString()) && doc.lastError().number != imaging_errors::Cancelled)
        raise(doc.lastError());
}

// Item 0 asks for all six values, and items 2 to 6 take a row of the example table. The shadow
// opacity is carried as the alpha of the shadow colour.
void dropShadow(ImagingDocument& doc, int item, const ErrorSink& raise)
{
    ops::DropShadowParams p;
    const QRgb none = qRgba(0, 0, 0, 125);  // a null colour: the operation's default
    if (item == 0) {
        const auto a = askParameters(
            QStringLiteral("Drop Shadow"),
            {ParameterRow{QStringLiteral("OffsetX:"), QStringLiteral("10"), ParameterRow::Text, {}},
             ParameterRow{QStringLiteral("OffsetY:"), QStringLiteral("10"), ParameterRow::Text, {}},
             ParameterRow{QStringLiteral("Opacity:"), QStringLiteral("125"), ParameterRow::Text, {}},
             ParameterRow{QStringLiteral("Shadow Color:"), QColor(0, 0, 0), ParameterRow::Colour, {}},
             ParameterRow{QStringLiteral("BlurLevel:"), QStringLiteral("255"), ParameterRow::Text, {}},
             ParameterRow{QStringLiteral("Increase Canvas:"), true, ParameterRow::Check, {}}});
        if (!a)
            return;
        const QString source = ops::info(ops::OpId::DropShadow).source;
        const auto x = command::nearestWhole(command::leadingNumber(a->at(0).toString()));
        const auto y = command::nearestWhole(command::leadingNumber(a->at(1).toString()));
        // Opacity must fit a byte, so the dialog's default of 125 with the default black colour
        // gives qRgba(0,0,0,125), the same value as the tables' null colour.
        const auto opacity = command::nearestByte(command::leadingNumber(a->at(2).toString()));
        if (!x || !y || !opacity) {
            raise(command::overflowError(source));
            return;
        }
        const QColor c = a->at(3).value<QColor>();
        // The blur level is passed as the raw leading number, without rounding and without the
        // overflow check.
        p = {*x, *y, qRgba(c.red(), c.green(), c.blue(), *opacity), command::leadingNumber(a->at(4).toString()),
             a->at(5).toBool()};
    } else {
        struct Example {
            int x, y;
            QRgb colour;
            double blur;
            bool grow;
        };
        static const Example examples[] = {
            {10, 10, none, 255, true},
            {10, 10, none, 63, true},
            {3, 3, none, 255, false},
            {20, 30, qRgba(255, 255, 0, 127), 255, true},  // yellow
            {-10, 10, qRgba(255, 128, 192, 127), 255, true},
        };
        // The table starts at item 2, so item 1 and items above 6 do nothing. For example, item 2
        // uses {10, 10, none, 255, true}.
        if (item < 2 || item > 6)
            return;
        const Example& e = examples[item - 2];
        p = {e.x, e.y, e.colour, e.blur, e.grow};
    }
    if (!edits::dropShadow(doc, p, QString()) && doc.lastError().number != imaging_errors::Cancelled)
        raise(doc.lastError());
}

void gauzy(ImagingDocument& doc, int item, const ErrorSink& raise)
{
    ops::GauzyParams p;
    if (item == 0) {
        const auto a = askParameters(
            QStringLiteral("Gauzy"),
            {ParameterRow{QStringLiteral("Blur [0..100]:"), QStringLiteral("20"), ParameterRow::Text, {}},
             ParameterRow{QStringLiteral("Sharpen [0..100]:"), QStringLiteral("20"), ParameterRow::Text, {}},
             ParameterRow{QStringLiteral("Clarity [0..100]:"), QStringLiteral("20"), ParameterRow::Text, {}},
             ParameterRow{QStringLiteral("Mode:"), 0, ParameterRow::List,
                          {QStringLiteral("Desaturated"), QStringLiteral("Full Color"), QStringLiteral("High Contrast"),
                           QStringLiteral("Max"), QStringLiteral("Min")}}});
        if (!a)
            return;
        // The three numbers are read in order, and the first one that does not fit raises the
        // overflow error and stops the command.
        std::optional<int> v[3];
        for (int i = 0; i < 3; ++i) {
            v[i] = command::nearestWhole(command::leadingNumber(a->at(i).toString()));
            if (!v[i]) {
                raise(command::overflowError(ops::info(ops::OpId::Gauzy).source));
                return;
            }
        }
        // Mode is the list's index, so 0 is Desaturated and 4 is Min, in the order the list is
        // filled.
        p = {*v[0], *v[1], *v[2], a->at(3).toInt()};
    } else {
        // The last field of each row is that same list index; for example {50, 60, 100, 2} uses
        // High Contrast.
        static const ops::GauzyParams examples[] = {{50, 60, 50, 0}, {50, 60, 100, 2}, {50, 60, 50, 1}, {20, 60, 50, 3}};
        if (item < 2 || item > 5)
            return;
        p = examples[item - 2];
    }
    if (!edits::gauzy(doc, p, QString()) && doc.lastError().number != imaging_errors::Cancelled)
        raise(doc.lastError());
}

// "Custom..." of Scribble and Stipple: a number, a list and the "Filter First" box.
struct TextureAnswer {
    // value is the typed number rounded to a whole, filter is the selected list index, and
    // filterFirst is the check box.
    int value = 0, filter = 0;
    bool filterFirst = false;
};
// Shared dialog of Scribble's and Stipple's Custom item. A cancel and an overflow both return
// nothing, so the caller just stops; the overflow has already been raised here with op's source.
std::optional<TextureAnswer> askTexture(const QString& title, const QString& numberRow, const QStringList& filters,
                                        ops::OpId op, const ErrorSink& raise)
{
    const auto a = askParameters(
        title, {ParameterRow{numberRow, QStringLiteral("20"), ParameterRow::Text, {}},
                ParameterRow{QStringLiteral("Filter:"), 0, ParameterRow::List, filters},
                ParameterRow{QStringLiteral("Filter First"), false, ParameterRow::Check, {}}});
    if (!a)
        return std::nullopt;
    const std::optional<int> v = command::nearestWhole(command::leadingNumber(a->at(0).toString()));
    if (!v) {
        raise(command::overflowError(ops::info(op).source));
        return std::nullopt;
    }
    return TextureAnswer{*v, a->at(1).toInt(), a->at(2).toBool()};
}

void scribble(ImagingDocument& doc, int item, const ErrorSink& raise)
{
    ops::ScribbleParams p;
    if (item == 0) {
        const auto a = askTexture(QStringLiteral("Scribble"), QStringLiteral("Line Darkness [0..100]:"),
                                  {QStringLiteral("Blurred"), QStringLiteral("Filtered"), QStringLiteral("Posterized"),
                                   QStringLiteral("Despeckled")},
                                  ops::OpId::Scribble, raise);
        if (!a)
            return;
        // The list index is cast straight to ScribbleFilter, so the list's order has to follow the
        // enum's order.
        p = {a->value, ops::ScribbleFilter(a->filter), a->filterFirst};
    } else {
        using F = ops::ScribbleFilter;
        static const ops::ScribbleParams examples[] = {
            {100, F::Blurred, true}, {50, F::Filtered, true}, {50, F::Posterized, true}, {30, F::Despeckled, false}};
        if (item < 2 || item > 5)
            return;
        p = examples[item - 2];
    }
    if (!edits::scribble(doc, p, QString()) && doc.lastError().number != imaging_errors::Cancelled)
        raise(doc.lastError());
}

void stipple(ImagingDocument& doc, int item, const ErrorSink& raise)
{
    ops::StippleParams p;
    if (item == 0) {
        const auto a = askTexture(QStringLiteral("Stipple"), QStringLiteral("Size [0..100]:"),
                                  {QStringLiteral("Arithmetic Mean"), QStringLiteral("Minimum"),
                                   QStringLiteral("Maximum"), QStringLiteral("Geometric Mean"), QStringLiteral("Yp Mean")},
                                  ops::OpId::Stipple, raise);
        if (!a)
            return;
        // The same cast is made for StippleFilter, so the five names must stay in the enum's
        // order.
        p = {a->value, ops::StippleFilter(a->filter), a->filterFirst};
    } else {
        using F = ops::StippleFilter;
        static const ops::StippleParams examples[] = {
            {50, F::ArithmeticMean, true}, {100, F::GeometricMean, true}, {75, F::YpMean, true}, {20, F::Minimum, false}};
        if (item < 2 || item > 5)
            return;
        p = examples[item - 2];
    }
    if (!edits::stipple(doc, p, QString()) && doc.lastError().number != imaging_errors::Cancelled)
        raise(doc.lastError());
}

// Items 0 to 3 run a perspective transform of the preset quad. Items 4 and 5 warp the preset quad
// onto the picture's own corners instead.
void perspective(ImagingDocument& doc, int item)
{
    const ops::Quad q = edits::perspectivePreset(item, doc.width(), doc.height());
    const bool ok = item < 4 ? edits::perspective(doc, q, QString())
                             : edits::polygonWarp(doc, q, edits::pictureCorners(doc.width(), doc.height()), QString());
    // A cancel is silent, and any other failure shows only the error's description.
    if (!ok && doc.lastError().number != imaging_errors::Cancelled)
        Dialogs::msgBox(doc.lastError().description, MsgButtons::OK, MsgIcon::None);
}

void thumbnail(ImagingDocument& doc, int item)
{
    // Item 0 resizes with decimation and item 1 with bilinear sampling; the width is always
    // presets::kThumbnailWidth.
    const int method = item == 0 ? int(ops::ResizeMethod::Decimate) : int(ops::ResizeMethod::BiLinear);
    // the height keeps the picture's proportion
    if (!doc.resize(P::kThumbnailWidth, P::thumbnailHeight(doc.width(), doc.height()), method, QString()))
        exclamation(doc.lastError());
}

}  // namespace

// The submenu picks the helper and item picks the entry inside it; ditherPalette only reaches
// Apply Palette.
void runEffectsPreset(ImagingDocument& doc, int submenu, int item, bool ditherPalette, const ErrorSink& raise)
{
    if (!!doc.noImage())
        return;
    switch (submenu) {
    case -1:
        // only scanned pages of black and white can be set upright
        if (doc.bitsPerPixel() != 1) {
            Dialogs::msgBox(QStringLiteral("You can only use AutoDeskew on 1-bit images."), MsgButtons::OK,
                            MsgIcon::None);
            return;
        }
        // The deskew is limited to the selection when there is one, and is given an empty QRect
        // otherwise.
        if (!edits::deskew(doc, doc.hasSelection() ? doc.selection() : QRect(), QString()) &&
            doc.lastError().number != imaging_errors::Cancelled)
            raise(doc.lastError());
        break;
    case fx::ApplyPalette:
        // DisplayPaletteFile is checked before the range test, so it is not taken for one of the
        // items 0..PaletteFile that apply a palette.
        if (item == P::DisplayPaletteFile)
            displayPaletteFile(doc);
        else if (item >= 0 && item <= P::PaletteFile)
            applyPalette(doc, item, ditherPalette);
        break;
    case fx::Dither:
        dither(doc, item, raise);
        break;
    case fx::DropShadow:
        dropShadow(doc, item, raise);
        break;
    case fx::Gauzy:
        gauzy(doc, item, raise);
        break;
    case fx::Scribble:
        scribble(doc, item, raise);
        break;
    case fx::Stipple:
        stipple(doc, item, raise);
        break;
    case fx::Perspective:
        if (item >= 0 && item < 6)
            perspective(doc, item);
        break;
    case fx::Thumbnail:
        if (item == 0 || item == 1)
            thumbnail(doc, item);
        break;
    default:
        break;
    }
}

// The last item of presets::transformItems, Custom, runs at once with default parameters. Every
// other item opens the transforms dialog on this document.
void runTransformsCommand(ImagingDocument& doc, int item)
{
    const QStringList items = P::transformItems();
    if (item < 0 || item >= items.size() || !!doc.noImage())
        return;
    if (item == items.size() - 1) {  // "Custom" runs at once
        ops::TransformParams p;
        p.kind = ops::TransformKind::Custom;
        if (!edits::transform(doc, p, QString()) && doc.lastError().number != imaging_errors::Cancelled)
            Dialogs::msgBox(doc.lastError().description, MsgButtons::OK, MsgIcon::None);
        return;
    }
    // The dialog gets the document before it is shown, and it is told the transform type only
    // after it is on screen, as the item's caption in lower case.
    frmTransforms& dlg = Forms::get<frmTransforms>();
    dlg.setImaging(&doc);
    Forms::show(dlg);
    dlg.setTransformType(items[item].toLower());
}

}  // namespace quendra::imaging
