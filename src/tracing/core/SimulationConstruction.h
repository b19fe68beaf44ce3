#pragma once
// The growth and treatment forecast ("V T O"), without a window.
//
// From the working tracing (refreshed from the live landmark record), the calibration factor and
// the values of the simulation panel, one run moves the landmarks by growth increments along
// anatomical lines, turns the mandible (or changes the gonial angle), places the maxilla, the
// occlusal plane and the incisors, and gives the forecast as drawing commands in millimetres of
// the radiograph picture (the working picture's own scale), to be drawn over the received
// tracing picture.
//
// Coordinates are millimetres of the radiograph picture, x to the right, y downward. Landmarks
// and constructed points are held in single precision; distances and angles in double.
//
// Every start from the window runs the construction twice: the first run measures the vertical
// growth at the chin, the second lowers the maxilla by a third and the occlusal plane by two
// thirds of it (runForecastTwice).
//
// A run that cannot be computed (a landmark it needs has no value, a factor of 0, two
// coincident points where a direction is needed, two parallel lines that should cross) changes
// nothing: it gives one message text, no drawing, and the working tracing and the panel values as
// they were.
//
// The window's part: at the release of the growth-period slider it refreshes the working tracing
// (FrmPuntiBis().setPoints(refreshedWorkingCopy(live, FrmPuntiBis().points()), patient)); on
// every start it runs runForecastTwice() with the panel's numbers, writes back the last run's
// working tracing and the panel's TextAX and CrescitaPostRotate (one decimal), and replays the
// commands of each drawn run on its working picture (or paints them with drawnForecast()); a
// Failed run is told with its message and leaves everything as it was; a Skipped run leaves the
// picture as it is.
#include <QImage>
#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

#include "common/DrawCommand.h"
#include "common/LandmarkSet.h"

class QPainter;

namespace quendra::tracing {

// The two constructions: with a turn of the mandible about Dc' (option OptRotMand) or with a
// change of the gonial angle (option OptAngGon).
enum class ForecastMode { MandibleRotation, GonialAngle };

// The panel as the construction reads it. Each field is named after the value box of the
// simulation window that holds it; the window passes the numbers it wrote into those boxes.
struct ForecastPanel {
    // Position of the growth-period slider (0 = no period set, 1..8 a period, 9 completed). The
    // gonial construction does nothing at 0.
    int growthPeriod = 0;
    ForecastMode mode = ForecastMode::MandibleRotation;

    // Growth increments, true millimetres (divided by the factor before use on the picture).
    double TextNX = 0;   // N, along the line from Ba through N
    double TextBaX = 0;  // Ba, along the line from N through Ba
    double TextDcX = 0;  // Dc, away from N
    double TextXIX = 0;  // Xi, along the condylar axis (away from Dc')
    double TextPmX = 0;  // Pm, along the body axis (away from Xi')
    double TextEnX = 0;  // En, along the line from Ba through En

