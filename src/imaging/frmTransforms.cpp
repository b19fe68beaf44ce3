/*
 * Builds the Transforms dialog and runs the chosen transform on the image window's picture. A
 * static table gives each transform its value rows (caption and default) and, for some, a style
 * list. setTransformType clears the old rows and adds the new ones below a fixed row 0, and Apply
 * reads them back by position into transform parameters. Row 0's text box stays hidden; its label
 * and the style combo, which sits in the same place, carry the style choice, so values start at
 * index 1. A value that cannot be read stops Apply with a message before the picture is touched.
 */
#include "imaging/frmTransforms.h"

#include <QLocale>
#include <cmath>
#include <optional>

#include "common/Units.h"
#include "imaging/core/CommandValues.h"
#include "imaging/core/ImageCodecs.h"
#include "imaging/core/TransformEdits.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/DialogKeys.h"
#include "patients/port/PatientsPort.h"
#include "platform/TextLabel.h"

using namespace quendra;
using quendra::twipsToPx;

namespace {

// Texts of the two read failures and of the prompt shown before the bump-map file dialog.
QString typeMismatch() { return QStringLiteral("Type mismatch"); }
QString overflow() { return QStringLiteral("Overflow"); }
QString chooseBumpMapText() { return QStringLiteral("Select bump map image from file"); }

// Measures in twips, turned into pixels by twipsToPx at each use; value rows are kRowHeight tall,
// and AddValueRow leaves 60 twips between them.
constexpr int kLabelLeft = 120, kLabelWidth = 1815, kTextLeft = 2040, kTextWidth = 1935, kRowHeight = 315;
constexpr int kFirstTop = 180, kButtonWidth = 1095, kButtonHeight = 375, kFormWidth = 4800;

// One value row: its caption and the default that AddValueRow puts in the text box as a whole
// number.
struct Row {
    const char* caption;
    int value;
};
// A transform's form: `name` is matched exactly against the transform type, and `rows` are in the
// order Apply reads them, so the row at position i is text box i + 1.
struct Layout {
    const char* name;
    const char* styleLabel;  // null: no style row
    QStringList styles;
    QList<Row> rows;
};

// Built once on first use; the list lives for the whole run, so the pointers layoutOf hands out
// stay valid.
const QList<Layout>& layouts()
{
    static const QList<Layout> all = {
        {"spin", nullptr, {}, {{"Max Radius", 200}, {"Max Angle Offset", 45}, {"Offset X", 0}, {"Offset Y", 0}}},
        {"spin wave", nullptr, {},
         {{"Max Radius", 200}, {"Max Angle Offset", 45}, {"Wave Period", 3}, {"Offset X", 0}, {"Offset Y", 0}}},
        {"lens", nullptr, {}, {{"Max Radius", 200}, {"Offset X", 0}, {"Offset Y", 0}}},
        {"pinch", nullptr, {}, {{"Max Radius", 200}, {"Amount", 10}, {"Offset X", 0}, {"Offset Y", 0}}},
        {"random", nullptr, {}, {{"Offset", 10}}},
        {"line slice", "Style", {QStringLiteral("X"), QStringLiteral("Y")}, {{"Offset 1", 100}, {"Offset 2", 250}}},
        {"zig zag", "Style", {QStringLiteral("Horizontal"), QStringLiteral("Vertical")},
         {{"Max Offset", 20}, {"Period", 4}}},
        {"wave", "Style",
         {QStringLiteral("X Sine"), QStringLiteral("Y Sine"), QStringLiteral("X Cosine"), QStringLiteral("Y Cosine")},
         {{"Max Offset", 20}, {"Period", 2}}},
        {"ripple", "Dampening Style",
         {QStringLiteral("Full Intensity"), QStringLiteral("Linear"), QStringLiteral("Square"), QStringLiteral("Sine"),
          QStringLiteral("Cosine")},
         {{"Max Radius", 200}, {"Amount", 10}, {"Periods", 4}, {"Offset X", 0}, {"Offset Y", 0}}},
        {"offset", "Style",
         {QStringLiteral("No Wrap"), QStringLiteral("Wrap Both"), QStringLiteral("Wrap X"), QStringLiteral("Wrap Y")},
         {{"Offset X", 10}, {"Offset Y", 50}}},
        {"wow", "Style", {QStringLiteral("Stretch"), QStringLiteral("Wow")}, {{"Max Radius", 200}}},
        {"marble", nullptr, {}, {{"Amount", 10}, {"Size X", 5}, {"Size Y", 5}}},
        {"perlin", nullptr, {}, {{"Amount", 10}, {"Size X", 10}, {"Size Y", 50}}},
        {"bump map", nullptr, {}, {{"Amount", 10}}},
    };
    return all;
}

// Exact, case-sensitive search. Any unknown name gives null, which leaves the dialog with only row
// 0 and makes Apply return false.
const Layout* layoutOf(const QString& name)
{
    for (const Layout& l : layouts())
        if (name == QLatin1String(l.name))
            return &l;
    return nullptr;
}

// Reading a row fails with the run time's description.
struct ReadError {
    QString description;
};

// Parses the trimmed text with the default QLocale, so the decimal separator follows the user's
// locale. Empty text, non-numbers, infinities and NaN all throw "Type mismatch", which Apply
// catches.
double real(const QLineEdit* t)
{
    bool ok = false;
    const double v = QLocale().toDouble(t->text().trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        throw ReadError{typeMismatch()};
    return v;
}

// Goes through real first, so "abc" fails with "Type mismatch". A number for which nearestWhole
// gives no value fails with "Overflow".
int whole(const QLineEdit* t)
{
    const std::optional<int> v = imaging::command::nearestWhole(real(t));
    if (!v)
        throw ReadError{overflow()};
    return *v;
}

}  // namespace

// Creates row 0 (label "Value", text "0", both hidden) before anything else. AddValueRow and
// placeButtons both measure from the last text box, so row 0 must always exist. The style combo
// takes row 0's text-box geometry.
frmTransforms::frmTransforms()
{
    setWindowTitle(QStringLiteral("Transform"));
    setWindowIcon(quendra::patients::cardIcon());
    // A tool window whose frame has only a title and a close button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    body_ = new QWidget(this);
    setCentralWidget(body_);
    auto* l = lblValue.add(0, new TextLabel(QStringLiteral("Value"), body_));
    l->setGeometry(twipsToPx(kLabelLeft), twipsToPx(kFirstTop + 30), twipsToPx(kLabelWidth), twipsToPx(255));
    l->hide();
    auto* t = txtValue.add(0, new QLineEdit(QStringLiteral("0"), body_));
    t->setGeometry(twipsToPx(kTextLeft), twipsToPx(kFirstTop), twipsToPx(kTextWidth), twipsToPx(kRowHeight));
    t->hide();
    cmbStyle = new QComboBox(body_);
    cmbStyle->setGeometry(t->geometry());
    cmbStyle->hide();
    cmdOK = new QPushButton(QStringLiteral("OK"), body_);
    cmdApply = new QPushButton(QStringLiteral("Apply"), body_);
    cmdUndo = new QPushButton(QStringLiteral("Undo"), body_);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), body_);
    setDialogButtons(*this, cmdOK, cmdCancel);
    connect(cmdApply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        Apply();
        Forms::unload(*this);
    });
    // Imaging is a QPointer and becomes null once the document is destroyed, so Undo does nothing
    // then. It also does nothing when there are no steps; otherwise it takes back one step per
    // press.
    connect(cmdUndo, &QPushButton::clicked, this, [this] {
        if (Imaging && Imaging->undoCount() > 0)
            Imaging->undo(1);
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Forms::unload(*this); });
    placeButtons();
}

