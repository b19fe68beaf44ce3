#pragma once
// A printed PDF read back word by word with the places of the words (pdftotext -bbox, in the
// order the words were printed), for tests that check that a printout is whole and inside its
// margins.
#include <QRectF>
#include <QStringList>
#include <vector>

namespace quendra::test {

struct PdfWord {
    int page = 0;  // 0-based
    QRectF box;    // points, from the page's top-left corner
    QString text;
};

struct PdfWords {
    bool read = false;          // pdftotext ran and gave a document
    std::vector<QSizeF> pages;  // points
    std::vector<PdfWord> words;

    // The words of every page that stand closer than `mm` to an edge of the paper.
    QStringList outsideMargins(double mm) const;
    // True when the words of `text` follow each other in print order (a text broken over
    // several lines still counts). Blanks are no words: "a  b" is found as "a b".
    bool contains(const QString& text) const;
};

// Whether pdftotext (poppler-utils) can be run.
bool havePdfToText();

PdfWords readPdfWords(const QString& pdfFile);

// Whether pdftoppm (poppler-utils) can be run.
bool havePdfToPpm();

// The pages of a PDF, each rendered at 72 dpi, that print anything (text or picture) closer than
// `mm` to an edge of the paper, named with where; an empty list when every page keeps its
// margins. A PDF that cannot be rendered is named too.
QStringList inkNearTheEdges(const QString& pdfFile, double mm);

}  // namespace quendra::test
