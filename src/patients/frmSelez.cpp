#include "patients/frmSelez.h"

#include <QCloseEvent>

#include "common/TextParts.h"
#include "patients/PatientTexts.h"
#include "patients/core/PatientSearch.h"
#include "patients/frmInizio.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "tracing/port/TracingPort.h"

using namespace quendra;

frmSelez::frmSelez()
{
    setWindowTitle(patients::texts::SelezCaption);
    Frame1->setTitle(patients::texts::SelezFrame);
    OptionCogno->setText(patients::texts::SelezSurname);
    OptionNome->setText(patients::texts::SelezName);
    lblCerca->setText(patients::texts::SelezSearch);
    setFixedSize(660, 420);  // a fixed dialog
    commandRow->addStretch(1);
}

void frmSelez::onActivate()
{
    patients::preloadSearch();  // the names are ready before the first letters are typed
    emptyList();
}

QString frmSelez::failureText() const
{
    return patients::texts::SearchFailed;
}

void frmSelez::pick(int row)
{
    const std::optional<qint64> id = entries->id(row);
    if (!id)
        return;
    TextID->setText(QString::number(*id));
    // the partner's landmark S is read from the record itself: the landmark window stays on
    // the current patient
    const bool usable = patients::landmarkSPlaced(*id) == true;
    if (!usable) {
        const patients::SearchHit partner = entries->hit(row);
        Dialogs::msgBox(patients::texts::SelezNoTracing.arg(isolatedField(partner.firstName), isolatedField(partner.surname)).simplified(),
                        MsgButtons::OK, MsgIcon::Exclamation, patients::texts::SelezNoS);
    }
    tracing::showPartner(entries->entry(row), usable ? TextID->text() : QString());
    Forms::hide(*this);
}

void frmSelez::closeEvent(QCloseEvent* event)
{
    // the close box hides the finder and goes back to the start menu
    if (!isLoaded()) {
        event->accept();
        return;
    }
    event->ignore();
    Forms::hide(*this);
    Forms::show<frmInizio>();
}
