/*
 * Runs the text dialog for an image document that a host supplies. Its boxes give the font,
 * colour, alpha, antialias and the text's place in picture pixels. SetFont copies the font fields
 * into the document's draw settings. Draw, run by the host's repaint, paints the text as a preview
 * on the host's painter, while OK draws it into the document for good. Failures go to the host's
 * raise callback; the preview tells each one only once per set of values, using the two told keys.
 */
#include "imaging/frmText.h"

#include <QApplication>
#include <QFontDatabase>
#include <algorithm>
#include <cmath>

#include "imaging/WindowColour.h"
#include "imaging/core/CommandValues.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/DialogKeys.h"
#include "platform/TextLabel.h"

using namespace quendra;
namespace cmd = quendra::imaging::command;

namespace {
// The dialog's fixed size in pixels; setFixedSize adds 8 to the height.
constexpr int kTxWidth = 470, kTxHeight = 330;
const QString kTextSource = QStringLiteral("Quendra");

// Error 13, used when the font size does not read as a number.
ImagingError mismatch(const QString& source)
{
    return ImagingError{13, QStringLiteral("Type mismatch"), source};
}

// A whole number typed in a box (its leading number, halves to even); nothing when it does not
// fit.
std::optional<int> wholeOf(const QLineEdit* box)
{
    return cmd::nearestWhole(cmd::leadingNumber(box->text()));
}
}  // namespace