// Requires at least row 0. The new text box goes 60 twips below the previous one with the same
// size, and its label lines up with row 0's label, 30 twips lower. Example: the first added row
// under row 0 (top 180, height 315) lands at 180 + 315 + 60 = 555 twips.
void frmTransforms::AddValueRow(const QString& caption, int value)
{
    const int n = txtValue.count();
    QLineEdit* prevText = txtValue[n - 1];
    auto* t = txtValue.add(n, new QLineEdit(body_));
    t->setGeometry(prevText->x(), prevText->y() + prevText->height() + twipsToPx(60), prevText->width(),
                   prevText->height());
    t->setText(QString::number(value));
    auto* l = lblValue.add(n, new TextLabel(caption, body_));
    l->setGeometry(lblValue[0]->x(), t->y() + twipsToPx(30), lblValue[0]->width(), lblValue[0]->height());
    l->show();
    t->show();
    placeButtons();
}

// Walks from the end down to index 1, so each remove leaves the lower indices valid and row 0 is
// kept. It empties and hides the combo and hides row 0's label, so a transform without styles
// shows neither.
void frmTransforms::clearRows()
{
    for (int i = txtValue.count() - 1; i >= 1; --i) {
        delete txtValue[i];
        delete lblValue[i];
        txtValue.remove(i);
        lblValue.remove(i);
    }
    cmbStyle->hide();
    cmbStyle->clear();
    lblValue[0]->hide();
    placeButtons();
}

