/*
 * Runs the poppler tools pdftotext and pdftoppm as child processes to read a printed PDF back for
 * tests. readPdfWords parses the -bbox XML output with one regular expression: each page element
 * adds a page size, and each word after it is given that page's index. outsideMargins and contains
 * then work only on that parsed result. inkNearTheEdges works separately: it renders every page to
 * a grayscale PNG in a temporary directory and counts dark pixels in the margin band.
 */
#include "support/PdfWords.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QStandardPaths>

namespace quendra::test {

namespace {

// Turns XML entities back into characters; &amp; is replaced last so that "&amp;lt;" ends as
// "&lt;" and not "<".
QString unescaped(const QString& html)
{
    QString s = html;
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    s.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}

}  // namespace

bool havePdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

PdfWords readPdfWords(const QString& pdfFile)
{
    PdfWords out;
    QProcess proc;
    proc.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-bbox"), QStringLiteral("-raw"), pdfFile, QStringLiteral("-")});
    // A tool that cannot start, runs past 30 s or exits non-zero gives back an empty result with
    // read left false.
    if (!proc.waitForFinished(30000) || proc.exitCode() != 0)
        return out;
    const QString xml = QString::fromUtf8(proc.readAllStandardOutput());
    // The two alternatives fill different groups: a page match fills only groups 1 and 2, and a
    // word match fills groups 3 to 7, so an empty group 1 marks a word.
    static const QRegularExpression item(QStringLiteral(
        "<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|<word xMin=\"([0-9.]+)\" "
        "yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = item.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            out.pages.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
            continue;
        }
        PdfWord w;
        // A word belongs to the last page element matched before it, which is the last size
        // pushed.
        w.page = int(out.pages.size()) - 1;
        w.box = QRectF(QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()),
                       QPointF(m.captured(5).toDouble(), m.captured(6).toDouble()));
        w.text = unescaped(m.captured(7));
        out.words.push_back(w);
    }
    // A zero exit code alone is not enough: read is set only when at least one page element was
    // matched.
    out.read = !out.pages.empty();
    return out;
}

QStringList PdfWords::outsideMargins(double mm) const
{
    // Millimetres to points, at 72 points per 25.4 mm: 10 mm gives about 28.35 pt.
    const double margin = mm * 72.0 / 25.4;
    QStringList out;
    for (const PdfWord& w : words) {
        const QSizeF page = pages[size_t(w.page)];
        // For example, a 595 × 842 pt page with a 10 mm margin allows x from 28.35 to 566.65 and y
        // from 28.35 to 813.65.
        const QRectF inside(margin, margin, page.width() - 2 * margin, page.height() - 2 * margin);
        // A hundredth of a point for the rounding of the numbers pdftotext writes.
        if (!inside.adjusted(-0.01, -0.01, 0.01, 0.01).contains(w.box))
            out << QStringLiteral("page %1 \"%2\" at %3,%4..%5,%6 pt")
                       .arg(w.page + 1)
                       .arg(w.text)
                       .arg(w.box.left())
                       .arg(w.box.top())
                       .arg(w.box.right())
                       .arg(w.box.bottom());
    }
    return out;
}

bool PdfWords::contains(const QString& text) const
{
    // An empty or all-blank text has no words to look for, so it counts as found.
    const QStringList wanted = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (wanted.isEmpty())
        return true;
    // pdftotext may join a word with the next item printed right after it ("81.5" and "°"), so
    // the words are compared as one run of text without blanks.
    QString all;
    for (const PdfWord& w : words)
        all += w.text + QLatin1Char('\n');
    QStringList pattern;
    for (const QString& w : wanted)
        pattern << QRegularExpression::escape(w);
    // Each word is escaped, so "81.5 °" becomes 81\.5\s*°, which matches both "81.5°" as one item
    // and "81.5\n°" across items.
    const QRegularExpression re(pattern.join(QStringLiteral("\\s*")));
    return re.match(all).hasMatch();
}

bool havePdfToPpm()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

QStringList inkNearTheEdges(const QString& pdfFile, double mm)
{
    // The directory and the rendered pages are removed when it goes out of scope on return.
    QTemporaryDir dir;
    QProcess proc;
    // The output prefix "page" makes pdftoppm write one PNG per page, and their sorted names give
    // the page numbers reported as n + 1.
    proc.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"),
                                            QStringLiteral("-gray"), QStringLiteral("-png"), pdfFile,
                                            dir.filePath(QStringLiteral("page"))});
    if (!proc.waitForFinished(60000) || proc.exitCode() != 0)
        return {QStringLiteral("%1 could not be rendered").arg(pdfFile)};
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files,
                                                         QDir::Name);
    if (files.isEmpty())
        return {QStringLiteral("%1 has no page").arg(pdfFile)};
    QStringList out;
    // A pixel that touches the margin by antialiasing of an edge inside it is not ink.
    const int margin = int(mm * 72.0 / 25.4) - 1;
    for (int n = 0; n < files.size(); ++n) {
        const QImage page = QImage(dir.filePath(files[n])).convertToFormat(QImage::Format_Grayscale8);
        int inked = 0;
        QRect where;
        for (int y = 0; y < page.height(); ++y) {
            const uchar* line = page.constScanLine(y);
            for (int x = 0; x < page.width(); ++x) {
                const bool inMargin = x < margin || y < margin || x >= page.width() - margin ||
                                      y >= page.height() - margin;
                // A gray value below 200 of 255 counts as ink, so light antialiasing shades are
                // ignored.
                if (inMargin && line[x] < 200) {
                    ++inked;
                    where |= QRect(x, y, 1, 1);
                }
            }
        }
        if (inked > 0)
            out << QStringLiteral("page %1: %2 dark pixels in the margins, within %3,%4..%5,%6 px at 72 dpi")
                       .arg(n + 1)
                       .arg(inked)
                       .arg(where.left())
                       .arg(where.top())
                       .arg(where.right())
                       .arg(where.bottom());
    }
    return out;
}

}  // namespace quendra::test
