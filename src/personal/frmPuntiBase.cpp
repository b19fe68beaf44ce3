/*
 * Edits the landmark library (table Metodiche) through a data control bound to ID, name,
 * description and picture, with a sorted picker that seeks the landmark whose code an entry
 * carries. Reserved landmark codes keep the name read-only and refuse deletion. Through the event
 * filter, a mouse move over the background unlocks the name for codes that allow it, and a click
 * on the name field locks it again for reserved ones. Deleting first checks that no measure uses
 * the landmark. The variables command saves the row and refills the measures window's point lists
 * with the same sorted entries. Closing saves and hides instead of unloading, except while the
 * program ends.
 */
#include "personal/frmPuntiBase.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

#include "common/CodedItems.h"
#include "patients/port/PatientsPort.h"
#include "patients/port/ProgramEnd.h"
#include "personal/PersonalTexts.h"
#include "personal/core/LandmarkLibrary.h"
#include "personal/core/PersonalData.h"
#include "personal/frmMisure.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/PictureFile.h"
#include "platform/TextLabel.h"

using namespace quendra;
namespace T = quendra::personal::texts;
namespace L = quendra::personal::texts::library;

namespace {

// Sorted as a sorted list box sorts: without regard to case.
void sortLandmarkEntries(QStringList& entries)
{
    // A stable sort keeps entries that differ only in case, such as "Apex" and "apex", in the
    // order the library gave them.
    std::stable_sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
}

}  // namespace

