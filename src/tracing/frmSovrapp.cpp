#include "tracing/frmSovrapp.h"

#include <QMenuBar>

#include "intake/port/IntakePort.h"
#include "patients/core/PatientModels.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsPort.h"
#include "platform/DataControl.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/TwipsLayout.h"
#include "tracing/TracingTexts.h"
#include "tracing/TracingWiring.h"
#include "tracing/core/SuperimpositionColour.h"
#include "tracing/core/TracingCopies.h"
#include "tracing/core/WorkingTracing.h"
#include "tracing/frmTrace.h"

using namespace quendra;
namespace texts = quendra::tracing::texts;

namespace {

// The buttons are a little wider than the dialog's design (1215 twips), so that the longest
// caption, "Sa&ve first tracing", shows whole in the installed sans-serif family.
constexpr int kButtonWidth = 1365;

QPushButton* button(QWidget* parent, const QString& caption, int left, int top)
{
    auto* b = new QPushButton(caption, parent);
    b->setGeometry(twipsToPx(left), twipsToPx(top), twipsToPx(kButtonWidth), twipsToPx(495));
    return b;
}

}  // namespace

frmSovrapp::frmSovrapp()
{
    setWindowTitle(texts::sovrappCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* body = new QWidget(this);
    cmdColor = button(body, texts::selectColour, 480, 480);
    CmdCerca = button(body, texts::findTracing, 480, 1080);
    TextID = new QLineEdit(body);
    TextID->setGeometry(twipsToPx(480), twipsToPx(1860), twipsToPx(615), twipsToPx(315));
    TextID->setEnabled(false);
    CommandOK = button(body, texts::showTracing, 2280, 480);
    CommandOK->setDefault(true);
    CommandBlocca = button(body, texts::saveFirstTracing, 2280, 1080);
    Command3 = button(body, texts::cancel, 2280, 1680);
    Label2 = placeLabel(body, {}, 240, 0, 3600);
    mnuinfo = menuBar()->addAction(texts::infoMenu);
    setCentralWidget(body);
    setFixedSize(twipsToPx(3960), twipsToPx(2625));

    connect(cmdColor, &QPushButton::clicked, this, &frmSovrapp::cmdColor_Click);
    connect(CmdCerca, &QPushButton::clicked, this, &frmSovrapp::CmdCerca_Click);
    connect(CommandOK, &QPushButton::clicked, this, &frmSovrapp::CommandOK_Click);
    connect(CommandBlocca, &QPushButton::clicked, this, &frmSovrapp::BloccaTracciato);
    connect(Command3, &QPushButton::clicked, this, &frmSovrapp::Command3_Click);
    connect(mnuinfo, &QAction::triggered, this, &frmSovrapp::mnuinfo_Click);
    // "Show &Tracing" is usable whenever the form holds an ID, whoever wrote it and whenever the
    // form was activated.
    connect(TextID, &QLineEdit::textChanged, this, &frmSovrapp::enableShowTracing);
    enableShowTracing();
    patientBinding = new patients::PatientBinding(this, [this](qint64) {
        tracing::FrmPuntiTer().unload();
        TextID->clear();
        Label2->clear();
        patientBinding->unbind();
        Forms::hide(*this);
    });
}

void frmSovrapp::onLoad()
{
    // over the right-hand part of the tracing form
    move(twipsToPx(7700), twipsToPx(4450));
}

void frmSovrapp::onActivate()
{
    enableShowTracing();
}

void frmSovrapp::onUnload(bool&)
{
    // the record, its name line (with the window) and the colour are forgotten
    tracing::superimpositionColour().reset();
}

void frmSovrapp::enableShowTracing()
{
    CommandOK->setEnabled(!TextID->text().isEmpty());
}

void frmSovrapp::cmdColor_Click()
{
    const QColor initial = tracing::superimpositionColour().colour().value_or(QColor(Qt::black));
    const ColorDialogResult r = Dialogs::color(initial);
    if (!r.accepted)
        return;
    tracing::superimpositionColour().choose(r.color);
}

void frmSovrapp::CmdCerca_Click()
{
    patients::showTracingSearch();
}

void frmSovrapp::CommandOK_Click()
{
    frmTrace& trace = Forms::get<frmTrace>();
    trace.Label2Click->show();
    trace.LabelClickBis->show();
    Forms::hide(*this);
    Forms::show(trace);
    trace.bringPicDisToFront();
}

void frmSovrapp::BloccaTracciato()
{
    tracing::syncWorkingTracing();
    tracing::TracingCopy& frozen = tracing::FrmPuntiTer();
    const tracing::TracingCopy& working = tracing::FrmPuntiBis();
    frozen.setPoints(tracing::frozenFrom(working.points(), frozen.points()), working.patientId());
}

void frmSovrapp::Command3_Click()
{
    // the patient card, the digitising form and the landmark record back on the tracing form's
    // patient (a double click on another record may have moved them)
    const QString id = Forms::get<frmTrace>().txtFields[9]->text().trimmed();
    if (!id.isEmpty()) {
        CurrentPatient::makeCurrent(id);
        intake::positionRadiographOn(id);
        intake::positionLandmarksOn(id);
    }
    Forms::hide(*this);
}

void frmSovrapp::mnuinfo_Click()
{
    Dialogs::msgBox(texts::sovrappHelp);
}
