#include "personal/FrmAutori.h"

#include <QEvent>
#include <QFile>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QProgressDialog>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "intake/port/IntakePort.h"
#include "patients/port/PatientsPort.h"
#include "patients/port/ProgramEnd.h"
#include "personal/MethodFileStore.h"
#include "personal/PersonalTexts.h"
#include "personal/core/LandmarkLibrary.h"
#include "personal/core/MethodFiles.h"
#include "common/PointStoreKey.h"
#include "personal/core/PersonalData.h"
#include "personal/FRMCOPRE.h"
#include "personal/frmMisure.h"
#include "personal/frmPerRep.h"
#include "personal/frmPicturaPersonal.h"
#include "personal/frmTraceP.h"
#include "personal/core/MethodRun.h"
#include "patients/core/PatientModels.h"
#include "patients/core/StoredCalibration.h"
#include "platform/CommandWait.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/TextLabel.h"

using namespace quendra;
namespace T = quendra::personal::texts;
namespace A = quendra::personal::texts::methods;

namespace {

// Sorted as a sorted list sorts: without regard to case.
void sortEntries(QStringList& entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
}

}  // namespace

FrmAutori::FrmAutori()
{
    setWindowTitle(A::Caption);
    setWindowIcon(patients::cardIcon());
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    auto* body = new QWidget(this);

    Data1 = new DataControl(this);
    Data1->setRecordSource(QStringLiteral("Autori"));
    Data1->setCaption(A::Scroll);

    Text1 = new QLineEdit(body);
    lblName = new TextLabel(A::NameLabel, body);
    Label1 = new TextLabel(A::NameLabel, body);
    Label2 = new TextLabel(A::ListLabel, body);
    Combo2 = new QComboBox(body);
    Combo2->setMinimumContentsLength(30);
    Combo2->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Combo1 = new DropDownCombo(body);
    Combo1->setMinimumContentsLength(40);
    Combo1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Combo1->beforePopup = [this] { Combo1_DropDown(); };

    List1 = new QListWidget(body);
    List2 = new QListWidget(body);
    for (QListWidget* l : {List1, List2})
        l->setMinimumSize(340, 260);
    List1->installEventFilter(this);

    Command1 = new QPushButton(A::Add, body);
    Command2 = new QPushButton(A::Remove, body);
    cmdAdd = new QPushButton(A::New, body);
    cmdDelete = new QPushButton(A::Delete, body);
    Command7 = new QPushButton(A::Load, body);
    Command3 = new QPushButton(A::Ok, body);
    Command8 = new QPushButton(A::Run, body);
    Command8->setIcon(QIcon::fromTheme(QStringLiteral("system-run")));

    Data1->bind(QStringLiteral("Nome"), Text1);

    auto* names = new QGridLayout();
    names->addWidget(lblName, 0, 0);
    names->addWidget(Text1, 0, 1);
    names->addWidget(Label1, 1, 0);
    names->addWidget(Combo2, 1, 1);
    names->addWidget(Label2, 2, 0);
    names->addWidget(Combo1, 2, 1);

    auto* arrows = new QVBoxLayout();
    arrows->addStretch(1);
    arrows->addWidget(Command1);
    arrows->addWidget(Command2);
    arrows->addStretch(1);

    auto* lists = new QHBoxLayout();
    lists->addWidget(List1, 1);
    lists->addLayout(arrows);
    lists->addWidget(List2, 1);

    auto* commands = new QHBoxLayout();
    for (QPushButton* b : {cmdAdd, cmdDelete, Command7})
        commands->addWidget(b);
    commands->addStretch(1);
    commands->addWidget(Command8);
    commands->addWidget(Command3);

    navigator = Data1->createNavigator(body);
    auto* col = new QVBoxLayout(body);
    col->addLayout(names);
    col->addLayout(lists, 1);
    col->addLayout(commands);
    col->addWidget(navigator);
    setCentralWidget(body);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(List2, &QListWidget::itemDoubleClicked, this, [this] { List2_DblClick(); });
    connect(Combo2, qOverload<int>(&QComboBox::activated), this, [this](int i) { Combo2_Click(i); });
    connect(Data1, &DataControl::Reposition, this, [this] { List2->clear(); });
    connect(Data1, &DataControl::Validate, this,
            [this](DataControl::Action action, bool* cancel) { onValidate(action, cancel); });
    connect(Data1, &DataControl::Error, this, [](int number, const QString& description) {
        // a refused name was told already
        if (number != DataError::ActionCancelled)
            Dialogs::msgBox(QStringLiteral("Error:") + description, MsgButtons::OK);
    });

    enterEditMode();
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

// Each mode has the size of the controls it shows, centred where the window was.
void FrmAutori::fitToMode()
{
    const QPoint centre = geometry().center();
    centralWidget()->layout()->invalidate();
    centralWidget()->layout()->activate();
    layout()->invalidate();
    layout()->activate();
    setFixedSize(sizeHint());
    move(pos() + centre - geometry().center());
}

// ---- modes ---------------------------------------------------------------------------------

void FrmAutori::showMode(bool run)
{
    m_runMode = run;
    for (QWidget* w : {static_cast<QWidget*>(List1), static_cast<QWidget*>(List2),
                       static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command2),
                       static_cast<QWidget*>(cmdAdd), static_cast<QWidget*>(cmdDelete),
                       static_cast<QWidget*>(Command7), static_cast<QWidget*>(Text1),
                       static_cast<QWidget*>(lblName), navigator})
        w->setVisible(!run);
    Data1->setVisible(!run);
    for (QWidget* w : {static_cast<QWidget*>(Combo2), static_cast<QWidget*>(Command8),
                       static_cast<QWidget*>(Label1)})
        w->setVisible(run);
    Label2->setVisible(true);
    fitToMode();
}

