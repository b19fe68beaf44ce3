#pragma once
// The one stop flag of the long-running demonstrations (the slide show and the full-screen
// animations): a command sets it false when it starts and ends its loop once it is true. A click
// on the show window and every mouse press on the image window's picture set it.
namespace quendra::imaging {

inline bool StopShow = false;

}  // namespace quendra::imaging
