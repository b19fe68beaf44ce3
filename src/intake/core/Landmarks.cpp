#include "intake/core/Landmarks.h"

#include "common/RecordPunti.h"

namespace quendra::intake {

// The names and slots of the landmarks are the landmark record's (RecordPunti); these tables add
// only what is the cards' and the point store's own.

const std::array<CardEntry, 31>& cardFamily()
{
    // The card windows, in slot order of the landmark record: slots 0..29, then TMJ.
    static constexpr std::array<const char*, 31> forms = {
        "frmN",   "frmEn",  "frmNm",  "frmSna", "frmA",  "frmLs",  "frmLi",   "FrmB",
        "frmPm",  "frmPg",  "frmGn",  "frmMe",  "frmD",  "frmGo",  "frmXi",   "frmBa",
        "frmPc",  "frmDc",  "frmPo",  "frmS",   "frmPt", "frmOr",  "frmSnp",  "frmPgc",
        "frmAis", "frmIs",  "frmIi",  "frmAii", "frm6s", "frmOclp", "frmTmj",
    };
    static const std::array<CardEntry, 31> family = [] {
        std::array<CardEntry, 31> f{};
        for (size_t i = 0; i < f.size(); ++i) {
            const int slot = i <= size_t(RecordPunti::OCLP) ? int(i) : RecordPunti::TMJ;
            f[i] = CardEntry{RecordPunti::landmarkKey(slot), forms[i]};
        }
        return f;
    }();
    return family;
}

QString cardFormFor(const QString& landmark)
{
    for (const CardEntry& c : cardFamily())
        if (landmark == QLatin1String(c.landmark))
            return QString::fromLatin1(c.form);
    return {};
}

const std::array<PointCode, 30>& pointCodes()
{
    using R = RecordPunti;
    // The point store's code of each landmark, in the order the copy visits them.
    struct SlotCode {
        int xSlot;
        int code;
    };
    static constexpr std::array<SlotCode, 30> table = {{
        {R::N, 3},     {R::EN, 28},   {R::NM, 61},   {R::SNA, 11},  {R::A, 1},     {R::LS, 41},
        {R::LI, 20},   {R::B, 5},     {R::PM, 14},   {R::PG, 7},    {R::GN, 16},   {R::ME, 18},
        {R::D, 6},     {R::GO, 15},   {R::BA, 56},   {R::PC, 22},   {R::DC, 17},   {R::PO, 8},
        {R::S, 2},     {R::PT, 71},   {R::OR, 9},    {R::SNP, 12},  {R::PGC, 21},  {R::AIS, 37},
        {R::IS, 34},   {R::II, 35},   {R::AII, 36},  {R::M6S, 77},  {R::OCLP, 38}, {R::TMJ, 10},
    }};
    static const std::array<PointCode, 30> codes = [] {
        std::array<PointCode, 30> c{};
        for (size_t i = 0; i < c.size(); ++i) {
            const SlotCode& t = table[i];
            c[i] = PointCode{R::landmarkKey(t.xSlot), t.xSlot, R::yOf(t.xSlot), t.code};
        }
        return c;
    }();
    return codes;
}

}  // namespace quendra::intake
