#pragma once
// The tracing surface without its window: the radiograph it shows as background, the trace drawn
// over it (drawing commands in millimetres of the radiograph, in drawing order), its drawing
// colour and the caption naming the method last drawn. The analyses write here; the tracing form
// replays it on its millimetre surface whenever it changes, so the picture never depends on
// whether the window existed when the analysis ran.
#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <vector>

#include "common/DrawCommand.h"

namespace quendra::tracing {

class TracingSurface : public QObject {
    Q_OBJECT
public:
    // Blue, the surface's design colour, until a tracing colour is put on it.
    static QColor designForeColour() { return QColor(0, 0, 255); }

    using QObject::QObject;

    const QImage& background() const { return m_background; }
    const std::vector<DrawCommand>& trace() const { return m_trace; }
    QColor foreColour() const { return m_foreColour; }
    const QString& method() const { return m_method; }
    // The patient whose trace this is; 0 when none.
    qint64 patientId() const { return m_patientId; }
    // Bumped at every new drawing, so a view knows when to replay.
    quint64 revision() const { return m_revision; }

    // The drawing colour of the lines from now on (the trace already drawn keeps its colour).
    void setForeColour(const QColor& colour) { m_foreColour = colour; }
    // The method caption alone (the tracing view's own commands name what they show).
    void setMethod(const QString& method);

    // A new drawing: the radiograph as background (replacing whatever was drawn), then the trace,
    // drawn in the current fore colour; the method caption.
    void draw(const QImage& radiograph, std::vector<DrawCommand> trace, const QString& method,
              qint64 patientId);
    // Only the background, nothing drawn over it.
    void setBackground(const QImage& picture);
    // No picture and no drawing (the window was unloaded, or the program ends).
    void reset();

signals:
    void changed();

private:
    QImage m_background;
    std::vector<DrawCommand> m_trace;
    QColor m_foreColour = designForeColour();
    QColor m_drawnColour = designForeColour();
    QString m_method = QStringLiteral("Tipo metodica");
    qint64 m_patientId = 0;
    quint64 m_revision = 0;

public:
    // The fore colour the current trace was drawn in.
    QColor drawnColour() const { return m_drawnColour; }
};

// The program's one tracing surface.
TracingSurface& tracingSurface();

}  // namespace quendra::tracing
