#include "analyses/AnalysesWiring.h"

#include "analyses/frmFine.h"
#include "analyses/port/AnalysesLinks.h"
#include "platform/Forms.h"

namespace quendra::analyses {

void wirePort()
{
    links::showResultsHub = [] { Forms::show<frmFine>(); };
    links::setHubThumbnail = [](const QImage& picture) {
        if (auto* hub = Forms::ifLoaded<frmFine>())
            hub->Image1->setPicture(picture);
    };
}

}  // namespace quendra::analyses
