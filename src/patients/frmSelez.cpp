#include "patients/frmSelez.h"

#include <QCloseEvent>

#include "patients/PatientTexts.h"
#include "patients/core/PatientSearch.h"
#include "patients/frmInizio.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "tracing/port/TracingPort.h"

using namespace quendra;

frmSelez::frmSelez()
{
    setWindowTitle(ptexts::SelezCaption);
    Frame1->setTitle(ptexts::SelezFrame);
    OptionCogno->setText(ptexts::SelezSurname);
    OptionNome->setText(ptexts::SelezName);
    lblCerca->setText(ptexts::SelezSearch);
    commandRow->addStretch(1);
}

void frmSelez::onActivate()
{
    emptyList();
}

QString frmSelez::failureText() const
{
    return ptexts::SearchFailed;
}

void frmSelez::pick(QListWidgetItem* item)
{
    const std::optional<qint64> id = entryId(item);
    if (!id)
        return;
    TextID->setText(QString::number(*id));
    // the partner's landmark S is read from the record itself: the landmark window stays on
    // the current patient
    const bool usable = patients::landmarkSPlaced(*id) == true;
    if (!usable)
        Dialogs::msgBox(ptexts::SelezNoS);
    tracing::showPartner(item->text(), usable ? TextID->text() : QString());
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
