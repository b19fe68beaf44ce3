#pragma once
// The rules a measure of the personal analyses is kept by: its eleven kinds, the ways a
// constructed landmark is built, the eight colour names, and the normalisation that fills the
// defaults and marks the points a kind does not use. The measure editor runs the normalisation
// whenever the mouse passes over it and again before every save, so what is stored never depends
// on where the mouse went.
#include <QString>
#include <QStringList>
#include <array>

namespace quendra::personal {

// The eleven kinds, in the order the editor lists them.
const QStringList& measureKinds();
// How a constructed landmark is built, in list order.
const QStringList& constructionKinds();
// The eight colour names, sorted.
const QStringList& colourNames();

inline const QString kKindAngle = QStringLiteral("ANGLE");
inline const QString kKindIntersection = QStringLiteral("INTERSECTION");
inline const QString kKindConstructed = QStringLiteral("CONSTRUCTED LANDMARK");
inline const QString kKindDistance = QStringLiteral("DISTANCE");
inline const QString kKindRatio = QStringLiteral("RATIO, TWO DISTANCES");
inline const QString kKindTitle = QStringLiteral("TITLE");
inline const QString kKindLine = QStringLiteral("LINE");
inline const QString kKindDistanceToVertical = QStringLiteral("DISTANCE TO VERTICAL");
inline const QString kKindDifference = QStringLiteral("DIFFERENCE, TWO LINES");
inline const QString kKindSum = QStringLiteral("SUM, TWO LINES");
inline const QString kKindFormulation = QStringLiteral("TESSARO FORMULATION");

inline const QString kMidpoint = QStringLiteral("Midpoint");
inline const QString kFourPointsIntersection = QStringLiteral("Four points, intersection point");
inline const QString kProjectionOnLine = QStringLiteral("Projection on line");

inline const QString kDefaultColour = QStringLiteral("RED");
inline const QString kNormalText = QStringLiteral("Normal Value");
inline const QString kOverNormalText = QStringLiteral("Over Normal Value");
inline const QString kUnderNormalText = QStringLiteral("Under Normal Value");

// The colour name a typed colour stands for: one of the eight names whatever the case and blanks
// around it ("Red" is "RED"); any other text is returned as it was typed.
QString canonicalColour(const QString& colour);

// The kind a typed kind stands for: one of the eleven whatever the case and blanks around it
// ("distance" is "DISTANCE"); any other text is returned as it was typed.
QString canonicalKind(const QString& kind);

// A norm or deviation typed with a decimal comma ("82,5") in the form every reader of the norms
// understands ("82.5"). Any other text is returned as it was typed.
QString withDecimalPoint(const QString& number);

// The fields of a measure that the normalisation reads or sets.
struct MeasureFields {
    QString kind;           // Function
    QString construction;   // Spessore
    QString formulation;    // ImpostTessaro
    std::array<QString, 4> points;  // Punto1 .. Punto4
    QString norm;           // Valore normale
    QString deviation;      // Scarto
    QString colour;         // Colore
    QString normalText;     // Nella norma
    QString overText;       // Sopra la norma
    QString underText;      // Sotto la norma

    bool operator==(const MeasureFields&) const = default;
};

// Which of the four points a measure of this kind leaves unused (true: set to "EXCLUDED").
std::array<bool, 4> unusedPoints(const QString& kind, const QString& construction, const QString& formulation);

// The measure as it is kept: an empty norm or deviation becomes "0" and a decimal comma in them a
// point; an empty colour becomes "RED" and a colour typed in another case its name, as a kind; the points
// the kind does not use become "EXCLUDED" (a used point is never changed); a measure with a norm
// other than "0" and no text for a normal result gets the three default judgement texts.
MeasureFields normaliseMeasure(MeasureFields m);

// True when a new measure holds nothing the user gave it: the normalisation's defaults alone do
// not make a measure worth keeping.
bool isBlankMeasure(const MeasureFields& m);

}  // namespace quendra::personal
