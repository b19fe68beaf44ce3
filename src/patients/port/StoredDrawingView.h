#pragma once
// A stored drawing of the current patient's as the drawing editor reads it: none stored, shown
// (the drawing as the editor draws it), or stored and not shown; then what the editor says of it
// (a road that would store another drawing in its place asks mayStoreDrawing() first).
#include <QImage>
#include <QString>

namespace quendra::patients {

struct StoredDrawingView {
    enum class State { None, Shown, NotShown };
    State state = State::None;
    QImage picture;           // Shown
    QString notShown;  // NotShown: "The stored drawing cannot be shown: … It stays stored as it is."
    bool stopped = false;  // NotShown: the user stopped its decode (the road goes no further)
};

}  // namespace quendra::patients
