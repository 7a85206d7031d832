#pragma once

#include "Orvo/Exif.h"
#include "metadata/PrintResolution.h"

#include <exiv2/exiv2.hpp>

#include <string>
#include <vector>

namespace Orvo {

// What an Exif object holds: the picture's EXIF, XMP and IPTC data as the
// metadata library models them, the XMP packet as it was read, the ICC
// profile bytes, and the resolution a JPEG file's JFIF density states.
struct Exif::Data {
    Exiv2::ExifData exif;
    Exiv2::XmpData xmp;
    Exiv2::IptcData iptc;
    // The packet as read; written again unchanged while `xmp` is untouched.
    std::string xmpPacket;
    bool xmpModified = false;
    std::vector<unsigned char> iccProfile;
    PrintResolution jfifResolution;
};

} // namespace Orvo
