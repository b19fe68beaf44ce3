#include "intake/frmPunti.h"

#include <QApplication>
#include <QGridLayout>
#include <QScrollArea>

#include "common/RecordPunti.h"
#include "patients/core/PatientModels.h"
#include "patients/port/CurrentPatient.h"
#include "intake/IntakeTexts.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/PlatformTexts.h"
#include "platform/TextLabel.h"

using namespace quendra;
namespace texts = quendra::intake::texts;

namespace {

// The screen's mouse pointer back to the default after a move of the data control.
void defaultPointer()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

}  // namespace

PuntiLayout::PuntiLayout(intake::PuntiModel& model) : m_model(model)
{
    setWindowTitle(texts::programName);
    auto* scroll = new QScrollArea(this);
    m_page = new QWidget;
    auto* grid = new QGridLayout(m_page);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    // Four columns of caption and box: x of 0..29, y of 30..59, 60..67 and 68..75, and the ID.
    auto place = [&](int slot, int row, int col) {
        auto* box = txtFields.add(slot, new QLineEdit(m_page));
        box->setObjectName(QStringLiteral("txtFields_%1").arg(slot));
        box->setFixedWidth(80);
        const QString caption = RecordPunti::labelCaption(slot);
        if (!caption.isEmpty()) {
            auto* label = lblLabels.add(slot, new TextLabel(caption, m_page));
            grid->addWidget(label, row, col * 2, Qt::AlignRight);
        }
        grid->addWidget(box, row, col * 2 + 1);
    };
    for (int i = 0; i < 30; ++i) {
        place(i, i, 0);
        place(i + 30, i, 1);
    }
    for (int i = 0; i < 8; ++i) {
        place(60 + i, i, 2);
        place(68 + i, i, 3);
    }
    place(RecordPunti::ID, 9, 2);
    scroll->setWidget(m_page);
    scroll->setWidgetResizable(true);
    setCentralWidget(scroll);
    resize(760, 560);

    for (const auto& [slot, box] : txtFields) {
        const int i = slot;
        connect(box, &QLineEdit::textChanged, this, [this, i](const QString& text) {
            if (m_syncing || m_detached)
                return;
            m_syncing = true;
            m_model.setText(i, text);
            m_syncing = false;
        });
        // what the user typed is stored once the box is left
        connect(box, &QLineEdit::editingFinished, this, [this] {
            if (!m_detached)
                m_model.store();
        });
    }
    connect(&m_model, &intake::PuntiModel::slotChanged, this, [this](int slot, const QString& text) {
        if (m_syncing)
            return;
        m_syncing = true;
        txtFields[slot]->setText(text);
        m_syncing = false;
    });
    // The boxes start from what the record holds now.
    m_syncing = true;
    for (const auto& [slot, box] : txtFields)
        box->setText(m_model.text(slot));
    m_syncing = false;
    // The last stored landmark: its x box red, the other x boxes of the digitised landmarks white.
    connect(&m_model, &intake::PuntiModel::markChanged, this, [this](int marked) {
        for (int slot : RecordPunti::acquisitionOrder()) {
            QPalette pal = txtFields[slot]->palette();
            pal.setColor(QPalette::Base, slot == marked ? Qt::red : Qt::white);
            txtFields[slot]->setPalette(pal);
        }
    });
}

// The window forgets its record: the boxes stop following the model first, so emptying it
// never reaches the boxes and through them the data control that saves the row.
void PuntiLayout::onUnload(bool& cancel)
{
    // Landmarks the database refused keep the window (the error handler has said why); at the
    // program's end the user chooses between storing them again and leaving them, and the
    // question says why the store failed: no message box of its own first.
    const bool ending = Forms::programEnding();
    for (;;) {
        m_model.setErrorsQuiet(ending);
        const bool stored = m_model.store();
        m_model.setErrorsQuiet(false);
        if (stored || m_model.lastError().isEmpty())
            break;
        if (!ending) {
            cancel = true;
            return;
        }
        const QString title = windowTitle().isEmpty() ? platform::texts::ProgramTitle : windowTitle();
        if (Dialogs::msgBox(platform::texts::UnsavedAtEnd.arg(title, m_model.lastError()), MsgButtons::YesNo,
                            MsgIcon::Exclamation) != MsgResult::Yes)
            break;
    }
    m_detached = true;
    disconnect(&m_model, nullptr, this, nullptr);
    m_model.reset();
}

