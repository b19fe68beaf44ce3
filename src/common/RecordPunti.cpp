/*
 * Maps the record's 77 slots to landmark names, captions and record fields, and walks the fixed
 * acquisition order to find what the user must place next. kNames is indexed by x slot, and
 * kExtraNames by slot minus CF. Y slots reach these tables by subtracting 30 or 8, the inverse of
 * yOf.
 */
#include "common/RecordPunti.h"

#include "common/NumberText.h"

namespace quendra {

namespace {

// Names of the points of slots 0..29, in slot order.
const std::array<const char*, 30> kNames = {
    "N",  "EN", "NM", "SNA", "A",  "LS", "LI", "B",  "PM",  "PG",  "GN",  "ME", "D",   "GO", "XI",
    "BA", "PC", "DC", "PO",  "S",  "PT", "OR", "SNP", "PGC", "AIS", "IS", "II", "AII", "6S", "OCLP"};
// Names of slots 60..63, indexed by slot - CF.
const std::array<const char*, 4> kExtraNames = {"CF", "CC", "OCLA", "TMJ"};
// Fields of the patient record for slots 60..63 and 68..71.
const std::array<const char*, 4> kExtraXFields = {"cfx", "CCX", "OCLAX", "TmjX"};
const std::array<const char*, 4> kExtraYFields = {"cfy", "CCY", "OCLAY", "TmjY"};

// These are the slots fieldName and labelCaption give no name. fieldName asserts that only these,
// or slots out of range, fall past its tests.
bool isSpare(int slot)
{
    return (slot >= 64 && slot <= 67) || (slot >= 72 && slot <= 75);
}

}  // namespace

const std::array<int, RecordPunti::LandmarkCount>& RecordPunti::acquisitionOrder()
{
    // LS (slot 5) is left out and TMJ (slot 63) closes the order, so position i is not slot i past
    // A.
    static const std::array<int, LandmarkCount> order = {
        N,  EN, NM, SNA, A,  LI, B,   PM,  PG,  GN, ME, D,  GO,  XI,  BA,
        PC, DC, PO, S,   PT, OR, SNP, PGC, AIS, IS, II, AII, M6S, OCLP, TMJ};
    return order;
}

const char* RecordPunti::landmarkKey(int xSlot)
{
    if (xSlot >= N && xSlot <= OCLP)
        return kNames[size_t(xSlot)];
    if (xSlot >= CF && xSlot <= TMJ)
        return kExtraNames[size_t(xSlot - CF)];
    return nullptr;
}

QString RecordPunti::landmarkName(int xSlot)
{
    return QString::fromLatin1(landmarkKey(xSlot));
}

QString RecordPunti::labelCaption(int slot)
{
    // TMJ's captions have no colon, unlike every other one.
    if (slot == TMJ)
        return QStringLiteral("TMJ");
    if (slot == TMJY)
        return QStringLiteral("TMJY");
    if ((slot >= N && slot <= OCLP) || (slot >= CF && slot <= TMJ))
        return landmarkName(slot) + QLatin1Char(':');
    // Y slots 30..59 take the name of the x slot 30 below them: slot 34 gives "AY:".
    if (slot >= N + 30 && slot <= OCLP + 30)
        return landmarkName(slot - 30) + QStringLiteral("Y:");
    // Slots 68..70 step back 8 to CF..OCLA, so slot 69 gives "CCY:". Slot 71 was already caught
    // above.
    if (slot >= CFY && slot <= TMJY)
        return landmarkName(slot - 8) + QStringLiteral("Y:");
    return QString();
}

QString RecordPunti::fieldName(int slot)
{
    if (slot >= N && slot <= OCLP)
        return landmarkName(slot);
    if (slot >= N + 30 && slot <= OCLP + 30)
        return landmarkName(slot - 30) + QLatin1Char('Y');
    // The extra points' fields have their own spellings, so they come from the field tables rather
    // than the names.
    if (slot >= CF && slot <= TMJ)
        return QString::fromLatin1(kExtraXFields[size_t(slot - CF)]);
    if (slot >= CFY && slot <= TMJY)
        return QString::fromLatin1(kExtraYFields[size_t(slot - CFY)]);
    if (slot == ID)
        return QStringLiteral("ID");
    Q_ASSERT(isSpare(slot) || slot < 0 || slot >= SlotCount);
    return QString();
}

std::optional<double> RecordPunti::value(int slot, const QLocale& loc) const
{
    return parseNumber(text(slot), loc);
}

std::optional<int> RecordPunti::firstMissingStep() const
{
    const auto& order = acquisitionOrder();
    for (int i = 0; i < LandmarkCount; ++i)
        if (!isPlaced(order[size_t(i)]))
            return i;
    return std::nullopt;
}

std::optional<int> RecordPunti::firstMissingSlot() const
{
    const auto step = firstMissingStep();
    if (!step)
        return std::nullopt;
    return acquisitionOrder()[size_t(*step)];
}

void RecordPunti::clearLandmarks()
{
    // Runs up to TMJ, so it empties the x and y slots 0..59 and the x slots 60..63; the spare
    // slots 64..67 lie above and stay.
    for (int i = 0; i <= TMJ; ++i)
        m_slots[size_t(i)].clear();
    for (int i = CFY; i <= TMJY; ++i)
        m_slots[size_t(i)].clear();
}

}  // namespace quendra