// Buttons go 240 twips below the last value row, or below where row 0 would end when only row 0
// exists. They sit at x = 120 + i·1155 twips (120, 1275, 2430, 3585), and the form is 555 twips
// taller than the button top.
void frmTransforms::placeButtons()
{
    const QLineEdit* last = txtValue[txtValue.count() - 1];
    const int top = (txtValue.count() > 1 ? last->y() + last->height() : twipsToPx(kFirstTop + kRowHeight)) +
                    twipsToPx(240);
    QPushButton* buttons[] = {cmdOK, cmdApply, cmdUndo, cmdCancel};
    for (int i = 0; i < 4; ++i)
        buttons[i]->setGeometry(twipsToPx(120 + i * (kButtonWidth + 60)), top, twipsToPx(kButtonWidth),
                                twipsToPx(kButtonHeight));
    setFixedSize(twipsToPx(kFormWidth), top + twipsToPx(kButtonHeight + 180));
}

void frmTransforms::setImaging(ImagingDocument* doc)
{
    // Drops the watch on the previous document first, so its destruction can no longer close the
    // dialog. A null doc only detaches.
    disconnect(imagingGone_);
    Imaging = doc;
    if (doc)
        imagingGone_ = connect(doc, &QObject::destroyed, this, [this] {
            // The check keeps an already unloaded dialog from being unloaded again.
            if (isLoaded())
                Forms::unload(*this);
        });
}

void frmTransforms::setTransformType(const QString& name)
{
    // type_ is kept even for an unknown name. The dialog then has no rows, and Apply returns false
    // without a message.
    type_ = name;
    clearRows();
    const Layout* l = layoutOf(name);
    if (!l)
        return;
    if (l->styleLabel) {
        cmbStyle->addItems(l->styles);
        cmbStyle->setCurrentIndex(0);
        cmbStyle->show();
        // The style caption replaces row 0's "Value" caption.
        lblValue[0]->setText(QString::fromLatin1(l->styleLabel));
        lblValue[0]->show();
    }
    for (const Row& r : l->rows)
        AddValueRow(QString::fromLatin1(r.caption), r.value);
    if (name == QLatin1String("bump map"))
        chooseBumpMap();
}

// Cancelling the file dialog or choosing an unreadable file keeps the earlier bump map. Only the
// first page of a multi-page file is used.
void frmTransforms::chooseBumpMap()
{
    Dialogs::msgBox(chooseBumpMapText(), MsgButtons::OK, MsgIcon::None);
    const FileDialogResult f = Dialogs::openFile({});
    if (!f.accepted)
        return;
    const DecodeResult pages = codecs::readFile(f.fileName);
    if (pages.ok())
        bumpMap_ = pages.pages.first().image;
}

