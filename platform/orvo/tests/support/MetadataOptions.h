#pragma once

#include "Orvo/ImageIO.h"

namespace OrvoTest {

// The load options the program opens pictures with: EXIF with the maker
// note, and the XMP sidecar.
inline Orvo::Dictionary metadataOptions()
{
    Orvo::Dictionary options;
    options.SetValueForKey(Orvo::kImageLoadOptionEXIFData, true);
    options.SetValueForKey(Orvo::kImageLoadOptionEXIFMakerNote, true);
    options.SetValueForKey(Orvo::kImageLoadOptionXMPSidecar, true);
    return options;
}

} // namespace OrvoTest
