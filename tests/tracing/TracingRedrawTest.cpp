// The tracing form redraws its radiograph surface into the drawing layers it already holds. A
// new drawing, for another patient or after the surface was emptied, shows exactly what a fresh
// surface shows for it: no pixel of the earlier trace stays.
#include <gtest/gtest.h>

#include "analyses/core/ResultsDriver.h"
#include "analyses/core/Ricketts.h"
#include "tracing/TracingFixture.h"

using namespace quendra;
using namespace quendra::test;

namespace {

// The Ricketts trace of the demonstration skull moved by (dx, dy) millimetres.
std::vector<DrawCommand> rickettsTrace(double dx, double dy)
{
    RecordPunti r;
    for (int x : RecordPunti::acquisitionOrder()) {
        const QPointF mm = intake::demoLandmarkMm(RecordPunti::landmarkName(x));
        r.setText(x, formatFixed(mm.x() + dx, 1));
        r.setText(RecordPunti::yOf(x), formatFixed(mm.y() + dy, 1));
    }
    const analyses::DriverResult d =
        analyses::runDriver(LandmarkSet(r), 150, Sex::Male, analyses::NormCaptions());
    analyses::applySlots(r, d.output.slotWrites);
    analyses::AnalysisInput in;
    in.landmarks = LandmarkSet(r);
    in.factor = 1.185;
    in.norms = d.norms;
    in.sex = Sex::Male;
    return analyses::ricketts(in).trace;
}

class TracingRedraw : public TracingTest {
protected:
    // What a surface that never drew shows for `radiograph` and `trace`, set up as the tracing
    // form sets up its own.
    static QImage freshSurface(const frmTrace& form, const QImage& radiograph, const std::vector<DrawCommand>& trace)
    {
        PictureBox box;
        box.resize(form.Picture1->size());
        box.setScaleMode(ScaleMode::Millimetres);
        box.setBackColor(Qt::white);
        box.setAutoRedraw(true);
        box.setPicture(radiograph);
        box.setForeColor(tracing::tracingSurface().drawnColour());
        box.setFillStyle(1);
        box.setFillColor(Qt::black);
        box.replay(trace);
        return box.image();
    }

    static int differing(const QImage& one, const QImage& other)
    {
        if (one.size() != other.size())
            return -1;
        int n = 0;
        for (int y = 0; y < one.height(); ++y)
            for (int x = 0; x < one.width(); ++x)
                n += one.pixel(x, y) != other.pixel(x, y);
        return n;
    }

    // Pixels where `now` still differs from the bare radiograph exactly where the earlier image
    // differed from it and the expected one does not: what is left of the earlier trace.
    static int leftOver(const QImage& now, const QImage& earlier, const QImage& expected, const QImage& bare)
    {
        int n = 0;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                n += earlier.pixel(x, y) != bare.pixel(x, y) && expected.pixel(x, y) == bare.pixel(x, y) &&
                     now.pixel(x, y) != bare.pixel(x, y);
        return n;
    }
};

}  // namespace

TEST_F(TracingRedraw, ANewDrawingShowsNothingOfTheEarlierTrace)
{
    const qint64 a = addTraced(QStringLiteral("Rossi"), QStringLiteral("Anna"));
    const qint64 b = addTraced(QStringLiteral("Bianchi"), QStringLiteral("Bruno"), 8, -5);
    QImage radiograph(530, 530, QImage::Format_RGB32);
    radiograph.fill(QColor(70, 70, 70));
    const std::vector<DrawCommand> ofA = rickettsTrace(0, 0);
    const std::vector<DrawCommand> ofB = rickettsTrace(8, -5);
    ASSERT_FALSE(ofA.empty());
    struct Road {
        const char* name;
        std::function<void()> between;  // after A's trace is drawn, before B's
    };
    const Road roads[] = {
        {"B's trace drawn over A's", [] {}},
        {"the surface emptied", [] { tracing::tracingSurface().reset(); }},
        {"B made current", [&] {
             makeCurrent(b);
             QCoreApplication::processEvents();
         }},
    };
    frmTrace& form = Forms::show<frmTrace>();
    const QImage bare = freshSurface(form, radiograph, {});
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        for (int round = 0; round < 2; ++round) {  // the second into layers kept over two drawings
            makeCurrent(a);
            QCoreApplication::processEvents();
            tracing::tracingSurface().draw(radiograph, ofA, QStringLiteral("Ricketts"), a);
            const QImage drawnA = form.Picture1->image();
            ASSERT_EQ(differing(drawnA, freshSurface(form, radiograph, ofA)), 0) << "round " << round;
            ASSERT_GT(differing(drawnA, bare), 0);
            road.between();
            tracing::tracingSurface().draw(radiograph, ofB, QStringLiteral("Ricketts"), b);
            const QImage expected = freshSurface(form, radiograph, ofB);
            const QImage drawnB = form.Picture1->image();
            EXPECT_EQ(leftOver(drawnB, drawnA, expected, bare), 0) << "round " << round;
            EXPECT_EQ(differing(drawnB, expected), 0) << "round " << round;
        }
    }
}
