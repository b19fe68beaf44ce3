#include "intake/frmMetodica.h"

#include <QGridLayout>
#include <QScreen>
#include <QVBoxLayout>

#include "analyses/port/AnalysesPort.h"
#include "intake/IntakeTexts.h"
#include "intake/LandmarkCards.h"
#include "intake/core/AnalysisChoice.h"
#include "common/PointStoreKey.h"
#include "intake/core/PointStoreCopy.h"
#include "intake/frmPictura.h"
#include "intake/frmPunti.h"
#include "patients/core/CardRules.h"
#include "patients/core/PatientModels.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsPort.h"
#include "personal/port/PersonalPort.h"
#include "platform/DataControl.h"
#include "platform/Dialogs.h"
#include "tracing/port/TracingPort.h"
#include "platform/Forms.h"

using namespace quendra;
namespace texts = quendra::intake::texts;

namespace {

// A check box drawn as a push button that stays down while ticked: the whole bar answers a
// click, not only its caption.
class BarBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

QCheckBox* graphicalBox(const QString& caption, const QString& back, bool underline, QWidget* parent)
{
    auto* box = new BarBox(caption, parent);
    // Ticked, the bar is pressed in, darker and framed in black, so the choice is plain to see.
    const QString pressed = QColor(back).darker(135).name();
    box->setStyleSheet(QStringLiteral(
        "QCheckBox { background: %1; color: #800080; font-family: 'Comic Sans MS'; font-size: 9pt;"
        " font-weight: bold; %2 border: 2px outset #C0C0C0; padding: 4px; }"
        "QCheckBox:checked { background: %3; border: 3px inset #000000; }"
        "QCheckBox::indicator { width: 0px; height: 0px; border: none; image: none; }")
                           .arg(back, underline ? QStringLiteral("text-decoration: underline;") : QString(),
                                pressed));
    box->setMinimumHeight(34);
    return box;
}

quendra::HoverButton* pushButton(const QString& caption, QWidget* parent)
{
    auto* b = new quendra::HoverButton(caption, parent);
    QFont f(QStringLiteral("Comic Sans MS"));
    f.setPointSizeF(14.25);
    f.setBold(true);
    b->setFont(f);
    b->setBackColor(QColor(0x00, 0x00, 0xFF));
    b->setForeColor(Qt::black);
    b->setBackOver(QColor(0x00, 0x00, 0x80));
    b->setForeOver(Qt::white);
    return b;
}

}  // namespace

frmMetodica::frmMetodica()
{
    setWindowTitle(texts::metodicaCaption);
    // Fixed border, no control box, no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* body = new QWidget(this);
    body->setAutoFillBackground(true);
    QPalette pal = body->palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x00, 0x80));
    body->setPalette(pal);
    setCentralWidget(body);

    auto* grid = new QGridLayout(body);
    Frame1 = new QFrame(body);
    Frame1->setFrameShape(QFrame::Box);
    auto* column = new QVBoxLayout(Frame1);
    CheckZavro = graphicalBox(texts::checkZavro, QStringLiteral("#FF80FF"), false, Frame1);
    CheckDowns = graphicalBox(texts::checkDowns, QStringLiteral("#FFFFC0"), false, Frame1);
    CheckMcNamara = graphicalBox(texts::checkMcNamara, QStringLiteral("#C0FFFF"), false, Frame1);
    CheckRicketts = graphicalBox(texts::checkRicketts, QStringLiteral("#FFE0C0"), false, Frame1);
    CheckStainer = graphicalBox(texts::checkStainer, QStringLiteral("#FFFFFF"), false, Frame1);
    for (QCheckBox* b : builtInBoxes())
        column->addWidget(b);
    cmdLocaliza = pushButton(texts::showTracing, body);
    cmdLocaliza->setMinimumHeight(90);
    CommandAnnulla = pushButton(texts::cancel, body);
    Check1 = graphicalBox(texts::checkMore, QStringLiteral("#FF8080"), true, body);
    grid->addWidget(Frame1, 0, 0, 3, 1);
    grid->addWidget(cmdLocaliza, 0, 1);
    grid->addWidget(CommandAnnulla, 1, 1);
    grid->addWidget(Check1, 2, 1);
    setFixedSize(440, 260);

    for (QCheckBox* b : allBoxes())
        connect(b, &QCheckBox::toggled, this, [this, b](bool on) { onBoxToggled(b, on); });
    // The boxes show the analysis choice of the intake core: a tick goes to the model, and what
    // another window writes into the model ticks the boxes.
    for (QCheckBox* b : allBoxes())
        connect(b, &QCheckBox::toggled, this, [this] { publishChoice(); });
    connect(&intake::analysisChoice(), &intake::AnalysisChoice::changed, this, [this] { showChoice(); });
    showChoice();
    connect(cmdLocaliza, &QPushButton::clicked, this, &frmMetodica::cmdLocaliza_Click);
    connect(CommandAnnulla, &QPushButton::clicked, this, &frmMetodica::CommandAnnulla_Click);
}

QList<QCheckBox*> frmMetodica::builtInBoxes() const
{
    return {CheckZavro, CheckDowns, CheckMcNamara, CheckRicketts, CheckStainer};
}

namespace {
constexpr intake::Analysis boxAnalysis[] = {intake::Analysis::Comparative, intake::Analysis::Downs,
                                            intake::Analysis::McNamara,    intake::Analysis::Ricketts,
                                            intake::Analysis::Steiner,     intake::Analysis::Personal};
}  // namespace

