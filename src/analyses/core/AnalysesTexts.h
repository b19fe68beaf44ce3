/*
 * Holds every fixed text the built-in analyses write: the results driver's messages, the method
 * names, the labels beside the trace marks and, per analysis namespace, one Judged triple for each
 * judged measurement. Many triples are built from the shared texts, so changing a shared text such
 * as BackA or AnbLow changes every row that uses it. All are inline const QStrings, so each is a
 * single object across translation units.
 */
#pragma once
// The texts of the built-in analyses: method names, the names printed beside the marks of the
// trace, the judgement texts and the messages of the results driver. Leading, trailing and double
// blanks are part of the texts.
#include <QString>

namespace quendra::analyses::texts {

// The three texts of a judged row: below, above and within its limits.
struct Judged {
    // The field order is low, high, normal. The brace initialisers below follow it, so swapping
    // two arguments swaps the texts shown for the two sides.
    QString low;
    QString high;
    QString normal;
};

// Messages of the results driver.
inline const QString ZeroDivisor = QStringLiteral(
    "Error: Quendra cannot calculate with zero divisor. Landmark points must be drown again!");
// runResults shows this after the comparative analysis fails its plausibility check, before it
// clears the landmarks.
inline const QString Incongruent =
    QStringLiteral("Incongruent input data: draw landmark points more carefully!");
// A landmark slot read by a computation does not hold a number.
inline const QString TypeMismatch = QStringLiteral("Type mismatch");

// Method names, written into the tracing form's method label and the report's.
inline const QString Steiner = QStringLiteral("Steiner");
inline const QString Downs = QStringLiteral("Downs");
// The written name keeps a blank between "Mc" and "Namara".
inline const QString McNamara = QStringLiteral("Mc Namara");
inline const QString Ricketts = QStringLiteral("Ricketts");

// Names printed beside the marks.
namespace mark {
// N and D carry five leading blanks and the rest four. S, D and Pg have no trailing blank, and the
// others have one.
inline const QString N = QStringLiteral("     N ");
inline const QString S = QStringLiteral("    S");
inline const QString A = QStringLiteral("    A ");
inline const QString B = QStringLiteral("    B ");
inline const QString D = QStringLiteral("     D");
inline const QString Pg = QStringLiteral("    Pg");
inline const QString Tmj = QStringLiteral("    Tmj ");
inline const QString Sna = QStringLiteral("    Sna ");
inline const QString Snp = QStringLiteral("    Snp ");
inline const QString E = QStringLiteral("    E ");
inline const QString L = QStringLiteral("    L ");
inline const QString Po = QStringLiteral("    Po ");
inline const QString Or = QStringLiteral("    Or ");
inline const QString Ba = QStringLiteral("    Ba ");
inline const QString CC = QStringLiteral("    CC ");
inline const QString CF = QStringLiteral("    CF ");
inline const QString Xi = QStringLiteral("    Xi ");
inline const QString Pm = QStringLiteral("    Pm ");
inline const QString Dc = QStringLiteral("    Dc ");
}  // namespace mark

// Texts shared by several rows.
inline const QString LowerIncisorRetrusion = QStringLiteral(" Lower incisor retrusion");
inline const QString LowerIncisorProtrusion = QStringLiteral("Protrusion of lower incisor");
inline const QString BackA = QStringLiteral("Back position of A point");
inline const QString CorrectA = QStringLiteral("Correct position of A point");
inline const QString BackMandible = QStringLiteral("Back position of mandible");
inline const QString AdvancedMandible = QStringLiteral("Advanced position of mandible");
// These three make up ricketts::Vertical. Mesofacial is also the normal text of
// ricketts::Conicity.
inline const QString Brachifacial = QStringLiteral("Brachifacial");
inline const QString DolichofacialHigh = QStringLiteral("Dolichofacial ");
inline const QString Mesofacial = QStringLiteral("Mesofacial");
inline const QString ForwardRotation =
    QStringLiteral("Forward rotation of mandible in relation to cranial base");
inline const QString BackRotation =
    QStringLiteral("Back rotation of mandible in relation to cranial base");
// The escape leaves one backslash between "and" and "or". Both steiner::ANB and downs::ANB use
// this text and AnbHigh.
inline const QString AnbLow =
    QStringLiteral("Back position of A and\\or advanced position of  B");
inline const QString AnbHigh =
    QStringLiteral("Advanced position of A and\\or back position of  B");

namespace steiner {
// steiner::SNA and downs::SNA hold identical texts but are separate objects, so editing one leaves
// the other unchanged.
inline const Judged SNA{BackA, QStringLiteral("Advanced position of A point "), CorrectA};
// The high text here ends in a blank and that of downs::SNB does not, so the two triples differ by
// that blank.
inline const Judged SNB{QStringLiteral("Back position of B point"),
                        QStringLiteral("Advanced position of B point "),
                        QStringLiteral("Correct position of B point")};
inline const Judged ANB{AnbLow, AnbHigh, QStringLiteral("Normal")};
inline const Judged SND{BackMandible, AdvancedMandible,
                        QStringLiteral("Regular position of mandible")};
inline const Judged Occlusal{QStringLiteral("Forward inclination of occlusal plane"),
                             QStringLiteral("Back inclination of occlusal plane"),
                             QStringLiteral("Normal inclination of occlusal plane")};
inline const Judged LowerIncisorAngle{LowerIncisorRetrusion, LowerIncisorProtrusion,
                                      QStringLiteral("Regular inclination of lower incisor")};
inline const Judged UpperIncisorAngle{QStringLiteral("Retrution of upper incisor"),
                                      QStringLiteral("Protrusion of upper incisor"),
                                      QStringLiteral("Correct position of upper incisor")};
// Here the low side reads "Advanced" and the high side "Back", the opposite order to SL below.
inline const Judged SE{QStringLiteral("Advanced position of posterior part of mandible"),
                       QStringLiteral("Back position of posterior part of mandible"),
                       QStringLiteral("Regular position of posterior part of mandible")};
// A shorter SL (the chin's foot nearer S along S-N) is a chin further back, as a longer SE is a
// jaw joint further back: the low side reads "Back", the high side "Advanced".
inline const Judged SL{QStringLiteral("Back position of anterior part of mandible"),
                       QStringLiteral("Advanced position of anterior part of mandible"),
                       QStringLiteral("Regular position of anterior part of mandible")};
// Low is forward and high is back rotation. downs::SNGoGn has the same sides and differs only in
// its normal text ("Regular" instead of "Normal").
inline const Judged SNGoGn{ForwardRotation, BackRotation,
                           QStringLiteral("Normal rotation of mandible in relation to cranial base")};
// Low is esoinclination and high endoinclination. The normal text ends in a blank, unlike that of
// downs::Interincisive.
inline const Judged Interincisive{QStringLiteral("Esoinclination of incisors"),
                                  QStringLiteral("Endoinclination of incisors"),
                                  QStringLiteral("Correct inclination of incisors ")};
inline const Judged LowerIncisorNB{QStringLiteral("Endoinclination of lower incisor "),
                                   QStringLiteral("Esoinclination of lower incisor"),
                                   QStringLiteral("Normal inclination of lower incisor")};
inline const Judged UpperIncisorNA{QStringLiteral("Linguoversion of upper incisor"),
                                   QStringLiteral("Esoinclination of upper incisor"),
                                   QStringLiteral("Correct inclination of upper incisor")};
// Low reads convex and high concave, the reverse of ricketts::LowerLip.
inline const Judged NmLiPgc{QStringLiteral("Convex profile"), QStringLiteral("Concave profile "),
                            QStringLiteral("Regular profile")};
// An absolute difference never falls below its lower limit: no low text.
inline const Judged Holdaway{
    QString(), QStringLiteral("Alteration of lower facial plane "),
    QStringLiteral("Right position of lower incisor and Pg in relation to NB")};
}  // namespace steiner

namespace downs {
inline const Judged SNA{BackA, QStringLiteral("Advanced position of A point "), CorrectA};
inline const Judged SNB{QStringLiteral("Back position of B point"),
                        QStringLiteral("Advanced position of B point"),
                        QStringLiteral("Correct position of B point")};
inline const Judged ANB{AnbLow, AnbHigh, QStringLiteral("Normal")};
inline const Judged FacialAngle{BackMandible, AdvancedMandible,
                                QStringLiteral("Correct position of mandible")};
// Shares BackA and CorrectA with downs::SNA. Its high text differs from SNA's by having no
// trailing blank.
inline const Judged Convexity{BackA, QStringLiteral("Advanced position of A point"), CorrectA};
inline const Judged SNGoGn{
    ForwardRotation, BackRotation,
    QStringLiteral("Regular rotation of mandible in relation to cranial base")};
inline const Judged Interincisive{QStringLiteral("Esoinclination of incisors"),
                                  QStringLiteral("Endoinclination of incisors"),
                                  QStringLiteral("Correct inclination of incisors")};
inline const Judged UpperIncisorSN{QStringLiteral("Upper incisor retrusion"),
                                   QStringLiteral("Protrusion of upper incisor"),
                                   QStringLiteral("Correct position of upper incisor")};
inline const Judged Impa{QStringLiteral("Endoinclination  of lower incisor "),
                         QStringLiteral("Esoinclination of lower incisor"),
                         QStringLiteral("Correct position  of lower incisor")};
// Low is horizontal and high vertical growth, the reverse of ricketts::FacialAxis.
inline const Judged AxisY{QStringLiteral("Horizontal growth trend"),
                          QStringLiteral("Vertical growth trend"),
                          QStringLiteral("Orthognatic growth trend")};
}  // namespace downs

namespace mcnamara {
inline const Judged A{QStringLiteral("Back position of maxilla"),
                      QStringLiteral("Advanced position of maxilla"),
                      QStringLiteral("Correct position of maxilla")};
inline const Judged Pg{QStringLiteral("Back position of pogonion"),
                       QStringLiteral("Advanced position of pogonion"),
                       QStringLiteral("Regular position of pogonion")};
inline const Judged Convexity{QStringLiteral("Negative convexity"),
                              QStringLiteral("Positive convexity"),
                              QStringLiteral("Normal convexity")};
inline const Judged FacialAngle{BackMandible, AdvancedMandible,
                                QStringLiteral("Correct position of mandible")};
// Only the high text ends in a blank.
inline const Judged Maxilla{QStringLiteral("Hypo-maxilla"), QStringLiteral("Hyper-maxilla "),
                            QStringLiteral("Regular maxilla length")};
inline const Judged Mandible{QStringLiteral("Hypo-mandible"), QStringLiteral("Hyper-mandible"),
                             QStringLiteral("Regular mandible length")};
// The blanks between S, V and D are part of each text.
inline const Judged SnaMe{QStringLiteral("S V D decreased"), QStringLiteral("S V D increased"),
                          QStringLiteral("Correct S V D ")};
inline const Judged UpperIncisorNA{QStringLiteral("Upper incisor linguoversion"),
                                   QStringLiteral("Esoinclination of upper incisor"),
                                   QStringLiteral("Regular position of upper incisor")};
inline const Judged LowerIncisor{LowerIncisorRetrusion, LowerIncisorProtrusion,
                                 QStringLiteral("Regular inclination of lower incisor")};
}  // namespace mcnamara

namespace ricketts {
inline const Judged FacialAngle{BackMandible, AdvancedMandible,
                                QStringLiteral("Regular position of mandible")};
// Low is vertical and high horizontal growth, opposite to downs::AxisY.
inline const Judged FacialAxis{QStringLiteral("Verticale growth trend"),
                               QStringLiteral("Horizontal growth trend"),
                               QStringLiteral("Orthognatic growth trend")};
// Low reads Dolichofacial and high "Brachifacial ". This is the reverse of Vertical below, where
// low is Brachifacial.
inline const Judged Conicity{QStringLiteral("Dolichofacial"), QStringLiteral("Brachifacial "),
                             Mesofacial};
// One triple serves three measurements, so its texts cannot differ between them.
inline const Judged Vertical{Brachifacial, DolichofacialHigh, Mesofacial};  // FMA, height, arc
inline const Judged Convexity{QStringLiteral("Negative convexity"),
                              QStringLiteral("Positive convexity"),
                              QStringLiteral("Regular convexity")};
inline const Judged LowerIncisor{LowerIncisorRetrusion, LowerIncisorProtrusion,
                                 QStringLiteral("Correct position of lower incisor")};
// The high text words the tooth "upper first" and ends in a blank, unlike the other two texts.
inline const Judged Molar{QStringLiteral("Back position of first upper molar"),
                          QStringLiteral("Advanced position of upper first molar "),
                          QStringLiteral("Correct position of first upper molar")};
// Low reads concave and high convex. The high text ends in a blank.
inline const Judged LowerLip{QStringLiteral("Concave profile"), QStringLiteral("Convex profile "),
                             QStringLiteral("Regular profile")};
}  // namespace ricketts

}  // namespace quendra::analyses::texts
