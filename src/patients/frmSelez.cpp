#include "patients/frmSelez.h"

#include <QCloseEvent>

#include "patients/PatientTexts.h"
#include "patients/core/PatientSearch.h"
#include "patients/frmInizio.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "tracing/frmSovrapp.h"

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
    auto& partner = Forms::get<frmSovrapp>();
    partner.Label2->setText(item->text());
    partner.TextID->setText(TextID->text());
    // the partner's landmark S is read from the record itself: the landmark window stays on
    // the current patient
    if (patients::landmarkSPlaced(*id) != true) {
        Dialogs::msgBox(ptexts::SelezNoS);
        partner.TextID->clear();
    }
    Forms::show(partner);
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
