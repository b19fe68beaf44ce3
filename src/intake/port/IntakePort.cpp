#include "intake/port/IntakeLinks.h"

namespace quendra::intake {

namespace links {
Link<bool(const QString&)> positionRadiographOn{"intake.positionRadiographOn"};
Link<bool(const QString&)> positionLandmarksOn{"intake.positionLandmarksOn"};
Link<bool()> storeLandmarks{"intake.storeLandmarks"};
Link<bool()> radiographStored{"intake.radiographStored"};
Link<QImage()> radiograph{"intake.radiograph"};
Link<void()> showMethodology{"intake.showMethodology"};
Link<void()> unloadLandmarkCards{"intake.unloadLandmarkCards"};
Link<void()> parkRadiographOnReserved{"intake.parkRadiographOnReserved"};
Link<void()> emptyPictures{"intake.emptyPictures"};
}  // namespace links

bool positionRadiographOn(const QString& id)
{
    return links::positionRadiographOn(id);
}

bool positionLandmarksOn(const QString& id)
{
    return links::positionLandmarksOn(id);
}

bool storeLandmarks()
{
    return links::storeLandmarks();
}

bool radiographStored()
{
    return links::radiographStored();
}

QImage radiograph()
{
    return links::radiograph();
}

void showMethodology()
{
    return links::showMethodology();
}

void unloadLandmarkCards()
{
    return links::unloadLandmarkCards();
}

void parkRadiographOnReserved()
{
    return links::parkRadiographOnReserved();
}

void emptyPictures()
{
    return links::emptyPictures();
}

}  // namespace quendra::intake