    // Horizontal move of the maxilla, added to x in picture units; empty: the run derives it
    // from the growth of N and Pm (and gives it back, with one decimal).
    std::optional<double> TextAX;
    double TextRotmax = 0;   // vertical move of A and SNA, picture units
    double Textall = 0;      // horizontal move of the lower incisor tip, picture units
    double TextRuota = 0;    // turn of the mandible about Dc', degrees (positive: clockwise)
    double TextAngGon = 0;   // turn of the mandibular body about Xi', degrees (gonial mode)
    double TextIncInf = 0;   // turn of the lower incisor about its tip, degrees
    double TextIncSup = 0;   // turn of the upper incisor about its tip, degrees
    double TextPocclAX = 0;  // vertical offset of the anterior occlusal point OCLA
    double TextPocclPX = 0;  // vertical offset of the posterior occlusal point OCLP
    // Vertical growth at the chin measured by the previous run, picture millimetres.
    double CrescitaPostRotate = 0;
};

struct ForecastInput {
    LandmarkSet working;  // the working tracing (see refreshedWorkingCopy)
    LandmarkSet live;     // the live landmark record: the occlusal points' heights come from it
    double factor = 1;    // calibration: true millimetres per picture millimetre
    ForecastPanel panel;
};

// The points a run constructs (primes as in the clinical construction).
struct ForecastPoints {
    QPointF En1, N1, Ba1, Dc1;        // En', N', Ba', Dc'
    QPointF XiT, Xi1, PmT, Pm1;       // Xi carried with Dc, Xi'; Pm carried with Xi', Pm'
    QPointF A1, SNA1, SNP1;           // the maxilla
    QPointF OA, OP, F, R;             // occlusal points lowered; the segment lengthened 4 mm each end
    QPointF GnT;                      // Gn carried with Pm'
    QPointF Xi2, Pm2, Gn2;            // Xi'', Pm'', Gn'': turned about Dc'
    std::optional<QPointF> PmStar, GnStar;  // gonial mode: Pm*, Gn* turned about Xi'
    QPointF K1, K2;                   // CC-Gn and A'-Pm crossing the occlusal segment
    QPointF II1, AII1, IS1, AIS1;     // incisors carried to their new tips
    std::optional<QPointF> lowerApex; // end of the turned lower axis (drawn only apex below tip)
    QPointF upperApex;                // end of the turned upper axis
    bool operator==(const ForecastPoints&) const = default;
};

enum class ForecastOutcome {
    Drawn,    // the run drew its forecast
    Skipped,  // gonial mode with no growth period: nothing drawn, the picture keeps its drawing
    Failed,   // see `error`: nothing drawn, nothing changed
};

struct ForecastRun {
    ForecastOutcome outcome = ForecastOutcome::Skipped;
    QString error;             // the message to show when Failed
    LandmarkSet working;       // the working tracing after the run (OCLP y and OCLA y rewritten)
    ForecastPanel panel;       // the panel after the run (TextAX when derived, CrescitaPostRotate)
    ForecastPoints points;     // valid when Drawn
    std::vector<DrawCommand> commands;  // clears the drawing first; empty unless Drawn
};

// One run of the construction.
ForecastRun runForecast(const ForecastInput& input);

// The two runs every start makes: the second reads back what the first wrote (the derived
// maxilla move and the vertical growth). A failed or skipped first run is the answer.
struct ForecastRuns {
    ForecastRun first;
    ForecastRun second;
    // The run whose results stand (the second when the first was drawn).
    const ForecastRun& last() const
    {
        return first.outcome == ForecastOutcome::Drawn ? second : first;
    }
};
ForecastRuns runForecastTwice(const ForecastInput& input);

// The refresh of the working tracing from the live record: slots 0..63 and 68..71 copied, the
// other slots of `working` kept, LS (slots 5 and 35) holding the placeholder 0.001. The live
// record itself is never given the placeholder.
LandmarkSet refreshedWorkingCopy(const LandmarkSet& live, const LandmarkSet& working);

// The point at distance d from P1 on the line from P2 through P1, beyond P1; exact on vertical
// and horizontal lines. No value when P1 and P2 coincide.
std::optional<QPointF> PuntoSuRetta(QPointF p1, QPointF p2, double d);

// P turned about `centre` by `degrees` (positive: clockwise as seen on the picture, y
// downward), each coordinate held in single precision.
QPointF turnedAbout(QPointF centre, QPointF p, double degrees);

// The growth period: the multiplier of the yearly rates at a slider position (1..8), none at 0
// and 9.
std::optional<double> growthMultiplier(int period);

// Yearly growth rates in millimetres: N, Ba, Dc, Xi, Pm, En.
struct GrowthIncrements {
    double N = 0, Ba = 0, Dc = 0, Xi = 0, Pm = 0, En = 0;
    bool operator==(const GrowthIncrements&) const = default;
};
GrowthIncrements yearlyGrowthRates();
// The six increments at a period (rate times multiplier); none at 0 and 9.
std::optional<GrowthIncrements> growthIncrements(int period);

// The posterior cranial base angle N-S-Ba of a tracing in degrees, to one decimal, as the
// comparative report shows it; none when S, Ba or N has no value or two of them coincide.
std::optional<double> posteriorCranialBaseAngle(const LandmarkSet& points);
// The automatic mandibular rotation for that angle: 1 above 135 degrees, -1 below 123, none
// between (the rotation stays as it is).
std::optional<int> automaticMandibleTurn(double angle);

// Draws the commands with a painter whose coordinates are pixels, at `pixelsPerMm` (the
// working picture's millimetre scale): lines in the current line colour, style and width,
// circles outlined red and filled with the current fill colour.
void paintForecast(QPainter& painter, const std::vector<DrawCommand>& commands,
                   double pixelsPerMm);
// The received picture with the forecast drawn over it (a Cls keeps the picture).
QImage drawnForecast(const QImage& picture, const std::vector<DrawCommand>& commands,
                     double pixelsPerMm);

}  // namespace quendra::tracing
