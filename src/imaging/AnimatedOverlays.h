#pragma once
// The two full-screen animations of the Demos menu: the rotator (the picture turning in steps of
// 10 degrees, 25 ms a frame) and the perspective spin (the picture turning about a vertical line,
// 100 ms a frame). Each builds its frames on the show window as it makes them, then plays them
// from a timer until the stop flag is set. Only one animation runs at a time: starting one ends
// the running one, and an animation keeps its frames to itself.
#include "imaging/port/ImagingPort.h"

namespace quendra::imaging {

class DemoStage;

void runRotator(ImagingDocument& doc, const DemoHost& host, const ErrorSink& raise);
void runPerspectiveSpin(ImagingDocument& doc, const DemoHost& host, const ErrorSink& raise);
void runStopAnimations();

// What tests look at: whether an animation is playing, its show window and its frames.
bool animationRunning();
DemoStage* animationStage();
int animationFrameCount();
int animationIntervalMs();
// The frame the next timer tick shows (kept across animations, wrapped by the timers).
int& animationFrameIndex();
// One timer tick now (tests play the animation without waiting).
void animationTick();

}  // namespace quendra::imaging
