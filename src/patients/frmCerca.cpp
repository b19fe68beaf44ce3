/*
 * The patient search window, built on the shared search form: the constructor adds "Search",
 * "List" and "Menu" to the inherited command row, and every way out shows one form and hides this
 * one. Picking a row takes that entry's ID, moves the card's data control onto it and opens the
 * card. A search that fails with a cancelled action is reported, and the search is unloaded. The
 * close box hides the search and returns to the start menu.
 */
#include "patients/frmCerca.h"

#include <QCloseEvent>

#include "patients/PatientTexts.h"
#include "patients/frmElenco.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/ProgramEnd.h"
#include "patients/frmInizio.h"
#include "patients/frmScheda.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

using namespace quendra;

frmCerca::frmCerca()
{
    setWindowTitle(patients::texts::SearchCaption);
    Frame1->setTitle(patients::texts::SearchFrame);
    OptionCogno->setText(patients::texts::OptLastName);
    OptionNome->setText(patients::texts::OptName);
    lblCerca->hide();
    cmdSearch = new QPushButton(patients::texts::BtnSearch, centralWidget());
    cmdList = new QPushButton(patients::texts::BtnSearchList, centralWidget());
    cmdMenu = new QPushButton(patients::texts::BtnMenu, centralWidget());
    commandRow->addStretch(1);
    commandRow->addWidget(cmdSearch);
    commandRow->addWidget(cmdList);
    commandRow->addWidget(cmdMenu);
    setFixedSize(660, 420);  // a fixed dialog
    connect(cmdSearch, &QPushButton::clicked, this, [this] { search(); });
    connect(cmdList, &QPushButton::clicked, this, [this] {
        Forms::show<frmElenco>();
        Forms::hide(*this);
    });
    connect(cmdMenu, &QPushButton::clicked, this, [this] {
        Forms::show<frmInizio>();
        Forms::hide(*this);
    });
}

void frmCerca::onActivate()
{
    // The list is emptied on every activation, so matches from an earlier visit are not shown next
    // to an empty combo.
    patients::preloadSearch();  // the names are ready before the first letters are typed
    emptyList();
    ComboCerca->setFocus();
}

QString frmCerca::failureText() const
{
    return patients::texts::SearchFailed;
}

void frmCerca::pick(int row)
{
    // A row with no ID gives an empty optional and only asks the user to pick a patient; nothing
    // is moved.
    const std::optional<qint64> id = entries->id(row);
    if (!id) {
        Dialogs::msgBox(patients::texts::SelectPatient, MsgButtons::OK, MsgIcon::Exclamation,
                        patients::texts::SelectPatientTitle);
        return;
    }
    TextID->setText(QString::number(*id));
    DataControl& card = *Forms::get<frmScheda>().Data1;
    // Only a failed seek whose last error is ActionCancelled stops here. A seek that fails for any
    // other reason still falls through and opens the card.
    if (!card.seekKey(*id) &&
        card.lastError().number == DataError::ActionCancelled) {
        Dialogs::msgBox(patients::texts::SearchError, MsgButtons::OK, MsgIcon::Critical);
        Forms::unload(*this);
        return;
    }
    Forms::show<frmScheda>();
    Forms::hide(*this);
}

void frmCerca::closeEvent(QCloseEvent* event)
{
    // the close box hides the search and goes back to the start menu
    if (!isLoaded()) {
        // While the form is being unloaded the close goes ahead; otherwise it is ignored, so the
        // form stays loaded and is only hidden.
        event->accept();
        return;
    }
    event->ignore();
    Forms::hide(*this);
    Forms::show<frmInizio>();
}
