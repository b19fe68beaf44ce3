#pragma once
// A stored drawing (the clinical record's Disegno1 or Sovrapp) read as the drawing editor reads
// it, for every road that shows one: none stored, shown, or stored and not shown, with the reason
// in the editor's words. A drawing that cannot be shown is never taken for none: it stays stored
// as it is, and a road that would store another in its place asks first.
#include <QByteArray>
#include <QString>
#include <vector>

#include "patients/core/CanvasDrawing.h"
#include "patients/core/SeenDrawings.h"

namespace quendra::patients {

struct StoredDrawingRead {
    enum class State { None, Shown, NotShown };
    State state = State::None;
    QString why;  // NotShown: the reason, as the editor's message ends it
};

// Reads the stored bytes into `into`: a drawing of ours as its objects (one with none as nothing),
// any other picture as a picture object, within what `into`'s pictures may take beside those it holds (`replace`: the
// objects it holds go once the stored ones are read). `into` changes only when it is Shown. On the
// window's thread the command waits for it, with the box with Stop once it is long (a Stop is a
// drawing not shown, told as stopped).
StoredDrawingRead readStoredDrawing(CanvasDrawing& into, const QByteArray& bytes, bool replace = false);
// A stored drawing read away from any window (safe on a worker thread: it touches no window and
// no drawing but its own), its objects kept to be placed in a drawing later.
struct StoredDrawingDecoded {
    StoredDrawingRead read;
    std::vector<DrawingItem> objects;  // Shown: what it holds
};
StoredDrawingDecoded decodeStoredDrawing(const QByteArray& bytes);
// Places a drawing so read in `into` as readStoredDrawing reads it there: within what `into`'s
// pictures may take beside those that stay (`replace`: its own objects go). `into` changes only
// when it is Shown.
StoredDrawingRead placeStoredDrawing(CanvasDrawing& into, StoredDrawingDecoded decoded, bool replace = false);
// What a road says of a stored drawing it cannot show (the editor's message).
QString storedDrawingNotShown(const StoredDrawingRead& read);
// Whether it was not shown because its decode was stopped (by the user, or by the program's end).
bool decodeStopped(const StoredDrawingRead& read);

// Every road that stores into a patient's drawing field (the editor's "Save Drowing", "Store
// Superimposition" and the end's store, the tracing form's and the clinical record's picture
// loads) asks here first. True when what is stored may go: nothing, or the bytes the user saw
// in this run (seenDrawings()); else "Replace it?" names the patient (`named`), says what is
// stored (a drawing, or one that cannot be shown and why) and what takes its place (`instead`),
// and only Yes is true: on No nothing may be written. While the program ends (no decoder starts)
// nothing is decoded for the question: a drawing this run could not show is told by the reason
// it learnt then (SeenDrawings::notShownWhy), one it never read as not seen.
bool mayReplaceStoredDrawing(qint64 patient, const QString& named, DrawingField field, const QByteArray& stored,
                             const QString& instead);
// The same for what the patient's clinical record holds in that field now (the record positioned
// on him; false when it cannot be, where nothing can be stored for him).
bool mayReplaceStoredDrawingOf(qint64 patient, const QString& named, DrawingField field, const QString& instead);

}  // namespace quendra::patients
