#pragma once
// The layout of the four report windows as data: one report widget (ReportForm) builds any of
// them from its design. Positions and sizes are twips, as the windows were drawn.
#include <QColor>
#include <QString>
#include <array>
#include <vector>

#include "analyses/core/ReportModels.h"

namespace quendra::analyses {

struct ReportSectionDesign {
    int beforeRow = 1;        // the section title stands before this row
    const char* label = "";   // its label ("Label128")
    const char* screen = "";  // caption on screen
    const char* printed = ""; // caption printed
    int top = 0;
    int left = 0;
    int width = 10335;
};

struct ReportDesign {
    Report report = Report::Steiner;
    const char* windowCaption = "";
    QColor printHeadColour;          // printed product name and letterhead
    bool redRowsPrinted = false;     // a row judged red prints red (Ricketts)
    bool hasMenu = false;            // menu bar and activation handler (Ricketts)
    bool showTracingFirst = false;   // the tracing button shows the tracing, then hides (Downs)
    int headerTop = 1200;            // top of the header panel in the page
    int firstRowTop = 4080;
    // Column lefts: title, norm, tolerance, result, unit, diagnosis; and the widths that differ.
    std::array<int, 6> columns{120, 3480, 4080, 4440, 5040, 5520};
    int normWidth = 495;
    int toleranceWidth = 255;
    int diagnosisWidth = 5055;
    // The scroll bar: from `scrollFrom` (the page's top at start) to `scrollTo`.
    int scrollFrom = 0;
    int scrollTo = -4000;
    // Header texts that differ between the forms.
    const char* yearsText = "years   ";
    const char* monthsText = "months";
    const char* birthText = "Birth date:";
    int methodLeft = 4440;
    const char* resultHeading = "Results";
    int resultHeadingLeft = 4440;
    int measurementHeadingLeft = 240;
    int diagnosisHeadingLeft = 5520;
    std::vector<const char*> screenTitles;  // the rows' titles as the window shows them
    std::vector<ReportSectionDesign> sections;
};

const ReportDesign& reportDesign(Report report);

}  // namespace quendra::analyses
