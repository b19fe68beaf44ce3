/*
 * Turns report calls into positioned text and pictures, measuring and placing everything in twips.
 * LinePrinter keeps a cursor (x, y, the tallest height on the line, whether the line is still
 * empty) and passes each placed item to a PrintBackend. QPrinterBackend scales twips to the
 * printer's dots and paints with a QPainter that it opens in begin(). RecordingBackend instead
 * appends PrintItems to a shared PrintRecord. The document opens with the first output through
 * ensureOpen(); a failure there or in endDoc() sets m_failed, and after that all output is dropped
 * and endDoc() returns false.
 */
#include "platform/LinePrinter.h"

#include <QFontMetricsF>
#include <QMainWindow>
#include <QMap>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "common/Units.h"
#include "platform/Dialogs.h"
#include "platform/PlatformTexts.h"

namespace quendra {

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr int kPrintZoneColumns = 14;

// A 1440-DPI paint device: font metrics measured on it are in twips.
const QImage& twipsProbe()
{
    // Built once on first use; a function-local static is initialised only once under C++11 rules.
    static const QImage probe = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        // 1440 / 0.0254 = 56692.9, rounded to 56693 dots per metre, so metrics taken on this image
        // come out in twips.
        const int dpm = int(std::lround(kTwipsPerInch / 0.0254));
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return probe;
}

QFontMetricsF twipsMetrics(const QFont& font)
{
    return QFontMetricsF(font, &twipsProbe());
}

// Shared with the test, so the test can still read the record after the printer that wrote into it
// is destroyed.
std::shared_ptr<PrintRecord>& installedRecord()
{
    static std::shared_ptr<PrintRecord> r;
    return r;
}

}  // namespace

void keepMinimumMargins(QPrinter& printer)
{
    // In whole points, rounded up: a PDF page lays out its margins in points, and 10 mm is
    // 28.35 of them.
    const double least = std::ceil(MinimumMarginMm * 72.0 / 25.4);
    const QMarginsF now = printer.pageLayout().margins(QPageLayout::Point);
    // Each side keeps the larger of its own margin and the least one, so margins that are already
    // wider stay as they are.
    const QMarginsF wanted(std::max(now.left(), least), std::max(now.top(), least),
                           std::max(now.right(), least), std::max(now.bottom(), least));
    if (wanted != now)
        printer.setPageMargins(wanted, QPageLayout::Point);
}

QString printerDestination(const QPrinter& printer)
{
    const QString where = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                                       : printer.printerName();
    return where.isEmpty() ? platform::texts::NoPrinterSetUp : where;
}

PrintBackend::~PrintBackend() = default;

// ---------------------------------------------------------------- QPrinter back-end

struct QPrinterBackend::Painter {
    QPainter painter;
};

QPrinterBackend::QPrinterBackend(std::unique_ptr<QPrinter> printer)
    : m_printer(std::move(printer))
{
    // Applied before any painting, so pageSize() and the paint rectangle already reflect the
    // widened margins.
    keepMinimumMargins(*m_printer);
}

QPrinterBackend::~QPrinterBackend()
{
    // Closes a document that was opened but never ended before the printer goes away.
    if (m_painter && m_painter->painter.isActive())
        m_painter->painter.end();
}

bool QPrinterBackend::begin(QString& error)
{
    m_painter = std::make_unique<Painter>();
    if (!m_painter->painter.begin(m_printer.get())) {
        // Only the destination is returned; ensureOpen() puts the not-opened text in front of it.
        error = printerDestination(*m_printer);
        // With no painter, drawText and drawImage do nothing and end() returns false.
        m_painter.reset();
        return false;
    }
    return true;
}

QSizeF QPrinterBackend::pageSize() const
{
    const QRectF r = m_printer->pageLayout().paintRect(QPageLayout::Inch);
    // The paint rectangle in inches times 1440 gives twips; a rectangle 7.5 inches wide gives
    // 10800.
    return r.size() * kTwipsPerInch;
}

void QPrinterBackend::drawText(const QPointF& topLeft, const QString& text, const QFont& font,
                               const QColor& color)
{
    if (!m_painter)
        return;
    QPainter& p = m_painter->painter;
    // Converts twips to device dots: at 1200 DPI, k = 1200/1440 ≈ 0.833, so 1440 twips lands at
    // dot 1200.
    const double k = m_printer->resolution() / kTwipsPerInch;
    p.setFont(font);
    p.setPen(color);
    const QFontMetricsF fm(p.font(), m_printer.get());
    // QPainter draws text from its baseline; adding the ascent, measured on the printer itself,
    // makes topLeft the top of the text.
    p.drawText(QPointF(topLeft.x() * k, topLeft.y() * k + fm.ascent()), text);
}