// Returns false silently when the type is unknown or the document is gone. Rows are read by fixed
// index following the layout order. For example, "spin wave" reads radius, angle and period from
// rows 1–3 and the offsets from rows 4–5, while "spin" has no period row, so its offsets come from
// rows 3–4.
bool frmTransforms::Apply()
{
    const Layout* l = layoutOf(type_);
    if (!l || !Imaging)
        return false;
    ops::TransformParams p;
    using K = ops::TransformKind;
    // currentIndex is -1 while the combo is empty (transforms without styles), so it is clamped to
    // 0.
    const int style = cmbStyle->currentIndex() < 0 ? 0 : cmbStyle->currentIndex();
    auto v = [this](int row) { return txtValue[row]; };
    // The first row that fails throws. The rows after it are not read, and nothing is applied.
    try {
        if (type_ == QLatin1String("spin") || type_ == QLatin1String("spin wave")) {
            const bool wave = type_ == QLatin1String("spin wave");
            p.kind = wave ? K::SpinWave : K::Spin;
            p.radius = real(v(1));
            p.angle = real(v(2));
            if (wave)
                p.period = real(v(3));
            p.offsetX = whole(v(wave ? 4 : 3));
            p.offsetY = whole(v(wave ? 5 : 4));
        } else if (type_ == QLatin1String("lens")) {
            p.kind = K::Lens;
            p.radius = real(v(1));
            p.offsetX = whole(v(2));
            p.offsetY = whole(v(3));
        } else if (type_ == QLatin1String("pinch")) {
            p.kind = K::Pinch;
            p.radius = real(v(1));
            p.amount = real(v(2));
            p.offsetX = whole(v(3));
            p.offsetY = whole(v(4));
        } else if (type_ == QLatin1String("random")) {
            p.kind = K::Random;
            p.amount = real(v(1));
        } else if (type_ == QLatin1String("line slice")) {
            p.kind = K::LineSlice;
            p.style = style;
            p.offsetX = whole(v(1));
            p.offsetY = whole(v(2));
        } else if (type_ == QLatin1String("zig zag")) {
            p.kind = K::ZigZag;
            p.style = style;
            // Fields go through whole or real per transform; e.g. zig zag's amount is rounded here
            // but wave's is not, even though both fill p.amount.
            p.amount = whole(v(1));
            p.period = real(v(2));
        } else if (type_ == QLatin1String("wave")) {
            p.kind = K::Wave;
            p.style = style;
            p.amount = real(v(1));
            p.period = real(v(2));
        } else if (type_ == QLatin1String("ripple")) {
            p.kind = K::Ripple;
            p.style = style;
            p.radius = whole(v(1));
            p.amount = whole(v(2));
            p.period = real(v(3));
            p.offsetX = whole(v(4));
            p.offsetY = whole(v(5));
        } else if (type_ == QLatin1String("offset")) {
            p.kind = K::Offset;
            p.style = style;
            p.offsetX = whole(v(1));
            p.offsetY = whole(v(2));
        } else if (type_ == QLatin1String("wow")) {
            p.kind = K::Wow;
            p.style = style;
            p.radius = whole(v(1));
        } else if (type_ == QLatin1String("marble") || type_ == QLatin1String("perlin")) {
            p.kind = type_ == QLatin1String("marble") ? K::Marble : K::Perlin;
            p.amount = real(v(1));
            p.sizeX = real(v(2));
            p.sizeY = real(v(3));
        } else if (type_ == QLatin1String("bump map")) {
            p.kind = K::BumpMap;
            p.amount = real(v(1));
            // Passed as it stands, which is a null image when no picture has been chosen.
            p.bumpMap = bumpMap_;
        }
    } catch (const ReadError& e) {
        Dialogs::msgBox(e.description, MsgButtons::OK, MsgIcon::None);
        return false;
    }
    if (!imaging::edits::transform(*Imaging, p, QString())) {
        // A Cancelled error ends silently; any other failure shows the document's error
        // description.
        if (Imaging->lastError().number != imaging_errors::Cancelled)
            Dialogs::msgBox(Imaging->lastError().description, MsgButtons::OK, MsgIcon::None);
        return false;
    }
    return true;
}
