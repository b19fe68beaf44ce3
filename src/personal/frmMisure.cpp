#include "personal/frmMisure.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsPort.h"
#include "patients/port/ProgramEnd.h"
#include "personal/FrmAutori.h"
#include "personal/PersonalTexts.h"
#include "personal/core/LandmarkLibrary.h"
#include "personal/core/PersonalData.h"
#include "personal/core/PointStore.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/TextLabel.h"

using namespace quendra;
namespace T = quendra::personal::texts;
namespace M = quendra::personal::texts::measures;

namespace {

// Sorted as a sorted list sorts: without regard to case.
void sortMeasureEntries(QStringList& entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
}

QComboBox* editableCombo(QWidget* parent, int contents)
{
    auto* c = new QComboBox(parent);
    c->setEditable(true);
    // typed text is the field's value; it never becomes an entry of the list
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumContentsLength(contents);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

// The focus comes back to a point box when its window is activated again (after the message of its
// own check, too): only the user's move into the box is checked.
bool isPointCheckReason(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

void setTextIfDifferent(QLineEdit* e, const QString& text)
{
    if (e->text() != text)
        e->setText(text);
}

void setTextIfDifferent(QComboBox* c, const QString& text)
{
    if (c->currentText() != text)
        c->setEditText(text);
}

}  // namespace

frmMisure::frmMisure()
{
    setWindowTitle(M::Caption);
    setWindowIcon(patients::cardIcon());
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);

    m_background = new QWidget(this);
    m_background->setMouseTracking(true);
    m_background->installEventFilter(this);

    Data1 = new DataControl(this);
    Data1->setRecordSource(QStringLiteral("Misure"));
    DataXY = new DataControl(this);
    DataXY->setRecordSource(QStringLiteral("TuttiPunti"));
    DataXY->setCaption(QStringLiteral("DataXY"));
    DataXY->setVisible(false);

    TextID = new QLineEdit(m_background);
    TextX = new QLineEdit(m_background);
    TextY = new QLineEdit(m_background);
    Text2 = new QLineEdit(m_background);
    for (QLineEdit* e : {TextID, TextX, TextY, Text2})
        e->hide();

    Combo9 = editableCombo(m_background, 60);
    Combo9->setEditText(M::PickerText);

    for (int i : {0, 5, 6, 7, 8, 9, 11, 12, 13, 14})
        txtFields.add(i, new QLineEdit(m_background));
    txtFields[0]->setReadOnly(true);
    txtFields[5]->setMaxLength(100);
    for (int i : {6, 7, 9})
        txtFields[i]->setMaxLength(50);
    for (int i : {11, 12, 13})
        txtFields[i]->setMaxLength(100);
    txtFields[8]->hide();
    txtFields[14]->hide();

    Combo1 = editableCombo(m_background, 34);
    Combo2 = editableCombo(m_background, 34);
    Combo3 = editableCombo(m_background, 34);
    Combo4 = editableCombo(m_background, 34);
    Combo8 = editableCombo(m_background, 34);
    Combo5 = editableCombo(m_background, 34);
    Combo5->addItems(personal::measureKinds());
    Combo7 = editableCombo(m_background, 34);
    Combo7->addItems(personal::constructionKinds());
    Combo6 = editableCombo(m_background, 12);
    Combo6->addItems(personal::colourNames());
    for (QComboBox* c : {Combo1, Combo2, Combo3})
        c->installEventFilter(this);

    Frame1 = new QGroupBox(M::EditFrame, m_background);
    chkFields.add(0, new QCheckBox(M::Multiply, Frame1));
    chkFields.add(1, new QCheckBox(M::Divide, Frame1));
    chkFields.add(2, new QCheckBox(M::Add, Frame1));
    chkFields.add(3, new QCheckBox(M::Subtract, Frame1));
    chkFields.add(4, new QCheckBox(M::DrawNothing, m_background));
    chkFields.add(5, new QCheckBox(M::NoLabel.arg(1), m_background));
    chkFields.add(6, new QCheckBox(M::NoLine2, m_background));
    chkFields.add(7, new QCheckBox(M::NoLine1, m_background));
    chkFields.add(8, new QCheckBox(M::NoLabel.arg(2), m_background));
    chkFields.add(9, new QCheckBox(M::NoLabel.arg(3), m_background));
    chkFields.add(10, new QCheckBox(M::NoLabel.arg(4), m_background));
    for (int i = 4; i <= 10; ++i)
        chkFields[i]->setLayoutDirection(Qt::RightToLeft);

    cmdAdd = new QPushButton(M::New, m_background);
    cmdDelete = new QPushButton(M::Delete, m_background);
    Command2 = new QPushButton(M::DoNotSave, m_background);
    Command5 = new QPushButton(M::Analysis, m_background);

    // ---- bindings
    Data1->bind(QStringLiteral("ID"), txtFields[0]);
    Data1->bind(QStringLiteral("Dicitura"), txtFields[5]);
    Data1->bind(QStringLiteral("Function"), Combo5);
    Data1->bind(QStringLiteral("Punto1"), Combo1);
    Data1->bind(QStringLiteral("Punto2"), Combo2);
    Data1->bind(QStringLiteral("Punto3"), Combo3);
    Data1->bind(QStringLiteral("Punto4"), Combo4);
    Data1->bind(QStringLiteral("PuntoCostruito"), Combo8);
    Data1->bind(QStringLiteral("Spessore"), Combo7);
    Data1->bind(QStringLiteral("Colore"), Combo6);
    Data1->bind(QStringLiteral("ImpostTessaro"), Text2);
    Data1->bind(QStringLiteral("Valore normale"), txtFields[6]);
    Data1->bind(QStringLiteral("Scarto"), txtFields[7]);
    Data1->bind(QStringLiteral("Nella norma"), txtFields[11]);
    Data1->bind(QStringLiteral("Sopra la norma"), txtFields[12]);
    Data1->bind(QStringLiteral("Sotto la norma"), txtFields[13]);
    Data1->bind(QStringLiteral("Valore da"), txtFields[9]);
    const char* flags[] = {"Moltiplicare", "Dividere", "Aggiungere", "Sottrarre", "Non tracciare", "NTET1",
                           "NTsecondolato", "NTprimolato", "NTET2", "NTET3", "NTET4"};
    for (int i = 0; i <= 10; ++i)
        Data1->bind(QString::fromLatin1(flags[i]), chkFields[i]);
    DataXY->bind(QStringLiteral("ID"), TextID);
    DataXY->bind(QStringLiteral("X"), TextX);
    DataXY->bind(QStringLiteral("Y"), TextY);

    // ---- layout
    auto label = [this](const QString& text) { return new TextLabel(text, m_background); };
    auto* left = new QGridLayout();
    int r = 0;
    left->addWidget(label(M::IdLabel), r, 0);
    left->addWidget(txtFields[0], r++, 1);
    left->addWidget(label(M::DescriptionLabel), r, 0);
    left->addWidget(txtFields[5], r++, 1);
    left->addWidget(label(M::FunctionLabel), r, 0);
    left->addWidget(Combo5, r++, 1);
    left->addWidget(label(M::ConstructionLabel), r, 0);
    left->addWidget(Combo7, r++, 1);
    left->addWidget(label(M::ConstructedLabel), r, 0);
    left->addWidget(Combo8, r++, 1);
    QComboBox* points[] = {Combo1, Combo2, Combo3, Combo4};
    for (int i = 0; i < 4; ++i) {
        left->addWidget(label(M::PointLabel.arg(i + 1)), r, 0);
        left->addWidget(points[i], r++, 1);
    }
    auto* norms = new QHBoxLayout();
    norms->addWidget(txtFields[6], 1);
    norms->addWidget(label(M::DeviationLabel));
    norms->addWidget(txtFields[7], 1);
    left->addWidget(label(M::NormLabel), r, 0);
    left->addLayout(norms, r++, 1);
    left->addWidget(label(M::ColourLabel), r, 0);
    left->addWidget(Combo6, r++, 1, Qt::AlignLeft);

    auto* judgements = new QGridLayout();
    judgements->addWidget(label(M::NormalTextLabel), 0, 0);
    judgements->addWidget(txtFields[11], 0, 1);
    judgements->addWidget(label(M::OverTextLabel), 1, 0);
    judgements->addWidget(txtFields[12], 1, 1);
    judgements->addWidget(label(M::UnderTextLabel), 2, 0);
    judgements->addWidget(txtFields[13], 2, 1);
    for (int i : {11, 12, 13})
        txtFields[i]->setMinimumWidth(260);

    auto* edits = new QHBoxLayout(Frame1);
    for (int i = 0; i <= 3; ++i)
        edits->addWidget(chkFields[i]);
    edits->addWidget(new TextLabel(M::ValueLabel, Frame1));
    txtFields[9]->setParent(Frame1);
    edits->addWidget(txtFields[9], 1);

    auto* drawing = new QGridLayout();
    drawing->addWidget(chkFields[4], 0, 0, 1, 2, Qt::AlignRight);
    drawing->addWidget(chkFields[7], 1, 0, Qt::AlignRight);
    drawing->addWidget(chkFields[6], 1, 1, Qt::AlignRight);
    drawing->addWidget(chkFields[5], 2, 0, Qt::AlignRight);
    drawing->addWidget(chkFields[8], 2, 1, Qt::AlignRight);
    drawing->addWidget(chkFields[9], 3, 0, Qt::AlignRight);
    drawing->addWidget(chkFields[10], 3, 1, Qt::AlignRight);

    auto* right = new QVBoxLayout();
    right->addLayout(judgements);
    right->addWidget(Frame1);
    right->addLayout(drawing);
    right->addStretch(1);

    auto* middle = new QHBoxLayout();
    middle->addLayout(left, 1);
    middle->addSpacing(12);
    middle->addLayout(right, 1);

    auto* commands = new QHBoxLayout();
    for (QPushButton* b : {cmdAdd, cmdDelete, Command2})
        commands->addWidget(b);
    commands->addStretch(1);
    commands->addWidget(Command5);

    auto* col = new QVBoxLayout(m_background);
    col->addWidget(Combo9);
    col->addLayout(middle, 1);
    col->addLayout(commands);
    col->addWidget(Data1->createNavigator(m_background));
    setCentralWidget(m_background);

    connect(Combo9, qOverload<int>(&QComboBox::activated), this, [this](int i) { Combo9_Click(i); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Data1, &DataControl::Validate, this,
            [this](DataControl::Action action, bool* cancel) { onValidate(action, cancel); });
    connect(Data1, &DataControl::Error, this, [](int number, const QString& description) {
        // a refused box was told already
        if (number != DataError::ActionCancelled)
            Dialogs::msgBox(QStringLiteral("Error:") + description, MsgButtons::OK);
    });

    setFixedSize(sizeHint());
}

// ---- the measure shown -----------------------------------------------------------------------

personal::MeasureFields frmMisure::shownMeasure() const
{
    personal::MeasureFields m;
    m.kind = Combo5->currentText();
    m.construction = Combo7->currentText();
    m.formulation = Text2->text();
    m.points = {Combo1->currentText(), Combo2->currentText(), Combo3->currentText(), Combo4->currentText()};
    m.norm = txtFields[6]->text();
    m.deviation = txtFields[7]->text();
    m.colour = Combo6->currentText();
    m.normalText = txtFields[11]->text();
    m.overText = txtFields[12]->text();
    m.underText = txtFields[13]->text();
    return m;
}

void frmMisure::showMeasure(const personal::MeasureFields& m)
{
    // only what differs is set, so an unchanged measure stays unchanged for its data control
    setTextIfDifferent(Combo5, m.kind);
    setTextIfDifferent(txtFields[6], m.norm);
    setTextIfDifferent(txtFields[7], m.deviation);
    setTextIfDifferent(Combo6, m.colour);
    QComboBox* points[] = {Combo1, Combo2, Combo3, Combo4};
    for (int i = 0; i < 4; ++i)
        setTextIfDifferent(points[i], m.points[size_t(i)]);
    setTextIfDifferent(txtFields[11], m.normalText);
    setTextIfDifferent(txtFields[12], m.overText);
    setTextIfDifferent(txtFields[13], m.underText);
}

void frmMisure::normaliseShown()
{
    showMeasure(personal::normaliseMeasure(shownMeasure()));
}

// The rules are applied once more whenever the measure is about to be written, so the stored
// measure is the same whether or not the mouse passed over the window.
// The kind and the points typed into their boxes must be what the run can use: one of the eleven
// kinds, and landmarks of the library (or "EXCLUDED"); anything else would be read as no kind or
// as code 0, and the measure would print nothing or answer one click for two points. Only a box
// changed since the measure was read is checked, so an old measure can still be passed over.
bool frmMisure::refusedBox()
{
    const bool isNew = Data1->editMode() == DataControl::EditMode::AddNew;
    auto changed = [&](const char* field, QComboBox* box) {
        return isNew || box->currentText() != Data1->value(QString::fromLatin1(field)).toString();
    };
    const QString kind = Combo5->currentText();
    if (changed("Function", Combo5) && !personal::measureKinds().contains(kind)) {
        Dialogs::msgBox(M::NotAKind.arg(M::FunctionLabel, kind), MsgButtons::OK);
        Combo5->setFocus();
        return true;
    }
    const struct {
        const char* field;
        QComboBox* box;
        QString label;
    } points[] = {{"Punto1", Combo1, M::PointLabel.arg(1)}, {"Punto2", Combo2, M::PointLabel.arg(2)},
                  {"Punto3", Combo3, M::PointLabel.arg(3)}, {"Punto4", Combo4, M::PointLabel.arg(4)},
                  {"PuntoCostruito", Combo8, M::ConstructedLabel}};
    for (const auto& p : points) {
        const QString text = p.box->currentText();
        if (text.trimmed().isEmpty() || personal::isExcludedPoint(text) || !changed(p.field, p.box))
            continue;
        const auto code = codeFromEntry(text);
        if (code && *code > 0 && personal::findLandmark(*code))
            continue;
        Dialogs::msgBox(M::NotALandmark.arg(p.label, text), MsgButtons::OK);
        p.box->setFocus();
        return true;
    }
    return false;
}

void frmMisure::onValidate(DataControl::Action action, bool* cancel)
{
    if (action == DataControl::Action::Delete)
        return;
    if (!Data1->hasCurrentRecord() && Data1->editMode() != DataControl::EditMode::AddNew)
        return;
    if (Data1->editMode() == DataControl::EditMode::AddNew) {
        bool ticked = false;
        for (int i = 0; i <= 10; ++i)
            ticked = ticked || chkFields[i]->isChecked();
        const bool blank = personal::isBlankMeasure(shownMeasure()) && txtFields[5]->text().isEmpty() &&
                           txtFields[9]->text().isEmpty() && Combo8->currentText().isEmpty() && !ticked;
        if (blank) {
            // a new measure the user gave nothing: its defaults alone are not kept
            showMeasure(personal::MeasureFields{});
            return;
        }
    }
    normaliseShown();
    if (refusedBox())
        *cancel = true;
}

// ---- events and commands ---------------------------------------------------------------------

void frmMisure::fillPicker()
{
    Combo9->clear();
    QStringList entries;
    for (const personal::MeasureRef& m : personal::allMeasures().value_or(std::vector<personal::MeasureRef>()))
        entries << personal::measurePickerEntry(m.description, m.id);
    sortMeasureEntries(entries);
    Combo9->addItems(entries);
    Combo9->setEditText(M::PickerText);
}

void frmMisure::onActivate()
{
    fillPicker();
    if (!Data1->MoveLast())
        return;
    // the measure chosen in the method editor's list of the method, if any
    if (auto* autori = Forms::ifLoaded<FrmAutori>()) {
        if (QListWidgetItem* item = autori->List2->currentItem(); item && item->isSelected()) {
            if (const auto id = personal::measureIdFromEntry(item->text()))
                Data1->seekKey(*id);
        }
    }
}

void frmMisure::Combo9_Click(int index)
{
    if (index < 0)
        return;
    const auto id = personal::measureIdFromEntry(Combo9->itemText(index));
    fillPicker();
    if (id)
        Data1->seekKey(*id);
}

void frmMisure::Form_MouseMove()
{
    Combo9->setEditText(QString());
    if (Data1->hasCurrentRecord() || Data1->editMode() == DataControl::EditMode::AddNew)
        normaliseShown();
}

void frmMisure::checkPointFocus(const QString& needFunction, const QString& needDescription)
{
    if (Combo5->currentText().isEmpty())
        Dialogs::msgBox(needFunction, MsgButtons::OK);
    if (txtFields[5]->text().isEmpty())
        Dialogs::msgBox(needDescription, MsgButtons::OK);
}

void frmMisure::Combo1_GotFocus()
{
    checkPointFocus(M::NeedFunction, M::NeedDescription);
}

void frmMisure::Combo2_GotFocus()
{
    checkPointFocus(M::NeedFunction2, M::NeedDescription2);
}

void frmMisure::Combo3_GotFocus()
{
    checkPointFocus(M::NeedFunction2, M::NeedDescription2);
}

bool frmMisure::pointMissing()
{
    for (QComboBox* c : {Combo1, Combo2, Combo3, Combo4}) {
        if (c->currentText().isEmpty()) {
            Dialogs::msgBox(M::CompleteFields, MsgButtons::OK);
            return true;
        }
    }
    return false;
}

void frmMisure::cmdAdd_Click()
{
    if (pointMissing())
        return;
    // leaving the shown measure saves it; one that cannot be saved keeps the window on it
    if (!Data1->AddNew())
        return;
    txtFields[5]->setFocus();
}

void frmMisure::cmdDelete_Click()
{
    if (Dialogs::msgBox(T::AskDelete, MsgButtons::YesNo, MsgIcon::None, T::AttentionTitle) != MsgResult::Yes)
        return;
    if (txtFields[0]->text().trimmed() == QString::number(personal::kProtectedMeasureId)) {
        Dialogs::msgBox(T::NotDeletable, MsgButtons::OK);
        return;
    }
    if (Data1->editMode() == DataControl::EditMode::AddNew) {
        // a measure not written yet: dropping it is all there is to delete
        Data1->CancelUpdate();
        return;
    }
    if (!Data1->Delete())
        return;
    Data1->MoveLast();
    if (Data1->EOF_() && Data1->RecordCount() > 0)
        Data1->MovePrevious();
    if (Data1->RecordCount() == 0)
        Dialogs::msgBox(T::EmptyTable, MsgButtons::OK, MsgIcon::Information, T::EmptyTableTitle);
    fillPicker();
}

void frmMisure::Command2_Click()
{
    if (Data1->editMode() != DataControl::EditMode::AddNew)
        Data1->Edit();
    Data1->CancelUpdate();
}

void frmMisure::Command5_Click()
{
    if (pointMissing())
        return;
    // the shown measure is saved first: one that cannot be written keeps the user here
    if (!Data1->MoveFirst())
        return;
    auto& autori = Forms::get<FrmAutori>();
    autori.enterEditMode();
    Forms::hide(*this);
    Forms::show<FrmAutori>();
    autori.fillAllMeasures();
}

void frmMisure::onUnload(bool& cancel)
{
    if (programEnding()) {
        Data1->unload();
        return;
    }
    // Closing keeps the window for the next time and goes back to the start menu; what was typed
    // is written first.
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

bool frmMisure::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_background && event->type() == QEvent::MouseMove)
        Form_MouseMove();
    else if (event->type() == QEvent::FocusIn && isPointCheckReason(static_cast<QFocusEvent*>(event)->reason())) {
        if (watched == Combo1)
            Combo1_GotFocus();
        else if (watched == Combo2)
            Combo2_GotFocus();
        else if (watched == Combo3)
            Combo3_GotFocus();
    }
    return Form::eventFilter(watched, event);
}

void frmMisure::CANCELLAPUNTIPERSONAL(const std::function<void()>& alongWith)
{
    // the patient the command was given for (the end's question may discard a record being
    // typed, and the card then stands on another)
    const qint64 patient = CurrentPatient::id();
    // the command ends the program: a window's unsaved work is asked about before anything of
    // the command is done, its caller's part too
    // (the steps are copied whole: asked while a command waits, the end runs after it)
    endProgramAfter([alongWith, patient] {
        if (alongWith)
            alongWith();
        // the card's pending edits are kept before the program ends
        CurrentPatient::saveCardEdits();
        if (patient > 0) {
            // every stored point of the patient, whatever its code: the patient's whole key range
            personal::PointStore store;
            if (store.deleteAllOfPatient(patient) < 0)
                Dialogs::msgBox(store.lastError(), MsgButtons::OK, MsgIcon::Critical);
        }
        Dialogs::msgBox(personal::texts::RunAgain, MsgButtons::OK);
        patients::parkAndEmptyPictureHolders();
    });
}