void QPrinterBackend::drawImage(const QRectF& target, const QImage& image)
{
    if (!m_painter)
        return;
    const double k = m_printer->resolution() / kTwipsPerInch;
    QPainter& p = m_painter->painter;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(target.x() * k, target.y() * k, target.width() * k, target.height() * k),
                image);
}

bool QPrinterBackend::newPage()
{
    return m_printer->newPage();
}

bool QPrinterBackend::end()
{
    if (!m_painter)
        return false;
    const bool ok = m_painter->painter.end();
    m_painter.reset();
    return ok;
}

// ---------------------------------------------------------------- recording back-end

std::vector<PrintItem> PrintRecord::texts() const
{
    std::vector<PrintItem> out;
    for (const PrintItem& i : items)
        if (i.kind == PrintItem::Text)
            out.push_back(i);
    return out;
}

QStringList PrintRecord::lines() const
{
    // Items are recorded in print order; a line is a run of items on the same page and top.
    QStringList out;
    int page = -1;
    double top = -1;
    std::vector<const PrintItem*> line;
    auto flush = [&] {
        if (line.empty())
            return;
        // A stable sort keeps items at the same x in the order they were printed.
        std::stable_sort(line.begin(), line.end(),
                         [](const PrintItem* a, const PrintItem* b) { return a->at.x() < b->at.x(); });
        QString s;
        for (const PrintItem* i : line)
            s += i->text;
        out << s;
        line.clear();
    };
    for (const PrintItem& i : items) {
        if (i.kind != PrintItem::Text)
            continue;
        // A new line starts when the page changes or the top differs by more than half a twip. The
        // first item always passes, and the flush it causes does nothing because the line is still
        // empty.
        if (i.page != page || std::abs(i.at.y() - top) > 0.5)
            flush();
        page = i.page;
        top = i.at.y();
        line.push_back(&i);
    }
    flush();
    return out;
}

RecordingBackend::RecordingBackend(std::shared_ptr<PrintRecord> record)
    : m_record(std::move(record))
{
}

bool RecordingBackend::begin(QString& error)
{
    // A non-empty failOpen makes opening fail, and the failed open is not counted in documents.
    if (!m_record->failOpen.isEmpty()) {
        error = m_record->failOpen;
        return false;
    }
    ++m_record->documents;
    m_record->ended = false;
    // Page numbers start again at 1 for each document.
    m_page = 1;
    return true;
}

void RecordingBackend::drawText(const QPointF& topLeft, const QString& text, const QFont& font,
                                const QColor& color)
{
    PrintItem i;
    i.kind = PrintItem::Text;
    i.page = m_page;
    i.at = topLeft;
    i.text = text;
    i.fontName = font.family();
    i.fontSize = font.pointSizeF();
    i.bold = font.bold();
    i.italic = font.italic();
    i.color = color;
    m_record->items.push_back(i);
}

void RecordingBackend::drawImage(const QRectF& target, const QImage& image)
{
    PrintItem i;
    i.kind = PrintItem::Image;
    i.page = m_page;
    i.at = target.topLeft();
    i.size = target.size();
    i.image = image;
    m_record->items.push_back(i);
}

bool RecordingBackend::newPage()
{
    PrintItem i;
    i.kind = PrintItem::NewPage;
    // The NewPage item records the page it ends, and the items drawn after it get the next number.
    i.page = m_page;
    m_record->items.push_back(i);
    ++m_page;
    return true;
}

bool RecordingBackend::end()
{
    PrintItem i;
    i.kind = PrintItem::EndDoc;
    i.page = m_page;
    m_record->items.push_back(i);
    m_record->ended = true;
    return true;
}

// ---------------------------------------------------------------- LinePrinter

LinePrinter::LinePrinter(std::unique_ptr<PrintBackend> backend)
    : m_backend(std::move(backend)), m_font(QStringLiteral("Arial"), 10)
{
}

LinePrinter::~LinePrinter() = default;

std::unique_ptr<LinePrinter> LinePrinter::choose()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The dialog is shown even while a record is installed, so a cancel still returns nullptr in
    // tests.
    if (!Dialogs::print(*printer))
        return nullptr;
    if (auto record = installedRecord())
        return std::make_unique<LinePrinter>(std::make_unique<RecordingBackend>(record));
    return std::make_unique<LinePrinter>(std::make_unique<QPrinterBackend>(std::move(printer)));
}

std::unique_ptr<LinePrinter> LinePrinter::toPdf(const QString& fileName)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(fileName);
    return std::make_unique<LinePrinter>(std::make_unique<QPrinterBackend>(std::move(printer)));
}

void LinePrinter::recordInto(std::shared_ptr<PrintRecord> record)
{
    installedRecord() = std::move(record);
}

void LinePrinter::setFontName(const QString& name)
{
    m_font.setFamily(name);
}