void frmPunti::onUnload(bool& cancel)
{
    // At the program's end the save comes after (Forms::unload), which asks when it fails.
    if (!Forms::programEnding() && !Data1->unload()) {
        cancel = true;
        return;
    }
    PuntiLayout::onUnload(cancel);
}

frmPunti::frmPunti() : PuntiLayout(intake::landmarkRecord())
{
    auto* grid = static_cast<QGridLayout*>(m_page->layout());
    Data1 = new DataControl(this);
    Data1->setRecordSource(QStringLiteral("Pazienti"));
    // the landmark record walks the patients with its own navigator, and the model goes along
    Data1->setChoosesRecord(true);

    int row = 11;
    auto lineRow = [&](const QString& caption) {
        auto* box = new QLineEdit(m_page);
        grid->addWidget(new TextLabel(caption, m_page), row, 4, Qt::AlignRight);
        grid->addWidget(box, row, 5);
        ++row;
        return box;
    };
    txtEta = lineRow(QStringLiteral("Eta:"));
    Text1 = lineRow(QStringLiteral("Nome:"));
    Text2 = lineRow(QStringLiteral("Cognome:"));
    QCheckBox** flags[] = {&CheckPrima,  &CheckSeconda, &CheckTerza,   &CheckIpomand,
                           &CheckNormomand, &CheckIpermand, &CheckIpomax, &CheckNormomax,
                           &CheckIpermax, &CheckBdl12,  &CheckBdl13};
    for (int i = 0; i < 11; ++i) {
        *flags[i] = new QCheckBox(texts::flagCaptions[i], m_page);
        grid->addWidget(*flags[i], row++, 5);
    }
    lblX = new TextLabel(m_page);
    lblY = new TextLabel(m_page);
    grid->addWidget(lblX, row, 4);
    grid->addWidget(lblY, row++, 5);
    cmdAdd = new QPushButton(texts::puntiAdd, m_page);
    cmdDelete = new QPushButton(texts::puntiDelete, m_page);
    cmdClose = new QPushButton(texts::puntiClose, m_page);
    grid->addWidget(cmdAdd, row, 4);
    grid->addWidget(cmdDelete, row, 5);
    grid->addWidget(cmdClose, ++row, 5);
    grid->addWidget(Data1->createNavigator(m_page), ++row, 4, 1, 2);

    // The landmark slots and the age show the model, which stores them; the data control holds
    // the other boxes of the patient row.
    auto& model = this->model();
    txtEta->setText(model.eta());
    connect(&model, &intake::PuntiModel::etaChanged, this, [this](const QString& eta) {
        if (txtEta->text() != eta)
            txtEta->setText(eta);
    });
    connect(txtEta, &QLineEdit::textEdited, this, [this](const QString& eta) { this->model().setEta(eta); });
    connect(txtEta, &QLineEdit::editingFinished, this, [this] { this->model().store(); });
    Data1->bind(QStringLiteral("Nome"), Text1);
    Data1->bind(QStringLiteral("Cognome"), Text2);
    // The class flags show the model too; a tick reaches it at once and a click is stored.
    for (int i = 0; i < intake::PuntiModel::FlagCount; ++i) {
        QCheckBox* box = *flags[i];
        box->setChecked(model.flag(i));
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) { this->model().setFlag(i, on); });
        connect(box, &QCheckBox::clicked, this, [this] { this->model().store(); });
    }
    connect(&model, &intake::PuntiModel::flagChanged, this, [this](int i, bool on) {
        QCheckBox* box = diagnosisFlags().at(i);
        if (box->isChecked() != on)
            box->setChecked(on);
    });

    connect(cmdAdd, &QPushButton::clicked, this, &frmPunti::cmdAdd_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmPunti::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, [this] { Forms::hide(*this); });
    connect(Data1, &DataControl::Error, this, &frmPunti::onDataError);
    connect(Data1, &DataControl::Reposition, this, [this] {
        defaultPointer();
        moveModel();
    });
    connect(Data1, &DataControl::Validate, this, [](DataControl::Action, bool*) { defaultPointer(); });
    connect(&model, &intake::PuntiModel::positioned, this, &frmPunti::followModel);
    patientBinding = new patients::PatientBinding(this, [this](qint64 current) { positionOn(current); });
    connect(&model, &intake::PuntiModel::positioned, this,
            [this](std::optional<qint64> key) { patientBinding->bindTo(key.value_or(0)); });
    // The window stands where the record stands (a record nobody positioned: the first patient).
    model.ensurePositioned();
    followModel(model.key());
    patientBinding->bindTo(model.key().value_or(0));
}

