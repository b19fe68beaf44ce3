#pragma once
// quendra::LinePrinter: the printer object as report code uses it, line by line.
//
//   auto printer = LinePrinter::choose();      // print dialog; nullptr when cancelled
//   if (!printer) return;                       // a cancel ends the command silently
//   printer->setFontName("times new roman");
//   printer->setFontSize(24); printer->setFontItalic(true); printer->setForeColor(purple);
//   printer->printLine("Quendra");              // Print "Quendra"
//   printer->print("Methodology: ");            // Print "Methodology: ";   (";": same line)
//   printer->print(method); printer->tab(60); printer->print("X-Ray date: ");
//   printer->newLine();                         // the item list ended without ";"
//   printer->endDoc();                          // sends the document
//
// All positions are in twips (1/1440 inch) from the top-left corner of the printable area.
// Items of a line are placed one after the other with nothing between them. tab(n) moves to
// column n (1 = the left margin) counted in average character widths of the current font; when
// the line's text already reaches that column, or ends less than a blank before it, printing goes
// on at column n of the next line (the texts of two columns never touch).
// spc(n) moves n blanks on; nextZone() is the "," separator (print zones of 14 columns).
// A column is an average character width of the current font, narrowed for the whole document by
// fitColumns() so that a report's columns fit across the page. A text that would run past the
// right edge of the printable area goes on, broken between words, on the next line at the
// position where it began (by characters where one word alone is wider than that room).
// A line that would not fit on the page starts a new page, its text at the column it had
// (newPage() itself starts the next page at the left margin).
//
// Every page keeps margins of at least MinimumMarginMm on each side, whatever the printer's own
// margins: nothing printed ever reaches the edge of the paper.
// Font and colour may change between items; a line advances by the tallest font used on it.
//
// The document is opened with the first output. When the printer cannot be opened, the user
// is told through the dialog service (platform::texts::PrinterNotOpened and the reason), further output
// is dropped and endDoc() returns false: a failure is never reported as a success.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

class QPrinter;
class QWidget;

namespace quendra {

// The least margin of a printed page, on each side.
constexpr double MinimumMarginMm = 10.0;

// Widens the printer's page margins to MinimumMarginMm where they are narrower. Every print
// command calls it before it starts painting, so its output stays inside those margins.
void keepMinimumMargins(QPrinter& printer);

// Where a printer's output goes, as a message names it: the file, else the printer's name, else
// that no printer is set up.
QString printerDestination(const QPrinter& printer);

// Where a line printer's output goes.
class PrintBackend {
public:
    virtual ~PrintBackend();
    // Opens the document; on failure returns false and says why in `error`.
    virtual bool begin(QString& error) = 0;
    // Printable area in twips.
    virtual QSizeF pageSize() const = 0;
    virtual void drawText(const QPointF& topLeft, const QString& text, const QFont& font,
                          const QColor& color) = 0;
    virtual void drawImage(const QRectF& target, const QImage& image) = 0;
    virtual bool newPage() = 0;
    virtual bool end() = 0;
};

// Printing on a QPrinter: the system printer chosen in the print dialog, or a PDF file.
class QPrinterBackend : public PrintBackend {
public:
    explicit QPrinterBackend(std::unique_ptr<QPrinter> printer);
    ~QPrinterBackend() override;
    bool begin(QString& error) override;
    QSizeF pageSize() const override;
    void drawText(const QPointF& topLeft, const QString& text, const QFont& font,
                  const QColor& color) override;
    void drawImage(const QRectF& target, const QImage& image) override;
    bool newPage() override;
    bool end() override;
    QPrinter& printer() { return *m_printer; }

private:
    std::unique_ptr<QPrinter> m_printer;
    struct Painter;
    std::unique_ptr<Painter> m_painter;
};

// What a recording back-end saw (for tests).
struct PrintItem {
    enum Kind { Text, Image, NewPage, EndDoc };
    Kind kind = Text;
    int page = 1;
    QPointF at;     // twips
    QSizeF size;    // images: twips
    QString text;
    QString fontName;
    double fontSize = 0;
    bool bold = false;
    bool italic = false;
    QColor color;
    QImage image;
};

struct PrintRecord {
    std::vector<PrintItem> items;
    int documents = 0;   // documents begun
    bool ended = false;  // the last document was ended (EndDoc)
    QString failOpen;    // when set, opening fails with this reason
    QSizeF pageSize{11906 - 2 * 720, 16838 - 2 * 720};  // A4 less half-inch margins
    std::vector<PrintItem> texts() const;
    // Text items of one printed line (same page and top), left to right, joined.
    QStringList lines() const;
};

class RecordingBackend : public PrintBackend {
public:
    explicit RecordingBackend(std::shared_ptr<PrintRecord> record);
    bool begin(QString& error) override;
    QSizeF pageSize() const override { return m_record->pageSize; }
    void drawText(const QPointF& topLeft, const QString& text, const QFont& font,
                  const QColor& color) override;
    void drawImage(const QRectF& target, const QImage& image) override;
    bool newPage() override;
    bool end() override;

private:
    std::shared_ptr<PrintRecord> m_record;
    int m_page = 1;
};

class LinePrinter {
public:
    explicit LinePrinter(std::unique_ptr<PrintBackend> backend);
    ~LinePrinter();

