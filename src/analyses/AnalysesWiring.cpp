/*
 * Fills the analyses port's link slots with lambdas that reach this subsystem's windows: showing
 * the results hub, putting a picture on its thumbnail, and showing one of the four built-in report
 * windows by its Report value.
 */
#include "analyses/AnalysesWiring.h"

#include "analyses/ReportForm.h"
#include "analyses/frmFine.h"
#include "analyses/port/AnalysesLinks.h"
#include "platform/Forms.h"

namespace quendra::analyses {

void wirePort()
{
    links::showResultsHub = [] { Forms::show<frmFine>(); };
    // Only a hub already loaded takes the picture; an unloaded hub is not loaded just to hold it.
    links::setHubThumbnail = [](const QImage& picture) {
        if (auto* hub = Forms::ifLoaded<frmFine>())
            hub->Image1->setPicture(picture);
    };
    links::showReport = [](Report report) {
        ReportForm* form = nullptr;
        switch (report) {
        case Report::Steiner:
            form = &Forms::get<frmSteiner>();
            break;
        case Report::Downs:
            form = &Forms::get<frmDowns>();
            break;
        case Report::McNamara:
            form = &Forms::get<frmMcNamara>();
            break;
        case Report::Ricketts:
            form = &Forms::get<frmRicketts>();
            break;
        case Report::Comparative:  // the diagnosis subsystem's window, not shown from here
            break;
        }
        // Report::Comparative leaves form null, so the call does nothing for it.
        if (form)
            form->showReport();
    };
}

}  // namespace quendra::analyses
