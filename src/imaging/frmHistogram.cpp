#include "imaging/frmHistogram.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "imaging/core/DemoTexts.h"
#include "imaging/core/ops/Demos.h"

namespace {

// The inside of the window: paints the drawing kept by the window.
class HistogramCanvas : public QWidget {
public:
    HistogramCanvas(const QImage& drawing, QWidget* parent) : QWidget(parent), m_drawing(drawing) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, m_drawing);
    }

private:
    const QImage& m_drawing;
};

}  // namespace

frmHistogram::frmHistogram()
{
    setWindowTitle(quendra::imaging::texts::demos::histogramCaption);
    // a fixed tool window without minimise and maximise buttons, out of the task bar
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_drawing = QImage(kInsideWidth, kInsideHeight, QImage::Format_RGB32);
    m_drawing.fill(Qt::white);
    m_inside = new HistogramCanvas(m_drawing, this);
    setCentralWidget(m_inside);
    setFixedSize(kInsideWidth, kInsideHeight);
}

void frmHistogram::DrawHistogram(const QImage& picture)
{
    m_drawing.fill(Qt::white);
    const std::array<qint64, 256> counts = quendra::ops::luminanceHistogram(picture);
    const qint64 most = *std::max_element(counts.begin(), counts.end());
    if (most > 0) {
        QPainter p(&m_drawing);
        p.setPen(Qt::black);
        for (int level = 0; level < 256; ++level) {
            // the nearest height, and at least one row for a level that occurs at all
            const qint64 n = counts[size_t(level)];
            const int h = n == 0 ? 0 : std::max(1, int(std::lround(double(n) * kInsideHeight / double(most))));
            if (h > 0)
                p.drawLine(kMargin + level, kInsideHeight - 1, kMargin + level, kInsideHeight - h);
        }
    }
    m_inside->update();
}
