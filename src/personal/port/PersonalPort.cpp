/*
 * Defines the named links of the personal port and forwards each port function to its link,
 * passing the arguments and returning the result unchanged.
 */
#include "personal/port/PersonalLinks.h"

namespace quendra::personal {

namespace links {
// Each link is named "personal." followed by the name of the port function that calls it.
Link<void()> hideDigitising{"personal.hideDigitising"};
Link<void()> showLandmarkLibrary{"personal.showLandmarkLibrary"};
Link<void(const QImage&)> enterRunMode{"personal.enterRunMode"};
Link<intake::PointStoreRows&()> pointStore{"personal.pointStore"};
Link<void(const std::function<void()>&)> erasePersonalPointsAndEnd{"personal.erasePersonalPointsAndEnd"};
Link<void()> emptyPictures{"personal.emptyPictures"};
}  // namespace links

void hideDigitising()
{
    return links::hideDigitising();
}

void showLandmarkLibrary()
{
    return links::showLandmarkLibrary();
}

void enterRunMode(const QImage& radiograph)
{
    return links::enterRunMode(radiograph);
}

intake::PointStoreRows& pointStore()
{
    return links::pointStore();
}

// The callback is passed to the link untouched, to go along with the erase.
void erasePersonalPointsAndEnd(const std::function<void()>& alongWith)
{
    return links::erasePersonalPointsAndEnd(alongWith);
}

void emptyPictures()
{
    return links::emptyPictures();
}

}  // namespace quendra::personal
