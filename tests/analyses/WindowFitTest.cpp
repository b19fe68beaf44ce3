// Every text the program shows is whole: each window along the demonstration patient's road,
// and every other window, shown with its data, has no text wider than its box.
#include "analyses/ReportForm.h"
#include "analyses/ResultsRun.h"
#include "diagnosis/frmDiagnosi.h"
#include "diagnosis/frmZav.h"
#include "intake/frmMain.h"
#include "patients/frmInizio.h"
#include "tracing/frmTrace.h"
#include "diagnosis/core/ComparativeRows.h"
#include "diagnosis/core/DiagnosisModels.h"
#include "intake/LandmarkCards.h"
#include "support/TextFit.h"

#include "analyses/ResultsRoadFixture.h"

using namespace quendra;
using namespace quendra::analyses;
using test::ResultsRoad;

namespace {

std::string listed(const QStringList& l)
{
    return l.join(QStringLiteral("\n")).toStdString();
}

}  // namespace

TEST_F(ResultsRoad, EveryWindowOfTheRoadShowsItsTextsWhole)
{
    QStringList cut;
    auto look = [&](const char* step) {
        QCoreApplication::processEvents();
        for (const QString& s : test::textsThatDoNotFitInVisibleWindows())
            cut << QString::fromLatin1(step) + QStringLiteral(": ") + s;
    };
    Forms::show<frmInizio>();
    look("start menu");
    frmFine& hub = walkToHub(&frmMetodica::CheckZavro);
    look("hub");
    struct {
        const char* name;
        QCheckBox* frmMetodica::*box;
    } const runs[] = {{"comparative", &frmMetodica::CheckZavro},
                      {"Steiner", &frmMetodica::CheckStainer},
                      {"Downs", &frmMetodica::CheckDowns},
                      {"McNamara", &frmMetodica::CheckMcNamara},
                      {"Ricketts", &frmMetodica::CheckRicketts}};
    for (const auto& r : runs) {
        choose(r.box);
        Forms::show(hub);
        ASSERT_EQ(hub.CmdRisultati_Click(), RunOutcome::Drawn) << r.name;
        look(r.name);
        Forms::get<frmTrace>().mnuReport_Click();
        look(r.name);
    }
    EXPECT_TRUE(cut.isEmpty()) << listed(cut);
}

#include "imaging/frmDialog.h"
#include "imaging/frmSplines.h"
#include "intake/frmEXIF.h"
#include "intake/frmGetWindow.h"
#include "intake/frmJPEGMarkers.h"
#include "intake/frmProgress.h"
#include "intake/frmSpooling.h"
#include "patients/ADO_Form.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmCerca.h"
#include "patients/frmElenco.h"
#include "patients/frmFind.h"
#include "patients/frmInput.h"
#include "patients/frmLente.h"
#include "patients/frmSelez.h"
#include "patients/frmSetup.h"
#include "patients/frmSplash.h"
#include "personal/FrmAutori.h"
#include "personal/frmMisure.h"
#include "personal/frmPicturaPersonal.h"
#include "personal/frmPuntiBase.h"
#include "personal/frmTraceP.h"
#include "tracing/FrmSprite.h"
#include "tracing/FrmVTO.h"
#include "tracing/frmSovrapp.h"

namespace {

template <class T>
void lookAt(QStringList& cut)
{
    T& w = Forms::show<T>();
    QCoreApplication::processEvents();
    for (const QString& s : test::textsThatDoNotFit(w))
        cut << s;
}

}  // namespace

