#pragma once
// Draws a picture turned by whole degrees onto another, its centre at a given pixel: what the
// curve tool's template window shows. A positive angle turns the picture clockwise on the
// screen. Every pixel of the destination is taken from the source pixel under its own centre, so
// angles that are multiples of 90 degrees move pixels exactly, and at angle 0 the picture shows
// unchanged. Destination pixels the turned picture does not cover keep what they showed; the
// picture is cut at the destination's edges.
#include <QImage>

namespace quendra::imaging {

// The side of the working square the turned picture is laid into: the diagonal plus 2, brought
// to the nearest whole number (halves to even).
int rotationSquareSide(int width, int height);

// Turns `source` by `degrees` and draws it on `dest` centred at (centreX, centreY). A null
// source draws nothing.
void drawRotated(QImage& dest, int centreX, int centreY, const QImage& source, int degrees);

}  // namespace quendra::imaging