void FrmAutori::enterEditMode()
{
    showMode(false);
    List1->clear();
}

void FrmAutori::enterRunMode()
{
    showRunControls();
    Combo2->clear();
    QString error;
    std::optional<QStringList> names = personal::methodNames(&error);
    if (!names) {
        Dialogs::msgBox(QStringLiteral("Error:") + error, MsgButtons::OK);
        names = QStringList();
    }
    sortEntries(*names);
    Combo2->addItems(*names);
    Combo2->setCurrentIndex(-1);
    Combo1->clear();
    m_chosen = 0;
}

void FrmAutori::showRunControls()
{
    showMode(true);
}

void FrmAutori::fillAllMeasures()
{
    List1->clear();
    QStringList entries;
    for (const personal::MeasureRef& m : personal::allMeasures().value_or(std::vector<personal::MeasureRef>()))
        entries << personal::methodEntry(m.description, m.id);
    sortEntries(entries);
    List1->addItems(entries);
}

// ---- the method's list ---------------------------------------------------------------------

QStringList FrmAutori::methodEntries() const
{
    QStringList entries;
    for (int i = 0; i < List2->count(); ++i)
        entries << List2->item(i)->text();
    return entries;
}

void FrmAutori::loadMethodList()
{
    const QString name = Text1->text().trimmed();
    if (name.isEmpty())
        return;
    List2->clear();
    QString error;
    const std::optional<QStringList> entries = personal::readMethodFile(name, &error);
    if (!entries) {
        Dialogs::msgBox(QStringLiteral("Error:") + error, MsgButtons::OK);
        return;
    }
    List2->addItems(*entries);
}

void FrmAutori::fillListFromFile(const QString& name)
{
    Combo1->clear();
    if (!QFile::exists(personal::methodFilePath(name))) {
        Dialogs::msgBox(A::NoMeasuresFor + QStringLiteral("  ") + name, MsgButtons::OK);
        return;
    }
    QString error;
    const std::optional<QStringList> entries = personal::readMethodFile(name, &error);
    if (!entries) {
        Dialogs::msgBox(QStringLiteral("Error:") + error, MsgButtons::OK);
        return;
    }
    Combo1->addItems(*entries);
}

bool FrmAutori::writeMethodList()
{
    const QString name = Text1->text().trimmed();
    if (!personal::storeMethodFile(name, methodEntries()))
        return false;
    Combo1->clear();
    Combo1->addItems(personal::readMethodFile(name).value_or(QStringList()));
    return true;
}

// ---- name checks ---------------------------------------------------------------------------

// The name is the name of the method's file: a name that is no file name, or another method's,
// is refused when the method is written, and the window stays on it.
void FrmAutori::onValidate(DataControl::Action action, bool* cancel)
{
    if (action == DataControl::Action::Delete || Data1->editMode() == DataControl::EditMode::None)
        return;
    const bool isNew = Data1->editMode() == DataControl::EditMode::AddNew;
    if (isNew && Text1->text().trimmed().isEmpty() && Text1->text().isEmpty())
        return;  // a new method nobody named is dropped
    const qint64 own = isNew ? 0 : Data1->value(QStringLiteral("ID")).toLongLong();
    QString error;
    const auto problem = personal::checkMethodNameInTable(Text1->text(), own, &error);
    if (!problem) {
        Dialogs::msgBox(QStringLiteral("Error:") + error, MsgButtons::OK);
        *cancel = true;
        return;
    }
    if (*problem != personal::MethodNameProblem::None) {
        Dialogs::msgBox(personal::methodNameProblemText(*problem), MsgButtons::OK);
        *cancel = true;
    }
}

// ---- events and commands -------------------------------------------------------------------

void FrmAutori::onActivate()
{
    if (!m_runMode)
        loadMethodList();
}