TEST_F(ResultsRoad, EveryOtherWindowShowsItsTextsWhole)
{
    walkToHub(&frmMetodica::CheckZavro);
    QStringList cut;
    lookAt<frmSplash>(cut);
    lookAt<frmInizio>(cut);
    lookAt<frmScheda>(cut);
    lookAt<frmSetup>(cut);
    lookAt<FrmScegli>(cut);
    lookAt<FrmScegliTar>(cut);
    lookAt<frmCartellaClinica>(cut);
    lookAt<frmCerca>(cut);
    lookAt<frmElenco>(cut);
    lookAt<frmFind>(cut);
    lookAt<frmInput>(cut);
    lookAt<frmSelez>(cut);
    lookAt<ADO_Form>(cut);
    lookAt<frmMain>(cut);
    lookAt<frmEXIF>(cut);
    lookAt<frmJPEGMarkers>(cut);
    lookAt<frmGetWindow>(cut);
    lookAt<frmProgress>(cut);
    lookAt<frmSpooling>(cut);
    lookAt<frmMetodica>(cut);
    lookAt<frmPictura>(cut);
    lookAt<frmPunti>(cut);
    lookAt<frmFine>(cut);
    lookAt<frmTrace>(cut);
    lookAt<frmSovrapp>(cut);
    lookAt<FrmSprite>(cut);
    lookAt<FrmVTO>(cut);
    lookAt<frmZav>(cut);
    lookAt<frmDiagnosi>(cut);
    lookAt<FrmAutori>(cut);
    lookAt<frmMisure>(cut);
    lookAt<frmPicturaPersonal>(cut);
    lookAt<frmPuntiBase>(cut);
    lookAt<frmTraceP>(cut);
    lookAt<frmSplines>(cut);
    EXPECT_TRUE(cut.isEmpty()) << listed(cut);
}

// The longest texts the cells of the reports can hold: results of five characters either way
// of zero, and each row's longest judgement (the comparative report), or the longest judgements
// of the built-in analyses in every row of theirs.
TEST_F(ResultsRoad, ReportCellsShowTheirLongestTextsWhole)
{
    frmFine& hub = walkToHub(&frmMetodica::CheckZavro);
    ASSERT_EQ(hub.CmdRisultati_Click(), RunOutcome::Drawn);
    const QString longestJudgements[] = {
        QStringLiteral("Right position of lower incisor and Pg in relation to NB"),
        QStringLiteral("Forward rotation of mandible in relation to cranial base"),
        QStringLiteral("Regular rotation of mandible in relation to cranial base"),
        QStringLiteral("Advanced position of posterior part of mandible")};
    QStringList cut;
    for (const QString& result : {QStringLiteral("188.8"), QStringLiteral("-88.8")}) {
        auto& rows = diagnosis::comparativeRowsModel();
        for (const diagnosis::ComparativeRow& r : diagnosis::comparativeRows()) {
            rows.setText(QString::fromUtf8(r.resultLabel), result);
            QString longest = r.normalString();
            for (const QString& t : {r.lowString(), r.highString()})
                if (t.size() > longest.size())
                    longest = t;
            rows.setText(QString::fromUtf8(r.diagnosisLabel), longest);
        }
        auto& zav = Forms::show<frmZav>();
        QCoreApplication::processEvents();
        cut << test::textsThatDoNotFit(zav);
        for (Report report : AllReports) {
            ReportModel& m = reportModel(report);
            for (const ReportRow& row : reportRows(report)) {
                m.setText(QString::fromUtf8(row.resultLabel), result);
                for (const QString& j : longestJudgements) {
                    m.setText(QString::fromUtf8(row.diagnosisLabel), j);
                    ReportForm* w = nullptr;
                    switch (report) {
                    case Report::Steiner: w = &Forms::get<frmSteiner>(); break;
                    case Report::Downs: w = &Forms::get<frmDowns>(); break;
                    case Report::McNamara: w = &Forms::get<frmMcNamara>(); break;
                    case Report::Ricketts: w = &Forms::get<frmRicketts>(); break;
                    }
                    w->showReport();
                    cut << test::textsThatDoNotFit(*w);
                }
            }
        }
    }
    cut.removeDuplicates();
    EXPECT_TRUE(cut.isEmpty()) << listed(cut);
}

// The help card of every landmark, each shown in its turn.
TEST_F(ResultsRoad, LandmarkCardsShowTheirTextsWhole)
{
    QStringList cut;
    for (int slot = 0; slot < 64; ++slot) {
        const QString name = RecordPunti::landmarkName(slot);
        if (name.isEmpty())
            continue;
        intake::cards::showForSlot(slot);
        QCoreApplication::processEvents();
        for (const QString& s : test::textsThatDoNotFitInVisibleWindows())
            cut << name + QStringLiteral(": ") + s;
        intake::cards::unloadAll();
    }
    EXPECT_TRUE(cut.isEmpty()) << listed(cut);
}
