#include "intake/core/Landmarks.h"

namespace quendra::intake {

const std::array<CardEntry, 31>& cardFamily()
{
    static const std::array<CardEntry, 31> family = {{
        {"N", "frmN"},     {"EN", "frmEn"},   {"NM", "frmNm"},     {"SNA", "frmSna"},
        {"A", "frmA"},     {"LS", "frmLs"},   {"LI", "frmLi"},     {"B", "FrmB"},
        {"PM", "frmPm"},   {"PG", "frmPg"},   {"GN", "frmGn"},     {"ME", "frmMe"},
        {"D", "frmD"},     {"GO", "frmGo"},   {"XI", "frmXi"},     {"BA", "frmBa"},
        {"PC", "frmPc"},   {"DC", "frmDc"},   {"PO", "frmPo"},     {"S", "frmS"},
        {"PT", "frmPt"},   {"OR", "frmOr"},   {"SNP", "frmSnp"},   {"PGC", "frmPgc"},
        {"AIS", "frmAis"}, {"IS", "frmIs"},   {"II", "frmIi"},     {"AII", "frmAii"},
        {"6S", "frm6s"},   {"OCLP", "frmOclp"}, {"TMJ", "frmTmj"},
    }};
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
    static const std::array<PointCode, 30> codes = {{
        {"N", 0, 30, 3},     {"EN", 1, 31, 28},   {"NM", 2, 32, 61},   {"SNA", 3, 33, 11},
        {"A", 4, 34, 1},     {"LS", 5, 35, 41},   {"LI", 6, 36, 20},   {"B", 7, 37, 5},
        {"PM", 8, 38, 14},   {"PG", 9, 39, 7},    {"GN", 10, 40, 16},  {"ME", 11, 41, 18},
        {"D", 12, 42, 6},    {"GO", 13, 43, 15},  {"BA", 15, 45, 56},  {"PC", 16, 46, 22},
        {"DC", 17, 47, 17},  {"PO", 18, 48, 8},   {"S", 19, 49, 2},    {"PT", 20, 50, 71},
        {"OR", 21, 51, 9},   {"SNP", 22, 52, 12}, {"PGC", 23, 53, 21}, {"AIS", 24, 54, 37},
        {"IS", 25, 55, 34},  {"II", 26, 56, 35},  {"AII", 27, 57, 36}, {"6S", 28, 58, 77},
        {"OCLP", 29, 59, 38}, {"TMJ", 63, 71, 10},
    }};
    return codes;
}

}  // namespace quendra::intake
