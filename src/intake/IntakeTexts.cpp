/*
 * Turns a landmark's abbreviation into the help sentence shown for it, through one lookup table
 * built on the first call and kept for the program's life. The abbreviations are upper-case codes
 * matched exactly, so a caller must pass them as the table spells them; a code the table lacks
 * yields an empty text rather than an error.
 */
#include "intake/IntakeTexts.h"

#include <QHash>

namespace quendra::intake::texts {

// The result comes only from the table: no trimming or case folding is done, so "GO" finds the
// gonial text while "Go" or " GO" finds nothing.
QString helpText(const QString& landmark)
{
    // A function-local static, so the hash is filled once, on the first call, and C++ makes that
    // first fill safe when several threads call at once. The "N" entry alone begins with a prompt,
    // "Click On N Point:", followed by 50 spaces before its description; every other entry holds
    // the description only.
    static const QHash<QString, QString> table = {
        {QStringLiteral("N"), QStringLiteral("Click On N Point:") + QString(50, QLatin1Char(' '))
                                  + QStringLiteral("The Most anterior point of the Nasofrontal Suture")},
        {QStringLiteral("EN"), QStringLiteral("The Most Anterior Point of the Nose")},
        {QStringLiteral("NM"), QStringLiteral("The center of the inferior border of the wing of the nose")},
        {QStringLiteral("SNA"), QStringLiteral("The anterior tip of the nasal spine")},
        {QStringLiteral("A"), QStringLiteral("The most posterior point on the labial surface of the maxilla "
                                             "between the anterior nasal spine and the dental alveolus")},
        {QStringLiteral("LI"), QStringLiteral("The most anterior point of the lower lip")},
        {QStringLiteral("B"), QStringLiteral("The most posterior point on the anterior surface of the "
                                             "symphyseal outline of the mandible")},
        {QStringLiteral("PM"), QStringLiteral("Point on the anterior borderd of the symphysis where the "
                                              "curvature changes from concave to convex")},
        {QStringLiteral("PG"), QStringLiteral("The most anterior point on the symphysis")},
        {QStringLiteral("GN"), QStringLiteral("The most anterior-inferior point on the contour of the bony chin")},
        {QStringLiteral("ME"), QStringLiteral("The most inferior point on the symphysal outline of the mandible")},
        {QStringLiteral("D"), QStringLiteral("Geometric center of the symphysis of the mandible")},
        {QStringLiteral("GO"), QStringLiteral("The center of the gonial curvature of the mandible")},
        {QStringLiteral("XI"), QStringLiteral("The geometric center of the ramus")},
        {QStringLiteral("BA"), QStringLiteral("The most inferior-posterior point of the occipital bone, on the "
                                              "anterior margin of foramen magnum")},
        {QStringLiteral("PC"), QStringLiteral("The point where occipital bone and posterior part of the ramus "
                                              "intersect")},
        {QStringLiteral("DC"), QStringLiteral("The center of the condyle on Basion Nasion line")},
        {QStringLiteral("PO"), QStringLiteral("The most superior point of the external auditory meatus")},
        {QStringLiteral("S"), QStringLiteral("The center of the pituitary fossa")},
        {QStringLiteral("PT"), QStringLiteral("Superior-posterior point on the outline of the "
                                              "pterygo-maxillary fissure")},
        {QStringLiteral("OR"), QStringLiteral("The lowest point on the esternal border of the orbital cavity")},
        {QStringLiteral("SNP"), QStringLiteral("The most posterior point at the sagittal plane on the dorsal "
                                               "surface of the maxilla")},
        {QStringLiteral("PGC"), QStringLiteral("The most anterior point on the soft tissue of the chin")},
        {QStringLiteral("AIS"), QStringLiteral("The apex of the most anterior maxillary central incisor")},
        {QStringLiteral("IS"), QStringLiteral("The top of the crown of the most anterior upper incisor")},
        {QStringLiteral("II"), QStringLiteral("The top of the crown of the most anterior lower incisor")},
        {QStringLiteral("AII"), QStringLiteral("The apex of the most anterior mandibular central incisor")},
        {QStringLiteral("6S"), QStringLiteral("The most posterior point of the first upper molar")},
        {QStringLiteral("OCLP"), QStringLiteral("Midpoint between upper and lower first molar")},
        {QStringLiteral("TMJ"), QStringLiteral("Posterior-superior point of the condyle")},
    };
    // QHash::value returns a default-constructed QString for a missing key and never inserts it,
    // so an unknown landmark gives an empty string and the table stays unchanged.
    return table.value(landmark);
}

}  // namespace quendra::intake::texts
