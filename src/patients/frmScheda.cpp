#include "patients/WindowPrint.h"
#include "patients/frmScheda.h"
#include "imaging/port/ImagingPort.h"
#include "intake/port/ImageWindowPort.h"

#include <QApplication>
#include <QDate>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QToolButton>

#include "common/DateText.h"
#include "patients/PatientTexts.h"
#include "patients/core/PatientModels.h"
#include "patients/frmCartellaClinica.h"
#include "patients/port/PatientsPort.h"
#include "patients/port/ProgramEnd.h"
#include "patients/StartPictures.h"
#include "patients/frmCerca.h"
#include "patients/frmElenco.h"
#include "patients/frmInizio.h"
#include "platform/Dialogs.h"
#include "platform/LinePrinter.h"
#include "personal/port/PersonalPort.h"
#include "platform/Forms.h"
#include "platform/TextBinding.h"
#include "platform/TextLabel.h"

using namespace quendra;
using quendra::card::CheckTrigger;

namespace {

const QString PrimaryKey = QStringLiteral("PrimaryKey");
// The side of the small copies the card keeps of its two pictures, decoded at that size where the
// format allows: room for the 150 x 170 viewers on a screen of twice the density.
constexpr int kViewerPictureSide = 2 * 170;

TextLabel* captionLabel(const QString& text, QWidget* parent, int x, int y, int w = 120)
{
    TextLabel* l = new TextLabel(text, parent);
    l->setGeometry(x, y, w, 24);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

}  // namespace

frmScheda::frmScheda()
{
    setWindowTitle(patients::texts::CardCaption);
    setWindowIcon(startpictures::cardIcon());
    buildControls();
    // The card is the writer of the current patient's model: whatever its boxes show, the model
    // holds, so other windows never read the boxes.
    for (int i : {0, 1, 2, 6, 7})
        connect(txtFields[i], &QLineEdit::textChanged, this, [this] { publishCurrentPatient(); });
    for (QCheckBox* box : {Check1, Check2})
        connect(box, &QCheckBox::toggled, this, [this] { publishCurrentPatient(); });
    // A patient made current while the card was not loaded is the one it stands on.
    if (const auto key = patients::currentPatient().positionedKey())
        Data1->seekKey(*key);
    publishCurrentPatient();
}

void frmScheda::holdWhileNewRecord()
{
    // The new record's ID shows at the first key typed, but the record becomes a patient only
    // when it is stored: until then (or until the card leaves it) the windows bound to the
    // patient before are not told, so no question about their work opens under the typing.
    const bool typing = !m_unloaded && Data1->editMode() == DataControl::EditMode::AddNew;
    if (typing && !m_newRecordHold)
        m_newRecordHold.emplace(patients::currentPatient());
    else if (!typing)
        m_newRecordHold.reset();  // announced when the event loop turns, if the patient changed
}

void frmScheda::publishCurrentPatient()
{
    holdWhileNewRecord();
    if (m_unloaded)
        return;
    patients::currentPatient().setFields({txtFields[0]->text(), txtFields[1]->text(), txtFields[2]->text(),
                                          txtFields[6]->text(), txtFields[7]->text(), Check1->isChecked(),
                                          Check2->isChecked()});
}

void frmScheda::buildControls()
{
    // ---- menus
    mnuAnalisi = menuBar()->addAction(patients::texts::MenuAnalysis);
    QMenu* view = menuBar()->addMenu(patients::texts::MenuView);
    mnuCartella = view->addAction(patients::texts::MenuCaseHistory);
    view->addSeparator();
    mnuTrace = view->addAction(patients::texts::MenuTrace);
    mnuPrint = menuBar()->addAction(patients::texts::MenuPrint);
    mnucan = menuBar()->addAction(patients::texts::MenuEraseLandmarks);
    connect(mnuAnalisi, &QAction::triggered, this, [this] { Analysis(); });
    connect(mnuTrace, &QAction::triggered, this, [this] { Analysis(); });
    connect(mnuCartella, &QAction::triggered, this, [this] { CaseHistory(); });
    connect(mnuPrint, &QAction::triggered, this, [this] { Print(); });
    connect(mnucan, &QAction::triggered, this, [this] { EraseLandmarks(); });

    // ---- toolbar: key and tooltip of each button, in order
    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setIconSize(QSize(32, 32));
    const std::pair<QString, QString> buttons[9] = {
        {patients::texts::KeySchermo, patients::texts::TipGetImage}, {patients::texts::KeyCamera, patients::texts::TipGetImage},
        {patients::texts::KeyCancella, patients::texts::TipDelete},  {patients::texts::KeyCerca, patients::texts::TipFind},
        {patients::texts::KeyElenco, patients::texts::TipList},      {patients::texts::KeyCartellaCl, patients::texts::TipCaseHistory},
        {patients::texts::KeyNuovo, patients::texts::TipAddNew},     {patients::texts::KeyMenu, patients::texts::TipMenu},
        {patients::texts::KeyAnalisi, patients::texts::TipAnalysis},
    };
    for (int i = 0; i < 9; ++i) {
        auto* a = Toolbar1->addAction(startpictures::toolbarIcon(buttons[i].first), buttons[i].first);
        a->setData(buttons[i].first);
        a->setToolTip(buttons[i].second);
        a->setObjectName(buttons[i].first);
        Toolbar1Buttons.add(i + 1, a);
        const QString key = buttons[i].first;
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }

    auto* back = new QWidget(this);
    back->setObjectName(QStringLiteral("cardBackground"));
    back->setMouseTracking(true);
    back->installEventFilter(this);
    setCentralWidget(back);

    // ---- fields
    Data1 = new DataControl(this);
    Data1->setRecordSource(QStringLiteral("Pazienti"));
    // the card's record is the current patient: wherever it moves, it writes there
    Data1->setChoosesRecord(true);
    for (int i = 0; i <= 9; ++i) {
        auto* e = new QLineEdit(back);
        e->setObjectName(QStringLiteral("txtFields%1").arg(i));
        e->installEventFilter(this);
        txtFields.add(i, e);
    }
    const int fx = 150;
    captionLabel(patients::texts::LblId, back, 20, 18);
    txtFields[0]->setGeometry(fx, 18, 90, 24);
    txtFields[0]->setEnabled(false);
    txtFields[0]->setAlignment(Qt::AlignCenter);
    captionLabel(patients::texts::LblLastName, back, 20, 54);
    txtFields[1]->setGeometry(fx, 54, 250, 24);
    txtFields[1]->setMaxLength(30);
    captionLabel(patients::texts::LblName, back, 20, 90);
    txtFields[2]->setGeometry(fx, 90, 250, 24);
    txtFields[2]->setMaxLength(30);
    captionLabel(patients::texts::LblSex, back, 20, 126);
    Check1 = new QCheckBox(patients::texts::SexMale, back);
    Check1->setGeometry(fx, 126, 50, 24);
    Check2 = new QCheckBox(patients::texts::SexFemale, back);
    Check2->setGeometry(fx + 60, 126, 50, 24);
    Check1->installEventFilter(this);
    Check2->installEventFilter(this);
    txtFields[3]->setGeometry(fx + 120, 126, 20, 24);
    txtFields[3]->setMaxLength(1);
    txtFields[3]->hide();
    captionLabel(patients::texts::LblAddress, back, 20, 162);
    txtFields[4]->setGeometry(fx, 162, 250, 24);
    txtFields[4]->setMaxLength(50);
    captionLabel(patients::texts::LblPhone, back, 20, 198);
    txtFields[5]->setGeometry(fx, 198, 160, 24);
    txtFields[5]->setMaxLength(20);
    captionLabel(patients::texts::LblBirthDate, back, 20, 234);
    txtFields[6]->setGeometry(fx, 234, 110, 24);
    captionLabel(patients::texts::LblXrayDate, back, 20, 270);
    txtFields[7]->setGeometry(fx, 270, 110, 24);
    captionLabel(patients::texts::LblTracingDate, back, 20, 306);
    txtFields[8]->setGeometry(fx, 306, 110, 24);
    txtFields[8]->setToolTip(patients::texts::TracingDateTip);
    captionLabel(patients::texts::LblDoctor, back, 20, 342);
    txtFields[9]->setGeometry(fx, 342, 160, 24);
    txtFields[9]->setMaxLength(20);

    // ---- age
    Label1 = new TextLabel(patients::texts::LblAge, back);
    Label2 = new TextLabel(back);
    Label3 = new TextLabel(patients::texts::LblYears, back);
    Label4 = new TextLabel(back);
    Label5 = new TextLabel(patients::texts::LblMonths, back);
    Label1->setGeometry(272, 252, 40, 24);
    Label2->setGeometry(312, 252, 30, 24);
    Label3->setGeometry(344, 252, 40, 24);
    Label4->setGeometry(312, 276, 30, 24);
    Label5->setGeometry(344, 276, 50, 24);
    // The age labels show the patients' age model, which the card and the methodology dialog write.
    auto& age = patients::age();
    showText(Label2, &age, &patients::AgeModel::changed, [&age] { return age.yearsText(); });
    showText(Label4, &age, &patients::AgeModel::changed, [&age] { return age.monthsText(); });
    for (TextLabel* l : {Label2, Label4}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    showAge(false);

    // ---- pictures: hidden holders bound to the record, and their viewers
    Picture5 = new PictureHolder(back);
    Picture1 = new PictureHolder(back);
    Picture5->hide();
    Picture1->hide();
    // the holders only feed the two small viewers: they keep small copies, never the full pictures
    // (decoded in the background: each viewer fills in when its picture arrives)
    for (PictureHolder* h : {Picture5, Picture1}) {
        h->setShownSideLimit(kViewerPictureSide);
        connect(h, &PictureHolder::shownChanged, this, [this] { showViewers(); });
    }
    ImagingCtrl1 = new TextLabel(back);
    ImagingCtrl2 = new TextLabel(back);
    for (TextLabel* v : {ImagingCtrl1, ImagingCtrl2}) {
        v->setFrameShape(QFrame::StyledPanel);
        v->setFrameShadow(QFrame::Sunken);
        v->setAlignment(Qt::AlignCenter);
        v->setStyleSheet(QStringLiteral("background: white;"));
    }
    ImagingCtrl1->setGeometry(430, 14, 150, 170);
    ImagingCtrl2->setGeometry(592, 14, 150, 170);

    // ---- side buttons
    auto button = [back](const QString& text, int x, int y, int w = 72) {
        auto* b = new HoverButton(text, back);
        b->setGeometry(x, y, w, 28);
        return b;
    };
    cmdPhoto = button(patients::texts::BtnPhoto, 430, 190);
    cmdCancelPhoto = button(patients::texts::BtnCancel, 508, 190);
    cmdDrow = button(patients::texts::BtnDrowProfile, 592, 190, 90);
    cmdCancelDrow = button(patients::texts::BtnCancel, 686, 190, 56);
    cmdImage = button(patients::texts::BtnImage, 450, 260, 90);
    cmdSearch = button(patients::texts::BtnSearch, 546, 260, 90);
    cmdNew = button(patients::texts::BtnNew, 642, 260, 90);
    cmdEdit = button(patients::texts::BtnEdit, 450, 296, 90);
    cmdMenu = button(patients::texts::BtnMenu, 546, 296, 90);
    cmdList = button(patients::texts::BtnList, 642, 296, 90);
    connect(cmdImage, &HoverButton::clicked, this, [this] { ImageCommand(); });
    connect(cmdSearch, &HoverButton::clicked, this, [this] { Search(); });
    connect(cmdNew, &HoverButton::clicked, this, [this] { New(); });
    connect(cmdEdit, &HoverButton::clicked, this, [this] { EditRadiograph(); });
    connect(cmdMenu, &HoverButton::clicked, this, [this] { Menu(); });
    connect(cmdList, &HoverButton::clicked, this, [this] { List(); });
    connect(cmdPhoto, &HoverButton::clicked, this, [this] { LoadPicture(1); });
    connect(cmdDrow, &HoverButton::clicked, this, [this] { LoadPicture(2); });
    connect(cmdCancelPhoto, &HoverButton::clicked, this, [this] { RemovePicture(1); });
    connect(cmdCancelDrow, &HoverButton::clicked, this, [this] { RemovePicture(2); });

    // ---- the data control, at the card's left edge with every arrow inside the window
    Data1Navigator = Data1->createNavigator(back);
    Data1Navigator->setGeometry(8, 394, 159, 25);
    // Narrow arrows, so the position caption has room in the part that shows.
    for (QToolButton* arrow : Data1Navigator->findChildren<QToolButton*>())
        arrow->setFixedWidth(18);
    Data1->bind(QStringLiteral("ID"), txtFields[0]);
    Data1->bind(QStringLiteral("cognome"), txtFields[1]);
    Data1->bind(QStringLiteral("Nome"), txtFields[2]);
    Data1->bind(QStringLiteral("IndirIZZO"), txtFields[4]);
    Data1->bind(QStringLiteral("Telefono"), txtFields[5]);
    Data1->bind(QStringLiteral("Data di nascita"), txtFields[6]);
    Data1->bind(QStringLiteral("Data RX"), txtFields[7]);
    Data1->bind(QStringLiteral("Data tracciato"), txtFields[8]);
    Data1->bind(QStringLiteral("Operatore"), txtFields[9]);
    Data1->bind(QStringLiteral("Maschile"), Check1);
    Data1->bind(QStringLiteral("Femminile"), Check2);
    Data1->bind(QStringLiteral("imm1"), Picture5);
    Data1->bind(QStringLiteral("foto3"), Picture1);
    connect(Data1, &DataControl::Reposition, this, [this] { onReposition(); });
    // A record the card refuses to store is nobody's work: the program's end asks about it with
    // the other windows' work, one question after another and before any window goes (the save
    // of the windows' records would otherwise store it). Discarded, the program ends without it;
    // kept, it does not end and the record stays on the card as typed.
    patients::UnsavedWork refused;
    // (one with none of the fields the card asks for is no patient: it goes unasked, as on the card)
    refused.pendingForNobody = [this] { return !isUntouchedNewRecord() && wouldStoreRefusedRecord(); };
    refused.ask = [this](qint64, patients::UnsavedMoment when) {
        if (!discardRefusedRecord(when == patients::UnsavedMoment::ProgramEnd))
            return patients::UnsavedChoice::Stay;
        return patients::UnsavedChoice::Discard;
    };
    new patients::PatientBinding(this, std::move(refused), {});
    connect(Data1, &DataControl::Error, this, [this](int number, const QString& description) {
        // A move refused because of a date has been told already.
        if (number == DataError::ActionCancelled && m_refusedLeave) {
            m_refusedLeave = false;
            return;
        }
        Dialogs::msgBox(patients::texts::EnginePrefix + description, MsgButtons::OK);
    });
    connect(Data1, &DataControl::Validate, this, [this](DataControl::Action action, bool* cancel) {
        QApplication::restoreOverrideCursor();
        // A text that is no date never reaches a date field: on the card the user corrects it;
        // a card that is not on screen cannot show it, so the stored date stays.
        if (programEnding() || !isVisible()) {
            revertUnreadableDates();
        } else if (!datesReadable()) {
            m_refusedLeave = true;
            *cancel = true;
            return;
        }
        if (!mayLeaveRecord(action)) {
            m_refusedLeave = true;  // (the card said why, or the user chose to keep it)
            *cancel = true;
        }
    });
    connect(Check1, &QCheckBox::toggled, this, [this] { onSexBoxChanged(Check1); });
    connect(Check2, &QCheckBox::toggled, this, [this] { onSexBoxChanged(Check2); });
    txtFields[3]->setText(card::sexMark(Check1->isChecked(), Check2->isChecked()));

    // The keyboard walks the fields in the order they stand, the sex boxes after the names.
    QWidget* order[] = {txtFields[1], txtFields[2], Check1, Check2, txtFields[4], txtFields[5],
                        txtFields[6], txtFields[7], txtFields[8], txtFields[9], cmdImage, cmdSearch,
                        cmdNew, cmdEdit, cmdMenu, cmdList, cmdPhoto, cmdCancelPhoto, cmdDrow,
                        cmdCancelDrow};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    setFixedSize(758, 535);
}

// ------------------------------------------------------------------------------------- rules

bool frmScheda::CampiCompleti() const
{
    return card::campiCompleti({txtFields[1]->text(), txtFields[2]->text(), txtFields[3]->text(),
                                txtFields[6]->text(), txtFields[7]->text()});
}

bool frmScheda::ageShown() const
{
    return !Label2->isHidden();
}

void frmScheda::showAge(bool visible)
{
    for (TextLabel* l : {Label1, Label2, Label3, Label4, Label5})
        l->setVisible(visible);
}

bool frmScheda::ControllaCampi(CheckTrigger trigger)
{
    if (m_inChecks)
        return true;
    m_inChecks = true;
    bool passed = true;
    const card::CheckedTexts t{txtFields[1]->text(), txtFields[2]->text(), txtFields[6]->text(),
                               txtFields[7]->text(), txtFields[8]->text()};
    for (const card::CheckFault& f : card::controllaCampi(t, trigger, QDate::currentDate())) {
        passed = false;
        Dialogs::msgBox(f.message, MsgButtons::OK);
        QLineEdit* box = txtFields[f.field];
        box->setText(f.replacement);
        if (f.takesFocus)
            box->setFocus(Qt::OtherFocusReason);
    }
    m_inChecks = false;
    return passed;
}

namespace {

// The date boxes of the card with their fields and the message a wrong text gets.
struct DateBox {
    int index;
    const char* field;
};
constexpr DateBox dateBoxes[] = {{6, "Data di nascita"}, {7, "Data RX"}, {8, "Data tracciato"}};

bool isDateOrEmpty(const QString& text)
{
    return text.trimmed().isEmpty() || parseUserDate(text).has_value();
}

}  // namespace

bool frmScheda::datesReadable()
{
    for (const DateBox& d : dateBoxes) {
        QLineEdit* box = txtFields[d.index];
        if (isDateOrEmpty(box->text()))
            continue;
        Dialogs::msgBox(d.index == 6 ? patients::texts::BirthDateWrong : patients::texts::OtherDateWrong, MsgButtons::OK);
        box->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void frmScheda::revertUnreadableDates()
{
    for (const DateBox& d : dateBoxes) {
        QLineEdit* box = txtFields[d.index];
        if (!isDateOrEmpty(box->text()))
            box->setText(Data1->displayText(QString::fromLatin1(d.field)));
    }
}

bool frmScheda::isUntouchedNewRecord() const
{
    if (Data1->editMode() != DataControl::EditMode::AddNew)
        return false;
    for (int i : {1, 2, 3, 6, 7})
        if (!txtFields[i]->text().trimmed().isEmpty())
            return false;
    return true;
}

bool frmScheda::wouldStoreRefusedRecord()
{
    if (card::isReservedId(txtFields[0]->text()) || CampiCompleti() || !Data1->hasChanges())
        return false;
    if (Data1->editMode() == DataControl::EditMode::AddNew)
        return true;
    // a stored record that lacked a field already keeps what it holds; its other fields are stored
    static const char* const required[] = {"cognome", "Nome", "Data di nascita", "Data RX"};
    const int boxes[] = {1, 2, 6, 7};
    for (int i = 0; i < 4; ++i)
        if (txtFields[boxes[i]]->text() != Data1->displayText(QString::fromLatin1(required[i])))
            return true;
    return false;
}

bool frmScheda::mayLeaveRecord(DataControl::Action action)
{
    // (at the program's end the user was asked before any window went: see the constructor)
    if (programEnding() || action == DataControl::Action::Delete)
        return true;
    if (isUntouchedNewRecord()) {
        // nothing the card asks for was typed: no patient, cancelled as the card's own roads do
        Data1->CancelUpdate();
        return true;
    }
    if (!wouldStoreRefusedRecord())
        return true;
    // on screen the card's own buttons refuse it with the reason; its close box asks, as a road
    // from another window does
    if (isVisible() && action != DataControl::Action::Unload)
        return false;
    return discardRefusedRecord(false);
}

bool frmScheda::discardRefusedRecord(bool endingProgram)
{
    const UnsavedAnswer answer = Dialogs::askUnsaved({.window = windowTitle(),
                                                      .patient = QString(),
                                                      .text = patients::texts::IncompleteRecordQuestion,
                                                      .endingProgram = endingProgram,
                                                      .forNobody = true});
    if (answer != UnsavedAnswer::Discard)
        return false;
    Data1->CancelUpdate();
    return true;
}

void frmScheda::backToStartMenu()
{
    if (isUntouchedNewRecord())
        Data1->CancelUpdate();
    else if (wouldStoreRefusedRecord())
        return;  // kept as typed, on the card
    Data1->Refresh();
}

void frmScheda::CalcolaEta()
{
    const card::CardAge age = card::calcolaEta(txtFields[6]->text(), txtFields[7]->text());
    if (!age.shown)
        return;
    // Every window that shows the patient's age observes the model.
    patients::age().setAge(age.years, age.months);
    showAge(true);
}

bool frmScheda::ConfermaRecord(const QString& id)
{
    // A save that fails keeps the card where it is, with what was typed.
    if (!Forms::saveBeforeLeaving(*this))
        return false;
    // Leaving the record saves the bound fields; the seek comes back to it (the same patient).
    const patients::CurrentPatientModel::Hold samePatient(patients::currentPatient());
    Data1->MoveNext();
    Data1->setIndex(PrimaryKey);
    Data1->Seek(QStringLiteral("="), id);
    return true;
}

void frmScheda::disableDeleteButton()
{
    Toolbar1Buttons[3]->setEnabled(false);
}

void frmScheda::requiredFieldsMessage(bool focusSurname)
{
    Dialogs::msgBox(patients::texts::FieldsIncomplete, MsgButtons::OK, MsgIcon::Exclamation, patients::texts::ErrorTitle);
    if (focusSurname)
        txtFields[1]->setFocus(Qt::OtherFocusReason);
}

bool frmScheda::refuseReserved()
{
    if (!card::isReservedId(txtFields[0]->text()))
        return false;
    Dialogs::msgBox(patients::texts::ReservedRecord, MsgButtons::OK);
    return true;
}

// ---------------------------------------------------------------------------------- events

void frmScheda::onReposition()
{
    holdWhileNewRecord();
    showAge(false);
    // The boxes of the record just shown give the sex mark, whether or not they changed.
    txtFields[3]->setText(card::sexMark(Check1->isChecked(), Check2->isChecked()));
    const int count = Data1->RecordCount();
    const double percent = Data1->PercentPosition();
    Data1->setCaption(card::recordCaption(count, percent));
    QApplication::restoreOverrideCursor();
    showViewers();
    offerDeleteOfIncompleteRecord();
}

void frmScheda::offerDeleteOfIncompleteRecord()
{
    // A stored patient whose required fields are not all filled cannot be left until they are;
    // so that the user is never held there, such a record can always be deleted instead. (The
    // reserved record keeps its own refusal.)
    if (Data1->editMode() == DataControl::EditMode::AddNew || !Data1->hasCurrentRecord())
        return;
    if (!CampiCompleti() && !card::isReservedId(txtFields[0]->text()))
        Toolbar1Buttons[3]->setEnabled(true);
}

void frmScheda::onSexBoxChanged(QCheckBox* box)
{
    if (box->isChecked()) {
        QCheckBox* other = box == Check1 ? Check2 : Check1;
        other->setChecked(false);
    }
    txtFields[3]->setText(card::sexMark(Check1->isChecked(), Check2->isChecked()));
}

void frmScheda::backgroundEvent(CheckTrigger trigger)
{
    ControllaCampi(trigger);
    CalcolaEta();
    if (trigger == CheckTrigger::BackgroundMove)
        Data1->setEnabled(card::navigatorEnabled(CampiCompleti(), txtFields[0]->text()));
}

bool frmScheda::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (watched == centralWidget()) {
        if (t == QEvent::MouseMove)
            backgroundEvent(CheckTrigger::BackgroundMove);
        else if (t == QEvent::MouseButtonRelease)
            backgroundEvent(CheckTrigger::BackgroundClick);
        return Form::eventFilter(watched, event);
    }
    if (watched == Check1 || watched == Check2) {
        if (t == QEvent::KeyPress) {
            // A character key on a sex box ticks it; Tab, Shift+Tab and the other keys that move
            // or act keep their usual meaning.
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            if (!text.isEmpty() && text.at(0).isPrint()) {
                static_cast<QCheckBox*>(watched)->setChecked(true);
                return true;
            }
        } else if (t == QEvent::KeyRelease) {
            // The release of a key that ticked must not toggle the box back.
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (!text.isEmpty() && text.at(0).isPrint())
                return true;
        }
        return Form::eventFilter(watched, event);
    }
    for (auto [i, box] : txtFields) {
        if (watched != box)
            continue;
        if (t == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Only a move of the focus inside the card counts, not a message box taking it.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !m_inChecks) {
                ControllaCampi(CheckTrigger::FocusLost);
                CalcolaEta();
            }
        } else if (t == QEvent::FocusIn) {
            if (txtFields[6]->text().isEmpty() && txtFields[7]->text().isEmpty())
                showAge(false);
        } else if (t == QEvent::MouseButtonDblClick) {
            if (txtFields[8]->text().isEmpty())
                txtFields[8]->setText(formatDisplayDate(QDate::currentDate()));
        }
        break;
    }
    return Form::eventFilter(watched, event);
}

void frmScheda::onActivate()
{
    showViewers();
    CalcolaEta();
}

void frmScheda::onDeactivate()
{
    // The viewers are only shown copies: the fields keep the bytes they hold, so a picture the
    // program cannot show is never emptied or re-encoded here.
    if (!programEnding())
        imaging::setCurveToolPicture(imagewindow::picture());
    ImagingCtrl1->clear();
    ImagingCtrl2->clear();
}

void frmScheda::onUnload(bool& cancel)
{
    // A new record without any of the required fields is no patient: nothing is stored.
    if (isUntouchedNewRecord())
        Data1->CancelUpdate();
    if (!programEnding() && isVisible() && !datesReadable()) {
        cancel = true;
        return;
    }
    // The record is saved before the card goes: a card whose save fails stays on screen with
    // what was typed in it (the data control has said why). At the program's end the user is
    // asked whether to save again or to end without the change.
    if (!programEnding() && !Data1->unload()) {
        cancel = true;
        return;
    }
    if (!programEnding()) {
        personal::hideDigitising();
        Forms::hide(*this);
        Forms::show<frmInizio>();
    }
    // At the program's end the record is saved with the other windows' (Forms::unload), which
    // asks the user when the save fails.
    // The card is gone: no current patient until it is loaded again.
    m_unloaded = true;
    for (PictureHolder* h : {Picture5, Picture1})
        h->abandonDecode();
    m_newRecordHold.reset();
    patients::currentPatient().reset();
}

void frmScheda::showViewers()
{
    // what each holder shows now: its picture, nothing while it is decoded, or why it cannot be
    const auto show = [](TextLabel* viewer, PictureHolder* holder) {
        const QImage shown = holder->shownImage();
        if (!holder->hasPicture() || (shown.isNull() && holder->shownReason().isEmpty())) {
            viewer->clear();
            return;
        }
        if (shown.isNull()) {
            viewer->setWordWrap(true);
            viewer->setText(holder->shownReason());
            return;
        }
        viewer->setPixmap(QPixmap::fromImage(
            shown.scaled(viewer->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    };
    show(ImagingCtrl1, Picture5);
    show(ImagingCtrl2, Picture1);
}

// -------------------------------------------------------------------------------- commands

void frmScheda::Toolbar1_ButtonClick(const QString& key)
{
    if (key == patients::texts::KeyMenu) {
        Menu();
    } else if (key == patients::texts::KeyCancella) {
        Delete();
    } else if (key == patients::texts::KeyCamera) {
        emptyImageWindow();
        if (refuseReserved())
            return;
        cmdApri();
        refuseReserved();
    } else if (key == patients::texts::KeyCerca) {
        Search();
    } else if (key == patients::texts::KeyElenco) {
        List();
    } else if (key == patients::texts::KeyNuovo) {
        New();
    } else if (key == patients::texts::KeySchermo) {
        if (refuseReserved())
            return;
        GetImage();
    } else if (key == patients::texts::KeyCartellaCl) {
        CaseHistory();
    } else if (key == patients::texts::KeyAnalisi) {
        Analysis();
    }
}

void frmScheda::New()
{
    disableDeleteButton();
    if (!CampiCompleti()) {
        requiredFieldsMessage(false);
        return;
    }
    if (!datesReadable())
        return;
    Data1->MoveFirst();
    Data1->AddNew();
    txtFields[1]->setFocus(Qt::OtherFocusReason);
}

void frmScheda::Delete()
{
    if (Dialogs::msgBox(patients::texts::DeleteAsk, MsgButtons::YesNo, MsgIcon::None, patients::texts::DeleteAskTitle)
        != MsgResult::Yes)
        return;
    // The reserved record is known by its ID, wherever it stands in the table.
    if (card::isReservedId(txtFields[0]->text())) {
        Dialogs::msgBox(patients::texts::DeleteReserved, MsgButtons::OK);
        return;
    }
    // A refused delete has been reported by the data control ("Error:" and the reason); the
    // card stays on the record.
    if (!Data1->Delete())
        return;
    if (Data1->RecordCount() == 0) {
        // Nothing left to stand on: no move is tried, so no "no current record" error comes first.
        Dialogs::msgBox(patients::texts::EmptyTable, MsgButtons::OK, MsgIcon::Information, patients::texts::EmptyTableTitle);
        return;
    }
    Data1->MoveFirst();
    if (Data1->EOF_())
        Data1->MovePrevious();
}

void frmScheda::Search()
{
    if (!CampiCompleti()) {
        requiredFieldsMessage(false);
        return;
    }
    if (!datesReadable())
        return;
    if (!Forms::saveBeforeLeaving(*this))
        return;
    Forms::show<frmCerca>();
    Forms::hide(*this);
}

void frmScheda::List()
{
    if (!CampiCompleti()) {
        requiredFieldsMessage(false);
        return;
    }
    if (!datesReadable())
        return;
    if (!Forms::saveBeforeLeaving(*this))
        return;
    auto& list = Forms::get<frmElenco>();
    list.Data1->Refresh();
    const patients::CurrentPatientModel::Hold samePatient(patients::currentPatient());
    Data1->MoveNext();
    Data1->MovePrevious();
    list.Data1->Refresh();
    Forms::show(list);
    Forms::hide(*this);
}

void frmScheda::Menu()
{
    if (!CampiCompleti()) {
        requiredFieldsMessage(false);
        return;
    }
    if (!datesReadable())
        return;
    if (!Forms::saveBeforeLeaving(*this))
        return;
    Forms::show<frmInizio>();
    Forms::hide(*this);
}

void frmScheda::Print()
{
    QPrinter printer;
    if (!Dialogs::print(printer))
        return;  // cancelled: nothing more
    keepMinimumMargins(printer);
    patients::printWindowPicture(printer, grab());
}

void frmScheda::CaseHistory()
{
    if (refuseReserved())
        return;
    // A refused text keeps the user on the card to type it again.
    const bool passed = ControllaCampi(CheckTrigger::BackgroundClick);
    CalcolaEta();
    if (!passed)
        return;
    if (!CampiCompleti()) {
        requiredFieldsMessage(true);
        return;
    }
    if (!datesReadable())
        return;
    const QString id = txtFields[0]->text();
    if (!ConfermaRecord(id))
        return;
    auto& record = Forms::get<frmCartellaClinica>();
    record.Data1->setIndex(PrimaryKey);
    record.Data1->Seek(QStringLiteral("="), id);
    Forms::show(record);
    Forms::hide(*this);
}