frmText::frmText(const imaging::TextDialogHost& host) : host_(host)
{
    setWindowTitle(QStringLiteral("Testo"));
    setWindowIcon(QApplication::windowIcon());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    auto* c = new QWidget(this);
    setCentralWidget(c);
    // Each label goes in the central widget, is kept in labels_ and is always 22 pixels high.
    auto label = [&](const QString& text, int x, int y, int w) {
        TextLabel* l = new TextLabel(text, c);
        l->setGeometry(x, y, w, 22);
        labels_ << l;
        return l;
    };
    txtSingle = new QLineEdit(c);
    txtSingle->setGeometry(10, 10, 450, 24);
    // The multiline box lies over the single-line one at the same place; chkMultiline_Click shows
    // only one of them at a time.
    txtMulti = new QPlainTextEdit(c);
    txtMulti->setGeometry(10, 10, 450, 90);
    txtMulti->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMulti->hide();
    chkMultiline = new QCheckBox(QStringLiteral("Multiline"), c);
    chkMultiline->setGeometry(10, 108, 110, 22);

    label(QStringLiteral("Font:"), 10, 140, 60);
    lstFonts = new QComboBox(c);
    lstFonts->setGeometry(75, 138, 220, 26);
    label(QStringLiteral("Weight"), 305, 140, 60);
    lstWeight = new QComboBox(c);
    lstWeight->setGeometry(365, 138, 95, 26);
    // The weight is the index of the chosen line, from 0 to 9; SetFont reads the index, not the
    // text.
    lstWeight->addItems({QStringLiteral("0 - "), QStringLiteral("1 - Sottile"), QStringLiteral("2 - Extra Light"),
                         QStringLiteral("3 - Light"), QStringLiteral("4 - Normale"), QStringLiteral("5 - Medium"),
                         QStringLiteral("6 - SemiBold"), QStringLiteral("7 - Bold"), QStringLiteral("8 - ExtraBold"),
                         QStringLiteral("9 - Heavy")});
    label(QStringLiteral("Size"), 10, 174, 60);
    lstFontSize = new QComboBox(c);
    // Editable, so any size can be typed; SetFont refuses text that does not read as a finite
    // number.
    lstFontSize->setEditable(true);
    lstFontSize->setGeometry(75, 172, 70, 26);
    for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        lstFontSize->addItem(QString::number(s));
    label(QStringLiteral("Align"), 160, 174, 50);
    lstAlign = new QComboBox(c);
    lstAlign->setGeometry(210, 172, 110, 26);
    lstAlign->addItems({QStringLiteral("Sinistra"), QStringLiteral("Centro"), QStringLiteral("Destra"),
                        QStringLiteral("Justified")});
    chkItalic = new QCheckBox(QStringLiteral("Italic"), c);
    chkItalic->setGeometry(10, 206, 90, 22);
    chkUnderline = new QCheckBox(QStringLiteral("Underline"), c);
    chkUnderline->setGeometry(105, 206, 110, 22);
    chkStrikeThru = new QCheckBox(QStringLiteral("StrikeThru"), c);
    chkStrikeThru->setGeometry(220, 206, 110, 22);
    // each style box shows its own style
    QFont f = chkItalic->font();
    f.setItalic(true);
    chkItalic->setFont(f);
    f = chkUnderline->font();
    f.setUnderline(true);
    chkUnderline->setFont(f);
    f = chkStrikeThru->font();
    f.setStrikeOut(true);
    chkStrikeThru->setFont(f);

    label(QStringLiteral("Color:"), 340, 174, 50);
    cmdColor = new QPushButton(c);
    cmdColor->setGeometry(395, 172, 65, 26);
    label(QStringLiteral("Antialias:"), 10, 240, 75);
    txtAntialias = new QLineEdit(QStringLiteral("1"), c);
    txtAntialias->setGeometry(85, 238, 50, 24);
    label(QStringLiteral("Alpha:"), 150, 240, 50);
    txtAlpha = new QLineEdit(QStringLiteral("255"), c);
    txtAlpha->setGeometry(200, 238, 50, 24);
    // Each place box has a 25-pixel label just to its left, on the same row.
    auto box = [&](const QString& caption, const QString& start, int x) {
        label(caption, x, 272, 25);
        auto* t = new QLineEdit(start, c);
        t->setGeometry(x + 25, 270, 55, 24);
        return t;
    };
    txtX = box(QStringLiteral("X:"), QStringLiteral("0"), 10);
    txtY = box(QStringLiteral("Y:"), QStringLiteral("0"), 95);
    txtW = box(QStringLiteral("W:"), QStringLiteral("100"), 180);
    txtH = box(QStringLiteral("H:"), QStringLiteral("0"), 265);
    cmdOK = new QPushButton(QStringLiteral("OK"), c);
    cmdOK->setGeometry(370, 236, 90, 28);
    Preview = new QPushButton(QStringLiteral("Preview"), c);
    Preview->setGeometry(370, 268, 90, 28);
    cmdCancel = new QPushButton(QStringLiteral("Draw Test"), c);
    cmdCancel->setGeometry(370, 300, 90, 28);
    setDialogButtons(*this, nullptr, cmdCancel);
    setFixedSize(kTxWidth, kTxHeight + 8);

    // loading
    {
        // The wait cursor covers the font listing; the families are sorted without regard to case
        // before the start font is looked up among them.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QStringList fonts = QFontDatabase::families();
        fonts.sort(Qt::CaseInsensitive);
        lstFonts->addItems(fonts);
        lstFonts->setCurrentIndex(startFontIndex(fonts));
        lstWeight->setCurrentIndex(0);
        QApplication::restoreOverrideCursor();
    }
    txtSingle->setText(QStringLiteral("Quendra"));
    txtMulti->setPlainText(QStringLiteral("Quendra\n\nSoftware italiano per cefalometria"));
    lstAlign->setCurrentIndex(0);
    lstFontSize->setCurrentText(QStringLiteral("12"));
    setColour(colour_);
    // Run once by hand, before the toggled connection exists, so the boxes start in the
    // single-line state.
    chkMultiline_Click();

    connect(chkMultiline, &QCheckBox::toggled, this, [this] { chkMultiline_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(Preview, &QPushButton::clicked, this, [this] { Preview_Click(); });
    // This button only hides the dialog and draws nothing.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Forms::hide(*this); });
    connect(cmdColor, &QPushButton::clicked, this, [this] { cmdColor_Click(); });
}

int frmText::startFontIndex(const QStringList& sortedFonts)
{
    // Picks Times New Roman when it is installed, otherwise the first family, and -1 (no
    // selection) when there are no families.
    const int i = int(sortedFonts.indexOf(QStringLiteral("Times New Roman")));
    if (i >= 0)
        return i;
    return sortedFonts.isEmpty() ? -1 : 0;
}

void frmText::setColour(const QColor& c)
{
    colour_ = c;
    cmdColor->setStyleSheet(QStringLiteral("background-color: %1;").arg(c.name()));
}

void frmText::chkMultiline_Click()
{
    const bool multi = chkMultiline->isChecked();
    txtMulti->setVisible(multi);
    txtSingle->setVisible(!multi);
    lstAlign->setEnabled(multi);
    // In single-line mode Draw writes W and H, so they are read-only and take the button colour;
    // alignment applies only to multiline text.
    for (QLineEdit* b : {txtW, txtH}) {
        b->setReadOnly(!multi);
        QPalette p = b->palette();
        p.setColor(QPalette::Base, QApplication::palette().color(multi ? QPalette::Base : QPalette::Button));
        b->setPalette(p);
    }
}

QString frmText::valuesKey() const
{
    // The font name and the values the preview reads from text, joined with the 0x1F separator.
    return QStringList{lstFonts->currentText(),   lstFontSize->currentText(), txtAlpha->text(),
                       txtAntialias->text(),      txtX->text(),               txtY->text(),
                       txtW->text(),              txtH->text()}
        .join(QChar(0x1F));
}

void frmText::report(QString& told, const ImagingError& e)
{
    // the preview runs at every repaint of the image window: a value that stays wrong is told
    // once, not again with each paint (OK tells it again: pressing it is the user's own step)
    const QString key = valuesKey() + QChar(0x1E) + QString::number(e.number);
    if (key == told)
        return;
    told = key;
    if (host_.raise)
        host_.raise(e);
}

bool frmText::SetFont()
{
    ImagingDocument& doc = *host_.doc;
    // Starts from the document's current font, so fields this dialog does not set keep their
    // values.
    ops::DrawFont font = doc.drawSettings().font;
    font.name = lstFonts->currentText();
    bool ok = false;
    const double size = lstFontSize->currentText().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(size)) {
        report(fontTold_, mismatch(kTextSource));
        return false;
    }
    font.size = size;
    font.italic = chkItalic->isChecked();
    font.underline = chkUnderline->isChecked();
    font.strikeThrough = chkStrikeThru->isChecked();
    // currentIndex is -1 when nothing is chosen, and that reads as weight 0.
    font.weight = std::max(0, lstWeight->currentIndex());
    if (!doc.setDrawFont(font)) {
        report(fontTold_, doc.lastError());
        return false;
    }
    // The colour is set before alpha and antialias are checked, so it reaches the document even
    // when they then fail.
    doc.setDrawColour(colour_.rgb());
    const auto alpha = cmd::nearestByte(cmd::leadingNumber(txtAlpha->text()));
    if (!alpha) {
        report(fontTold_, cmd::overflowError(kTextSource));
        return false;
    }
    doc.setDrawAlpha(*alpha);
    const auto antialias = wholeOf(txtAntialias);
    if (!antialias) {
        report(fontTold_, cmd::overflowError(kTextSource));
        return false;
    }
    if (!doc.setDrawAntialias(*antialias)) {
        report(fontTold_, doc.lastError());
        return false;
    }
    // Clearing the key after a success lets a later return to the same bad values be told again.
    fontTold_.clear();
    return true;
}

void frmText::Draw(QPainter& painter)
{
    // SetFont's result is not checked, so after a failed setting the preview paints with the
    // document's previous draw settings; without a picture nothing is painted.
    SetFont();
    if (!host_.doc || host_.doc->noImage())
        return;
    // H is not read: in multiline mode the preview measures the height itself.
    const auto x = wholeOf(txtX), y = wholeOf(txtY), w = wholeOf(txtW);
    if (!x || !y || !w) {
        report(placeTold_, cmd::overflowError(kTextSource));
        return;
    }
    const ImagingDocument& doc = *host_.doc;
    // the text in picture pixels, carried to the screen the way the picture is: it lands where
    // OK will draw it at every zoom and scroll position
    painter.save();
    // Without these callbacks the origin is (0, 0) and the zoom 1; save and restore leave the
    // host's painter as it was.
    painter.translate(host_.pictureOrigin ? host_.pictureOrigin() : QPointF());
    const double z = host_.zoom ? host_.zoom() : 1.0;
    painter.scale(z, z);
    const QSize picture(doc.width(), doc.height());
    if (chkMultiline->isChecked()) {
        int width = *w, height = 0;
        // paintTextBox takes width and height by reference and the measured box is written back to
        // W and H, where OK reads it; in single-line mode W is rewritten as the whole number read
        // and H becomes "0".
        ops::paintTextBox(&painter, doc.drawSettings(), *x, *y, width, height, txtMulti->toPlainText(),
                          lstAlign->currentIndex(), picture);
        txtW->setText(QString::number(width));
        txtH->setText(QString::number(height));
    } else {
        ops::paintText(painter, doc.drawSettings(), *x, *y, txtSingle->text(), picture);
        txtW->setText(QString::number(*w));
        txtH->setText(QStringLiteral("0"));
    }
    painter.restore();
    placeTold_.clear();
}

void frmText::Preview_Click()
{
    // Only asks for a repaint; the host's repaint is what runs Draw.
    if (host_.repaint)
        host_.repaint();
}

void frmText::cmdOK_Click()
{
    // Both keys are cleared, so OK tells every error even when the preview already told it.
    fontTold_.clear();
    placeTold_.clear();
    SetFont();
    ImagingDocument& doc = *host_.doc;
    const auto x = wholeOf(txtX), y = wholeOf(txtY);
    if (!x || !y) {
        report(placeTold_, cmd::overflowError(kTextSource));
        return;
    }
    bool drawn = false;
    if (chkMultiline->isChecked()) {
        const auto w = wholeOf(txtW), h = wholeOf(txtH);
        if (!w || !h) {
            report(placeTold_, cmd::overflowError(kTextSource));
            return;
        }
        int width = *w, height = *h;
        // The box is drawn with W and H as they stand, which the last preview wrote.
        drawn = doc.drawTextBox(*x, *y, width, height, txtMulti->toPlainText(), lstAlign->currentIndex(), QString());
    } else {
        drawn = doc.drawText(*x, *y, txtSingle->text(), QString());
    }
    // A cancelled draw is not raised but any other failure is; either way the dialog stays open.
    if (!drawn) {
        // the dialog stays open
        if (doc.lastError().number != imaging_errors::Cancelled && host_.raise)
            host_.raise(doc.lastError());
        return;
    }
    placeTold_.clear();
    Forms::hide(*this);
}

void frmText::cmdColor_Click()
{
    // the window's colour dialog, opened with the button's colour
    if (const std::optional<QColor> c = imaging::askWindowColour(colour_))
        setColour(*c);
}