void FrmAutori::List1_GotFocus()
{
    loadMethodList();
}

void FrmAutori::Command7_Click()
{
    loadMethodList();
}

// A name typed while no method is shown names nothing yet: the user is told to make one first.
bool FrmAutori::noMethodShown()
{
    if (Data1->hasCurrentRecord() || Data1->editMode() == DataControl::EditMode::AddNew)
        return false;
    Dialogs::msgBox(A::NeedNew, MsgButtons::OK);
    return true;
}

void FrmAutori::Command1_Click()
{
    QListWidgetItem* chosen = List1->currentItem();
    if (Text1->text().trimmed().isEmpty() || !chosen || !chosen->isSelected())
        return;
    if (noMethodShown())
        return;
    // the method is a row before it is a file: a name that cannot be kept stops here
    if (!Data1->UpdateRecord())
        return;
    List2->addItem(chosen->text());
    if (!writeMethodList())
        delete List2->takeItem(List2->count() - 1);  // the list stays what the file holds
}

void FrmAutori::Command2_Click()
{
    QListWidgetItem* chosen = List2->currentItem();
    if (!chosen || !chosen->isSelected() || Text1->text().trimmed().isEmpty())
        return;
    if (noMethodShown())
        return;
    if (!Data1->UpdateRecord())
        return;
    const int row = List2->row(chosen);
    QListWidgetItem* taken = List2->takeItem(row);
    if (!writeMethodList()) {
        List2->insertItem(row, taken);  // the list stays what the file holds
        return;
    }
    delete taken;
}

void FrmAutori::List2_DblClick()
{
    if (!List2->currentItem())
        return;
    // a measure deleted since it was added to the method: said, and the editor is not opened
    const QString entry = List2->currentItem()->text();
    const std::optional<qint64> id = personal::measureIdFromEntry(entry);
    QString error;
    if (!id || !personal::readMeasure(*id, &error)) {
        Dialogs::msgBox(error.isEmpty() ? A::NoSuchMeasure + QStringLiteral("  ") + entry
                                        : QStringLiteral("Error:") + error,
                        MsgButtons::OK);
        return;
    }
    // the measure editor opens on the measure chosen here
    Forms::show<frmMisure>();
    Forms::hide(*this);
}

void FrmAutori::Combo1_DropDown()
{
    if (m_runMode) {
        if (Combo2->currentText().isEmpty()) {
            Dialogs::msgBox(A::NoSelection, MsgButtons::OK);
            return;
        }
        if (m_chosen == 0) {
            Combo1->clear();
            return;  // the name chosen is no method's: told when it was chosen
        }
        fillListFromFile(Combo2->currentText().trimmed());
        return;
    }
    const QString name = Text1->text().trimmed();
    if (name.isEmpty()) {
        Dialogs::msgBox(A::NeedName, MsgButtons::OK);
        Combo2->clear();
        return;
    }
    fillListFromFile(name);
}

// The method is found by its name as a bound value, so any character of a name is just a
// character; a name that is no method's leaves no method chosen, never the one chosen before.
void FrmAutori::Combo2_Click(int index)
{
    m_chosen = 0;
    Combo1->clear();
    if (index < 0)
        return;
    const QString name = Combo2->itemText(index).trimmed();
    QString error;
    const std::optional<qint64> id = personal::findMethod(name, &error);
    if (!id) {
        Dialogs::msgBox(QStringLiteral("Error:") + error, MsgButtons::OK);
        return;
    }
    if (*id == 0 || !Data1->seekKey(*id)) {
        Dialogs::msgBox(A::NoSuchMethod + QStringLiteral("  ") + name, MsgButtons::OK);
        return;
    }
    m_chosen = *id;
}

void FrmAutori::cmdAdd_Click()
{
    if (!Data1->AddNew())
        return;
    List2->clear();
    Text1->setFocus();
}

void FrmAutori::cmdDelete_Click()
{
    if (Dialogs::msgBox(T::AskDelete + QStringLiteral("  ") + Text1->text(), MsgButtons::YesNo, MsgIcon::None,
                        T::AttentionTitle) != MsgResult::Yes)
        return;
    if (Data1->editMode() == DataControl::EditMode::AddNew) {
        Data1->CancelUpdate();
        return;
    }
    if (!Data1->Delete())
        return;
    // the method file stays in the folder
    Data1->MoveLast();
    if (Data1->EOF_() && Data1->RecordCount() > 0)
        Data1->MovePrevious();
    if (Data1->RecordCount() == 0)
        Dialogs::msgBox(T::EmptyTable, MsgButtons::OK, MsgIcon::Information, T::EmptyTableTitle);
}

