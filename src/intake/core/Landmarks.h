#pragma once
// The landmark help-card family and the codes under which the personal analyses' point store files
// the built-in landmarks. GUI-free.
#include <QString>
#include <QtGlobal>
#include <array>

namespace quendra::intake {

// One help card: the landmark it asks for and the window's name.
struct CardEntry {
    const char* landmark;
    const char* form;
};

// The 31 cards in slot order of the landmark record (LS sixth, TMJ last); this is also the order in
// which they are unloaded together.
const std::array<CardEntry, 31>& cardFamily();

// Name of the card window of a landmark ("N" -> "frmN"); empty for an unknown abbreviation.
QString cardFormFor(const QString& landmark);

// A built-in landmark as the point store knows it.
struct PointCode {
    const char* landmark;
    int xSlot;
    int ySlot;
    int code;
};

// The 30 landmarks that are copied into the point store, in the order the copy visits them
// (XI is not among them; LS is).
const std::array<PointCode, 30>& pointCodes();

// Row key in the point store: patient ID x 1000000 + point code. 64-bit: from patient 2148 on the
// key no longer fits 32 bits.
constexpr qint64 pointStoreKey(qint64 patientId, int code)
{
    return patientId * 1000000 + code;
}

}  // namespace quendra::intake
