#include "personal/frmTraceP.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/CodedItems.h"
#include "common/PointStoreKey.h"
#include "intake/core/AnalysisChoice.h"
#include "intake/port/ImageWindowPort.h"
#include "intake/port/IntakePort.h"
#include "patients/core/Letterhead.h"
#include "patients/core/PatientModels.h"
#include "patients/port/PatientsPort.h"
#include "personal/FrmAutori.h"
#include "personal/PersonalTexts.h"
#include "personal/core/LandmarkLibrary.h"
#include "personal/core/PointStore.h"
#include "personal/frmMisure.h"
#include "personal/frmPerRep.h"
#include "personal/frmPicturaPersonal.h"
#include "platform/Dialogs.h"
#include "tracing/core/TracingSurface.h"
#include "tracing/port/TracingPort.h"
#include "platform/Forms.h"
#include "platform/LinePrinter.h"
#include "platform/TextBinding.h"

using namespace quendra;
namespace T = quendra::personal::texts::tracing;

frmTraceP::frmTraceP()
{
    setWindowTitle(T::Caption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    Picture1 = new PictureBox(central);
    Picture1->setScaleMode(ScaleMode::Millimetres);
    Picture1->setForeColor(Qt::blue);
    Picture1->setMinimumSize(517, 509);
    Combo2 = new QComboBox(Picture1);
    Combo2->setMinimumContentsLength(30);
    Combo2->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Combo2->hide();
    Picture2 = new PictureBox(central);
    Picture3 = new PictureBox(central);
    Picture2->hide();
    Picture3->hide();

    auto* panel = new QWidget(central);
    auto* col = new QVBoxLayout(panel);
    Label198.add(1, new QLabel(panel));
    Label55.add(0, new QLabel(panel));
    Label199.add(1, new QLabel(panel));
    Label199.add(2, new QLabel(panel));
    for (QLabel* l : {Label198[1], Label55[0], Label199[1], Label199[2]})
        col->addWidget(l);
    lblName = new QLabel(panel);
    col->addWidget(lblName);
    col->addWidget(new QLabel(T::Methodology, panel));
    lblLabels.add(5, new QLabel(panel));
    lblLabels[5]->setWordWrap(true);
    col->addWidget(lblLabels[5]);
    auto* age = new QHBoxLayout;
    Label2.add(1, new QLabel(panel));
    Label4.add(1, new QLabel(panel));
    age->addWidget(new QLabel(T::Age, panel));
    age->addWidget(Label2[1]);
    age->addWidget(new QLabel(T::Years, panel));
    age->addWidget(Label4[1]);
    age->addWidget(new QLabel(T::Months, panel));
    age->addStretch(1);
    col->addLayout(age);
    col->addStretch(1);
    row->addWidget(Picture1, 1);
    row->addWidget(panel);
    setCentralWidget(central);
    showAge(Label2[1], Label4[1], patients::age());

    tbToolBar = addToolBar(T::Caption);
    tbToolBar->setMovable(false);
    QAction* tbReport = tbToolBar->addAction(T::ToolReport);
    QAction* tbPrint = tbToolBar->addAction(T::ToolPrint);
    QAction* tbForm = tbToolBar->addAction(T::ToolInputForm);
    QAction* tbRecord = tbToolBar->addAction(T::ToolHistory);
    QAction* tbFree = tbToolBar->addAction(T::ToolTracingOnly);
    connect(tbReport, &QAction::triggered, this, &frmTraceP::showReport);
    connect(tbPrint, &QAction::triggered, this, [this] {
        tbToolBar->hide();
        LinePrinter::printWindow(*this);
        tbToolBar->show();
    });
    connect(tbForm, &QAction::triggered, this, [this] {
        patients::showCard();
        Forms::hide(*this);
    });
    connect(tbRecord, &QAction::triggered, this, [this] {
        patients::positionClinicalRecord();
        patients::showClinicalRecord();
        Forms::hide(*this);
    });
    connect(tbFree, &QAction::triggered, this, [] { Dialogs::msgBox(T::NeedComparative, MsgButtons::OK); });

    QMenu* file = menuBar()->addMenu(T::File);
    connect(file->addAction(T::Find), &QAction::triggered, this, [this] {
        patients::showSearch();
        Forms::hide(*this);
    });
    connect(file->addAction(T::List), &QAction::triggered, this, [this] {
        patients::showPatientList();
        Forms::hide(*this);
    });
    connect(file->addAction(T::Menu), &QAction::triggered, this, [this] {
        patients::showStartMenu();
        Forms::hide(*this);
    });
    connect(file->addAction(T::Images), &QAction::triggered, this,
            [] { Dialogs::msgBox(T::NeedComparative, MsgButtons::OK); });
    connect(menuBar()->addAction(T::InputForm), &QAction::triggered, this, [this] {
        patients::showCard();
        Forms::hide(*this);
    });
    mnuReport = menuBar()->addAction(T::Report);
    connect(mnuReport, &QAction::triggered, this, &frmTraceP::showReport);
    mnuEditPoint = menuBar()->addAction(T::EditPoint);
    connect(mnuEditPoint, &QAction::triggered, this, &frmTraceP::editPoint);
    QMenu* del = menuBar()->addMenu(T::Delete);
    mnuDeleteAll = del->addAction(T::DeleteAll);
    connect(mnuDeleteAll, &QAction::triggered, this, &frmTraceP::deleteAllLandmarks);
    mnuEdit = menuBar()->addAction(T::Edit);
    connect(mnuEdit, &QAction::triggered, this, &frmTraceP::handToImageWindow);

    connect(Combo2, qOverload<int>(&QComboBox::activated), this, &frmTraceP::pickPoint);
    connect(Picture1, &PictureBox::mouseDown, this,
            [file](Qt::MouseButton b, Qt::KeyboardModifiers, double, double) {
                if (b == Qt::RightButton)
                    file->popup(QCursor::pos());
            });
    connect(Picture1, &PictureBox::mouseMove, this,
            [](Qt::MouseButtons, Qt::KeyboardModifiers, double, double) { patients::unloadMagnifier(); });
    connect(Picture1, &PictureBox::dblClick, this, [this](Qt::MouseButton) { showReport(); });

    resize(760, 552);
    connect(&patients::Letterhead::instance(), &patients::Letterhead::changed, this,
            &frmTraceP::showLetterhead);
    showLetterhead();

    patients::unloadMagnifier();
    // a built-in analysis chosen on the methodology dialog names the tracing form's method
    switch (intake::analysisChoice().chosen().value_or(intake::Analysis::Personal)) {
    case intake::Analysis::Ricketts:
        tracing::tracingSurface().setMethod(T::MethodRicketts);
        break;
    case intake::Analysis::Downs:
        tracing::tracingSurface().setMethod(T::MethodDowns);
        break;
    case intake::Analysis::Steiner:
        tracing::tracingSurface().setMethod(T::MethodSteiner);
        break;
    case intake::Analysis::McNamara:
        tracing::tracingSurface().setMethod(T::MethodMcNamara);
        break;
    case intake::Analysis::Comparative:
    case intake::Analysis::Personal:
        break;
    }
    intake::unloadLandmarkCards();
}

void frmTraceP::setPatient(qint64 id, const QString& name)
{
    m_patient = id;
    lblName->setText(name);
}

void frmTraceP::onActivate()
{
    patients::unloadMagnifier();
    showLetterhead();
}

void frmTraceP::onDeactivate()
{
    // one patient per session: leaving this window never changes the current patient
    Combo2->hide();
}

void frmTraceP::closeEvent(QCloseEvent* event)
{
    event->ignore();
    patients::showStartMenu();
    Forms::hide(*this);
}

void frmTraceP::showLetterhead()
{
    auto& head = patients::Letterhead::instance();
    Label198[1]->setText(head.line(1));
    Label55[0]->setText(head.line(2));
    Label199[1]->setText(head.line(3));
    Label199[2]->setText(head.line(4));
}

void frmTraceP::showReport()
{
    Forms::show<frmPerRep>();
    Forms::hide(*this);
}

void frmTraceP::editPoint()
{
    Combo2->clear();
    QStringList entries;
    for (const QString& e : personal::landmarkEntries().value_or(QStringList())) {
        const qint64 code = codeFromEntry(e).value_or(0);
        const QString name = e.left(e.size() - QString::number(code).size()).trimmed();
        entries << codedEntry(name, 17, code);
    }
    entries.sort();
    Combo2->addItems(entries);
    Combo2->setCurrentIndex(-1);
    Combo2->show();
    Combo2->setFocus();
    if (auto* asking = Forms::ifLoaded<frmPicturaPersonal>()) {
        asking->cboX->clear();
        asking->cboY->clear();
    }
}

void frmTraceP::pickPoint(int index)
{
    if (index < 0 || m_patient <= 0)
        return;
    const qint64 code = codeFromEntry(Combo2->itemText(index)).value_or(0);
    personal::PointStore store;
    const qint64 key = pointStoreKey(m_patient, code);
    if (!store.contains(key)) {
        Dialogs::msgBox(T::PickError, MsgButtons::OK);
        return;
    }
    if (!store.remove(key)) {
        Dialogs::msgBox(store.lastError(), MsgButtons::OK, MsgIcon::Critical);
        return;
    }
    auto& autori = Forms::get<FrmAutori>();
    autori.enterRunMode();
    Forms::show(autori);
    Forms::hide(*this);
}

void frmTraceP::deleteAllLandmarks()
{
    if (Dialogs::msgBox(T::AskDeleteAll, MsgButtons::YesNo, MsgIcon::None, personal::texts::AttentionTitle) !=
        MsgResult::Yes)
        return;
    patients::hideCard();
    Forms::get<frmMisure>().CANCELLAPUNTIPERSONAL();
}

void frmTraceP::handToImageWindow()
{
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setImage(Picture1->composite());
    imagewindow::showWithClipboardPicture();
    const auto& p = patients::currentPatient();
    imagewindow::showForPatient(p.firstName(), p.surname(), QString::number(m_patient), true);
    Forms::hide(*this);
}
