#pragma once

// Orientation arithmetic of the engine: crop rectangles mirrored and turned
// with the picture, EXIF orientation codes as a mirror and quarter turns, and
// the re-basing of a stored rotation onto a picture with another camera
// orientation.

#include <QRectF>

// Turns a rectangle normalised to the picture by n quarter turns clockwise
// (n taken as the signed remainder of n / 4; negative remainders leave it as it is).
QRectF rotateNormalizedRect(const QRectF& rect, int quarterTurns);

// Exchanges the left and right of a rectangle normalised to the picture.
QRectF mirrorNormalizedRect(const QRectF& rect);

// An EXIF orientation code shows the stored picture mirrored (left and right
// exchanged) when orientationMirrors, then turned clockwise by
// orientationQuarterTurns: 1 as stored, 2 mirrored, 3 a half turn, 4 mirrored
// and a half turn (upside down), 5 mirrored and three quarter turns
// (transposed), 6 a quarter turn, 7 mirrored and a quarter turn, 8 three
// quarter turns; 0 (no orientation) as stored. An unknown code is reported by
// orientationQuarterTurns and shown as stored.
int orientationQuarterTurns(int orientationCode);
bool orientationMirrors(int orientationCode);

// The rotation that a stored state asks for on a picture whose camera
// orientation is pictureOrientation; the stored state was taken on a picture
// with storedOrientation. An invalid stored rotation is reported and gives current.
int remapRotationToOrientation(int currentRotation, int pictureOrientation, int storedRotation,
                               int storedOrientation);

// Any sum of quarter turns brought to 0..3.
int normalizedQuarterTurns(int quarterTurns);