void LinePrinter::setFontSize(double points)
{
    // Sizes of zero or less are ignored and the current size stays.
    if (points > 0)
        m_font.setPointSizeF(points);
}

void LinePrinter::setFontBold(bool on)
{
    m_font.setBold(on);
}

void LinePrinter::setFontItalic(bool on)
{
    m_font.setItalic(on);
}

void LinePrinter::setFont(const QFont& font)
{
    m_font = font;
}

QSizeF LinePrinter::pageSize() const
{
    return m_backend->pageSize();
}

double LinePrinter::textWidth(const QString& text) const
{
    // Measured on the probe rather than the device, so widths can be taken before the document is
    // open and are in twips whatever the backend.
    return twipsMetrics(m_font).horizontalAdvance(text);
}

double LinePrinter::textHeight() const
{
    return twipsMetrics(m_font).height();
}

double LinePrinter::averageCharWidth() const
{
    return twipsMetrics(m_font).averageCharWidth();
}

bool LinePrinter::ensureOpen()
{
    // Tested first, so that after one failure the user is not told again and every later output
    // call returns here.
    if (m_failed)
        return false;
    if (m_open)
        return true;
    QString why;
    if (!m_backend->begin(why)) {
        m_failed = true;
        m_error = why;
        Dialogs::msgBox(platform::texts::PrinterNotOpened + why, MsgButtons::OK, MsgIcon::Critical);
        return false;
    }
    m_open = true;
    m_page = 1;
    return true;
}

void LinePrinter::breakPageIfNeeded(double height)
{
    const double pageHeight = m_backend->pageSize().height();
    // With m_y > 0, a line taller than a whole page is still printed at the top of the page
    // instead of starting blank pages. Example: a page 15398 twips high, m_y 15200 and h 276 give
    // 15476, so the line moves.
    if (m_y > 0 && m_y + height > pageHeight) {
        // The line moves whole to the new page: its text keeps the column that tab() or the
        // wrap gave it, as it would have on the page before.
        const double x = m_x;
        newPage();
        m_x = x;
    }
}

void LinePrinter::put(const QString& text)
{
    const double h = textHeight();
    // Only the first item of a line checks for a page break, so all items of a line end up on the
    // same page at the same y.
    if (m_lineEmpty)
        breakPageIfNeeded(h);
    m_lineHeight = std::max(m_lineHeight, h);
    m_lineEmpty = false;
    // Empty text draws nothing but still counts as an item: the line is no longer empty and takes
    // the font's height.
    if (!text.isEmpty())
        m_backend->drawText(QPointF(m_x, m_y), text, m_font, m_color);
    m_x += textWidth(text);
}

void LinePrinter::print(const QString& text)
{
    if (!ensureOpen())
        return;
    const double right = m_backend->pageSize().width();
    // Half a twip of slack absorbs rounding in the width measurements.
    constexpr double kSlack = 0.5;
    if (m_x + textWidth(text) <= right + kSlack) {
        put(text);
        return;
    }
    // The text goes on below where it began; one that began past the room of a single
    // character goes on from the left margin.
    const double indent = m_x + textWidth(QStringLiteral("M")) <= right ? m_x : 0.0;
    QString rest = text;
    while (!rest.isEmpty()) {
        const double room = right - m_x;
        if (textWidth(rest) <= room + kSlack) {
            put(rest);
            return;
        }
        // The longest start that fits, ending before a blank where there is one.
        int fits = 0;
        // Grows the prefix one character at a time while it still fits; fits < rest.size() here
        // because the whole of rest does not fit.
        while (fits < rest.size() && textWidth(rest.left(fits + 1)) <= room + kSlack)
            ++fits;
        int cut = fits;
        // Steps back to a blank, so rest.left(cut) ends just before it.
        while (cut > 0 && !rest[cut].isSpace())
            --cut;
        if (cut == 0) {
            // The cursor is past the indent, so the same text is tried again on a new line that
            // has the full room.
            if (m_x > indent + kSlack) {
                // Not even the first word fits here: it starts the next line.
                newLine();
                m_x = indent;
                continue;
            }
            // Already at the indent: the word is broken by characters, at least one, so the loop
            // always moves forward.
            cut = std::max(fits, 1);  // one word wider than the whole room
        }
        put(rest.left(cut));
        rest = rest.mid(cut);
        // Leading blanks are dropped so the continuation starts exactly at the indent.
        while (!rest.isEmpty() && rest.front().isSpace())
            rest.remove(0, 1);
        if (rest.isEmpty())
            return;
        newLine();
        m_x = indent;
    }
}

void LinePrinter::printLine(const QString& text)
{
    print(text);
    newLine();
}

void LinePrinter::newLine()
{
    if (!ensureOpen())
        return;
    // An empty line still moves down by the current font's height.
    const double h = std::max(m_lineHeight, textHeight());
    if (m_lineEmpty)
        breakPageIfNeeded(h);
    m_y += h;
    m_x = 0;
    m_lineHeight = 0;
    m_lineEmpty = true;
}

