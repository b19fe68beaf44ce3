/*
 * Builds the designs of the four built-in report windows, each starting from ReportDesign's
 * defaults and overriding only the fields where that window differs: caption, print colour, header
 * and row tops, column lefts, widths, scroll range, header texts, row titles and section titles.
 * reportDesign hands out one design per report from a static table that is built on its first call
 * and then shared by every window of that report.
 */
#include "analyses/ReportDesign.h"

namespace quendra::analyses {

namespace {

const QColor Purple(0x80, 0, 0x80);
const QColor Blue(0, 0, 0xFF);

ReportDesign ricketts()
{
    ReportDesign d;
    d.report = Report::Ricketts;
    d.windowCaption = "Metodica Ricketts";
    d.printHeadColour = Blue;
    d.redRowsPrinted = true;
    d.hasMenu = true;
    d.headerTop = 960;
    // A negative scrollTo lets the scroll bar move the page up by that many twips, bringing the
    // lower rows into view; Ricketts has the longest page.
    d.scrollTo = -5000;
    // Row n takes entry n-1 as its title on screen; a row past the end of this list shows the
    // model's own title instead (see ReportForm::buildTable).
    d.screenTitles = {"Facial angle: NPg^PoOr",
                      "Angle of facial axis: BaN^PtGn",
                      "Facial conicity: NPg^GoGn",
                      "FMA: PoOr^GoGn",
                      "Inferior facial height: Sna Xi Pm",
                      "Mandibular arc: Dc Xi Pm (complementare)",
                      "Convexity of A point: A to NPg",
                      "Distance of lower incisor from APg",
                      "Lower incisor APg angle",
                      "Posizition of 6S: distance 6S Ptv",
                      "Lower lip to En Pgc"};
    // Each section title is placed at its own top, and buildTable restarts row placement there:
    // row 1 lands at 3720 + 360 = 4080, row 8 at 6840 + 360 = 7200, row 11 at 8520 + 360 = 8880.
    d.sections = {{1, "Label128", "CRANIUM-FACIAL RELATIONS", "CRANIUM FACIAL RELATIONS", 3720},
                  {8, "Label29", "DENTO-FACIAL RELATIONS", "DENTO FACIAL RELATIONS", 6840},
                  {11, "Label21", " AESTHETICS ANALYSIS", "AESTHETICS ANALYSIS", 8520}};
    return d;
}

ReportDesign steiner()
{
    ReportDesign d;
    d.report = Report::Steiner;
    d.windowCaption = "Steiner";
    d.printHeadColour = Purple;
    d.scrollTo = -4000;
    // Lefts of title, norm, tolerance, result, unit and diagnosis columns; Steiner narrows the
    // norm cell and widens the tolerance gap.
    d.columns = {120, 3480, 3960, 4320, 4920, 5400};
    d.normWidth = 375;
    d.diagnosisWidth = 4935;
    d.yearsText = "years  ";
    d.resultHeading = "Result";
    d.measurementHeadingLeft = 120;
    d.screenTitles = {"SNA",
                      "SNB",
                      "ANB",
                      "SND",
                      "Lower incisor NB line angle",
                      "Upper incisor NA line angle",
                      "Distance of the lower incisor from NB line",
                      "Distance of the upper incisor from NA line",
                      "Interincisive angle",
                      "Cranium mandibular angle: SN^GoGn",
                      "Cranium occlusal angle",
                      "SE: distance between S and proj. Tmj on SN",
                      "SL: distance between S and proj. Pg on SN",
                      "Aesthetics line: Nm - Li - Pgc",
                      "Holdaway: Difference  low. incis. NB  PgNB"};
    return d;
}

ReportDesign downs()
{
    ReportDesign d;
    d.report = Report::Downs;
    d.windowCaption = "Downs";
    d.printHeadColour = Purple;
    // The tracing button shows the tracing before hiding this report rather than after.
    d.showTracingFirst = true;
    d.scrollTo = -3000;
    d.monthsText = "month";
    d.methodLeft = 4320;
    d.screenTitles = {"SNA",
                      "SNB",
                      "ANB",
                      "Faccial angle: NPg^PoOr",
                      "Angle of convexity: NAPg ",
                      "Cranium mandibular angle: SN ^ GoGn",
                      "Axis Y: S Gn FH",
                      "Interincisive angle",
                      "Impa: lower incisor ^ GoGn",
                      "Upper incisive cranial angle: Upp.inc^ SN"};
    return d;
}

ReportDesign mcNamara()
{
    ReportDesign d;
    d.report = Report::McNamara;
    d.windowCaption = "McNamara";
    d.printHeadColour = Purple;
    // Header at the page's very top and rows from 3240, with the page itself starting 840 twips
    // down: the scroll bar then runs from 840 down to -3000.
    d.headerTop = 0;
    d.firstRowTop = 3240;
    d.scrollFrom = 840;
    d.scrollTo = -3000;
    d.columns = {120, 3480, 4080, 4560, 5160, 5640};
    d.toleranceWidth = 375;
    d.diagnosisWidth = 5175;
    d.birthText = "Birth date";
    d.resultHeadingLeft = 4680;
    d.diagnosisHeadingLeft = 5880;
    d.screenTitles = {"Distance of A from Mc Namara",
                      "Pg to Mc Namara",
                      "Facial angle: NPg^PoOr",
                      "Convexity of A point: A to NPg",
                      "Distance of upper incisor from NA line",
                      "Distance of lower incisor from APg line",
                      "Lower incisor APg angle",
                      "Length of  maxilla: Tmj-Sna",
                      "Length of mandible: Tmj-Pg",
                      "Sna  Me"};
    // One section before row 8, spanning from the left edge with a width of 10575 instead of the
    // default 10335.
    d.sections = {{8, "Label29", "TRIANGLE OF HARWOLD", "TRIANGLE OF HARWOLD", 5760, 0, 10575}};
    return d;
}

}  // namespace

const ReportDesign& reportDesign(Report report)
{
    // The index is the Report's integer value, so the order here must match the enum's order:
    // Steiner, Downs, McNamara, Ricketts.
    static const ReportDesign designs[] = {steiner(), downs(), mcNamara(), ricketts()};
    return designs[static_cast<int>(report)];
}

}  // namespace quendra::analyses
