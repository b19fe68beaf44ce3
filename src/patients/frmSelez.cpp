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
    return ptexts::SearchFailed;
}

void frmSelez::pick(int row)
{
    const std::optional<qint64> id = entries->id(row);
    if (!id)
        return;
    TextID->setText(QString::number(*id));
    auto& partner = Forms::get<frmSovrapp>();
    partner.Label2->setText(entries->entry(row));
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
