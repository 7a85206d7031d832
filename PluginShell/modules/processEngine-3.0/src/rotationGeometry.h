#pragma once

// Quarter-turn arithmetic of the engine: crop rectangles turned with the
// picture, EXIF orientation codes as quarter turns, and the re-basing of a
// stored rotation onto a picture with another camera orientation.

#include <QRectF>

// Turns a rectangle normalised to the picture by n quarter turns clockwise
// (n taken as the signed remainder of n / 4; negative remainders leave it as it is).
QRectF rotateNormalizedRect(const QRectF& rect, int quarterTurns);

// EXIF orientation code -> quarter turns; an unknown code is reported and gives 0.
int orientationQuarterTurns(int orientationCode);

// The rotation that a stored state asks for on a picture whose camera
// orientation is pictureOrientation; the stored state was taken on a picture
// with storedOrientation. An invalid stored rotation is reported and gives current.
int remapRotationToOrientation(int currentRotation, int pictureOrientation, int storedRotation,
                               int storedOrientation);

// Any sum of quarter turns brought to 0..3.
int normalizedQuarterTurns(int quarterTurns);
