/*
 * Defines the two Channels links under their "imaging." names and forwards each port function to
 * its link with the same arguments, adding nothing of its own.
 */
#include "imaging/port/ChannelsLinks.h"

namespace quendra::imaging {

namespace links {
Link<void(ImagingDocument&, int, const ErrorSink&)> channelsCommand{"imaging.channelsCommand"};
Link<void(ImagingDocument&, const QString&, const ErrorSink&)> addAlphaMask{"imaging.addAlphaMask"};
}  // namespace links

void channelsCommand(ImagingDocument& doc, int command, const ErrorSink& raise)
{
    links::channelsCommand(doc, command, raise);
}

void addAlphaMask(ImagingDocument& doc, const QString& path, const ErrorSink& raise)
{
    links::addAlphaMask(doc, path, raise);
}

}  // namespace quendra::imaging
