/*
 * Builds a fixed model skull in millimetres: a table of named landmark points and a list of part
 * outlines. Each outline is a point list, made by hand or by the ellipse, tooth and molar
 * generators. build() runs once, on the first call to outlines(), and its push order is the order
 * every caller sees; outline() searches that list by part. The landmarks sit on outline points,
 * with S at the origin and y growing toward the chin (N at -8, ME at 118).
 */
#include "intake/core/SkullModel.h"

#include <QHash>
#include <QLineF>
#include <cmath>

namespace quendra::intake::skull {
namespace {

using P = QPointF;

// Landmark positions in model millimetres. They lie on the outlines below: N on the frontal
// outline, EN on the nose, A in the maxillary concavity, and so on.
const QHash<QString, QPointF>& landmarks()
{
    // Holds 31 entries. Several are the ends of outlines: SNP and SNA bound the nasal floor, AIS
    // and IS are the upper incisor's apex and tip, and AII and II are the lower incisor's.
    static const QHash<QString, QPointF> table = {
        {QStringLiteral("N"), P(68, -8)},      {QStringLiteral("EN"), P(92, 35)},
        {QStringLiteral("NM"), P(79, 44)},     {QStringLiteral("SNA"), P(71, 44)},
        {QStringLiteral("A"), P(68, 52)},      {QStringLiteral("LS"), P(86.5, 61)},
        {QStringLiteral("LI"), P(84.5, 80)},   {QStringLiteral("B"), P(64, 92)},
        {QStringLiteral("PM"), P(65, 102)},    {QStringLiteral("PG"), P(67, 108)},
        {QStringLiteral("GN"), P(64.5, 114.5)}, {QStringLiteral("ME"), P(57, 118)},
        {QStringLiteral("D"), P(58, 104)},     {QStringLiteral("GO"), P(-3, 89.5)},
        {QStringLiteral("XI"), P(5.5, 62)},    {QStringLiteral("BA"), P(-25, 38)},
        {QStringLiteral("PC"), P(-11.5, 36)},  {QStringLiteral("DC"), P(-7, 29.1)},
        {QStringLiteral("PO"), P(-20, 22)},    {QStringLiteral("S"), P(0, 0)},
        {QStringLiteral("PT"), P(17, 25)},     {QStringLiteral("OR"), P(50, 24)},
        {QStringLiteral("SNP"), P(21, 46)},    {QStringLiteral("PGC"), P(79.5, 110)},
        {QStringLiteral("AIS"), P(63, 55)},    {QStringLiteral("IS"), P(72, 76)},
        {QStringLiteral("II"), P(69.5, 73.5)}, {QStringLiteral("AII"), P(60, 96)},
        {QStringLiteral("6S"), P(30.8, 64)},   {QStringLiteral("OCLP"), P(36.5, 69.2)},
        {QStringLiteral("TMJ"), P(-10.5, 23.5)},
    };
    return table;
}

// Gives `steps` points 360/steps degrees apart, starting at (cx + rx, cy), without repeating the
// first point. With 24 steps the seventh point is (cx, cy + ry).
QVector<P> ellipse(P centre, double rx, double ry, int steps = 24)
{
    QVector<P> v;
    for (int i = 0; i < steps; ++i) {
        const double a = 2 * M_PI * i / steps;
        v.push_back(P(centre.x() + rx * std::cos(a), centre.y() + ry * std::sin(a)));
    }
    return v;
}

// A single-rooted tooth from its apex to the tip of its crown: the outline widens from the apex
// to the neck, bulges at the crown and narrows to the tip.
QVector<P> tooth(P apex, P tip, double rootHalf, double crownHalf)
{
    // d is the unit axis from apex to tip and n is its perpendicular; each profile step places one
    // point on either side of the axis at fraction t of its length.
    const QLineF axis(apex, tip);
    const double len = axis.length();
    const P d = (tip - apex) / len;
    const P n(-d.y(), d.x());
    struct S { double t, w; };
    const S profile[] = {{0.0, 0.25}, {0.08, 0.6}, {0.3, 0.85}, {0.55, 1.0}, {0.62, 1.15},
                         {0.8, 1.3}, {0.93, 1.0}, {1.0, 0.35}};
    QVector<P> left, right;
    for (const S& s : profile) {
        // Root steps scale rootHalf directly; crown steps scale crownHalf by w/1.3, so the widest
        // crown step (0.8, 1.3) is exactly crownHalf. For the upper incisor (2.6, 3.6) the half
        // width is 0.65 at the apex, 2.6 at t = 0.55 and 3.6 at t = 0.8.
        const double half = s.t <= 0.55 ? rootHalf * s.w : crownHalf * s.w / 1.3;
        const P c = apex + d * (s.t * len);
        left.push_back(c + n * half);
        right.push_back(c - n * half);
    }
    // The left side runs apex to tip and the right side is appended backwards, so the 16 points go
    // once around the tooth.
    QVector<P> v = left;
    for (int i = right.size() - 1; i >= 0; --i)
        v.push_back(right[i]);
    return v;
}

// A molar: crown between x0 and x1 with its occlusal surface at yOcc, the crown height h, roots
// of length r growing away from the occlusal plane (up for an upper tooth, down for a lower one).
QVector<P> molar(double x0, double x1, double yOcc, double h, double r, bool upper)
{
    // Example, the upper first molar (30.8, 42.2, 69.2, 8.5, 9): s = -1, w = 11.4, the neck lies
    // at 60.7 and the root tips at 51.7, above the occlusal surface at 69.2.
    const double s = upper ? -1 : 1;  // direction from the occlusal surface into the jaw
    const double w = x1 - x0;
    const double neck = yOcc + s * h;
    // Fourteen points: five along the occlusal surface, with two cusps set 0.5 past it toward the
    // other jaw, then the x1 side, the two roots and the x0 side back to the start.
    return {P(x0 + 0.1 * w, yOcc),
            P(x0 + 0.3 * w, yOcc - s * 0.5),
            P(x0 + 0.5 * w, yOcc),
            P(x0 + 0.7 * w, yOcc - s * 0.5),
            P(x1 - 0.1 * w, yOcc),
            P(x1, yOcc + s * 0.4 * h),
            P(x1 - 0.05 * w, neck),
            P(x1 - 0.15 * w, neck + s * r),
            P(x1 - 0.3 * w, neck + s * 0.3 * r),
            P(x0 + 0.5 * w, neck + s * 0.2 * r),
            P(x0 + 0.3 * w, neck + s * 0.3 * r),
            P(x0 + 0.15 * w, neck + s * r),
            P(x0 + 0.05 * w, neck),
            P(x0, yOcc + s * 0.4 * h)};
}

QVector<Outline> build()
{
    QVector<Outline> o;
    // Runs from the forehead down to the neck through EN, LS, LI and PGC.
    o.push_back({Part::SoftProfile,
                 {P(66, -40), P(70, -28), P(73, -17), P(75, -8), P(78, 2), P(84, 16), P(89, 28),
                  P(92, 35), P(90.5, 39.5), P(86, 42.5), P(81.5, 45.5), P(81.5, 48.5), P(84, 53),
                  P(86.5, 61), P(84.5, 67), P(81.5, 70), P(83, 74.5), P(84.5, 80), P(82.5, 86),
                  P(77, 92), P(77, 99), P(78.6, 104), P(79.5, 110), P(78, 116.5), P(72, 123),
                  P(60, 127), P(45, 127.5), P(32, 125), P(22, 127), P(16, 136), P(14, 145)},
                 false, true});
    o.push_back({Part::NoseWing, ellipse(P(79, 39), 6.5, 5), true, true});
    o.push_back({Part::FrontalOuter,
                 {P(55, -40), P(59, -30), P(63, -21), P(66.5, -13), P(68, -8), P(71, -2), P(75, 4),
                  P(78.5, 9.5)},
                 false, true});
    o.push_back({Part::FrontalInner,
                 {P(45, -40), P(50.5, -29), P(53.5, -19), P(53, -11), P(48, -7), P(40, -6)},
                 false, true});
    o.push_back({Part::FrontalSinus,
                 {P(57, -22), P(61.5, -20.5), P(64.5, -13), P(62, -9.5), P(57.5, -12)}, true, true});
    // Continues from FrontalInner's last point (40, -6). The dip around (0, 0) outlines the sella
    // that holds S, and the line ends past BA.
    o.push_back({Part::CranialBase,
                 {P(40, -6), P(25, -6), P(12, -5), P(6.5, -4.5), P(5.5, 0), P(3, 3.8), P(-1, 4.5),
                  P(-4.5, 2), P(-5, -3), P(-6.5, -6.5), P(-8.5, -2), P(-11, 8), P(-15.5, 19),
                  P(-20.5, 29.5), P(-25, 38), P(-30, 40.5), P(-38, 41.5), P(-50, 44)},
                 false, true});
    o.push_back({Part::Mastoid,
                 {P(-42, 22), P(-34, 27), P(-25, 31.5), P(-17, 34), P(-11.5, 36), P(-6, 39.5),
                  P(-2, 44)},
                 false, true});
    o.push_back({Part::Orbit, ellipse(P(50, 9), 12, 15), true, true});
    o.push_back({Part::EarRod, ellipse(P(-20, 27), 5, 5), true, true});
    o.push_back({Part::PterygoidFissure,
                 {P(17, 25), P(20, 23.8), P(22.8, 27.5), P(23, 35), P(21.8, 42), P(20.6, 46),
                  P(19, 39.5), P(17, 31)},
                 true, true});
    // NasalFloor runs from SNP to SNA and MaxillaFront from SNA, through A, back to SNP, so
    // together they enclose the maxilla.
    o.push_back({Part::NasalFloor, {P(21, 46), P(35, 45.3), P(55, 44.6), P(71, 44)}, false, true});
    o.push_back({Part::MaxillaFront,
                 {P(71, 44), P(69.2, 47.5), P(68, 52), P(68.6, 57), P(70.2, 62.5), P(69.5, 64),
                  P(64, 59), P(55, 54.5), P(40, 51.5), P(30, 50), P(21, 46)},
                 false, true});
    o.push_back({Part::KeyRidge, {P(37, 29), P(44, 27), P(46.5, 37), P(41, 48), P(36, 41)}, true, true});
    // Starts below the lower incisor, passes B, PM, PG, GN and ME, runs back along the lower
    // border to GO, and climbs the ramus through PC to TMJ. It then crosses the notch and comes
    // down the ramus front to end behind the incisors.
    o.push_back({Part::Mandible,
                 {P(66.5, 84), P(64.6, 88.5), P(64, 92), P(64.3, 97), P(65, 102), P(66.4, 105.5),
                  P(67, 108), P(66.5, 111.5), P(64.5, 114.5), P(61, 117), P(57, 118), P(50, 117.3),
                  P(38, 113.5), P(25, 106.5), P(12, 99), P(5, 95.5), P(0, 93), P(-3, 89.5),
                  P(-5, 84), P(-7, 72), P(-9, 60), P(-10.5, 48), P(-11.5, 36), P(-12, 30),
                  P(-11.8, 26), P(-10.5, 23.5), P(-9, 22.3), P(-7, 22), P(-4.5, 22.8), P(-2.5, 25),
                  P(-2, 27.5), P(-3, 31), P(-2, 35), P(2, 38), P(6, 39), P(10, 37), P(15, 32),
                  P(18, 29), P(19.5, 33), P(20, 42), P(21, 52), P(24, 64), P(29, 74), P(33, 78),
                  P(45, 79.5), P(55, 80.3), P(62, 80.5)},
                 true, true});
    o.push_back({Part::Symphysis,
                 {P(56, 83), P(51.5, 91), P(49, 101), P(50, 110), P(54, 116)}, false, true});
    // The incisors' axes run from apex to tip, AIS to IS above and AII to II below, so those
    // landmarks are their axis ends.
    o.push_back({Part::UpperIncisor, tooth(P(63, 55), P(72, 76), 2.6, 3.6), true, true});
    o.push_back({Part::LowerIncisor, tooth(P(60, 96), P(69.5, 73.5), 2.2, 2.8), true, true});
    // The upper first molar's distal outline is its most posterior point, 6S; the occlusal
    // contact of the first molars is OCLP.
    o.push_back({Part::UpperMolar, molar(30.8, 42.2, 69.2, 8.5, 9, true), true, true});
    // Both first molars share the occlusal height 69.2, which is OCLP's y, and the upper one's x0
    // of 30.8 is 6S's x.
    o.push_back({Part::LowerMolar, molar(31.5, 44, 69.2, 8, 12, false), true, true});
    o.push_back({Part::UpperSecondMolar, molar(20.5, 30.5, 67.8, 8, 8, true), true, true});
    o.push_back({Part::LowerSecondMolar, molar(20.8, 31.2, 68.5, 7.5, 11, false), true, true});
    o.push_back({Part::UpperPremolar1, tooth(P(53, 52), P(55.5, 71), 1.8, 3.1), true, true});
    o.push_back({Part::UpperPremolar2, tooth(P(46, 51.5), P(48, 70.5), 1.8, 3.1), true, true});
    o.push_back({Part::LowerPremolar1, tooth(P(52.5, 92), P(55, 71.5), 1.8, 3), true, true});
    o.push_back({Part::LowerPremolar2, tooth(P(46, 91), P(48, 70.8), 1.8, 3), true, true});
    o.push_back({Part::Airway,
                 {P(8, 48), P(12, 56), P(10.5, 72), P(9, 90), P(11, 108), P(15, 126), P(4, 127),
                  P(-1.5, 110), P(-3.5, 90), P(-3.5, 70), P(-1.5, 56), P(2, 48)},
                 true, true});
    o.push_back({Part::Vertebra2,
                 {P(-18, 38), P(-12.5, 37), P(-10.5, 44), P(-9, 56), P(-8, 73), P(-14, 76),
                  P(-22, 75), P(-23, 62), P(-21, 52), P(-19, 46)},
                 true, true});
    o.push_back({Part::Vertebra3,
                 {P(-22, 80), P(-9, 79), P(-8, 92), P(-14, 94), P(-22.5, 93)}, true, true});
    o.push_back({Part::Vertebra4,
                 {P(-22, 98), P(-8.5, 97), P(-7.5, 111), P(-14, 113), P(-22.5, 112)}, true, true});
    o.push_back({Part::Hyoid, {P(17, 112), P(27, 109.5), P(30, 113), P(21, 116.5)}, true, true});
    return o;
}

}  // namespace

const QVector<Outline>& outlines()
{
    static const QVector<Outline> all = build();
    return all;
}

const Outline& outline(Part part)
{
    for (const Outline& o : outlines())
        if (o.part == part)
            return o;
    // A part with no outline in the list gets the first one, the soft-tissue profile.
    return outlines().front();
}

QPointF landmark(const QString& name)
{
    // QHash::value gives (0, 0) for an unknown name, the same point as S; hasLandmark tells the
    // two apart.
    return landmarks().value(name);
}

bool hasLandmark(const QString& name)
{
    return landmarks().contains(name);
}

QRectF ramusRectangle()
{
    // Spans 28 mm in x (-8.5 to 19.5) and 48 mm in y (38 to 86).
    return QRectF(P(-8.5, 38), P(19.5, 86));
}

}  // namespace quendra::intake::skull
