#pragma once
// The demonstration patient (ID 4) on a fresh database, traced from the card through the
// methodology dialog and the 30 landmarks to the results hub; scripted dialogs and a recorded
// program end; every window unloaded and every shared model reset afterwards.
#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <gtest/gtest.h>

#include "analyses/core/ReportModels.h"
#include "analyses/frmFine.h"
#include "common/NumberText.h"
#include "common/RecordPunti.h"
#include "diagnosis/core/DiagnosisModels.h"
#include "intake/DemoPatient.h"
#include "intake/core/DemoRadiograph.h"
#include "intake/frmMetodica.h"
#include "intake/frmPictura.h"
#include "intake/frmPunti.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/ProgramEnd.h"
#include "patients/core/Letterhead.h"
#include "patients/frmScheda.h"
#include "platform/Database.h"
#include "platform/Forms.h"
#include "support/DialogScript.h"
#include "support/TestEnv.h"
#include "tracing/core/TracingSurface.h"

namespace quendra::test {

inline std::string messageTextsOf(const ScriptedDialogs& dlg)
{
    std::string out;
    for (const DialogCall& c : dlg.messages())
        out += c.text.toStdString() + " | ";
    return out;
}

// The current landmarks with A far from N, stored: SNA (or ANB) comes beyond 120 degrees, so the
// comparative results are implausible.
inline void placeAFarFromN()
{
    auto& punti = Forms::get<frmPunti>();
    const double nx = *parseNumber(punti.model().text(RecordPunti::N));
    const double ny = *parseNumber(punti.model().text(RecordPunti::N + 30));
    punti.model().setText(RecordPunti::A, QLocale().toString(nx + 40, 'f', 1));
    punti.model().setText(RecordPunti::A + 30, QLocale().toString(ny - 30, 'f', 1));
    punti.storeNow();
}

inline void resetSharedModels()
{
    for (analyses::Report r : analyses::AllReports)
        analyses::reportModel(r).reset();
    diagnosis::comparativeRowsModel().reset();
    tracing::tracingSurface().reset();
    analyses::tracingColour().choose(std::nullopt);
    patients::Letterhead::instance().reset();
}

class ResultsRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        Database::closeForTests();
        useFreshDataFolder();
        intake::registerDemoPatient();
        ASSERT_TRUE(Database::open().isOpen());
        resetSharedModels();
        dlg = &scriptDialogs();
        setProgramEndAction([this] { ++ends; });
    }
    void TearDown() override
    {
        beginProgramEnd();
        Forms::unloadAll();
        Forms::flushDestroyed();
        setProgramEndAction({});
        resetSharedModels();
        Database::closeForTests();
    }

    // The card on the demonstration patient, the analysis chosen with `box`, the 30 landmarks
    // clicked on the radiograph: the road ends on the results hub.
    frmFine& walkToHub(QCheckBox* frmMetodica::*box)
    {
        auto& card = Forms::show<frmScheda>();
        card.Data1->seekKey(4);
        card.Analysis();
        auto& m = Forms::get<frmMetodica>();
        (m.*box)->click();
        m.cmdLocaliza->click();
        auto& p = Forms::get<frmPictura>();
        const auto& order = RecordPunti::acquisitionOrder();
        for (size_t i = 0; i < order.size(); ++i) {
            if (i + 1 == order.size())
                dlg->answerMsgBox(MsgResult::Yes);
            const QPointF mm = intake::demoLandmarkMm(RecordPunti::landmarkName(order[i]));
            QTest::mouseClick(p.Picture1, Qt::LeftButton, {},
                              QPoint(int(mm.x() * 96 / 25.4 + 0.5), int(mm.y() * 96 / 25.4 + 0.5)));
        }
        return Forms::get<frmFine>();
    }

    // Chooses another analysis on the (hidden) methodology dialog.
    static void choose(QCheckBox* frmMetodica::*box)
    {
        auto& m = Forms::get<frmMetodica>();
        (m.*box)->setChecked(true);
    }

    static RecordPunti landmarks() { return Forms::get<frmPunti>().model().record(); }

    // The demonstration patient's row as stored.
    static QSqlRecord storedRow()
    {
        QSqlQuery q(Database::open());
        q.prepare(QStringLiteral("SELECT * FROM \"Pazienti\" WHERE \"ID\" = 4"));
        q.exec();
        q.next();
        return q.record();
    }

    ScriptedDialogs* dlg = nullptr;
    int ends = 0;
};

}  // namespace quendra::test