void FrmAutori::Command3_Click()
{
    // moving saves what was typed; a name that cannot be kept keeps the user here
    if (Data1->RecordCount() > 0 && !Data1->MoveFirst())
        return;
    Forms::hide(*this);
    patients::showStartMenu();
}

void FrmAutori::onUnload(bool& cancel)
{
    if (programEnding()) {
        Data1->unload();
        return;
    }
    if (Data1->hasCurrentRecord() || Data1->editMode() == DataControl::EditMode::AddNew) {
        if (!Data1->UpdateRecord()) {
            cancel = true;
            return;
        }
    }
    cancel = true;
    Forms::hide(*this);
    patients::showStartMenu();
}

bool FrmAutori::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == List1 && event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            List1_GotFocus();
    }
    return Form::eventFilter(watched, event);
}

// ---- the run -------------------------------------------------------------------------------

void FrmAutori::Command8_Click()
{
    const QString name = Combo2->currentText().trimmed();
    if (name.isEmpty())
        return;
    auto& patient = patients::currentPatient();
    const qint64 patientId = patient.id();
    if (!pointStorePatientFits(patientId)) {
        Dialogs::msgBox(pointStorePatientRefused(patientId), MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    // closing the digitising form shows the card, which the run then hides
    intake::closeDigitising();
    patients::hideCard();
    auto& asking = Forms::get<frmPicturaPersonal>();
    auto& trace = Forms::get<frmTraceP>();
    auto& report = Forms::get<frmPerRep>();
    const auto& age = patients::age();
    report.startReport({name, patient.xrayDate(), patient.firstName(), patient.surname(),
                        age.yearsText(), age.monthsText(), patientId});
    trace.lblLabels[5]->setText(name);
    trace.setPatient({patientId, patient.firstName(), patient.surname(), patient.birthDate(), patient.xrayDate()});
    trace.Picture1->setPicture(asking.Picture1->picture());
    trace.Picture1->cls();

    personal::PointStore store;
    // the factor chosen for this patient, or its stored one; without either the calibrated
    // measures say so, one by one
    personal::MethodRun run(patientId, patients::factorFor(patientId), store, asking);
    // a blank cover over the other windows while the points are asked for
    auto& cover = Forms::get<FRMCOPRE>();
    Forms::show(cover);
    // a long method shows how far the run has come and can be stopped
    // the method's name is the user's: its label is plain, as every label of the program
    QProgressDialog progress(&cover);
    progress.setLabel(new TextLabel(A::Running + QStringLiteral("  ") + name));
    progress.setCancelButtonText(A::Stop);
    progress.setRange(0, 1);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(1000);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    run.setProgress([&progress](qint64 done, qint64 total) {
        progress.setMaximum(int(std::min<qint64>(total, std::numeric_limits<int>::max())));
        progress.setValue(int(std::min<qint64>(done, progress.maximum())));
        return !progress.wasCanceled();
    });
    // The windows of the run, held across its waits: the run is one command's wait (only its
    // progress box and the asking window take input; a close box anywhere stops it), so none of
    // them is freed before it ends, and one that went meanwhile ends the run as cancelled.
    const FormHandle<FrmAutori> self(*this);
    const FormHandle<frmPicturaPersonal> askingKept(asking);
    const FormHandle<frmTraceP> traceKept(trace);
    const FormHandle<frmPerRep> reportKept(report);
    const FormHandle<FRMCOPRE> coverKept(cover);
    personal::MethodRunResult result;
    {
        CommandWait wait(&progress, [&progress] { progress.cancel(); });
        result = run.run(name);
    }
    progress.close();
    using Status = personal::MethodRunResult::Status;
    // "&End" in the asking window unloads every window: nothing of them is touched then
    if (programEnding())
        return;
    if (!self || !askingKept || !traceKept || !reportKept || !coverKept) {
        if (FRMCOPRE* still = coverKept.get())
            Forms::hide(*still);
        return;
    }
    Forms::hide(cover);
    if (result.status == Status::Stopped)
        return;
    if (result.status == Status::NoMethodFile) {
        Dialogs::msgBox(result.error, MsgButtons::OK);
        return;
    }
    if (result.status == Status::Failed) {
        Dialogs::msgBox(QStringLiteral("Error:") + result.error, MsgButtons::OK, MsgIcon::Critical);
        return;
    }
    for (const QString& message : result.messages) {
        // the first line with the critical icon, the measure named in a second message
        const QStringList parts = message.split(QLatin1Char('\n'));
        Dialogs::msgBox(parts.value(0), MsgButtons::OK, MsgIcon::Critical);
        if (parts.size() > 1)
            Dialogs::msgBox(parts.mid(1).join(QLatin1Char('\n')), MsgButtons::OK);
    }
    trace.Picture1->replay(result.drawing);
    report.addLines(result.lines);
    Forms::show(trace);
    Forms::hide(*this);
}
