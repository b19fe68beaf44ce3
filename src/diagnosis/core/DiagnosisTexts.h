/*
 * Holds the fixed English texts of the comparative analysis, its report window and printout, the
 * diagnostic report and the automatic diagnosis sentences. They are C++17 inline variables, so
 * each text has a single instance shared by every translation unit that includes the header.
 * Several are built at start-up by joining literals with runs of blanks or with another text of
 * this header. Those must stay below the texts they use, since inline variables defined in order
 * in one header are initialised in that order.
 */
#pragma once
// Texts of the comparative analysis and its report that are not part of a row (the rows' own
// titles, tolerances, units and judgement texts stand in the row table, ComparativeRows.cpp).
// Leading, trailing and double blanks are part of the texts.
#include <QString>

namespace quendra::diagnosis::texts {

// The method's name, written into the report header and the tracing form's method caption.
inline const QString methodName = QStringLiteral("Comparative analyses");
inline const QString reportCaption = QStringLiteral("Comparative analyses report");

// Names printed beside the landmarks that the comparative trace marks. The leading blanks set
// each name off to the right of its mark; N has one blank more than the others.
inline const QString traceN = QStringLiteral("     N ");
// Every trace name but N has four leading blanks, and N has five. S and Pg carry no trailing
// blank, while the rest carry one.
inline const QString traceS = QStringLiteral("    S");
inline const QString traceA = QStringLiteral("    A ");
inline const QString traceBa = QStringLiteral("    Ba ");
inline const QString traceCC = QStringLiteral("    CC ");
inline const QString traceB = QStringLiteral("    B ");
inline const QString tracePg = QStringLiteral("    Pg");
inline const QString tracePo = QStringLiteral("    Po ");
inline const QString traceOr = QStringLiteral("    Or ");
inline const QString traceTmj = QStringLiteral("    Tmj ");
inline const QString traceSna = QStringLiteral("    Sna ");
inline const QString traceSnp = QStringLiteral("    Snp ");
inline const QString tracePc = QStringLiteral("    Pc ");
// The sketch names Go and Gn without leading blanks.
inline const QString traceGo = QStringLiteral("Go ");
// Like Go, Gn keeps a single trailing blank and no leading one.
inline const QString traceGn = QStringLiteral("Gn ");

// The comparative report's window and its printout.
inline const QString programName = QStringLiteral("Quendra");
inline const QString supportAddress = QStringLiteral("support@quendra.example");
// Built at start-up from three parts, with the address spliced between the two sentences, so
// supportAddress must be defined above it. The joined text ends with a blank.
inline const QString errorsMessage =
    QStringLiteral("If any 'bugs' should be encountered in the program, your co-operation would be "
                   "much appreciated in sending an email to ") +
    supportAddress +
    QStringLiteral(" with as accurate as possible a description of the error, along with the type "
                   "of task being performed when the problem was encountered. Thankyou. ");
// This is the same text as the method caption ComparativeRowsModel writes among its design
// captions.
inline const QString methodDesignCaption = QStringLiteral("Tipo metodica");

namespace print {
inline const QString fontName = QStringLiteral("times new roman");
inline const QString title = QStringLiteral("Quendra");
inline const QString subtitle = QStringLiteral(
    "Software for cephalometric analyses and clinical treatment of orthodontic patient");
// Each header caption ends with a blank, so the value placed after it is set apart.
inline const QString methodology = QStringLiteral("Methodology: ");
inline const QString xrayDate = QStringLiteral("X-Ray date: ");
inline const QString patient = QStringLiteral("Patient: ");
inline const QString age = QStringLiteral("Age: ");
// The blanks at both ends of years and months keep two blanks between these words and the numbers
// beside them.
inline const QString years = QStringLiteral("  years and  ");
inline const QString months = QStringLiteral("  months");
// The leading blank is part of the column heading.
inline const QString measurement = QStringLiteral(" Measurement");
inline const QString normal = QStringLiteral("Normal");
inline const QString result = QStringLiteral("Result");
inline const QString diagnosis = QStringLiteral("Diagnosis based on single value");
}  // namespace print

// The diagnostic report.
inline const QString diagnosticCaption = QStringLiteral("Diagnostic report");
// Twenty-three blanks separate the heading from the patient caption on the same line.
inline const QString diagnosticHeading =
    QStringLiteral("DIAGNOSTIC REPORT") + QString(23, QLatin1Char(' ')) + QStringLiteral("Patient:");
inline const QString calibrationTitle = QStringLiteral("Attention please!");
// The double blank after "be" is part of the text.
inline const QString calibrationWarning = QStringLiteral(
    "The angles and relationships will always be correct. However, the distances will be  the "
    "same as the real ones, AND CONSEQUENTLY ALSO THE DIAGNOSTIC REPORT, only when the system has "
    "been correctly calibrated.");
// A database failure of the Diagnosis command: the reason follows.
inline const QString diagnosisNotStored =
    QStringLiteral("The diagnosis could not be stored with the patient: ");
// The case history asked for a patient whose record cannot be found.
inline const QString caseHistoryNotFound =
    QStringLiteral("The case history of this patient cannot be found.");

// The sentences of the automatic diagnosis, as the diagnostic report shows them. Spelling and
// blanks are the report's own.
namespace sentence {
// Three maxilla length grades, then three longer sentences that add the position of A point in the
// same grades. maxillaDecreased and normomax end with a blank, so any text compared with them must
// keep it.
inline const QString maxillaIncreased = QStringLiteral("Increased  maxilla length");
inline const QString maxillaRegular = QStringLiteral("Regular maxilla length");
inline const QString maxillaDecreased = QStringLiteral("Decreased maxilla length ");
inline const QString ipermax = QStringLiteral("Increased maxilla length, advanced position of A point");
inline const QString normomax = QStringLiteral("Regular maxilla length, regular position of A point ");
inline const QString ipomax = QStringLiteral("Decreased maxilla length, back position of A point");

// The mandible set follows the maxilla pattern with the chin in place of A point. None of its six
// sentences has a trailing blank.
inline const QString mandibleIncreased = QStringLiteral("Increased mandible length");
inline const QString mandibleRegular = QStringLiteral("Regular mandible length");
inline const QString mandibleDecreased = QStringLiteral("Decreased mandible length");
inline const QString ipermand = QStringLiteral("Increased mandible length, advanced position of the chin");
inline const QString normomand = QStringLiteral("Regular mandible length, regular position of the chin");
inline const QString ipomand = QStringLiteral("Decreased mandible length, back position of the chin");

// Class, ratio and cause sentences. prevalenceMandible ends with a blank and prevalenceMaxilla
// does not.
inline const QString firstClass = QStringLiteral("This case is First skeletal class");
inline const QString secondClass = QStringLiteral("This case is Second skeletal class");
inline const QString thirdClass = QStringLiteral("This case is Third skeletal class");
inline const QString prevalenceMaxilla = QStringLiteral("Maxilla and mandible ratio: prevalence of maxilla");
inline const QString prevalenceMandible = QStringLiteral("Maxilla and mandible ratio: prevalence of mandible ");
inline const QString ratioCorrect = QStringLiteral("Ratio between maxilla and mandible: correct");

inline const QString secondHypoMandible = QStringLiteral("The Second class is due to hypo-mandible");
inline const QString secondHyperMaxilla = QStringLiteral("The Second class is due to hyper-maxilla");
// secondBoth ends with two blanks, while thirdBoth below has none.
inline const QString secondBoth = QStringLiteral(
    "This disgnathia is very important because it is due both to hyper-maxilla and hypo-mandible  ");
inline const QString thirdHypoMaxilla = QStringLiteral("The Third class is due to hypo-maxilla");
inline const QString thirdHyperMandible = QStringLiteral("The Third class is due to hyper-mandible");
inline const QString thirdBoth = QStringLiteral(
    "This disgnathia is very important because it is due both to hypo-maxilla and hyper-mandible");
// The double blank before "proper" is part of the text.
inline const QString conflicting = QStringLiteral(
    "In this case the data are conflicting therefore a  proper skeletal class cannot be defined");
inline const QString plainForm = QStringLiteral("The sckeletal found problem is a 'Plain' form");
inline const QString firstPlain = QStringLiteral("First class 'Plain' form");
inline const QString firstBiprotruse = QStringLiteral("First class 'biprotruse'form");
inline const QString firstBiretruse = QStringLiteral("First class 'biretruse' form");
inline const QString firstLimitSecond = QStringLiteral("First class at the limit of the Second");
inline const QString firstLimitThird = QStringLiteral("First class at the limit of the Third");
inline const QString firstLimitNormal = QStringLiteral("First class at the limit of the normal range");

// The two borderline sentences carry a run of blanks so that the word-wrapping label breaks the
// line before "borderline".
inline const QString borderline12 =
    QStringLiteral("This disgnathia shows both First class and Second class  features:") +
    QString(48, QLatin1Char(' ')) + QStringLiteral("borderline First-Second");
// Pads with 53 blanks against the 48 of borderline12, each count belonging to its own first part.
inline const QString borderline13 =
    QStringLiteral("This disgnathia shows both  First class and Third class features:") +
    QString(53, QLatin1Char(' ')) + QStringLiteral("borderline First-Third");
// The double blank before "the patient" is part of the text.
inline const QString defined = QStringLiteral(
    "In this case the collected data allow us to define the skeletal problem, if you need a better "
    "understanding, on the bases of what you do now know, it is recommended that you examine  the "
    "patient again");
// The three spurious sentences share their first part and differ only in the class named. Only
// spuriousThird ends with a blank.
inline const QString spuriousSecond = QStringLiteral(
    "The collected data all point to differet diagnosis: this case can be classified as a "
    "'spurious' mainly Second class form");
inline const QString spuriousThird = QStringLiteral(
    "The collected data all point to differet diagnosis: this case can be classified as a "
    "'spurious' mainly Third class form ");
inline const QString spuriousFirst = QStringLiteral(
    "The collected data all point to differet diagnosis: this case can be classified as a "
    "'spurious' mainly First class form");

// Vertical-dimension sentences. svdDecreased ends with a blank and svdIncreased does not.
inline const QString openBite = QStringLiteral("Skeletal open bite");
inline const QString deepBite = QStringLiteral("Skeletal deep bite");
inline const QString svdNormal = QStringLiteral("S V D in normal range");
inline const QString svdNotConverging =
    QStringLiteral("The S V D data do not converge on one single conclusion");
inline const QString svdLimit = QStringLiteral("S V D at the limit of the normal range");
inline const QString svdDecreased = QStringLiteral("S V D slightly decreased ");
inline const QString svdIncreased = QStringLiteral("S V D slightly increased");
// Row 14's normal judgement, which the vertical-dimension rule looks for.
inline const QString row14Normal =
    QStringLiteral("Normal position of mandible in relation to cranial base");
// It begins with a blank, so it stays apart from any text it is written after.
inline const QString onVerticalPlane = QStringLiteral(" on vertical plane");

// goodAesthetics ends with a blank, and poorAesthetics does not.
inline const QString goodAesthetics = QStringLiteral("Good aesthetics ");
inline const QString poorAesthetics = QStringLiteral("Poor aesthetics");

// Growth-direction sentences, each used as it stands.
inline const QString distinctVertical = QStringLiteral("Distinc vertical growth");
inline const QString distinctHorizontal = QStringLiteral("Distinc horizontal growth");
inline const QString orthognathic = QStringLiteral("Orthognatic growth");
inline const QString verticalGrowth = QStringLiteral("Vertical direction of growth");
inline const QString horizontalGrowth = QStringLiteral("Horizontal direction of growth");
inline const QString growthCompensates = QStringLiteral(
    "The data regarding direction of growth exceed the normal range but they compensate each "
    "other");

// endoinclination ends with a full stop and a blank, and the other two inclination sentences end
// with neither.
inline const QString esoinclination = QStringLiteral("Esoinclination of incisors");
inline const QString endoinclination = QStringLiteral("Endoinclination of incisisors. ");
inline const QString correctInclination = QStringLiteral("Correct inclination of incisors");

// The four incisor-position sentences share the prefix "Position of lower incisor: " and differ
// only in what follows it.
inline const QString protrusion = QStringLiteral("Position of lower incisor: protrusion");
inline const QString linguoversion = QStringLiteral("Position of lower incisor: linguoversion");
inline const QString incisorCorrect = QStringLiteral("Position of lower incisor: correct");
inline const QString incisorLimit =
    QStringLiteral("Position of lower incisor: at the limit of the normal range");
}  // namespace sentence

}  // namespace quendra::diagnosis::texts
