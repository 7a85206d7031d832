// What the filter asks the host for: the whole document in one request.

#include "filterPlugin.h"

namespace {

// Planes 0 through 2 inclusive, so three channels are requested and no plane past them.
const int16_t kFirstColourPlane = 0;
const int16_t kLastColourPlane = 2;

} // namespace

// Sets every rectangle to the full image, with no padding and a rate of one, so a single
// advanceState delivers the whole document. The 32-bit rectangles are set as well when the host
// offers them.
void requestWholeImage(imageHost::FilterRecord& record)
{
    const imageHost::Rect16 whole{0, 0, record.imageSize.v, record.imageSize.h};
    record.inRect = whole;
    record.outRect = whole;
    record.maskRect = whole;
    if (imageHost::WideCoordinates* wide = record.wideCoordinates) {
        // Marks the 32-bit rectangles as the ones in use, so images larger than the 16-bit range
        // are covered.
        wide->usesWideCoordinates = 1;
        wide->wholeSize = imageHost::Point32{record.imageSize.v, record.imageSize.h};
        const imageHost::Rect32 whole32{0, 0, record.imageSize.v, record.imageSize.h};
        wide->inRect = whole32;
        wide->outRect = whole32;
        wide->filterRect = whole32;
        wide->maskRect = whole32;
    }
    record.inputPadding = 0;
    record.outputPadding = 0;
    record.maskPadding = 0;
    record.inLoPlane = kFirstColourPlane;
    record.inHiPlane = kLastColourPlane;
    record.outLoPlane = kFirstColourPlane;
    record.outHiPlane = kLastColourPlane;
    record.inputRate = imageHost::kFixedOne;
    record.maskRate = imageHost::kFixedOne;
}

// Zero-sized rectangles in both sets leave no area to process, which ends the host's loop; the
// planes and rates keep their earlier values.
void emptyRequest(imageHost::FilterRecord& record)
{
    const imageHost::Rect16 empty{0, 0, 0, 0};
    record.inRect = empty;
    record.outRect = empty;
    record.maskRect = empty;
    if (imageHost::WideCoordinates* wide = record.wideCoordinates) {
        wide->usesWideCoordinates = 1;
        const imageHost::Rect32 empty32{0, 0, 0, 0};
        wide->inRect = empty32;
        wide->outRect = empty32;
        wide->maskRect = empty32;
    }
}