void frmMetodica::publishChoice()
{
    if (m_showingChoice)
        return;
    std::optional<intake::Analysis> chosen;
    const QList<QCheckBox*> boxes = allBoxes();
    for (int i = 0; i < boxes.size() && !chosen; ++i)
        if (boxes[i]->isChecked())
            chosen = boxAnalysis[i];
    intake::analysisChoice().choose(chosen);
}

void frmMetodica::showChoice()
{
    const auto chosen = intake::analysisChoice().chosen();
    const QList<QCheckBox*> boxes = allBoxes();
    m_showingChoice = true;
    for (int i = 0; i < boxes.size(); ++i)
        if (boxes[i]->isChecked() != (chosen == boxAnalysis[i]))
            boxes[i]->setChecked(chosen == boxAnalysis[i]);
    m_showingChoice = false;
}

QList<QCheckBox*> frmMetodica::allBoxes() const
{
    return builtInBoxes() << Check1;
}

// At most one box is ticked: ticking one, by the user or by code, unticks the others. Ticking
// "More Analysis" also starts the personal road at once.
void frmMetodica::onBoxToggled(QCheckBox* box, bool ticked)
{
    if (!ticked)
        return;
    for (QCheckBox* other : allBoxes())
        if (other != box)
            other->setChecked(false);
    if (box == Check1)
        cmdLocaliza_Click();
}

void frmMetodica::onLoad()
{
    CheckZavro->setChecked(true);
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void frmMetodica::onActivate()
{
    CheckZavro->setChecked(true);
    patients::hideCard();
}

void frmMetodica::onDeactivate()
{
    Check1->setChecked(false);
}

void frmMetodica::onUnload(bool&)
{
    hide();
    // Unloading the dialog forgets the choice.
    disconnect(&intake::analysisChoice(), nullptr, this, nullptr);
    m_showingChoice = true;
    intake::analysisChoice().reset();
    patients::showStartMenu();
}

void frmMetodica::CommandAnnulla_Click()
{
    Forms::hide(*this);
    patients::showCard();
}

void frmMetodica::cmdLocaliza_Click()
{
    patients::chooseWorkingCalibration();

    bool anyTicked = false;
    for (QCheckBox* b : allBoxes())
        anyTicked = anyTicked || b->isChecked();
    if (!anyTicked)
        Dialogs::msgBox(texts::noMethod);

    const card::CardAge age =
        card::calcolaEta(CurrentPatient::birthDate(), CurrentPatient::xrayDate());
    if (age.shown)
        patients::age().setAge(age.years, age.months);

    bool builtIn = false;
    for (QCheckBox* b : builtInBoxes())
        builtIn = builtIn || b->isChecked();
    // landmarks and tracing are placed on the radiograph: one stored that cannot be read now is
    // told by its cause (the dialog stays), never taken for none
    if (builtIn || Check1->isChecked()) {
        auto& pictura = Forms::get<frmPictura>();
        if (pictura.positionOnCurrentPatient() && pictura.tellUnreadRadiograph()) {
            Check1->setChecked(false);
            return;
        }
    }
    if (builtIn) {
        // Landmarks are placed only on the record of the patient on the card.
        if (!intake::landmarkRecord().positionOn(CurrentPatient::idText())) {
            // a record that could not be stored or read has been told already
            if (intake::landmarkRecord().lastError().isEmpty())
                Dialogs::msgBox(texts::patientNotFound);
            return;
        }
        patients::hideCard();
        Forms::hide(*this);
        RichiediPuntiBase();
        LeggiPuntiZavro();
        // Every landmark placed but no radiograph: nothing else opens, so the user is told and
        // goes back to the card rather than being left without a window.
        auto& punti = intake::landmarkRecord();
        if (punti.isComplete() && !Forms::get<frmPictura>().Picture1->hasStoredPicture()) {
            Dialogs::msgBox(texts::noRadiographToTrace);
            patients::showCard();
        }
    }

    if (Check1->isChecked()) {
        auto& pictura = Forms::get<frmPictura>();
        if (!pictura.positionOnCurrentPatient()) {
            if (pictura.Data1->lastError().number == DataError::None)
                Dialogs::msgBox(texts::patientNotFound);
            Check1->setChecked(false);
            return;
        }
        Forms::hide(*this);
        tracing::takeRadiograph(pictura.Picture1->picture());
        personal::enterRunMode(pictura.Picture1->picture());
        COORDINA();
    }
}

void frmMetodica::RichiediPuntiBase()
{
    auto& punti = intake::landmarkRecord();
    punti.ensurePositioned();
    if (punti.isComplete())
        return;
    auto& pictura = Forms::show<frmPictura>();
    if (!pictura.Picture1->hasPicture())
        return;
    if (const std::optional<int> slot = punti.firstMissingSlot())
        intake::cards::showForSlot(*slot);
}

void frmMetodica::LeggiPuntiZavro()
{
    intake::landmarkRecord().ensurePositioned();
    if (!intake::landmarkRecord().isComplete())
        return;
    if (!Forms::get<frmPictura>().Picture1->hasPicture())
        return;
    analyses::showResultsHub();
}

// The landmark record is first put on the current patient, so what is copied is filed under the
// patient it belongs to.
void frmMetodica::COORDINA()
{
    auto& punti = intake::landmarkRecord();
    if (!punti.positionOn(CurrentPatient::idText()))
        return;
    bool ok = false;
    const qint64 id = CurrentPatient::idText().trimmed().toLongLong(&ok);
    if (!ok)
        return;
    if (!pointStorePatientFits(id)) {
        Dialogs::msgBox(pointStorePatientRefused(id), MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    intake::copyToPointStore(punti.record(), id, personal::pointStore());
}
