#pragma once
// The colour chosen on the superimposition form for the working tracing on the plain background.
// It counts only while that form is loaded: unloading the form forgets it, so a fresh form has
// none. None chosen is its own state (black is a colour like any other).
#include <QColor>
#include <QObject>
#include <optional>

namespace quendra::tracing {

class SuperimpositionColour : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    std::optional<QColor> colour() const { return m_colour; }
    void choose(std::optional<QColor> colour);
    // The superimposition form was unloaded.
    void reset() { choose(std::nullopt); }

signals:
    void changed();

private:
    std::optional<QColor> m_colour;
};

SuperimpositionColour& superimpositionColour();

}  // namespace quendra::tracing
