/*
 * Runs the Filters menu's commands and presets on the window's imaging document. Every filter goes
 * through apply, which hands an ops:: function to doc.applyOperation as one undo step and keeps
 * the progress box rising. Commands with parameters build a list of Rows for ask, which returns an
 * Answer. Reading the Answer's numbers marks any overflow, and finish then runs the filter only if
 * all the numbers fit. Convolution filters get their kernels from square3, blend3 or a column
 * matrix. The functions outside the inner namespace only forward to it.
 */
#include "imaging/FiltersCommands.h"

#include <algorithm>
#include <array>

#include "imaging/FiltersTexts.h"
#include "imaging/ImagingTexts.h"
#include "imaging/core/CommandValues.h"
#include "imaging/core/FiltersMenu.h"
#include "imaging/core/ops/Filters.h"
#include "imaging/core/ops/Registry.h"
#include "imaging/core/ops/Stylize.h"
#include "imaging/frmBrightContrast.h"
#include "imaging/frmColorize.h"
#include "imaging/frmNegativeColor.h"
#include "imaging/frmDialog.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

namespace quendra::imaging {

// Named rather than anonymous: the unity build compiles this file together with the other
// commands, whose helpers have the same names.
namespace filter_commands {
namespace F = filters;
namespace X = texts::filters;
using ops::Picture;
using ops::Result;

// One filter on the current picture as one undo step (under `name` when undoText is empty), in
// the document's editing frame: a progress box and cancel on large pictures, and the size guards.
bool apply(ImagingDocument& doc, const QString& undoText, const QString& name,
           const std::function<Result(const Picture&, const ops::Progress&)>& fn)
{
    // A filter made of passes reports each pass from 0 to 100; the box is to open once, only go
    // forward and close when the frame closes it, so the passes' reports are kept rising below 100.
    return doc.applyOperation(ops::OpId::Filter, undoText.isEmpty() ? name : undoText,
                              [&fn](const Picture& in, const ops::Progress& progress) {
                                  // With no progress callback the filter runs unwrapped.
                                  if (!progress)
                                      return fn(in, progress);
                                  // last starts below any report, so the first report is clamped
                                  // only to 0..99.
                                  int last = -1;
                                  return fn(in, [&progress, &last](int percent) {
                                      // Each report is raised to the highest so far and capped at
                                      // 99; last never exceeds 99, so the clamp's lower bound
                                      // stays at or below its upper bound. For example, passes
                                      // reporting 50, 100 and then 10 give 50, 99 and 99.
                                      last = std::clamp(percent, std::max(last, 0), 99);
                                      return progress(last);
                                  });
                              });
}

// Builds convolution parameters from the given weights, with divisor 1 and offset 0 unless given.
ops::ConvolutionParams square3(std::initializer_list<double> k, double divisor = 1, double offset = 0)
{
    ops::ConvolutionParams p;
    p.kernel = k;
    p.divisor = divisor;
    p.offset = offset;
    return p;
}

// Identity blended with another 3 x 3 kernel by `percent`.
ops::ConvolutionParams blend3(const std::array<double, 9>& other, int percent)
{
    // At 0 percent the kernel is the identity, and at 100 it is `other`. For example, the box blur
    // at 25 percent gets a centre of 0.25/9 + 0.75 ≈ 0.778 and each neighbour about 0.028, still
    // summing to 1.
    const double a = percent / 100.0;
    ops::ConvolutionParams p;
    p.kernel.resize(9);
    for (int i = 0; i < 9; ++i)
        p.kernel[size_t(i)] = a * other[size_t(i)] + (i == 4 ? 1.0 - a : 0.0);
    p.divisor = 1;
    return p;
}

bool blur(ImagingDocument& doc, int percent, const QString& undo)
{
    // Nine equal weights of 1/9, a box blur whose weights sum to 1.
    const double b = 1.0 / 9.0;
    const auto k = blend3({b, b, b, b, b, b, b, b, b}, percent);
    return apply(doc, undo, X::blur(), [k](const Picture& in, const ops::Progress& pr) { return ops::convolve(in, k, pr); });
}

bool soften(ImagingDocument& doc, int percent)
{
    // A 1-2-1 weighted kernel over sixteenths, blended in by the strength.
    const auto k = blend3({1 / 16.0, 2 / 16.0, 1 / 16.0, 2 / 16.0, 4 / 16.0, 2 / 16.0, 1 / 16.0, 2 / 16.0, 1 / 16.0},
                          percent);
    return apply(doc, QString(), X::soften(), [k](const Picture& in, const ops::Progress& pr) { return ops::convolve(in, k, pr); });
}

bool sharpen(ImagingDocument& doc, int percent)
{
    // The weights sum to 1 for any strength. At 25 percent the centre is 3 and each neighbour is
    // -0.25.
    const double s = percent / 100.0;
    const auto k = square3({-s, -s, -s, -s, 1 + 8 * s, -s, -s, -s, -s});
    return apply(doc, QString(), X::sharpen(), [k](const Picture& in, const ops::Progress& pr) { return ops::convolve(in, k, pr); });
}

// The picture dimmed by the strength and its edges (a Laplacian, four times) laid on it.
bool edges(ImagingDocument& doc, int percent)
{
    // The other kernel sums to 0 (32 - 8 × 4), so the blended weights sum to 1 - a. At 50 percent
    // the centre is 16.5 and each neighbour is -2, summing to 0.5; at 100 percent only the edges
    // are left.
    const auto k = blend3({-4, -4, -4, -4, 32, -4, -4, -4, -4}, percent);
    return apply(doc, QString(), X::edgeDetection(), [k](const Picture& in, const ops::Progress& pr) { return ops::convolve(in, k, pr); });
}

using Matrix = std::vector<std::vector<double>>;  // m[first][second], the first index across

// Weight matrices of the custom presets, each given in columns as Matrix describes.
Matrix nightLine() { return {{-0.5, 0, -0.5}, {0, 2, 0}, {-0.5, 0, -0.5}}; }
Matrix purpleHaze() { return {{0, -1, 0}, {0, -2, 0}, {1, -1, 1}}; }
Matrix colorRelief() { return {{3, 2, 1}, {2, 0, -2}, {1, -2, -5}}; }
Matrix oilPaintingMatrix()
{
    // Three identical columns of five weights, each column summing to zero, so the kernel is three
    // across and five down.
    const std::vector<double> column{-3, -1, 0, 1, 3};
    return {column, column, column};
}

// The custom filter: the weighted sum divided by `divisor`, `offset` added.
bool customFilter(ImagingDocument& doc, const Matrix& m, double divisor, double offset, const QString& undo)
{
    // kernelFromColumns takes the kernel's size and weights from the matrix, and only divisor and
    // offset are set here.
    ops::ConvolutionParams p = ops::kernelFromColumns(m);
    p.divisor = divisor;
    p.offset = offset;
    return apply(doc, undo, undo, [p](const Picture& in, const ops::Progress& pr) { return ops::convolve(in, p, pr); });
}

// The custom matrix: the weighted sum times `gain`, on the channels of `channels`, `offset`
// added; a border that is not 0 leaves the edge band as it was.
bool customMatrix(ImagingDocument& doc, const Matrix& m, double gain, int channels, double offset, int border,
                  const QString& undo)
{
    ops::ConvolutionParams p = ops::kernelFromColumns(m);
    // The gain becomes a divisor of 1/gain; a gain of 10 gives 0.1. A gain of 0 gets a tiny
    // divisor instead of a division by zero.
    p.divisor = gain == 0 ? 1e-300 : 1.0 / gain;
    p.offset = offset;
    p.channels = channels;
    // The Night Line preset passes 0 and so extends the edges; Purple Haze passes -1 and so keeps
    // them.
    p.edges = border != 0 ? ops::Edges::Keep : ops::Edges::Extend;
    return apply(doc, undo, undo, [p](const Picture& in, const ops::Progress& pr) { return ops::convolve(in, p, pr); });
}

// Shows any error except a cancellation in an exclamation box, with its number and description
// under its source.
void showFilterError(const ImagingError& e)
{
    if (e.number == imaging_errors::Cancelled)
        return;
    Dialogs::msgBox(texts::effects::errorPrefix() + QString::number(e.number) + QStringLiteral("\r\n\r\n") +
                        e.description,
                    MsgButtons::OK, MsgIcon::Exclamation, e.source);
}

// ---- dialogs -------------------------------------------------------------------------------------

struct Row {
    // value holds the default text, the check state, or for a list the selected index.
    QString caption;
    int kind = frmDialog::Text;
    QVariant value;
    QStringList items;
};
Row text(const char* c, const char* v) { return Row{QString::fromLatin1(c), frmDialog::Text, QString::fromLatin1(v), {}}; }
Row check(const char* c, bool on) { return Row{QString::fromLatin1(c), frmDialog::Check, on, {}}; }
Row list(const char* c, const QStringList& items, int selected)
{
    return Row{QString::fromLatin1(c), frmDialog::List, selected, items};
}

// The three lists line up with the dialog's rows. A row of another kind holds "", 0 or false
// there, so an answer is read by the row's own position.
struct Answer {
    QStringList texts;
    QList<int> indexes;
    QList<bool> checks;
    bool overflow = false;
    double number(int row) const { return command::leadingNumber(texts[row]); }
    int whole(int row)
    {
        const auto v = command::nearestWhole(number(row));
        // overflow only ever turns on, so one failed read of any row blocks finish. The failed
        // read itself returns 0.
        overflow = overflow || !v;
        return v.value_or(0);
    }
    int byte(int row)
    {
        const auto v = command::nearestByte(number(row));
        overflow = overflow || !v;
        return v.value_or(0);
    }
};

// Shows the dialog; nothing when cancelled.
std::optional<Answer> ask(const QString& caption, const QList<Row>& rows)
{
    // Controls are added in row order, so control i is row i. That is why cmbCombo, txtText and
    // chkCheck are indexed by the row.
    auto* dlg = new frmDialog();
    dlg->setWindowTitle(caption);
    for (int i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        // A list row is added with no value and then filled, with its selected index set after the
        // items exist.
        dlg->AddControl(r.caption, r.kind == frmDialog::List ? QVariant() : r.value, r.kind);
        if (r.kind == frmDialog::List) {
            dlg->cmbCombo[i]->addItems(r.items);
            dlg->cmbCombo[i]->setCurrentIndex(r.value.toInt());
        }
    }
    Forms::showModal(*dlg);
    std::optional<Answer> out;
    // Values are read before the dialog is unloaded. The dialog is unloaded on both the accepted
    // and the cancelled path.
    if (!dlg->Cancelled) {
        Answer a;
        for (int i = 0; i < rows.size(); ++i) {
            a.texts << (rows[i].kind == frmDialog::Text ? dlg->txtText[i]->text() : QString());
            a.indexes << (rows[i].kind == frmDialog::List ? dlg->cmbCombo[i]->currentIndex() : 0);
            a.checks << (rows[i].kind == frmDialog::Check ? dlg->chkCheck[i]->isChecked() : false);
        }
        out = a;
    }
    Forms::unload(*dlg);
    return out;
}

// Runs op once the answer's values all fit; reports an overflow or the filter's failure.
void finish(ImagingDocument& doc, Answer& a, const std::function<bool()>& op, const ErrorSink& raise)
{
    // The overflow is checked before op runs, so a value that does not fit leaves the picture
    // untouched. With no ErrorSink, both the overflow and the failure stay silent.
    if (a.overflow) {
        if (raise)
            raise(command::overflowError(texts::effects::commandSource()));
        return;
    }
    if (!op() && raise && doc.lastError().number != imaging_errors::Cancelled)
        raise(doc.lastError());
}

void neighbourhood(ImagingDocument& doc, int item, const ErrorSink& raise)
{
    // The menu caption is used as the dialog's title and as the filter's name.
    const QString caption = F::items()[item].caption;
    const bool yp = item == F::YpMean;
    QList<Row> rows{text("Filter Size:", "3")};
    if (yp)
        rows << check("Remove Positive Outliers", false);
    rows << check("Ignore Alpha", true);
    auto a = ask(caption, rows);
    if (!a)
        return;
    // Read before finish so that an overflow is flagged before anything runs.
    const int size = a->whole(0);
    const bool outliers = yp && a->checks[1];
    const bool ignoreAlpha = a->checks[yp ? 2 : 1];
    finish(doc, *a, [&] {
        return apply(doc, QString(), caption, [&](const Picture& in, const ops::Progress& pr) {
            if (item == F::ArithmeticMean) {
                // The size range is checked inside the filter, so a bad size fails through the
                // document's error, not the overflow path.
                if (size < 1 || size > 63)
                    return ops::failure(imaging_errors::InvalidArgument, texts::badParameter(),
                                        QStringLiteral("Imaging.Filters.ArithmeticMean"));
                // An even size is widened to the next odd one; for example 4 gives a 5 x 5 kernel
                // of 25 ones.
                const int n = size % 2 == 0 ? size + 1 : size;
                ops::ConvolutionParams p;
                p.kernel.assign(size_t(n) * size_t(n), 1.0);
                p.width = p.height = n;
                p.divisor = 0;
                p.includeAlpha = !ignoreAlpha;
                return ops::convolve(in, p, pr);
            }
            if (item == F::HarmonicMean || item == F::GeometricMean || yp) {
                const ops::MeanKind kind = item == F::HarmonicMean    ? ops::MeanKind::Harmonic
                                           : item == F::GeometricMean ? ops::MeanKind::Geometric
                                                                      : ops::MeanKind::Yp;
                return ops::windowMean(in, {size, kind, outliers, ignoreAlpha}, pr);
            }
            // Items that are neither a mean nor Midpoint or Maximum fall through to Minimum.
            const ops::Rank rank = item == F::Midpoint  ? ops::Rank::Midpoint
                                   : item == F::Maximum ? ops::Rank::Maximum
                                                        : ops::Rank::Minimum;
            return ops::orderStatistic(in, {size, rank, ignoreAlpha}, pr);
        });
    }, raise);
}

// The composite's four passes as one step, recorded before the first pass that changes the
// picture. A stop ends the command silently with the picture as it was; a failing pass does not
// stop the later ones, but afterwards the picture goes back as it was and one message tells the
// last failure.
void patchwork(ImagingDocument& doc)
{
    struct Pass {
        int w, h, mask;
    };
    // Each pass is a mosaic with its own block width, block height and channel mask.
    const Pass passes[] = {{26, 22, 1}, {17, 41, 2}, {35, 10, 4}, {5, 5, 7}};
    ImagingError last;
    doc.beginSteps(X::patchwork());
    for (const Pass& p : passes) {
        if (apply(doc, QString(), X::patchwork(), [p](const Picture& in, const ops::Progress& pr) { return ops::mosaic(in, {p.w, p.h, p.mask}, pr); }))
            continue;
        // last keeps the latest failure; a later pass that succeeds does not clear it.
        last = doc.lastError();
        if (last.number == imaging_errors::Cancelled)
            break;
    }
    // The steps are kept only when no pass failed or was stopped.
    doc.endSteps(!last.isSet());
    if (last.isSet() && last.number != imaging_errors::Cancelled)
        Dialogs::msgBox(texts::effects::errorPrefix() + last.description, MsgButtons::OK, MsgIcon::None);
}

// The toolbar's Sharpen is the 25 percent kernel.
bool runSharpenButtonImpl(ImagingDocument& doc) { return sharpen(doc, 25); }
bool runEdgeProfileImpl(ImagingDocument& doc, int strength) { return edges(doc, strength); }
bool runOilPaintingImpl(ImagingDocument& doc)
{
    // The oil-painting matrix with a negative divisor of -0.3, the same values as the Custom
    // Filter's first preset.
    return customFilter(doc, oilPaintingMatrix(), -0.3, 0, X::oilPainting());
}

// The adjustment dialogs with a preview: the dialog takes the picture, then runs modally.
template <class Dialog>
void runAdjustmentDialog(ImagingDocument& doc, const ErrorSink& raise)
{
    // The dialog is given the document before it opens modally, so its preview has the picture to
    // work on.
    if (doc.noImage())
        return;
    auto& dlg = Forms::get<Dialog>();
    dlg.Setup(doc, raise);
    Forms::showModal(dlg);
}

// The three styling filters: edges as lines, two tones from one colour, a dot screen.
// The colour Duotone offered last time is offered again, as the window's colour dialog keeps it.
QColor& duotoneColour()
{
    // A function-local static, black until a colour is accepted, and kept for the rest of the
    // program's run.
    static QColor chosen(Qt::black);
    return chosen;
}

void stylize(ImagingDocument& doc, int item, const QString& caption, const ErrorSink& raise)
{
    switch (item) {
    case F::Canny: {
        auto a = ask(QStringLiteral("Canny Edge Detection"),
                     {text("Intensity:", "100"), text("Low [0..100]:", "40"), text("High [0..100]:", "40")});
        if (!a)
            return;
        // The three numbers are read in row order, and any overflow is left for finish to report.
        const ops::CannyParams p{a->whole(0), a->whole(1), a->whole(2)};
        finish(doc, *a, [&] { return apply(doc, QString(), caption, [p](const Picture& in, const ops::Progress& pr) { return ops::canny(in, p, pr); }); }, raise);
        return;
    }
    case F::Duotone: {
        const ColorDialogResult r = Dialogs::color(duotoneColour());
        if (!r.accepted)
            return;
        // The colour is remembered only when the colour dialog is accepted; the filter gets it
        // without alpha.
        duotoneColour() = r.color;
        const QRgb c = qRgb(r.color.red(), r.color.green(), r.color.blue());
        if (!apply(doc, QString(), caption, [c](const Picture& in, const ops::Progress& pr) { return ops::duotone(in, {c}, pr); }) && raise &&
            doc.lastError().number != imaging_errors::Cancelled)
            raise(doc.lastError());
        return;
    }
    case F::Halftone: {
        auto a = ask(QStringLiteral("Halftone"), {text("Max Dot Size:", "3"), check("Smooth Dots", false)});
        if (!a)
            return;
        // Smooth Dots is row 1, so it is read from checks[1].
        const ops::HalftoneParams p{a->whole(0), a->checks[1]};
        finish(doc, *a, [&] { return apply(doc, QString(), caption, [p](const Picture& in, const ops::Progress& pr) { return ops::halftone(in, p, pr); }); }, raise);
        return;
    }
    default:
        return;
    }
}

// Charcoal or Flaky Paint as one step under its name; a failure leaves the picture as it was.
void composite(ImagingDocument& doc, bool isCharcoal)
{
    const QString name = isCharcoal ? QStringLiteral("Charcoal") : QStringLiteral("Flaky Paint");
    // The name is both the undo text and the filter name, and failures go to the filter box, not
    // the ErrorSink.
    if (!apply(doc, name, name, [isCharcoal](const Picture& in, const ops::Progress& pr) {
            return isCharcoal ? ops::charcoal(in, pr) : ops::flakyPaint(in, pr);
        }))
        showFilterError(doc.lastError());
}

// The two dialogs tell a failure of their Apply in the box of the filter presets (the error's
// number and description under its source), not in the image window's error box.
void runBrightContrastImpl(ImagingDocument& doc, const ErrorSink&)
{
    // The caller's ErrorSink is not used, and showFilterError takes its place.
    runAdjustmentDialog<frmBrightContrast>(doc, showFilterError);
}

void runFiltersCommandImpl(ImagingDocument& doc, int item, const ErrorSink& raise)
{
    // An item outside the menu's list does nothing.
    if (doc.noImage() || item < 0 || item >= F::items().size())
        return;
    const QString caption = F::items()[item].caption;
    // Runs a filter with no dialog under the menu caption, raising any failure except a cancel.
    auto run = [&](const std::function<Result(const Picture&, const ops::Progress&)>& fn) {
        if (!apply(doc, QString(), caption, fn) && raise && doc.lastError().number != imaging_errors::Cancelled)
            raise(doc.lastError());
    };
    // The neighbourhood filters share one dialog, so they are handled before the switch.
    if (F::isNeighbourhoodFilter(item)) {
        neighbourhood(doc, item, raise);
        return;
    }
    switch (item) {
    case F::BrightnessContrast:
        runBrightContrastImpl(doc, raise);
        return;
    case F::Colorize:
        runAdjustmentDialog<frmColorize>(doc, showFilterError);
        return;
    case F::AutoBrightness: {
        auto a = ask(QStringLiteral("AutoBrightness"),
                     {text("Low Threshold:", "8"), text("High Threshold:", "248"), check("Even Distribution", false)});
        if (!a)
            return;
        // Both thresholds must fit a byte, or finish reports an overflow instead of running.
        const int low = a->byte(0), high = a->byte(1);
        const bool even = a->checks[2];
        finish(doc, *a, [&] {
            // Even Distribution equalizes the histogram; otherwise it is stretched between the two
            // thresholds.
            return even ? doc.histogramEqualize(low, high, 7, caption) : doc.histogramStretch(low, high, 7, caption);
        }, raise);
        return;
    }
    case F::Despeckle:
        // A fixed 3 x 3 median that ignores alpha, with no dialog.
        run([](const Picture& in, const ops::Progress& pr) { return ops::orderStatistic(in, {3, ops::Rank::Median, true}, pr); });
        return;
    case F::Emboss: {
        auto a = ask(QStringLiteral("Emboss"), {text("Angle:", "45"), text("Elevation:", "45"), text("Offset:", "4"),
                                                check("Use image as texture", false)});
        if (!a)
            return;
        const ops::EmbossParams p{a->whole(0), a->whole(1), a->whole(2), a->checks[3]};
        // The undo name is the literal "Emboss" rather than the menu caption.
        finish(doc, *a, [&] { return apply(doc, QString(), QStringLiteral("Emboss"), [p](const Picture& in, const ops::Progress& pr) { return ops::emboss(in, p, pr); }); }, raise);
        return;
    }
    case F::MedianCut: {
        auto a = ask(QStringLiteral("Median Cut"), {text("Filter Size:", "3"), check("Ignore Alpha", false)});
        if (!a)
            return;
        const ops::OrderParams p{a->whole(0), ops::Rank::Median, a->checks[1]};
        finish(doc, *a, [&] { return apply(doc, QString(), caption, [p](const Picture& in, const ops::Progress& pr) { return ops::orderStatistic(in, p, pr); }); }, raise);
        return;
    }
    case F::Mosaic: {
        auto a = ask(QStringLiteral("Mosaic"), {text("Block X Size:", "10"), text("Block Y Size:", "10"),
                                                list("Channels:", effects::channelMasks(), 7)});
        if (!a)
            return;
        // The list's selected index is passed as the channel mask, so the list's order follows the
        // mask values; the default index 7 is the mask of patchwork's last pass.
        const ops::MosaicParams p{a->whole(0), a->whole(1), a->indexes[2]};
        finish(doc, *a, [&] { return apply(doc, QString(), caption, [p](const Picture& in, const ops::Progress& pr) { return ops::mosaic(in, p, pr); }); }, raise);
        return;
    }
    case F::RedEye: {
        // Red Eye needs a selection, which is read before the dialog opens and is applied to that
        // area.
        if (!doc.hasSelection()) {
            Dialogs::msgBox(X::selectRedEye(), MsgButtons::OK, MsgIcon::None);
            return;
        }
        const QRect sel = doc.selection();
        auto a = ask(QStringLiteral("Red Eye Reduction"),
                     {text("Saturation Level [0..100]:", "50"), text("Color Range [0..100]:", "50")});
        if (!a)
            return;
        const ops::RedEyeParams p{sel, a->whole(0), a->whole(1)};
        finish(doc, *a, [&] { return apply(doc, QString(), caption, [p](const Picture& in, const ops::Progress& pr) { return ops::redEye(in, p, pr); }); }, raise);
        return;
    }
    case F::NormalizedDifference:
        // on the current picture alone: the list keeps its images
        if (!apply(doc, X::normalizedDifference(), caption,
                   [](const Picture& in, const ops::Progress& pr) { return ops::normalizedDifference(in, pr); }) &&
            raise && doc.lastError().number != imaging_errors::Cancelled)
            raise(doc.lastError());
        return;
    case F::Noise: {
        auto a = ask(QStringLiteral("Noise"), {list("Noise Type:", F::noiseTypes(), 0), text("Variance:", "100"),
                                               check("Monochromatic", false), check("Ignore Alpha", true)});
        if (!a)
            return;
        ops::NoiseParams p;
        // Noise type is the list index, in the order of filters::noiseTypes.
        p.type = a->indexes[0];
        p.variance = a->whole(1);
        p.monochromatic = a->checks[2];
        p.ignoreAlpha = a->checks[3];
        finish(doc, *a, [&] { return apply(doc, QString(), caption, [p](const Picture& in, const ops::Progress& pr) { return ops::noise(in, p, pr); }); }, raise);
        return;
    }
    case F::Threshold: {
        auto a = ask(QStringLiteral("Threshold"),
                     {text("Low [0..255]:", "30"), text("High [0..255]:", "255"), check("Ignore Alpha", true)});
        if (!a)
            return;
        const ops::ThresholdParams p{a->whole(0), a->whole(1), a->checks[2]};
        finish(doc, *a, [&] { return apply(doc, QString(), caption, [p](const Picture& in, const ops::Progress& pr) { return ops::threshold(in, p, pr); }); }, raise);
        return;
    }
    case F::Canny:
    case F::Duotone:
    case F::Halftone:
        stylize(doc, item, caption, raise);
        return;
    case F::Posterize:
        run([](const Picture& in, const ops::Progress& pr) { return ops::posterize(in, {}, pr); });
        return;
    case F::Solarize:
        run([](const Picture& in, const ops::Progress& pr) { return ops::solarize(in, {0}, pr); });
        return;
    case F::Tint: {
        auto a = ask(QStringLiteral("Tint"), {text("Tint [-100..100]:", "0")});
        if (!a)
            return;
        const int t = a->whole(0);
        finish(doc, *a, [&] { return apply(doc, QString(), caption, [t](const Picture& in, const ops::Progress& pr) { return ops::tint(in, {t}, pr); }); }, raise);
        return;
    }
    case F::Saturation: {
        auto a = ask(QStringLiteral("Saturation"), {text("Saturation Level [0.0..10.0]", "1")});
        if (!a)
            return;
        // The level is the raw leading number, never flagged as an overflow, so finish always runs
        // the filter.
        const double level = a->number(0);
        finish(doc, *a, [&] { return apply(doc, QString(), caption, [level](const Picture& in, const ops::Progress& pr) { return ops::saturation(in, {level}, pr); }); }, raise);
        return;
    }
    case F::HighPass: {
        auto a = ask(QStringLiteral("High Pass"), {text("Radius", "20")});
        if (!a)
            return;
        // The radius is read the same way as Saturation's level: unrounded and unchecked.
        const double radius = a->number(0);
        finish(doc, *a, [&] { return apply(doc, QString(), caption, [radius](const Picture& in, const ops::Progress& pr) { return ops::highPass(in, {radius}, pr); }); }, raise);
        return;
    }
    default:
        return;
    }
}

void runFilterPresetImpl(ImagingDocument& doc, int item, int preset, const ErrorSink& raise)
{
    if (doc.noImage())
        return;
    const QList<F::Preset> all = F::presets(item);
    // A preset outside the item's list, or a separator row captioned "-", does nothing.
    if (preset < 0 || preset >= all.size() || all[preset].caption == QLatin1String("-"))
        return;
    // Presets 0 to 3 map to these strengths in percent.
    static const int percents[] = {25, 50, 75, 100};
    bool ok = true;
    switch (item) {
    case F::Blur:
        if (preset < 4) {
            ok = blur(doc, percents[preset], QString());
        } else {
            static const int gaussian[] = {25, 50, 75, 100, 300, 500};
            // Gaussian presets start at index 4, with sigma equal to the value over 25: preset 4
            // gives 1.0 and preset 9 gives 20.
            const double sigma = gaussian[preset - 4] / 25.0;
            ok = apply(doc, QString(), X::gaussian(), [sigma](const Picture& in, const ops::Progress& pr) { return ops::gaussianBlur(in, {sigma}, pr); });
        }
        break;
    case F::EdgeDetection:
        ok = edges(doc, percents[preset]);
        break;
    case F::Sharpen:
        ok = sharpen(doc, percents[preset]);
        break;
    case F::Soften:
        ok = soften(doc, percents[preset]);
        break;
    case F::Vibration: {
        const int amount = percents[preset];
        ok = apply(doc, QString(), X::vibration(), [amount](const Picture& in, const ops::Progress& pr) { return ops::vibration(in, {amount}, pr); });
        break;
    }
    case F::Gamma: {
        static const double g[] = {0.75, 0.5, 1.25, 1.5};
        ok = doc.gamma(g[preset], QString());
        break;
    }
    case F::Intensity: {
        static const int v[] = {25, 50, 100, -25, -50, -100};
        const int amount = v[preset];
        ok = apply(doc, QString(), X::intensity(), [amount](const Picture& in, const ops::Progress& pr) { return ops::intensity(in, {amount}, pr); });
        break;
    }
    case F::Morphology: {
        // The preset's index is cast straight to the morphology operation, so the presets list
        // follows the enum's order.
        ops::MorphologyParams p;  // the 3 x 3 element, 2 at its centre
        p.operation = ops::Morphology(preset);
        ok = apply(doc, QString(), all[preset].caption, [p](const Picture& in, const ops::Progress& pr) { return ops::morphology(in, p, pr); });
        break;
    }
    case F::Negative: {
        // Preset 6 opens the negative-colour dialog instead of using a fixed colour.
        if (preset == 6) {
            runAdjustmentDialog<frmNegativeColor>(doc, raise);
            return;
        }
        static const QRgb colours[] = {qRgb(255, 255, 255), 0, qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
        const QRgb c = colours[preset];
        ok = apply(doc, QString(), X::negative(), [c](const Picture& in, const ops::Progress& pr) { return ops::colourNegative(in, {c}, pr); });
        break;
    }
    case F::UnsharpMask: {
        static const ops::UnsharpMaskParams u[] = {{0, 1, 2.4}, {8, 5, 2.6}, {0, 29, 5.0}, {0, 5, 10.0}};
        const ops::UnsharpMaskParams p = u[preset];
        ok = apply(doc, QString(), X::unsharpMask(), [p](const Picture& in, const ops::Progress& pr) { return ops::unsharpMask(in, p, pr); });
        break;
    }
    case F::CustomFilter:
    case F::CustomMatrix: {
        // The custom presets report through the filter box and return, bypassing the ErrorSink
        // below.
        if (item == F::CustomFilter)
            ok = preset == 0 ? customFilter(doc, oilPaintingMatrix(), -0.3, 0, X::oilPainting())
                             : customFilter(doc, colorRelief(), 10, 0, X::colorRelief());
        else
            ok = preset == 0 ? customMatrix(doc, nightLine(), 10, 7, 0, 0, X::nightLine())
                             : customMatrix(doc, purpleHaze(), 1, 5, -1, -1, X::purpleHaze());
        if (!ok)
            showFilterError(doc.lastError());
        return;
    }
    case F::Demos:
        // Preset 0 is the four-pass patchwork, preset 1 is Charcoal, and any later preset is Flaky
        // Paint.
        if (preset == 0)
            patchwork(doc);
        else
            composite(doc, preset == 1);
        return;
    default:
        return;
    }
    // Shared reporting for the presets that break out of the switch; a cancel stays silent.
    if (!ok && raise && doc.lastError().number != imaging_errors::Cancelled)
        raise(doc.lastError());
}

}  // namespace filter_commands

// Entry points outside the inner namespace; each one only forwards to its filter_commands
// counterpart.
bool runSharpenButton(ImagingDocument& doc) { return filter_commands::runSharpenButtonImpl(doc); }
bool runEdgeProfile(ImagingDocument& doc, int strength) { return filter_commands::runEdgeProfileImpl(doc, strength); }
bool runOilPainting(ImagingDocument& doc) { return filter_commands::runOilPaintingImpl(doc); }
void runBrightContrast(ImagingDocument& doc, const ErrorSink& raise)
{
    filter_commands::runBrightContrastImpl(doc, raise);
}
void runFiltersCommand(ImagingDocument& doc, int item, const ErrorSink& raise)
{
    filter_commands::runFiltersCommandImpl(doc, item, raise);
}
void runFilterPreset(ImagingDocument& doc, int item, int preset, const ErrorSink& raise)
{
    filter_commands::runFilterPresetImpl(doc, item, preset, raise);
}

}  // namespace quendra::imaging