// The model moved: the data control goes to the same patient.
void frmPunti::followModel(std::optional<qint64> key)
{
    if (m_following)
        return;
    const QVariant here = Data1->hasCurrentRecord() ? Data1->value(QStringLiteral("ID")) : QVariant();
    if (here.isValid() && key && here.toLongLong() == *key)
        return;
    m_following = true;
    Data1->seekKey(key.value_or(-1));
    m_following = false;
}

// The user stepped to another record here: the model goes with the data control.
void frmPunti::moveModel()
{
    if (m_following)
        return;
    std::optional<qint64> key;
    if (Data1->hasCurrentRecord())
        key = Data1->value(QStringLiteral("ID")).toLongLong();
    if (model().isPositioned() && model().key() == key)
        return;
    // What was typed on a new record goes with it once the data control has written it.
    const bool justAdded = model().isPositioned() && !model().key() && key &&
                           Data1->LastModified().isValid() && Data1->LastModified().toLongLong() == *key;
    RecordPunti typed = model().record();
    const QString typedEta = model().eta();
    const QList<bool> typedFlags = model().flags();
    m_following = true;
    model().positionOn(key);
    if (justAdded) {
        typed.setText(RecordPunti::ID, model().text(RecordPunti::ID));
        model().setRecord(typed);
        model().setEta(typedEta);
        model().setFlags(typedFlags);
        model().store();
    }
    m_following = false;
}

QList<QCheckBox*> frmPunti::diagnosisFlags() const
{
    return {CheckPrima,  CheckSeconda, CheckTerza,   CheckIpomand, CheckNormomand, CheckIpermand,
            CheckIpomax, CheckNormomax, CheckIpermax, CheckBdl12,  CheckBdl13};
}

bool frmPunti::positionOn(const QVariant& id)
{
    return model().positionOn(id.toString());
}

bool frmPunti::positionOnCurrentPatient()
{
    return positionOn(CurrentPatient::idText());
}

bool frmPunti::storeNow()
{
    const bool landmarks = model().store();
    if (!Data1->hasCurrentRecord())
        return false;
    return Data1->UpdateRecord() && landmarks;
}

bool storeLandmarkRecord()
{
    if (auto* punti = Forms::ifLoaded<frmPunti>())
        return punti->storeNow();
    return intake::landmarkRecord().store();
}

// Adding or deleting a whole patient row from this form is asked first, and the reserved record
// is never deleted.
void frmPunti::cmdAdd_Click()
{
    if (Dialogs::msgBox(texts::puntiAddQuestion, MsgButtons::YesNo) != MsgResult::Yes)
        return;
    Data1->AddNew();
}

void frmPunti::cmdDelete_Click()
{
    if (!Data1->hasCurrentRecord())
        return;
    if (Data1->value(QStringLiteral("ID")).toLongLong() == 1) {
        Dialogs::msgBox(texts::reservedRecord);
        return;
    }
    if (Dialogs::msgBox(texts::puntiDeleteQuestion, MsgButtons::YesNo) != MsgResult::Yes)
        return;
    if (!Data1->Delete())
        return;
    if (Data1->MoveNext() && Data1->EOF_())
        Data1->MoveLast();
}

void frmPunti::onDataError(int, const QString& description)
{
    Dialogs::msgBox(texts::errorPrefix + description);
}
