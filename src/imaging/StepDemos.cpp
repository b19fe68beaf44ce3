/*
 * Runs five narrated step-by-step demonstrations on an imaging object. Before each step a message
 * box explains it, and then the step's operation is applied. Every step goes through demoCheck,
 * which throws DemoFailure carrying the object's last error. An empty text answer throws
 * DemoCancelled, so each demonstration reads as a straight list of steps that stops at the first
 * failure. runStepDemo picks the demonstration by number and catches both exceptions. On a failure
 * it restores the drawing settings and rolls Gradient Text's list back to the user's pictures,
 * then reports the error. WindowRestore, built first, switches batch mode off and pops all
 * override cursors on every way out.
 */
#include "imaging/StepDemos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cmath>

#include "imaging/core/CommandValues.h"
#include "imaging/core/DemoPictures.h"
#include "imaging/core/ImagingDocument.h"
#include "imaging/core/StepDemoTexts.h"
#include "imaging/core/TransformEdits.h"
#include "imaging/core/ops/ChannelTables.h"
#include "imaging/core/ops/Draw.h"
#include "imaging/core/ops/Filters.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"

namespace quendra::imaging {

namespace {

namespace T = stepdemos::texts;

// Undo text for steps that record no undo step of their own.
const QString kNoUndo = QStringLiteral("No Undo");
// What a cancelled common dialog reports as its error.
const QString kDialogCancelled = QStringLiteral("Cancel was selected.");

// Opaque white, as ARGB with the alpha byte at its highest.
constexpr QRgb kDemoWhite = 0xFFFFFFFFu;
constexpr QRgb kDemoBlack = 0xFF000000u;

// A step that failed: the demonstration ends with this error.
struct DemoFailure {
    // Carried out to runStepDemo, which either passes it to `raise` or shows its description.
    ImagingError error;
};
// The user ended the demonstration without a change (an empty text).
struct DemoCancelled {};

// Turns a failed step into a DemoFailure holding the document's last error. The demonstration
// therefore ends at the first step that fails.
void demoCheck(bool ok, const ImagingDocument& d)
{
    if (!ok)
        throw DemoFailure{d.lastError()};
}

void say(const QString& text)
{
    Dialogs::msgBox(text);
}

// ---- operations the demonstrations run on an imaging object -------------------------------------

bool filterOn(ImagingDocument& d, const QString& undoText, const std::function<ops::Result(const ops::Picture&, const ops::Progress&)>& fn)
{
    // Runs a kit filter as an undoable filter operation under `undoText`.
    return d.applyOperation(ops::OpId::Filter, undoText, fn);
}

// The kit's Gaussian blur takes percent: 25 is a spread of one pixel.
bool blurGaussianPercent(ImagingDocument& d, double percent, const QString& undoText)
{
    // Turns percent into a pixel spread: 20 gives 0.8, 50 gives 2, 200 gives 8 and 500 gives 20.
    const ops::GaussianParams p{percent / 25.0, true};
    return filterOn(d, undoText, [p](const ops::Picture& in, const ops::Progress& pr) { return ops::gaussianBlur(in, p, pr); });
}

// Edge detection n %: the picture blended by n % with four times its Laplacian.
bool edgeDetectionPercent(ImagingDocument& d, int percent, const QString& undoText)
{
    // Mixes the identity kernel with the Laplacian by `a`. For 75, `a` is 0.75: each outer weight
    // is -3 and the centre is 0.75 * 32 + 0.25 = 24.25. The kernel then sums to 1 - a = 0.25, and
    // with a divisor of 1 a flat area keeps only 25 % of its brightness.
    const double a = percent / 100.0;
    const double laplacian[9] = {-4, -4, -4, -4, 32, -4, -4, -4, -4};
    ops::ConvolutionParams k;
    k.kernel.resize(9);
    for (int i = 0; i < 9; ++i)
        k.kernel[size_t(i)] = a * laplacian[i] + (i == 4 ? 1.0 - a : 0.0);
    k.divisor = 1;
    return filterOn(d, undoText, [k](const ops::Picture& in, const ops::Progress& pr) { return ops::convolve(in, k, pr); });
}

bool tableOnRgb(ImagingDocument& d, const ops::ByteTable& table, const QString& undoText)
{
    // Maps red, green and blue through the same 256-entry table.
    return d.applyResultToCurrent(undoText, QStringLiteral("Replace RGB"), QStringLiteral("Imaging.Channels.ReplaceRGB"),
                                  [&table](const ops::Picture& in) { return ops::replaceRgb(in, table); });
}

// The picture's channels replace the object's image list (entries 0, 1, 2 and, with alpha, 3),
// as one undo step.
bool splitIntoList(ImagingDocument& d, const QString& undoText)
{
    // An object with no picture still goes through applyToCurrent, with a step that always fails.
    // The error then comes from there.
    if (d.noImage())
        return d.applyToCurrent(undoText, {}, QStringLiteral("Imaging.Channels.Split"),
                                [](QImage&, ImageType&, ImagingError&) { return false; });
    // The channels are taken before `clear`, which empties the list and with it the picture.
    const QList<QImage> planes = ops::splitChannels({d.picture(), d.type()});
    // One undo step covers the whole split, named "Split" when no text is given. A no-undo text
    // records none.
    if (!ImagingDocument::isNoUndo(undoText))
        d.recordUndo(undoText.isEmpty() ? QStringLiteral("Split") : undoText);
    d.clear(QStringLiteral("no undo"));
    // If an add fails, the split stops there and the list keeps the planes added so far.
    for (const QImage& plane : planes)
        if (!d.add(plane, 0, QStringLiteral("no undo")))
            return false;
    // Makes the first plane the current picture.
    return d.setCurrentIndex(0);
}

// "ImageWithMergeOptions" at (0, 0): fast blend lays the picture over at `amount`, screen lightens.
enum class Merge { FastBlend = ops::kMergeFastBlend, Screen = ops::kMergeScreen };
bool mergePicture(ImagingDocument& d, const QImage& picture, Merge how, double amount, const QString& undoText)
{
    // The picture is laid at (0, 0), and the Merge value goes to the kit as its numeric merge
    // mode.
    return d.applyResultToCurrent(undoText, QStringLiteral("Merge Image"), QStringLiteral("Imaging.Draw.ImageWithMergeOptions"),
                                  [&picture, how, amount](const ops::Picture& in) {
                                      return ops::drawImageWithMergeOptions(in, picture, 0, 0, int(how), amount);
                                  });
}

// ---- the shared beginning of the three text demonstrations -----------------------------------------

// Asks the text and the font; nothing when the user ended the demonstration with an empty text.
// A cancelled font dialog fails as the common dialog's cancel error.
std::optional<QString> askTextAndFont(ImagingDocument& target)
{
    say(T::SelectTextStep);
    const InputBoxResult text = Dialogs::inputBox(T::SelectTextPrompt, {}, T::SelectTextDefault);
    // Cancel and an empty text both give nothing, and each caller turns that into DemoCancelled.
    if (text.cancelled || text.text.isEmpty())
        return std::nullopt;
    say(T::SelectFontStep);
    const FontDialogResult font = Dialogs::font(QFont(T::PresetFont, T::kPresetFontSize));
    // A cancelled font dialog ends the demonstration as a failure, with the common dialog's cancel
    // number and text, not as DemoCancelled.
    if (!font.accepted)
        throw DemoFailure{{32755, kDialogCancelled, QStringLiteral("CommonDialog")}};
    ops::DrawFont f = target.drawSettings().font;
    f.name = font.font.family();
    // Takes the point size. A font given only in pixels is converted at 72 / 96, so 16 px becomes
    // 12 pt.
    f.size = font.font.pointSizeF() > 0 ? font.font.pointSizeF() : font.font.pixelSize() * 0.75;
    f.weight = 7;
    // Font, black colour and full opacity are set on `target`, which for Gradient Text is a
    // separate object rather than the document.
    demoCheck(target.setDrawFont(f), target);
    demoCheck(target.setDrawColour(qRgb(0, 0, 0)), target);
    demoCheck(target.setDrawAlpha(255), target);
    return text.text;
}

ops::ByteTable invertedTable()
{
    // Maps each value v to 255 - v; for example, 0 becomes 255 and 200 becomes 55.
    ops::ByteTable t{};
    for (int i = 0; i < 256; ++i)
        t[size_t(i)] = quint8(255 - i);
    return t;
}

// ---- the five demonstrations --------------------------------------------------------------------

void sunkenText(ImagingDocument& doc)
{
    say(T::SunkenIntro);
    const std::optional<QString> text = askTextAndFont(doc);
    if (!text)
        throw DemoCancelled{};
    say(T::SunkenStep3);
    const QSize size = doc.calcTextSize(*text);
    // A fully transparent canvas with 10 pixels of margin on every side of the text.
    demoCheck(doc.importFromNew(size.width() + 20, size.height() + 20, qRgba(72, 104, 134, 0), ImageType::Rgba32,
                                T::GradientUndoName),
              doc);
    say(T::SunkenStep4);
    demoCheck(doc.setDrawAntialias(10), doc);
    // Draws with the 10-pixel offset that matches the margin.
    demoCheck(doc.drawText(10, 10, *text, kNoUndo), doc);
    say(T::SunkenStep5);
    const ops::ByteTable inverted = invertedTable();
    // Inverts the alpha. The transparent background becomes opaque and the text, drawn at full
    // alpha, becomes a hole.
    demoCheck(doc.applyResultToCurrent(kNoUndo, QStringLiteral("Invert Alpha"), QStringLiteral("Imaging.Channels.ReplaceAlpha"),
                                       [&inverted](const ops::Picture& in) { return ops::replaceAlpha(in, inverted); }),
              doc);
    say(T::SunkenStep6);
    ops::DropShadowParams shadow;
    shadow.offsetX = 10;
    shadow.offsetY = 10;
    shadow.blur = 255;
    shadow.increaseCanvas = false;
    // The shadow is cast inside the hole, 10 pixels right and down, without enlarging the canvas.
    demoCheck(edits::dropShadow(doc, shadow, kNoUndo), doc);
    say(T::SunkenStep8);
    // the kit's order: threshold 8, radius 5, amount 2.6 (the Filters menu's "Highlights")
    const ops::UnsharpMaskParams unsharp{.threshold = 8, .radius = 5, .amount = 2.6};
    demoCheck(filterOn(doc, kNoUndo, [unsharp](const ops::Picture& in, const ops::Progress& pr) {
                  return ops::unsharpMask(in, unsharp, pr);
              }),
              doc);
    say(T::SunkenStep9);
    // The last step replaces the remaining transparency with white.
    demoCheck(doc.applyResultToCurrent(kNoUndo, QStringLiteral("Flatten Alpha"), QStringLiteral("Imaging.Channels.FlattenAlpha"),
                                       [](const ops::Picture& in) { return ops::flattenOnto(in, kDemoWhite); }),
              doc);
    say(T::Done);
}

void auraText(ImagingDocument& doc)
{
    say(T::AuraIntro);
    const std::optional<QString> text = askTextAndFont(doc);
    if (!text)
        throw DemoCancelled{};
    say(T::AuraStep3);
    const QSize size = doc.calcTextSize(*text);
    // A black canvas with 20 pixels of margin on every side, leaving room for the glow.
    demoCheck(doc.importFromNew(size.width() + 40, size.height() + 40, kDemoBlack, ImageType::Rgba32, T::GradientUndoName), doc);
    say(T::AuraStep4);
    // Drops any texture and text background, so the text is drawn in plain white.
    doc.setDrawTexture(QImage());
    doc.setDrawTextBackground(std::nullopt);
    demoCheck(doc.setDrawAntialias(0), doc);
    demoCheck(doc.setDrawColour(qRgb(255, 255, 255)), doc);
    demoCheck(doc.drawText(20, 20, *text, kNoUndo), doc);
    say(T::AuraStep5);
    // Spread 8: the white text blurs into a soft halo.
    demoCheck(blurGaussianPercent(doc, 200, kNoUndo), doc);
    say(T::AuraStep6);
    // Values 0 and 1 stay 0, and 2 to 255 become 255. Any pixel the blur reached, however faintly,
    // turns fully white, which widens the halo.
    ops::ByteTable thicken{};
    for (int i = 2; i < 256; ++i)
        thicken[size_t(i)] = 255;
    demoCheck(tableOnRgb(doc, thicken, kNoUndo), doc);
    say(T::AuraStep7);
    // Spread 20 softens the widened halo again; the empty undo text lets this step be undone.
    demoCheck(blurGaussianPercent(doc, 500, QString()), doc);
    say(T::AuraStep8);
    demoCheck(doc.setDrawAntialias(10), doc);
    demoCheck(doc.setDrawColour(qRgb(0, 0, 0)), doc);
    // The black text is drawn again at the same spot, now antialiased, on top of the halo.
    demoCheck(doc.drawText(20, 20, *text, kNoUndo), doc);
    say(T::AuraStep9);
    demoCheck(edgeDetectionPercent(doc, 75, QString()), doc);
    say(T::AuraStep10);
    // The colour negative takes its colour from the parameter given here.
    const ops::ColourNegativeParams negative{qRgb(0, 0, 128)};
    demoCheck(filterOn(doc, QString(), [negative](const ops::Picture& in, const ops::Progress& pr) {
                  return ops::colourNegative(in, negative, pr);
              }),
              doc);
    say(T::Done);
}

// "Gradient Text" shows each picture it makes in the image window, in place of the one shown
// before.
class GradientShow {
public:
    // The first picture is added to the list. Each later one first undoes the previous add, so the
    // window shows one demonstration picture at a time.
    explicit GradientShow(ImagingDocument& doc) : m_doc(doc) {}
    void show(const QImage& picture)
    {
        if (m_shown)
            demoCheck(m_doc.undo(), m_doc);
        demoCheck(m_doc.add(picture, 0, QString()), m_doc);
        m_shown = true;
    }

private:
    ImagingDocument& m_doc;
    // True once a picture has been added, so the next show undoes it.
    bool m_shown = false;
};

void gradientText(ImagingDocument& doc, int& listPointDepth)
{
    // Text and font are set on this private object, so `doc` stays untouched until both answers
    // are given.
    ImagingDocument textObj;
    say(T::GradientIntro);
    const std::optional<QString> text = askTextAndFont(textObj);
    if (!text)
        throw DemoCancelled{};
    // Only now, with text and font chosen, does the list make room for the demonstration's
    // pictures, under a named step that brings it back.
    doc.recordUndo(T::GradientUndoName);
    // runStepDemo uses this depth, on a failure, to undo back to before the named step.
    listPointDepth = doc.undoCount();
    doc.clear(QStringLiteral("no undo"));
    GradientShow shown(doc);

    say(T::GradientStep3);
    ImagingDocument gradient;
    ops::GradientLinearParams g;
    // A 5 x 256 vertical gradient with three stops at 0, 50 and 100. It is stretched over each
    // drawing as the text's texture.
    g.width = 5;
    g.height = 256;
    g.type = ImageType::Rgb24;
    g.start = QPointF(0, 0);
    g.end = QPointF(0, 256);
    g.colours = {{qRgb(157, 191, 223), 0.0}, {qRgb(255, 255, 255), 50.0}, {qRgb(54, 107, 156), 100.0}};
    g.length = 1.0;
    g.repeat = 0;
    demoCheck(gradient.gradientLinear(g, QStringLiteral("no undo")), gradient);
    textObj.setDrawTexture(gradient.picture());
    demoCheck(textObj.setDrawTextureStyle(int(ops::TextureStyle::StretchToAction)), textObj);
    shown.show(gradient.picture());

    say(T::GradientStep4);
    const QSize size = textObj.calcTextSize(*text);
    // A transparent white canvas with a 10-pixel margin around the text.
    demoCheck(textObj.importFromNew(size.width() + 20, size.height() + 20, qRgba(255, 255, 255, 0), ImageType::Rgba32,
                                    T::GradientUndoName),
              textObj);
    shown.show(textObj.picture());

    say(T::GradientStep5);
    demoCheck(textObj.drawText(10, 10, *text, kNoUndo), textObj);
    shown.show(textObj.picture());

    say(T::GradientStep6);
    demoCheck(splitIntoList(textObj, QString()), textObj);
    // A split with fewer than four entries has no alpha plane to build the outline from.
    if (textObj.count() < 4)
        throw DemoFailure{{imaging_errors::InvalidArgument, QStringLiteral("The picture has no alpha channel."),
                           QStringLiteral("Imaging.Channels.Split")}};
    ImagingDocument alpha;
    // The alpha plane is copied into its own object before the undo below brings back the single
    // text picture.
    demoCheck(alpha.add(textObj.item(3).image, 0, QString()), alpha);
    // the text picture itself stays the one the outline and the shadow go on
    demoCheck(textObj.undo(), textObj);
    shown.show(alpha.picture());

    say(T::GradientStep7);
    // Spread 0.8, enough to make the letter edges partly transparent.
    demoCheck(blurGaussianPercent(alpha, 20, kNoUndo), alpha);
    shown.show(alpha.picture());

    say(T::GradientStep8);
    demoCheck(alpha.convertTo(ImageType::Grey8, QString()), alpha);
    ops::ByteTable outline{};
    // Only values 2 to 251 become white. Both fully transparent and fully opaque pixels turn
    // black, which leaves a ring along the blurred letter edges.
    for (int i = 2; i <= 251; ++i)
        outline[size_t(i)] = 255;
    demoCheck(tableOnRgb(alpha, outline, QString()), alpha);
    shown.show(alpha.picture());

    say(T::GradientStep9);
    demoCheck(blurGaussianPercent(alpha, 20, QString()), alpha);
    shown.show(alpha.picture());

    say(T::GradientStep10);
    ImagingDocument outlineObj;
    // A solid picture the size of the text. The ring mask below gives it alpha, so its colour
    // shows only along the outline.
    demoCheck(outlineObj.importFromNew(textObj.width(), textObj.height(), qRgba(72, 104, 134, 255), ImageType::Rgb24,
                                       QString()),
              outlineObj);
    const QImage mask = alpha.picture();
    demoCheck(outlineObj.applyResultToCurrent(QString(), QStringLiteral("Alpha from Mask"),
                                              QStringLiteral("Imaging.Channels.SetAlphaFromMask"),
                                              [&mask](const ops::Picture& in) { return ops::alphaFromMask(in, mask, true, 2); }),
              outlineObj);
    shown.show(outlineObj.picture());

    say(T::GradientStep11);
    demoCheck(textObj.setDrawAlphaMergeType(1), textObj);
    // The outline is laid over the gradient text at (0, 0); both have the same size.
    demoCheck(textObj.drawImageWithAlpha(outlineObj.picture(), 0, 0, kNoUndo), textObj);
    shown.show(textObj.picture());

    say(T::GradientStep12);
    ops::DropShadowParams shadow;
    shadow.offsetX = 5;
    shadow.offsetY = 5;
    shadow.colour = qRgba(72, 104, 134, 255);
    shadow.blur = 10;
    // Here the canvas grows to take the shadow, unlike Sunken Text's.
    shadow.increaseCanvas = true;
    demoCheck(edits::dropShadow(textObj, shadow, kNoUndo), textObj);
    shown.show(textObj.picture());
    say(T::Done);
}

void alphaGirl(ImagingDocument& doc)
{
    // The named step comes first, so everything the demonstration does can be undone back to here.
    doc.recordUndo(T::GirlUndoName);
    say(T::GirlIntro);
    say(T::GirlStep1);
    demoCheck(doc.importFromFile(demoGirlPath(), kNoUndo), doc);
    say(T::GirlStep2);
    // Makes the picture's white areas transparent.
    demoCheck(doc.applyResultToCurrent(kNoUndo, QStringLiteral("Alpha by Color"), QStringLiteral("Imaging.Channels.SetAlphaByColor"),
                                       [](const ops::Picture& in) { return ops::alphaByColour(in, kDemoWhite, 1.0, 0, 255, 2); }),
              doc);
    say(T::GirlStep3);
    demoCheck(splitIntoList(doc, QString()), doc);
    say(T::GirlStep4);
    if (doc.count() < 4)
        throw DemoFailure{{imaging_errors::InvalidArgument, QStringLiteral("The picture has no alpha channel."),
                           QStringLiteral("Imaging.Channels.Split")}};
    ImagingDocument alpha;
    demoCheck(alpha.add(doc.item(3).image, 0, QString()), alpha);
    // Brings back the picture as it was before the split.
    demoCheck(doc.undo(), doc);
    say(T::GirlStep5);
    demoCheck(alpha.setDrawColour(qRgb(255, 255, 255)), alpha);
    demoCheck(alpha.setDrawAlpha(255), alpha);
    demoCheck(alpha.setDrawThickness(70), alpha);
    // Draws white into the mask along a 70-pixel-thick stroke; the mask later becomes the
    // picture's alpha.
    demoCheck(alpha.drawLine(QPoint(108, 126), QPoint(125, 145), kNoUndo), alpha);
    say(T::GirlStep6);
    // Spread 2 softens the mask's edges.
    demoCheck(blurGaussianPercent(alpha, 50, QString()), alpha);
    say(T::GirlStep7);
    demoCheck(doc.applyResultToCurrent(kNoUndo, QStringLiteral("Clear Alpha"), QStringLiteral("Imaging.Channels.Clear"),
                                       [](const ops::Picture& in) { return ops::clearAlphaChannel(in); }),
              doc);
    const QImage mask = alpha.picture();
    demoCheck(doc.applyResultToCurrent(kNoUndo, QStringLiteral("Alpha from Mask"), QStringLiteral("Imaging.Channels.SetAlphaFromMask"),
                                       [&mask](const ops::Picture& in) { return ops::alphaFromMask(in, mask, true, 2); }),
              doc);
    say(T::GirlStep8);
    ops::DropShadowParams shadow;
    shadow.offsetX = 10;
    shadow.offsetY = 10;
    shadow.blur = 255;
    shadow.increaseCanvas = true;
    demoCheck(edits::dropShadow(doc, shadow, kNoUndo), doc);
    say(T::Done);
}

// Seascape's four-point warp: the trapezoid `source` of the picture becomes a picture of
// W x H (the target rectangle).
bool warpToRectangle(ImagingDocument& d, const ops::Quad& source, int w, int h)
{
    // Corners run top-left, top-right, bottom-right, bottom-left, in the same order as `source`.
    // The crop then keeps only the w x h rectangle the warp filled.
    const ops::Quad target{QPointF(0, 0), QPointF(w - 1, 0), QPointF(w - 1, h - 1), QPointF(0, h - 1)};
    return edits::polygonWarp(d, source, target, QString()) && d.crop(QRect(0, 0, w, h), QString());
}

void seascape(ImagingDocument& doc)
{
    // The clouds are four times the width of the final 400 x 300 halves.
    constexpr int CloudWidth = 1600, H = 300, W = 400;
    // the kind of noise is asked before anything changes: an empty answer or Cancel ends here
    const InputBoxResult kind = Dialogs::inputBox(T::SeascapeNoisePrompt, {}, T::SeascapeNoiseDefault);
    if (kind.cancelled || kind.text.trimmed().isEmpty())
        throw DemoCancelled{};
    const QString answer = kind.text.trimmed();
    // "true" chooses Perlin noise and "false" chooses the other kind; any other answer chooses
    // Perlin when its leading number is not 0. For example, "0" gives the other noise and "1"
    // gives Perlin.
    const bool perlin = answer.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0
                        || (answer.compare(QStringLiteral("false"), Qt::CaseInsensitive) != 0
                            && command::leadingNumber(answer) != 0);

    // Batch mode holds back the document's announcements while the intermediate objects are built.
    // It is switched off before the final picture is combined.
    doc.setBatch(true);
    doc.recordUndo(T::SeascapeUndoName);
    const QString none = QStringLiteral("no undo");
    // showing an object puts it on the screen although the batch switch holds the control's
    // other announcements back
    const auto showObj = [&doc, &none](const ImagingDocument& obj) {
        demoCheck(doc.importFromImaging(obj, none), doc);
        doc.refresh();
    };

    if (perlin) {
        say(T::SeascapePerlin);
        // 1600 x 300 of noise; a copy is kept to overlay on the clouds later.
        demoCheck(doc.perlinNoise(CloudWidth, H, 5, none), doc);
    } else {
        say(T::SeascapeHugo);
        demoCheck(doc.hugoNoise(CloudWidth, H, 6, 9, 5, none), doc);
    }
    const QImage noise = doc.picture();

    ImagingDocument clouds, work, sky;
    say(T::SeascapeSection);
    demoCheck(clouds.importFromImaging(doc, QString()), clouds);
    // A 20 x 20 corner of the noise is stretched to 1600 x 300, 80 times wider and 15 times
    // taller, for large soft cloud shapes.
    demoCheck(clouds.crop(QRect(0, 0, 20, 20), QString()), clouds);
    showObj(clouds);

    say(T::SeascapeStretch);
    demoCheck(clouds.resize(CloudWidth, H, 4, QString()), clouds);
    showObj(clouds);

    say(T::SeascapeSun);
    demoCheck(clouds.setDrawFillStyle(ops::kFillSolid), clouds);
    demoCheck(clouds.setDrawColour(qRgb(192, 192, 192)), clouds);
    demoCheck(clouds.setDrawAlpha(255), clouds);
    // A grey rounded rectangle from (600, 175) to (1000, 575). It reaches below the 300-pixel
    // canvas, so only its top shows, centred at the bottom.
    demoCheck(clouds.drawRectangle(QPoint(CloudWidth / 2 - 200, H - 125), QPoint(CloudWidth / 2 + 200, H + 275), 100, 100,
                                   QString()),
              clouds);
    showObj(clouds);

    say(T::SeascapeOverlayNoise);
    // The original fine noise goes over the stretched clouds at 12.5 %.
    demoCheck(mergePicture(clouds, noise, Merge::FastBlend, 0.125, QString()), clouds);
    showObj(clouds);

    say(T::SeascapeChop);
    ops::ByteTable chop{};
    // Values up to 110 become 0, and higher ones rise towards 255. For example, 200 gives about
    // 201 and 255 gives about 234. Only the brighter cloud parts are kept.
    for (int v = 0; v < 256; ++v)
        chop[size_t(v)] = quint8(std::clamp(std::nearbyint(255 - 255 * std::pow(0.983, std::max(0, v - 110))), 0.0, 255.0));
    demoCheck(tableOnRgb(clouds, chop, QString()), clouds);
    showObj(clouds);

    say(T::SeascapeWarp);
    demoCheck(work.importFromImaging(clouds, QString()), work);
    // The top edge from x 600 to 1000 and the full-width bottom both become 400 wide. The clouds
    // narrow towards the horizon.
    demoCheck(warpToRectangle(work,
                              {QPointF((CloudWidth - W) / 2, 0), QPointF(W + (CloudWidth - W) / 2, 0),
                               QPointF(CloudWidth - 1, H - 1), QPointF(0, H - 1)},
                              W, H),
              work);
    showObj(work);

    say(T::SeascapeSky);
    ops::GradientLinearParams skyGradient;
    skyGradient.width = W;
    skyGradient.height = H;
    skyGradient.type = ImageType::Rgb24;
    skyGradient.start = QPointF(0, H);
    skyGradient.end = QPointF(0, 0);
    // Stops at 0 and 90 run from the bottom row (start) to the top.
    skyGradient.colours = {{qRgb(128, 128, 192), 0.0}, {qRgb(64, 64, 128), 90.0}};
    demoCheck(sky.gradientLinear(skyGradient, QString()), sky);
    showObj(sky);

    say(T::SeascapeCloudsOnSky);
    // Screen-merges the warped clouds onto the sky at half strength.
    demoCheck(mergePicture(sky, work.picture(), Merge::Screen, 0.5, QString()), sky);
    showObj(sky);

    say(T::SeascapeWater);
    ops::GradientLinearParams water;
    water.width = CloudWidth;
    water.height = H;
    water.type = ImageType::Rgb24;
    water.start = QPointF(0, H - 1);
    water.end = QPointF(0, 0);
    water.colours = {{qRgb(0, 16, 64), 0.0}, {qRgb(64, 80, 128), 70.0}};
    // The water gradient replaces `work`'s picture; the warped clouds already live in `sky`.
    demoCheck(work.gradientLinear(water, QString()), work);
    showObj(work);

    say(T::SeascapeFlip);
    demoCheck(clouds.flip(1, QString()), clouds);
    // The flipped clouds go over the water at 15 %.
    demoCheck(mergePicture(work, clouds.picture(), Merge::FastBlend, 0.15, QString()), work);
    showObj(work);

    say(T::SeascapeWaves);
    ops::TransformParams ripple;
    ripple.kind = ops::TransformKind::Ripple;
    ripple.style = 0;
    ripple.radius = 10000;
    ripple.amount = 1000;
    ripple.period = 1000;
    ripple.offsetX = 0;
    ripple.offsetY = 8000;
    demoCheck(edits::transform(work, ripple, QString()), work);
    ops::TransformParams marble;
    marble.kind = ops::TransformKind::Marble;
    marble.amount = 2.5;
    marble.sizeX = 10;
    marble.sizeY = 2;
    demoCheck(edits::transform(work, marble, QString()), work);
    showObj(work);
    // The clouds are no longer needed.
    clouds.clear(none);

    say(T::SeascapeWaterWarp);
    // The full top row and the 400-pixel stretch from x 600 to 1000 on the bottom row both become
    // 400 wide.
    demoCheck(warpToRectangle(work, {QPointF(0, 0), QPointF(CloudWidth - 1, 0), QPointF(1000, H - 1), QPointF(600, H - 1)},
                              W, H),
              work);
    showObj(work);

    doc.setBatch(false);

    say(T::SeascapeCombine);
    // A 400 x 600 black picture: the sky goes on the top half and the water from y 300 down.
    demoCheck(doc.importFromNew(W, 2 * H, kDemoBlack, ImageType::Rgb24, none), doc);
    demoCheck(doc.setDrawAlpha(255), doc);
    demoCheck(doc.drawImage(sky.picture(), 0, 0, std::nullopt, 255, QString()), doc);
    demoCheck(doc.drawImage(work.picture(), 0, H, std::nullopt, 255, QString()), doc);

    say(T::SeascapeCrop);
    const int w = doc.width(), h = doc.height();
    // With w 400 and h 600 this keeps the rectangle at (10, 10) of 380 x 505, since 600 - 20 - 75
    // = 505.
    demoCheck(doc.crop(QRect(10, 10, w - 20, int(std::nearbyint(h - 20 - 75.0))), none), doc);
}

// Puts the image window back as it was before the demonstration, whatever stopped it.
class WindowRestore {
public:
    // The drawing settings are captured before any demonstration changes them.
    explicit WindowRestore(ImagingDocument& doc) : m_doc(doc), m_settings(doc.drawSettings()) {}
    ~WindowRestore()
    {
        m_doc.setBatch(false);
        // Pops every override cursor, however many are stacked.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    // Only the cancel and failure paths call this. After a finished demonstration its drawing
    // settings stay.
    void restoreDrawing() { m_doc.setDrawSettings(m_settings); }

private:
    ImagingDocument& m_doc;
    ops::DrawSettings m_settings;
};

}  // namespace

QString demoGirlPath()
{
    return installedResource(demoGirlRelativePath());
}

void runStepDemo(ImagingDocument& doc, int which, const ErrorSink& raise)
{
    // Built first, so its destructor runs on every exit, including exceptions that are not caught
    // here.
    WindowRestore restore(doc);
    // the depth of the undo list at Gradient Text's named step, once it is recorded
    int listPointDepth = -1;
    try {
        switch (StepDemo(which)) {
        case StepDemo::Seascape: seascape(doc); break;
        case StepDemo::AlphaGirl: alphaGirl(doc); break;
        case StepDemo::SunkenText: sunkenText(doc); break;
        case StepDemo::GradientText: gradientText(doc, listPointDepth); break;
        case StepDemo::AuraText: auraText(doc); break;
        }
    } catch (const DemoCancelled&) {
        restore.restoreDrawing();
    } catch (const DemoFailure& f) {
        restore.restoreDrawing();
        // Only Gradient Text sets the depth. With depth 5 and 8 steps on the list, 4 undos return
        // to before the named step.
        if (listPointDepth > 0 && doc.undoCount() >= listPointDepth)
            doc.undo(doc.undoCount() - listPointDepth + 1);  // the user's pictures come back
        // A cancel-numbered error ends the demonstration without a message.
        if (f.error.number == imaging_errors::Cancelled)
            return;
        // Seascape's errors go to `raise` when one is given. The other demonstrations show theirs
        // in a message box.
        if (StepDemo(which) == StepDemo::Seascape) {
            if (raise)
                raise(f.error);
        } else {
            Dialogs::msgBox(QStringLiteral("Error: ") + f.error.description);
        }
    }
}

}  // namespace quendra::imaging
