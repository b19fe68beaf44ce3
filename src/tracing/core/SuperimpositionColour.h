#pragma once
// The colour chosen on the superimposition form for the working tracing's lines. It lasts as
// long as that form: unloading the form forgets it. Black counts as no choice (the results
// hub's tracing colour then stays in force), as a colour value of 0 always has.
#include <QColor>
#include <QObject>
#include <optional>

namespace quendra::tracing {

class SuperimpositionColour : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The chosen colour; none when nothing (or black) was chosen.
    std::optional<QColor> colour() const;
    void setColour(const QColor& colour);
    // The form was unloaded: no colour.
    void reset();

signals:
    void changed();

private:
    QColor m_colour;
};

SuperimpositionColour& superimpositionColour();

}  // namespace quendra::tracing
