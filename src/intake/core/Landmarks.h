#pragma once
// The landmark help-card family and the codes under which the personal analyses' point store files
// the built-in landmarks. GUI-free.
#include <QString>
#include <QtGlobal>
#include <array>

#include "common/PointStoreKey.h"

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

// Row keys of the point store: quendra::pointStoreKey (common/PointStoreKey.h).
using quendra::pointStoreKey;

}  // namespace quendra::intake
