/*
 * Stateless arithmetic on rectangles normalised to 0..1 and on EXIF orientation codes;
 * remapRotationToOrientation builds on orientationQuarterTurns for both of its orientations.
 * Unknown codes and stored rotations outside 0..3 are reported through ASSERT_X and fall back to a
 * harmless value.
 */
#include "rotationGeometry.h"

#include "utilsDll/logging.h"

QRectF rotateNormalizedRect(const QRectF& rect, int quarterTurns)
{
    const qreal x = rect.x();
    const qreal y = rect.y();
    const qreal w = rect.width();
    const qreal h = rect.height();
    // C++ keeps the sign of the remainder: 5 gives 1, but -1 gives -1, which falls to the default
    // and returns the rectangle unturned.
    switch (quarterTurns % 4) {
    case 1: return QRectF(1 - (y + h), x, h, w);
    case 2: return QRectF(1 - (x + w), 1 - (y + h), w, h);
    case 3: return QRectF(y, 1 - (x + w), h, w);
    default: return rect;
    }
}

QRectF mirrorNormalizedRect(const QRectF& rect)
{
    return QRectF(1 - (rect.x() + rect.width()), rect.y(), rect.width(), rect.height());
}

int orientationQuarterTurns(int orientationCode)
{
    switch (orientationCode) {
    case 0:
    case 1:
    case 2: return 0;
    case 6:
    case 7: return 1;
    case 3:
    case 4: return 2;
    case 5:
    case 8: return 3;
    default: ASSERT_X(false, "unknown EXIF orientation"); return 0;
    }
}

bool orientationMirrors(int orientationCode)
{
    switch (orientationCode) {
    case 2:
    case 4:
    case 5:
    case 7: return true;
    default: return false;
    }
}

int remapRotationToOrientation(int currentRotation, int pictureOrientation, int storedRotation,
                               int storedOrientation)
{
    const int pictureTurns = orientationQuarterTurns(pictureOrientation);
    if (storedRotation == 0)
        return pictureTurns;
    if (storedRotation >= 1 && storedRotation <= 3) {
        // A stored rotation equal to the stored picture's own camera turns is replaced by the new
        // picture's camera turns; otherwise the two are added, e.g. stored 3 on code 1 (0 turns)
        // onto code 3 (2 turns) gives (3 + 2) % 4 = 1.
        if (storedRotation == orientationQuarterTurns(storedOrientation))
            return pictureTurns;
        return (storedRotation + pictureTurns) % 4;
    }
    ASSERT_X(false, "stored rotation out of range");
    return currentRotation;
}

int normalizedQuarterTurns(int quarterTurns)
{
    // The inner remainder may be negative: -1 gives (-1 + 4) % 4 = 3, and the outer modulo brings
    // 6 to 2.
    return ((quarterTurns % 4) + 4) % 4;
}