frmPuntiBase::frmPuntiBase()
{
    setWindowTitle(L::Caption);
    setWindowIcon(patients::cardIcon());
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);

    m_background = new QWidget(this);
    // Mouse tracking makes move events reach the filter with no button held, which is what unlocks
    // the name.
    m_background->setMouseTracking(true);
    m_background->installEventFilter(this);

    DataPuntibase = new DataControl(this);
    DataPuntibase->setRecordSource(QStringLiteral("Metodiche"));

    Combo1 = new QComboBox(m_background);
    Combo1->setEditable(true);
    // With NoInsert, text typed into the picker never becomes a new entry.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setMinimumContentsLength(40);
    Combo1->setEditText(L::PickerText);

    lblLabels0 = new TextLabel(L::IdLabel, m_background);
    lblLabels1 = new TextLabel(L::NameLabel, m_background);
    lblLabels2 = new TextLabel(L::DefinitionLabel, m_background);
    txtFields.add(0, new QLineEdit(m_background));
    txtFields[0]->setReadOnly(true);
    txtFields.add(1, new QLineEdit(m_background));
    txtFields[1]->setMaxLength(50);
    // The filter watches this field for mouse presses, which lock the name of a reserved landmark.
    txtFields[1]->installEventFilter(this);
    txtDesc.add(2, new QPlainTextEdit(m_background));
    // Tab moves focus on instead of typing a tab into the description.
    txtDesc[2]->setTabChangesFocus(true);

    Image1 = new PictureHolder(m_background);
    Image1->setScaledContents(true);
    Image1->setFrameShape(QFrame::Box);
    Image1->setFixedSize(220, 220);

    cmdAdd = new QPushButton(L::New, m_background);
    // As the default button, New is triggered by Enter.
    cmdAdd->setDefault(true);
    cmdAdd->setAutoDefault(true);
    cmdDelete = new QPushButton(L::Delete, m_background);
    Command1 = new QPushButton(L::DoNotSave, m_background);
    Command28 = new QPushButton(L::LoadPicture, m_background);
    Command28->setToolTip(L::LoadPicture);
    Command29 = new QPushButton(L::DeletePicture, m_background);
    Command29->setToolTip(L::DeletePicture);
    Command2 = new QPushButton(L::Variables, m_background);

    DataPuntibase->bind(QStringLiteral("ID"), txtFields[0]);
    DataPuntibase->bind(QStringLiteral("Nome"), txtFields[1]);
    DataPuntibase->bind(QStringLiteral("Descrizione"), txtDesc[2]);  // plain text over several lines
    DataPuntibase->bind(QStringLiteral("Immagine"), Image1);

    auto* fields = new QGridLayout();
    fields->addWidget(lblLabels0, 0, 0);
    fields->addWidget(txtFields[0], 0, 1);
    fields->addWidget(lblLabels1, 1, 0);
    fields->addWidget(txtFields[1], 1, 1);
    fields->addWidget(lblLabels2, 2, 0, Qt::AlignTop);
    fields->addWidget(txtDesc[2], 2, 1);

    auto* pictureColumn = new QVBoxLayout();
    pictureColumn->addWidget(Image1);
    auto* pictureButtons = new QHBoxLayout();
    pictureButtons->addWidget(Command28);
    pictureButtons->addWidget(Command29);
    pictureColumn->addLayout(pictureButtons);
    pictureColumn->addStretch(1);

    auto* middle = new QHBoxLayout();
    middle->addLayout(fields, 1);
    middle->addLayout(pictureColumn);

    auto* commands = new QHBoxLayout();
    for (QPushButton* b : {cmdAdd, cmdDelete, Command1})
        commands->addWidget(b);
    commands->addStretch(1);
    commands->addWidget(Command2);

    auto* col = new QVBoxLayout(m_background);
    col->addWidget(Combo1);
    col->addLayout(middle, 1);
    col->addLayout(commands);
    col->addWidget(DataPuntibase->createNavigator(m_background));
    setCentralWidget(m_background);

    connect(Combo1, qOverload<int>(&QComboBox::activated), this, [this](int i) { Combo1_Click(i); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command28, &QPushButton::clicked, this, [this] { Command28_Click(); });
    connect(Command29, &QPushButton::clicked, this, [this] { Command29_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // The caption shows the row position counted from 1.
    connect(DataPuntibase, &DataControl::Reposition, this, [this] { onReposition(); });
    connect(DataPuntibase, &DataControl::Error, this, [](int, const QString& description) {
        // a row that cannot be written or read is told, never passed over
        Dialogs::msgBox(QStringLiteral("Error:") + description, MsgButtons::OK);
    });

    txtDesc[2]->setMinimumSize(320, 180);
    // The window is fixed at its natural size, but never smaller than 720 × 420.
    setFixedSize(sizeHint().expandedTo(QSize(720, 420)));
}

qint64 frmPuntiBase::shownCode() const
{
    bool ok = false;
    // Text that is empty or not a number gives 0. For example, " 17 " gives 17 and "" gives 0,
    // which the delete check then treats as no stored landmark.
    const qint64 code = txtFields[0]->text().trimmed().toLongLong(&ok);
    return ok ? code : 0;
}

bool frmPuntiBase::nameLocked() const
{
    return txtFields[1]->isReadOnly();
}

void frmPuntiBase::setNameLocked(bool locked)
{
    txtFields[1]->setReadOnly(locked);
}

void frmPuntiBase::fillPicker()
{
    Combo1->clear();
    // When the library cannot be read, the picker stays empty.
    QStringList entries = personal::landmarkEntries().value_or(QStringList());
    sortLandmarkEntries(entries);
    Combo1->addItems(entries);
    // After filling, the picker shows its prompt text instead of the first entry.
    Combo1->setEditText(L::PickerText);
}

void frmPuntiBase::onActivate()
{
    fillPicker();
}

void frmPuntiBase::onReposition()
{
    const int position = DataPuntibase->AbsolutePosition();
    // With no current row (position -1), the caption is left as it was.
    if (position >= 0)
        DataPuntibase->setCaption(L::RecordCaption + QString::number(position + 1));
}

void frmPuntiBase::Combo1_Click(int index)
{
    if (index < 0)
        return;
    const auto code = codeFromEntry(Combo1->itemText(index));
    // An entry with no code in it does not move the data control.
    if (!code)
        return;
    DataPuntibase->seekKey(*code);
}

void frmPuntiBase::Form_MouseMove()
{
    // Moving over the form clears the picker's text.
    Combo1->setEditText(QString());
    if (personal::unlocksLandmarkName(shownCode()))
        setNameLocked(false);
}

void frmPuntiBase::txtFields1_Click()
{
    if (!personal::isReservedLandmarkCode(shownCode()))
        return;
    setNameLocked(true);
    Dialogs::msgBox(L::ImpossibleToDelete, MsgButtons::OK);
}

void frmPuntiBase::cmdAdd_Click()
{
    // With an empty name, no new row is started; the focus goes to the name, so repeated clicks do
    // not stack up blank rows.
    if (!txtFields[1]->text().isEmpty()) {
        // leaving the shown row saves it; a row that cannot be saved keeps the window on it
        if (!DataPuntibase->MoveFirst())
            return;
        DataPuntibase->AddNew();
        // a new landmark is nobody's reserved point: its name can be typed
        setNameLocked(false);
    }
    txtFields[1]->setFocus();
}

void frmPuntiBase::cmdDelete_Click()
{
    const qint64 code = shownCode();
    if (personal::isReservedLandmarkCode(code)) {
        setNameLocked(true);
        Dialogs::msgBox(L::ImpossibleToDelete, MsgButtons::OK);
        return;
    }
    // A landmark that a measure names would leave that measure without its point.
    if (code > 0) {
        QString error;
        const auto users = personal::measuresUsingLandmark(code, &error);
        // No result means the query itself failed, so nothing is deleted.
        if (!users) {
            Dialogs::msgBox(QStringLiteral("Error:") + error, MsgButtons::OK);
            return;
        }
        if (!users->empty()) {
            Dialogs::msgBox(L::UsedByMeasures + QLatin1Char('\n') + personal::measureList(*users),
                            MsgButtons::OK);
            return;
        }
    }
    // The user is asked only after the reserved and usage checks have passed.
    if (Dialogs::msgBox(T::AskDelete, MsgButtons::YesNo, MsgIcon::None, T::AttentionTitle) != MsgResult::Yes)
        return;
    if (DataPuntibase->editMode() == DataControl::EditMode::AddNew) {
        // a landmark not written yet: dropping it is all there is to delete
        DataPuntibase->CancelUpdate();
        return;
    }
    // The row at position 0 cannot be deleted.
    if (DataPuntibase->AbsolutePosition() == 0) {
        Dialogs::msgBox(T::NotDeletable, MsgButtons::OK);
        return;
    }
    if (!DataPuntibase->Delete())
        return;
    DataPuntibase->MoveLast();
    // After the delete, the data control moves to the last row, and one row back if that leaves it
    // past the end while rows remain.
    if (DataPuntibase->EOF_() && DataPuntibase->RecordCount() > 0)
        DataPuntibase->MovePrevious();
    if (DataPuntibase->RecordCount() == 0)
        Dialogs::msgBox(T::EmptyTable, MsgButtons::OK, MsgIcon::Information, T::EmptyTableTitle);
}

void frmPuntiBase::Command1_Click()
{
    // Edit comes first, so CancelUpdate puts back the stored values of an existing row; a new row
    // is simply dropped.
    if (DataPuntibase->editMode() != DataControl::EditMode::AddNew)
        DataPuntibase->Edit();
    DataPuntibase->CancelUpdate();
}

void frmPuntiBase::storeNow()
{
    // Only an existing row is written here; a new row is written when it is left.
    if (DataPuntibase->editMode() != DataControl::EditMode::AddNew && DataPuntibase->hasCurrentRecord())
        DataPuntibase->UpdateRecord();
}

void frmPuntiBase::Command28_Click()
{
    FileDialogOptions options;
    options.filter = L::PictureFilter;
    const FileDialogResult chosen = Dialogs::openFile(options);
    if (!chosen.accepted)
        return;
    // The file is chosen first, but without a row to hold it the picture is not read.
    if (!DataPuntibase->hasCurrentRecord() && DataPuntibase->editMode() != DataControl::EditMode::AddNew)
        return;  // no landmark to hold the picture
    const PictureResult read = readPictureFile(chosen.fileName);
    // A file that cannot be read or shown leaves both the picture and the row as they were.
    if (!read.ok() || !Image1->setPictureBytes(read.bytes))
        return;  // no picture: nothing changes
    storeNow();
}

void frmPuntiBase::Command29_Click()
{
    if (Dialogs::msgBox(L::AskDeletePicture, MsgButtons::YesNo, MsgIcon::None, T::AttentionTitle)
        != MsgResult::Yes)
        return;
    // The picture is cleared and the row is written at once.
    Image1->clearPicture();
    storeNow();
}

void frmPuntiBase::Command2_Click()
{
    // The shown row is saved first: a row that cannot be written keeps the user here.
    if (!DataPuntibase->MoveLast())
        return;
    Forms::hide(*this);
    frmMisure& misure = Forms::show<frmMisure>();
    misure.Data1->MoveFirst();

    // the point lists are sorted lists, as the picker
    QStringList entries = personal::landmarkEntries().value_or(QStringList());
    sortLandmarkEntries(entries);
    for (QComboBox* list : {misure.Combo1, misure.Combo2, misure.Combo3, misure.Combo4, misure.Combo8}) {
        // the lists change, the point fields stored in the measures do not
        const QString shown = list->currentText();
        list->clear();
        list->addItems(entries);
        list->setEditText(shown);
    }
    misure.Data1->MoveNext();
}

void frmPuntiBase::onUnload(bool& cancel)
{
    // While the program ends, the data control is unloaded and the close goes ahead.
    if (programEnding()) {
        DataPuntibase->unload();
        return;
    }
    // Closing keeps the window (and its row) for the next time and goes back to the start menu;
    // what was typed is written first.
    if (DataPuntibase->hasCurrentRecord() || DataPuntibase->editMode() == DataControl::EditMode::AddNew) {
        if (!DataPuntibase->UpdateRecord()) {
            cancel = true;
            return;
        }
    }
    // The close is always cancelled, so the window stays loaded with its row.
    cancel = true;
    Forms::hide(*this);
    patients::showStartMenu();
}

bool frmPuntiBase::eventFilter(QObject* watched, QEvent* event)
{
    // The events go on to the base filter afterwards, so the mouse move and the press still take
    // their normal effect.
    if (watched == m_background && event->type() == QEvent::MouseMove)
        Form_MouseMove();
    else if (watched == txtFields.value(1) && event->type() == QEvent::MouseButtonPress)
        txtFields1_Click();
    return Form::eventFilter(watched, event);
}
