#include "intake/IntakeNeighbours.h"

#include <QComboBox>

#include "analyses/frmDowns.h"
#include "analyses/frmFine.h"
#include "analyses/frmMcNamara.h"
#include "analyses/frmRicketts.h"
#include "analyses/frmSteiner.h"
#include "diagnosis/frmZav.h"
#include "intake/core/PointStoreCopy.h"
#include "patients/CurrentPatient.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmInizio.h"
#include "patients/frmLente.h"
#include "patients/frmScheda.h"
#include "patients/frmSetup.h"
#include "personal/FrmAutori.h"
#include "personal/frmMisure.h"
#include "personal/frmPicturaPersonal.h"
#include "personal/frmTraceP.h"
#include "platform/DataControl.h"
#include "platform/Forms.h"
#include "tracing/frmTrace.h"

namespace quendra::intake::neighbours {

QString currentPatientId()
{
    return CurrentPatient::idText();
}

QString birthDateText()
{
    return CurrentPatient::birthDate();
}

QString xrayDateText()
{
    return CurrentPatient::xrayDate();
}

bool positionOnCurrentPatient(DataControl& data)
{
    return CurrentPatient::positionOn(data);
}

void showPatientCard()
{
    Forms::show<frmScheda>();
}

void hidePatientCard()
{
    if (auto* card = Forms::ifLoaded<frmScheda>())
        Forms::hide(*card);
}

void showStartMenu()
{
    Forms::show<frmInizio>();
}

void chooseWorkingCalibration()
{
    auto& setup = Forms::get<frmSetup>();
    CurrentPatient::positionOn(*setup.Data1);
    // The patient's own factor is bound to the patient row: filled from the usual one, it becomes
    // the patient's stored factor.
    if (setup.TextQuestaAnalisi->text().isEmpty())
        setup.TextQuestaAnalisi->setText(setup.TextAbituale->text());
    if (!setup.TextQuestaAnalisi->text().isEmpty())
        setup.TextTaratura->setText(setup.TextQuestaAnalisi->text());
}

void writeAge(const QString& years, const QString& months)
{
    auto& card = Forms::get<frmScheda>();
    card.Label2->setText(years);
    card.Label4->setText(months);
    // The same copies the card writes, and the personal tracing form's, which only this road fills.
    card.writeAgeCopies(years, months);
    auto& traceP = Forms::get<frmTraceP>();
    traceP.Label2[1]->setText(years);
    traceP.Label4[1]->setText(months);
}

void showResultsHub()
{
    Forms::show<frmFine>();
}

void setHubThumbnail(const QImage& picture)
{
    // The hub takes the radiograph afresh whenever it comes forward; a hub not yet loaded needs
    // nothing now.
    if (auto* hub = Forms::ifLoaded<frmFine>())
        hub->Image1->setPicture(picture);
}

void showMagnifier()
{
    Forms::show<frmLente>().move(100 / 15, 1000 / 15);
}

void unloadMagnifier()
{
    Forms::unload<frmLente>();
}

void startPersonalRoad(const QImage& radiograph)
{
    auto& personal = Forms::get<frmPicturaPersonal>();
    personal.Picture1->setPicture(radiograph);

    auto& trace = Forms::get<frmTrace>();
    CurrentPatient::positionOn(*trace.Data1);
    trace.PicDis->clearPicture();
    trace.Picture1->raise();
    trace.Picture1->setPicture(radiograph);

    // The method list in run mode: the editing controls hidden, the run command and the list of
    // methods shown.
    auto& autori = Forms::show<FrmAutori>();
    for (QWidget* w : {static_cast<QWidget*>(autori.List1), static_cast<QWidget*>(autori.List2),
                       static_cast<QWidget*>(autori.Command1), static_cast<QWidget*>(autori.Command2),
                       static_cast<QWidget*>(autori.cmdAdd), static_cast<QWidget*>(autori.cmdDelete),
                       static_cast<QWidget*>(autori.Command7), static_cast<QWidget*>(autori.Text1)})
        w->setVisible(false);
    autori.Data1->setVisible(false);
    for (QWidget* w : {static_cast<QWidget*>(autori.Command8), static_cast<QWidget*>(autori.Label1),
                       static_cast<QWidget*>(autori.Label2), static_cast<QWidget*>(autori.Combo2)})
        w->setVisible(true);

    personal.cboX->clear();
    personal.cboY->clear();

    // Every method name once, in alphabetical order.
    autori.Combo2->clear();
    autori.Data1->MoveLast();
    const int n = autori.Data1->RecordCount();
    for (int i = 0; i < n; ++i) {
        if (autori.Data1->EOF_())
            autori.Data1->MoveFirst();
        autori.Combo2->addItem(autori.Text1->text());
        autori.Data1->MoveNext();
    }
    autori.Combo2->model()->sort(0);

    auto& traceP = Forms::get<frmTraceP>();
    traceP.Label2[1]->setText(CurrentPatient::ageYears());
    traceP.Label4[1]->setText(CurrentPatient::ageMonths());
}

PointStoreRows& pointStore()
{
    // The point store through the measure editor's data control and its row buffer.
    struct MisureRows : PointStoreRows {
        bool contains(qint64 key) override
        {
            auto& m = Forms::get<frmMisure>();
            return m.DataXY->FindFirst(QStringLiteral("ID"), key) && !m.DataXY->NoMatch();
        }
        void add(qint64 key, const QString& x, const QString& y) override
        {
            auto& m = Forms::get<frmMisure>();
            if (!m.DataXY->AddNew())
                return;
            m.TextX->setText(x);
            m.TextY->setText(y);
            m.TextID->setText(QString::number(key));
            m.DataXY->Update();
        }
    };
    static MisureRows rows;
    return rows;
}

}  // namespace quendra::intake::neighbours
