/*
 * Runs the Effects menu's dialog commands and the Crop commands. For an effect, planFor gives the
 * dialog's caption and rows with their defaults. runEffectsCommand builds and shows a frmDialog
 * from them. call then reads the answers by row position through Reader and runs one document
 * operation, so the row order in planFor must match the row numbers read in call. While the dialog
 * is open, its pointer is kept for currentEffectsDialog, and resizeDialogChanged keeps Resize's
 * width and height in proportion. Errors other than cancels go to the caller's sink, and crop
 * errors are shown in a box here.
 */
#include "imaging/EffectsCommands.h"

#include <QPointer>

#include "imaging/ImagingTexts.h"
#include "imaging/core/CommandValues.h"
#include "imaging/core/EffectsMenu.h"
#include "imaging/frmDialog.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

namespace quendra::imaging {

namespace {
namespace X = texts::effects;
namespace E = effects;
using command::leadingNumber;

// Set only while an effects dialog is open; cleared before the dialog is unloaded.
QPointer<frmDialog> g_dialog;

// Forces full opacity whatever alpha the colour had.
QRgb rgbOf(const QColor& c) { return c.rgb() | 0xFF000000u; }
// Keeps the colour's RGB and puts alpha in the top byte: white with alpha 128 gives 0x80FFFFFF.
QRgb withAlpha(const QColor& c, int alpha) { return (c.rgb() & 0x00FFFFFFu) | (QRgb(alpha) << 24); }

// One dialog row as the commands describe it.
struct Row {
    QString caption;
    int kind = frmDialog::Text;
    QVariant value;      // text, colour (QColor), check state (bool)
    QStringList items;   // list rows
    int selected = 0;
};

Row text(const char* caption, const QVariant& v) { return Row{QString::fromLatin1(caption), frmDialog::Text, v, {}, 0}; }
Row colour(const char* caption, const QColor& c) { return Row{QString::fromLatin1(caption), frmDialog::Colour, c, {}, 0}; }
Row list(const char* caption, const QStringList& items, int selected)
{
    return Row{QString::fromLatin1(caption), frmDialog::List, {}, items, selected};
}
Row check(const char* caption, bool on) { return Row{QString::fromLatin1(caption), frmDialog::Check, on, {}, 0}; }

struct DialogPlan {
    QString caption;
    QList<Row> rows;
};

const QColor kBlack(0, 0, 0), kWhite(255, 255, 255);

// Unknown items return false and no dialog opens. The width and height rows of Resize and Resize
// Canvas start at the picture's current size.
bool planFor(int item, int w, int h, DialogPlan& s)
{
    switch (item) {
    case E::Resize:
        // The method list opens on index 3, and keeping the aspect ratio is on.
        s = {QStringLiteral("Resize"),
             {text("Width:", w), text("Height:", h), list("Method:", E::resizeMethods(), 3),
              check("Keep Aspect Ratio:", true)}};
        return true;
    case E::ResizeCanvas:
        s = {QStringLiteral("Resize Canvas"),
             {text("Width:", w), text("Height:", h), text("Offset X:", 0), text("Offset Y:", 0),
              colour("Background Color:", kBlack), text("Opacity:", 255)}};
        return true;
    case E::Rotate:
        s = {QStringLiteral("Rotate"), {text("Angle:", 90), colour("Background Color:", kBlack)}};
        return true;
    case E::Skew:
        s = {QStringLiteral("Skew"),
             {list("Direction:", {QStringLiteral("Horizontal"), QStringLiteral("Vertical")}, 0), text("Offset:", "40"),
              colour("BackColor:", kWhite), check("Fast", false)}};
        return true;
    case E::ReplaceColor:
        s = {QStringLiteral("Replace Color"),
             {colour("Old Color:", kWhite), colour("New Color:", kWhite), text("Tolerance [0..100]:", "1"),
              text("Opacity [0..255]:", "255")}};
        return true;
    case E::AddBorder:
        s = {QStringLiteral("Add Border"),
             {text("Border Thickness", 10), colour("Border Color", kBlack), text("Border Opacity", 255)}};
        return true;
    case E::BevelEdge:
        s = {QStringLiteral("Bevel Edge"),
             {text("Bevel Size:", "10"), text("Left Bright Percent:", "140"), text("Top Bright Percent:", "140"),
              text("Right Bright Percent:", "80"), text("Bottom Bright Percent:", "80"),
              text("Smoothness [0..500]:", "100")}};
        return true;
    case E::Crackle:
        s = {QStringLiteral("Crackle"), {text("Depth [1..100]:", "50"), text("Mode [0..4]:", "0")}};
        return true;
    case E::HistogramStretch:
        s = {QStringLiteral("Histogram Stretch"),
             {text("Low Limit:", "0"), text("High Limit:", "255"), list("Channel Mask:", E::channelMasks(), 7)}};
        return true;
    case E::HistogramEqualize:
        s = {QStringLiteral("Histogram Equalize"),
             {text("Low Threshold:", "0"), text("High Threshold:", "255"), list("Channel Mask:", E::channelMasks(), 7)}};
        return true;
    case E::MotionBlur:
        s = {QStringLiteral("Motion Blur"),
             {text("Distance:", "10"), text("Steps:", "2"), text("Angle:", "90"),
              list("Style:", {QStringLiteral("Linear"), QStringLiteral("Radial"), QStringLiteral("Zoom")}, 0)}};
        return true;
    case E::EmbossShape:
        s = {QStringLiteral("Emboss Shape"),
             {text("Depth:", "5"), text("Angle:", "45"), text("Softness:", "100"), colour("Shadow Color:", kBlack),
              text("Shadow Opacity:", 255), colour("Highlight Color:", kWhite), text("Highlight Opacity:", 255)}};
        return true;
    case E::HugoNoise:
        s = {QStringLiteral("Hugo Noise"),
             {text("Width:", "100"), text("Height:", "100"), text("Octaves:", "3"), text("Smoothness [0..100]:", "50"),
              text("Size [0..100]:", "50")}};
        return true;
    case E::PerlinNoise:
        s = {QStringLiteral("Perlin Noise"), {text("Width:", "100"), text("Height:", "100"), text("Size [0..100]:", "50")}};
        return true;
    default:
        return false;
    }
}

// Reads the rows of a dialog the way the commands read them; the first value that does not fit
// is remembered as an overflow.
class Reader {
public:
    explicit Reader(frmDialog& d) : d_(d) {}
    // Reads the text up to its first non-number; no overflow is possible here since the value
    // stays a double.
    double number(int row) const { return leadingNumber(d_.txtText[row]->text()); }
    // Rounds to the nearest whole number; a value that does not fit an int sets overflow and reads
    // as 0.
    int whole(int row) { return fit(command::nearestWhole(number(row))); }
    int wholeOf(double v) { return fit(command::nearestWhole(v)); }
    // A value for which nearestByte gives nothing sets overflow and reads as 0.
    int byte(int row)
    {
        const auto b = command::nearestByte(number(row));
        if (!b)
            overflow_ = true;
        return b.value_or(0);
    }
    QColor colour(int row) const { return d_.cmdColor[row]->BackColor(); }
    int index(int row) const { return d_.cmbCombo[row]->currentIndex(); }
    bool checked(int row) const { return d_.chkCheck[row]->isChecked(); }
    bool overflow() const { return overflow_; }

private:
    // Once any value fails, overflow stays set; later rows are still read.
    int fit(std::optional<int> v)
    {
        if (!v)
            overflow_ = true;
        return v.value_or(0);
    }
    frmDialog& d_;
    bool overflow_ = false;
};

// Calls the item's operation with the dialog's values; false with `err` set when a value does
// not fit (nothing is called then).
bool call(ImagingDocument& doc, int item, frmDialog& d, ImagingError& err, bool& failed)
{
    // Every value is read before anything runs, so an overflow in any row stops the whole command.
    Reader r(d);
    const int w = doc.width(), h = doc.height();
    std::function<bool()> op;
    switch (item) {
    case E::Resize: {
        const int nw = r.whole(0), nh = r.whole(1), method = r.index(2);
        op = [&doc, nw, nh, method] { return doc.resize(nw, nh, method, QString()); };
        break;
    }
    case E::ResizeCanvas: {
        const int nw = r.whole(0), nh = r.whole(1);
        // The opacity row becomes the colour's alpha.
        const QRgb c = withAlpha(r.colour(4), r.byte(5));
        const int ox = r.whole(2), oy = r.whole(3);
        op = [=, &doc] { return doc.resizeCanvas(nw, nh, c, ox, oy, QString()); };
        break;
    }
    case E::Rotate: {
        const double angle = r.number(0);
        const QRgb c = rgbOf(r.colour(1));
        op = [=, &doc] { return doc.rotate(angle, c, QString()); };
        break;
    }
    case E::Skew: {
        const int dir = r.index(0), off = r.whole(1);
        const QRgb c = rgbOf(r.colour(2));
        const bool fast = r.checked(3);
        op = [=, &doc] { return doc.skew(dir, off, c, fast, QString()); };
        break;
    }
    case E::ReplaceColor: {
        const QRgb from = rgbOf(r.colour(0)), to = rgbOf(r.colour(1));
        const double tol = r.number(2);
        // The opacity row only counts as zero or non-zero here: 255 and 1 both pass true.
        const bool opaque = r.number(3) != 0.0;
        op = [=, &doc] { return doc.replaceColour(from, to, tol, opaque, QString()); };
        break;
    }
    case E::AddBorder: {
        const double t = r.number(0);
        // The thickness is added on each side and used as the offset: a 100×80 picture with 10
        // gives a 120×100 canvas with the picture at (10, 10).
        const int nw = r.wholeOf(w + 2 * t), nh = r.wholeOf(h + 2 * t);
        const QRgb c = withAlpha(r.colour(1), r.byte(2));
        const int off = r.wholeOf(t);
        op = [=, &doc] { return doc.resizeCanvas(nw, nh, c, off, off, QString()); };
        break;
    }
    case E::BevelEdge: {
        const int size = r.whole(0), left = r.whole(1), top = r.whole(2), right = r.whole(3), bottom = r.whole(4);
        const double smooth = r.number(5);
        op = [=, &doc] { return doc.bevel(size, left, top, right, bottom, smooth, QString()); };
        break;
    }
    case E::Crackle: {
        const int depth = r.whole(0), mode = r.whole(1);
        op = [=, &doc] { return doc.crackle(depth, mode, QString()); };
        break;
    }
    case E::HistogramStretch:
    case E::HistogramEqualize: {
        const int low = r.whole(0), high = r.whole(1), mask = r.index(2);
        const bool stretch = item == E::HistogramStretch;
        op = [=, &doc] {
            return stretch ? doc.histogramStretch(low, high, mask, QString())
                           : doc.histogramEqualize(low, high, mask, QString());
        };
        break;
    }
    case E::MotionBlur: {
        const double distance = r.number(0);
        const int steps = r.whole(1);
        const double angle = r.number(2);
        const int style = r.index(3);
        op = [=, &doc] { return doc.motionBlur(distance, steps, angle, style, QString()); };
        break;
    }
    case E::EmbossShape: {
        const int depth = r.whole(0), angle = r.whole(1), soft = r.whole(2);
        const QRgb shadow = withAlpha(r.colour(3), r.byte(4));
        const QRgb light = withAlpha(r.colour(5), r.byte(6));
        op = [=, &doc] { return doc.embossShape(depth, angle, soft, shadow, light, QString()); };
        break;
    }
    case E::HugoNoise: {
        const int nw = r.whole(0), nh = r.whole(1), oct = r.whole(2), smooth = r.whole(3), size = r.whole(4);
        op = [=, &doc] { return doc.hugoNoise(nw, nh, oct, smooth, size, QString()); };
        break;
    }
    case E::PerlinNoise: {
        const int nw = r.whole(0), nh = r.whole(1), size = r.whole(2);
        op = [=, &doc] { return doc.perlinNoise(nw, nh, size, QString()); };
        break;
    }
    default:
        // Items without an operation succeed with nothing done.
        return true;
    }
    // On overflow, nothing is called and the error carries the effects command source.
    if (r.overflow()) {
        err = command::overflowError(X::commandSource());
        failed = true;
        return false;
    }
    // A failed operation passes on the document's own last error.
    if (!op()) {
        err = doc.lastError();
        failed = true;
        return false;
    }
    return true;
}

void showCropError(const ImagingError& e)
{
    // A cancel shows nothing.
    if (e.number == imaging_errors::Cancelled)
        return;
    Dialogs::msgBox(X::errorPrefix() + QString::number(e.number) + QStringLiteral("\r\n\r\n") + e.description,
                    MsgButtons::OK, MsgIcon::Exclamation, e.source);
}
}  // namespace

frmDialog* currentEffectsDialog() { return g_dialog.data(); }

void resizeDialogChanged(frmDialog& dlg, int row, int width, int height, const ErrorSink& raise)
{
    // Guards against re-entry: setting the other row's text below can fire ControlChanged again,
    // which would recompute the row just typed.
    static bool running = false;
    if (running)
        return;
    running = true;
    // Clears the guard on every return path.
    struct Clear {
        bool& b;
        ~Clear() { b = false; }
    } clear{running};
    // Acts only in the Resize dialog, for the width or height row, with keeping the aspect ratio
    // checked.
    if (dlg.windowTitle() != QLatin1String("Resize") || (row != 0 && row != 1) || dlg.rowCount() < 4 ||
        !dlg.chkCheck[3]->isChecked())
        return;
    const double typed = leadingNumber(dlg.txtText[row]->text());
    // Width and height are the picture's size when the dialog opened; a zero one raises error 11
    // instead of dividing.
    if ((row == 0 && width == 0) || (row == 1 && height == 0)) {
        if (raise)
            raise(ImagingError{11, QStringLiteral("Division by zero"), texts::effects::commandSource()});
        return;
    }
    // Scales the typed side by the picture's proportions: on a 400×300 picture, typing 200 as the
    // width gives 150 for the height.
    const double other = row == 0 ? typed * height / width : typed * width / height;
    const auto v = command::nearestWhole(other);
    if (!v) {
        if (raise)
            raise(command::overflowError(texts::effects::commandSource()));
        return;
    }
    // Writes the other row; the guard keeps that write from coming back in here.
    dlg.txtText[row == 0 ? 1 : 0]->setText(QString::number(*v));
}

void runEffectsCommand(ImagingDocument& doc, int item, const ErrorSink& raise)
{
    if (doc.noImage())
        return;
    DialogPlan plan;
    if (!planFor(item, doc.width(), doc.height(), plan))
        return;
    auto* dlg = new frmDialog();
    // Set at once, so the open dialog can be found for the whole modal run.
    g_dialog = dlg;
    dlg->setWindowTitle(plan.caption);
    for (int i = 0; i < plan.rows.size(); ++i) {
        const Row& row = plan.rows[i];
        dlg->AddControl(row.caption, row.value, row.kind);
        // List entries are filled after the row is added, reaching the combo box by row number as
        // Reader does.
        if (row.kind == frmDialog::List) {
            dlg->cmbCombo[i]->addItems(row.items);
            dlg->cmbCombo[i]->setCurrentIndex(row.selected);
        }
    }
    const int w = doc.width(), h = doc.height();
    // The dialog is the connection's context, so the connection ends with it; w and h are fixed at
    // opening.
    QObject::connect(dlg, &frmDialog::ControlChanged, dlg,
                     [dlg, w, h, raise](QWidget*, int index) { resizeDialogChanged(*dlg, index, w, h, raise); });
    Forms::showModal(*dlg);
    ImagingError err;
    bool failed = false;
    // A cancelled dialog runs nothing.
    if (!dlg->Cancelled)
        call(doc, item, *dlg, err, failed);
    g_dialog = nullptr;
    Forms::unload(*dlg);
    // Cancelled operations are not reported.
    if (failed && err.number != imaging_errors::Cancelled && raise)
        raise(err);
}

void runCropCommand(ImagingDocument& doc, int item)
{
    if (doc.noImage())
        return;
    bool ok = true;
    // Item 0 crops to the selection; without a selection, a message asks for an area and nothing
    // changes.
    if (item == 0) {
        if (!doc.hasSelection()) {
            Dialogs::msgBox(X::selectCropArea(), MsgButtons::OK, MsgIcon::Information);
            return;
        }
        const QRect sel = doc.selection();
        ok = doc.crop(sel, QString());
        // The selection is cleared only after a successful crop.
        if (ok)
            doc.clearSelection();
    } else if (item == 1) {
        ok = doc.autoCrop(1.0, QString());
    } else if (item >= 3 && item <= 7) {
        ok = doc.crop(effects::cropPresetRect(item, doc.width(), doc.height()), QString());
    } else {
        return;
    }
    if (!ok)
        showCropError(doc.lastError());
}

}  // namespace quendra::imaging
