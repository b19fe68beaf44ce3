#include "patients/frmFind.h"

#include <QEvent>

#include "patients/ADO_Form.h"
#include "patients/port/CurrentPatient.h"
#include "patients/PatientTexts.h"
#include "patients/frmCartellaClinica.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/TextLabel.h"

using namespace quendra;

frmFind::frmFind()
{
    setWindowTitle(patients::texts::FindCaption);
    // no close box: the finder goes with a pick or with "O K"
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    OptionCogno->setText(patients::texts::OptLastName);
    OptionNome->setText(patients::texts::OptName);
    lblCerca->setText(patients::texts::FindAllHidden);
    lblCerca->hide();
    lblAll = new TextLabel(patients::texts::FindAll, centralWidget());
    lblOK = new TextLabel(patients::texts::FindOk, centralWidget());
    for (TextLabel* l : {lblAll, lblOK}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        commandRow->addWidget(l);
    }
    commandRow->addStretch(1);
    resize(360, 320);
}

void frmFind::onActivate()
{
    emptyList();
    ComboCerca->setFocus();
    all();
}

void frmFind::all()
{
    ComboCerca->addItem(ComboCerca->currentText());
    emptyList();
    clearCombo();
    searchText(QString(), false, patients::texts::FindAllFailed, patients::NameField::Surname);
}

QString frmFind::failureText() const
{
    return patients::texts::FindSearchFailed;
}

void frmFind::afterNoMatch()
{
    clearCombo();
}

void frmFind::pick(int row)
{
    const std::optional<qint64> id = entries->id(row);
    if (!id)
        return;
    if (*id == CurrentPatient::id()) {
        // a patient's drawing is not laid over itself
        Dialogs::msgBox(patients::texts::FindSamePatient);
        return;
    }
    auto& editor = Forms::get<ADO_Form>();
    // the editor stands where the current patient leaves it before the partner is laid over it:
    // its following him while the partner's drawing is read would empty what is laid
    editor.mayHandOn();
    auto& record = Forms::get<frmCartellaClinica>();
    editor.Text2->setText(QString::number(*id));
    if (!record.Data1->seekKey(*id) &&
        record.Data1->lastError().number == DataError::ActionCancelled) {
        Dialogs::msgBox(patients::texts::FindError, MsgButtons::OK, MsgIcon::Critical);
        Forms::unload(*this);
        return;
    }
    const QByteArray drawing = record.Data1->NoMatch() ? QByteArray() : record.imgDisegno1->storedPictureBytes();
    QString why;
    const bool laid = !drawing.isEmpty() && editor.addStoredPicture(drawing, &why);
    // the clinical record goes back to the current patient: what is edited there next belongs
    // to the current patient, not to the partner
    record.Data1->seekKey(CurrentPatient::idText());
    if (!laid) {
        // a drawing that cannot be shown whole says why, not that there is none
        Dialogs::msgBox(why.isEmpty() ? patients::texts::FindNoDrawing : patients::texts::DrawStoredNotShown.arg(why));
        return;
    }
    Forms::unload(*this);
}

bool frmFind::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == lblAll) {
            all();
            return true;
        }
        if (watched == lblOK) {
            Forms::hide(*this);
            return true;
        }
    }
    return PatientSearchForm::eventFilter(watched, event);
}