double LinePrinter::columnWidth() const
{
    return averageCharWidth() * m_columnScale;
}

void LinePrinter::fitColumns(int column, const QString& text, double leastScale)
{
    // The width of the columns before `column`; for example column 60 with an average width of 100
    // twips gives 5900.
    const double before = std::max(0, column - 1) * averageCharWidth();
    if (before <= 0)
        return;
    const double room = m_backend->pageSize().width() - textWidth(text);
    // Example: page width 10000 and text 5000 give 5000/5900 ≈ 0.847. Text 1500 gives 8500/5900,
    // which is above 1 and clamps to 1, so nothing changes.
    const double scale = std::clamp(room / before, leastScale, 1.0);
    // Taking the minimum keeps the narrowest scale asked for. endDoc() never resets it, so it also
    // holds for later documents of this printer.
    m_columnScale = std::min(m_columnScale, scale);
}

void LinePrinter::tab(int column)
{
    const double x = std::max(0, column - 1) * columnWidth();
    // A text that reaches the column, or ends closer to it than a blank, has the column's text go
    // on the next line: two columns' texts never touch ("116.1±5" and "71.3mm" would read as
    // 116.1±571.3mm).
    const double gap = m_lineEmpty ? 0.0 : textWidth(QStringLiteral(" "));
    if (m_x + gap > x + 0.5)
        newLine();
    m_x = x;
}

void LinePrinter::spc(int count)
{
    if (count > 0)
        m_x += count * textWidth(QStringLiteral(" "));
}

void LinePrinter::nextZone()
{
    const double zone = kPrintZoneColumns * columnWidth();
    // Example: a column of 100 twips gives a zone of 1400, and m_x = 1400 moves to 2800. The 1e-9
    // keeps an x that sits on a boundary from rounding down into the zone before it.
    const double next = (std::floor(m_x / zone + 1e-9) + 1) * zone;
    // When the next zone starts at or past the right edge, printing goes on at the left of the
    // next line.
    if (next >= m_backend->pageSize().width()) {
        newLine();
        return;
    }
    m_x = next;
}

void LinePrinter::newPage()
{
    if (!ensureOpen())
        return;
    m_backend->newPage();
    ++m_page;
    m_x = 0;
    m_y = 0;
    m_lineHeight = 0;
    m_lineEmpty = true;
}

void LinePrinter::paintPicture(const QImage& image, double x, double y, double width,
                               double height)
{
    if (image.isNull() || !ensureOpen())
        return;
    if (width <= 0)
        width = image.width() * TwipsPerPixel;
    if (height <= 0)
        height = image.height() * TwipsPerPixel;
    m_backend->drawImage(QRectF(x, y, width, height), image);
}

void LinePrinter::printForm(QWidget& window)
{
    // The client area as shown: a main window's menu bar is not part of it.
    QRect area = window.rect();
    // qobject_cast returns null for widgets that are not main windows, and those are grabbed
    // whole.
    if (auto* main = qobject_cast<QMainWindow*>(&window)) {
        if (QWidget* menu = main->menuWidget(); menu && menu->isVisible())
            area.setTop(menu->geometry().bottom() + 1);
    }
    const QImage img = window.grab(area).toImage();
    if (img.isNull())
        return;
    QSizeF size(img.width() * TwipsPerPixel, img.height() * TwipsPerPixel);
    const QSizeF page = pageSize();
    // Only shrinks the picture, keeping its proportions: 12000×6000 fitted into 10000×15000
    // becomes 10000×5000.
    if (size.width() > page.width() || size.height() > page.height())
        size.scale(page, Qt::KeepAspectRatio);
    paintPicture(img, 0, 0, size.width(), size.height());
}

bool LinePrinter::endDoc()
{
    // The failure was already shown to the user, so no second message is given.
    if (m_failed)
        return false;
    if (!m_open)
        return true;  // nothing was printed: nothing to send
    // The cursor is reset before the backend ends, so the same printer can start another document;
    // ensureOpen() resets the page number then.
    m_open = false;
    m_x = m_y = 0;
    m_lineHeight = 0;
    m_lineEmpty = true;
    if (!m_backend->end()) {
        m_failed = true;
        m_error = platform::texts::PrintFailed;
        Dialogs::msgBox(platform::texts::PrintFailed, MsgButtons::OK, MsgIcon::Critical);
        return false;
    }
    return true;
}

bool LinePrinter::printWindow(QWidget& window)
{
    // choose() shows the print dialog, and a nullptr here means the user cancelled.
    auto printer = choose();
    if (!printer)
        return false;
    printer->printForm(window);
    return printer->endDoc();
}

}  // namespace quendra
