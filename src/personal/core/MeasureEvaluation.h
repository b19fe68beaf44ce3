#pragma once
// One measure of a personal method, evaluated for one patient without any window: the value its
// kind defines, the result edits, the result text, the judgement, the report line, the drawing
// commands and (for a constructed landmark) the point to store. A measure that cannot be computed
// (an unusable point, a zero divisor, an undefined geometry) gives an error status with the
// message to show; nothing is deleted or ended here, and the run goes on with the next measure.
#include <QColor>
#include <QLocale>
#include <QPointF>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "common/DrawCommand.h"
#include "personal/core/PointStore.h"

namespace quendra::personal {

// The fields of a measure that its evaluation reads.
struct MeasureDefinition {
    qint64 id = 0;
    QString description;             // Dicitura
    QString kind;                    // Function
    std::array<QString, 4> points;   // Punto1 .. Punto4
    QString constructed;             // PuntoCostruito
    QString construction;            // Spessore
    QString formulation;             // ImpostTessaro
    QString colour;                  // Colore
    QString norm;                    // Valore normale
    QString deviation;               // Scarto
    QString normalText;              // Nella norma
    QString overText;                // Sopra la norma
    QString underText;               // Sotto la norma
    bool multiply = false;           // Moltiplicare
    bool divide = false;             // Dividere
    bool add = false;                // Aggiungere
    bool subtract = false;           // Sottrarre
    QString operand;                 // Valore da
    bool noDrawing = false;          // Non tracciare
    std::array<bool, 4> noLabel{};   // NTET1 .. NTET4
    bool noFirstSide = false;        // NTprimolato
    bool noSecondSide = false;       // NTsecondolato
};

enum class MeasureStatus {
    Done,          // computed (or, for a title, a line or a construction, done)
    ZeroDivisor,   // a zero divisor or an undefined geometry: no value
    BadVariable,   // an unusable point, operand or colour: no value
};

// One line of the report sheet. A title line has only its description.
struct ReportLine {
    bool title = false;
    QString description;
    QString normText;    // norm, two blanks, "±", deviation
    QString resultText;
    QString judgement;
    QColor colour;       // blue within the norm, red outside it, black for a title
};

struct MeasureOutcome {
    MeasureStatus status = MeasureStatus::Done;
    std::optional<double> value;     // the edited value, one decimal
    QString resultText;
    QString judgement;
    std::vector<DrawCommand> drawing;
    std::optional<ReportLine> reportLine;
    // A constructed landmark: the point built and the code it is stored under.
    std::optional<QPointF> constructedPoint;
    qint64 constructedCode = 0;
    // The message of an error status, naming the measure.
    QString message;
};

struct MeasureInputs {
    std::array<PointSlot, 4> pointSlots;
    // The working calibration factor; none when there is no working factor, and then a measure
    // multiplied by it cannot be computed (an unusable variable, as an empty factor box).
    std::optional<double> factor = 1.0;
    // A point of the patient by its library code (the built-in formulations read fixed codes).
    std::function<std::optional<QPointF>(qint64 code)> fixedPoint;
    QLocale locale;
};

// The library points a built-in formulation reads (chosen by the measure's ImpostTessaro:
// "ANB", "Overjet scheletrico", "Xi", "ISII"), in the order it reads them; none for every other
// measure. The evaluation cannot compute the measure while the patient lacks one of them.
std::vector<qint64> formulationPointCodes(const MeasureDefinition& m);

// The colour a colour name draws in: one of the eight names, compared exactly.
std::optional<QColor> colourOfName(const QString& name);

// Whole-number division: both operands rounded to the nearest whole number (halves to even),
// the quotient truncated toward zero. No value when the divisor rounds to 0.
std::optional<double> wholeDivision(double a, double b);

// The two error messages of a measure, as shown.
QString zeroDivisorMessage(const MeasureDefinition& m);
QString badVariableMessage(const MeasureDefinition& m);

MeasureOutcome evaluateMeasure(const MeasureDefinition& m, const MeasureInputs& in);

}  // namespace quendra::personal
