// The help cards while the landmarks are placed: from a click on the radiograph to the next
// card on screen (the landmark stored in the patient row, the card of the next landmark loaded,
// shown and painted).
//
// Target: under 50 ms per click.
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "common/RecordPunti.h"
#include "intake/DemoPatient.h"
#include "intake/LandmarkCards.h"
#include "intake/frmPictura.h"
#include "intake/frmPunti.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

namespace {

void BM_ClickToNextCard(benchmark::State& state)
{
    QTemporaryDir dir;
    quendra::Database::closeForTests();
    qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
    quendra::intake::registerDemoPatient();
    auto& punti = quendra::Forms::get<frmPunti>();
    punti.positionOn(quendra::intake::demoPatientId);
    auto& pictura = quendra::Forms::show<frmPictura>();
    pictura.positionOn(quendra::intake::demoPatientId);
    punti.model().clearLandmarks();
    double x = 10;
    for (auto _ : state) {
        // Stop before the thirtieth, which asks a question: start again from N.
        if (punti.model().firstMissingSlot() == quendra::RecordPunti::TMJ) {
            state.PauseTiming();
            punti.model().clearLandmarks();
            pictura.ProssimoPunto();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        pictura.Picture1_MouseDown(Qt::LeftButton, x, 20);
        pictura.Picture1_Click();
        for (LandmarkCard* card : quendra::intake::cards::loaded())
            card->repaint();
        QCoreApplication::processEvents();
        x = x > 100 ? 10 : x + 1;
    }
    quendra::Forms::unloadAll();
    quendra::Forms::flushDestroyed();
    quendra::Database::closeForTests();
}
BENCHMARK(BM_ClickToNextCard)->Unit(benchmark::kMillisecond);

}  // namespace
