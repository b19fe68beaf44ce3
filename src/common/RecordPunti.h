#pragma once
// The landmark record of one patient: 77 text slots in a fixed order.
//
//   slots 0..29   x of N, EN, NM, SNA, A, LS, LI, B, PM, PG, GN, ME, D, GO, XI, BA, PC, DC, PO, S,
//                 PT, OR, SNP, PGC, AIS, IS, II, AII, 6S, OCLP; their y at the x slot + 30
//   slots 60..63  x of CF, CC, OCLA (constructed) and TMJ (the last landmark placed); y at 68..71
//   64..67, 72..75 spare; 76 the patient's ID
//
// Coordinates are millimetres of the radiograph picture, y growing downward, held as text: an
// empty slot is a point not placed. A landmark counts as placed when its x slot is not empty.
// The class is a plain value: the landmark-record window's model holds one, and the tracing keeps
// copies of it.
#include <QLocale>
#include <QString>
#include <array>
#include <optional>

namespace quendra {

class RecordPunti {
public:
    static constexpr int SlotCount = 77;
    static constexpr int LandmarkCount = 30;  // the landmarks the user places

    // x slots of the landmarks
    static constexpr int N = 0, EN = 1, NM = 2, SNA = 3, A = 4, LS = 5, LI = 6, B = 7, PM = 8,
                         PG = 9, GN = 10, ME = 11, D = 12, GO = 13, XI = 14, BA = 15, PC = 16,
                         DC = 17, PO = 18, S = 19, PT = 20, OR = 21, SNP = 22, PGC = 23, AIS = 24,
                         IS = 25, II = 26, AII = 27, M6S = 28 /* "6S" */, OCLP = 29;
    // x slots of the constructed points and of TMJ; their y slots
    static constexpr int CF = 60, CC = 61, OCLA = 62, TMJ = 63;
    static constexpr int CFY = 68, CCY = 69, OCLAY = 70, TMJY = 71;
    static constexpr int ID = 76;

    // The y slot of an x slot (0..29 and 60..63); -1 for any other slot.
    static constexpr int yOf(int xSlot)
    {
        if (xSlot >= N && xSlot <= OCLP)
            return xSlot + 30;
        if (xSlot >= CF && xSlot <= TMJ)
            return xSlot + 8;
        return -1;
    }

    // The x slots of the 30 landmarks in the order the user places them:
    // N, EN, NM, SNA, A, LI, B, PM, PG, GN, ME, D, GO, XI, BA, PC, DC, PO, S, PT, OR, SNP, PGC,
    // AIS, IS, II, AII, 6S, OCLP, TMJ (LS is never asked for).
    static const std::array<int, LandmarkCount>& acquisitionOrder();

    // Name of the point whose x slot is given ("N", "6S", "CF", "TMJ"); "" for other slots.
    static QString landmarkName(int xSlot);
    // The same name as a Latin-1 string of static storage, for tables; nullptr for other slots.
    static const char* landmarkKey(int xSlot);
    // The caption beside a slot ("N:", "NY:", ..., "TMJ", "TMJY"); "" for spare slots and the ID.
    static QString labelCaption(int slot);
    // The field of the patient record bound to a slot ("N", "NY", "cfx", "TmjY", "ID"); "" for
    // the spare slots, which are stored nowhere.
    static QString fieldName(int slot);

    const QString& text(int slot) const { return m_slots.at(static_cast<size_t>(slot)); }
    void setText(int slot, const QString& text) { m_slots.at(static_cast<size_t>(slot)) = text; }
    const std::array<QString, SlotCount>& allSlots() const { return m_slots; }

    // The slot read as a number in the locale (also with '.'); empty or unreadable: no value.
    std::optional<double> value(int slot, const QLocale& loc = QLocale()) const;

    // A point is placed when its x slot is not empty.
    bool isPlaced(int xSlot) const { return !text(xSlot).isEmpty(); }
    // All 30 landmarks placed: x slots 0..4, 6..29 and 63 (LS never counts).
    bool isComplete() const { return !firstMissingStep().has_value(); }
    // The first landmark of the acquisition order that is not placed, as its position in
    // acquisitionOrder() (0..29), or as its x slot; no value when the record is complete.
    std::optional<int> firstMissingStep() const;
    std::optional<int> firstMissingSlot() const;

    // Empties slots 0..63 and 68..71; the spare slots and the ID stay.
    void clearLandmarks();

    bool operator==(const RecordPunti&) const = default;

private:
    std::array<QString, SlotCount> m_slots;
};

}  // namespace quendra