    // Shows the print dialog (through the dialog service) and returns a printer on the chosen
    // device, or nullptr when the user cancelled. While a record is installed
    // (recordInto), the printer writes into it instead of a device.
    static std::unique_ptr<LinePrinter> choose();
    // A printer writing a PDF file, without a dialog.
    static std::unique_ptr<LinePrinter> toPdf(const QString& fileName);
    // Test hook: every printer made by choose() records into `record` (nullptr: real printers).
    static void recordInto(std::shared_ptr<PrintRecord> record);

    // ---- font and colour (may change between items)
    void setFontName(const QString& name);
    void setFontSize(double points);
    void setFontBold(bool on);
    void setFontItalic(bool on);
    void setFont(const QFont& font);
    QFont font() const { return m_font; }
    void setForeColor(const QColor& c) { m_color = c; }
    QColor foreColor() const { return m_color; }

    // ---- position (twips)
    double currentX() const { return m_x; }
    double currentY() const { return m_y; }
    void setCurrentX(double x) { m_x = x; }
    void setCurrentY(double y) { m_y = y; }
    QSizeF pageSize() const;

    // ---- output
    void print(const QString& text);             // an item; the line goes on
    void printLine(const QString& text = {});    // print(text) then newLine()
    void newLine();
    void tab(int column);
    // Narrows the column (never widens it) so that `text`, printed in the current font at
    // `column`, ends inside the page; no narrower than `leastScale` of the average character
    // width. Holds for every font of the rest of the document.
    void fitColumns(int column, const QString& text, double leastScale = 0.6);
    // The width of one column in the current font (twips).
    double columnWidth() const;
    void spc(int count);
    void nextZone();
    void newPage();
    // Draws a picture with its top-left corner at (x, y) twips; a size <= 0 takes the picture's
    // own size at 15 twips a pixel.
    void paintPicture(const QImage& image, double x, double y, double width = 0,
                      double height = 0);
    // Prints the image of a window as shown, at the top-left of the page, shrunk to fit.
    void printForm(QWidget& window);
    // Ends and sends the document. False when the printer could not be opened or failed.
    bool endDoc();

    // Measures in twips with the current font.
    double textWidth(const QString& text) const;
    double textHeight() const;
    double averageCharWidth() const;

    bool failed() const { return m_failed; }
    QString errorString() const { return m_error; }
    int page() const { return m_page; }

    // choose() + printForm + endDoc: the print command of a window. False when cancelled or
    // failed (the failure already told to the user).
    static bool printWindow(QWidget& window);

private:
    bool ensureOpen();
    void breakPageIfNeeded(double height);
    void put(const QString& text);

    std::unique_ptr<PrintBackend> m_backend;
    QFont m_font;
    QColor m_color = Qt::black;
    double m_x = 0, m_y = 0;
    double m_lineHeight = 0;  // tallest item on the current line
    double m_columnScale = 1.0;
    bool m_open = false;
    bool m_failed = false;
    bool m_lineEmpty = true;
    int m_page = 1;
    QString m_error;
};

}  // namespace quendra
