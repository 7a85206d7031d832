#pragma once

// libjpeg-turbo used directly, without anything of ours around it: the reference the
// figures of our codec path and of the whole save job are divided by. Its decode is the
// tests' own (decodeWithLibjpeg).

#include "Orvo/PixelData.h"

#include <string>
#include <vector>

// Encodes 8-bit RGB rows as a JPEG file of `quality`, at full colour resolution (as our saver
// does from quality 90 up) or 4:2:0, with `app1` (an EXIF segment's payload) when not empty.
void rawEncode(const Orvo::PixelData& pixels, const std::string& path, int quality, bool subsampled = false,
               const std::vector<unsigned char>& app1 = {});

// The payload of the first EXIF APP1 segment of a JPEG file; empty when there is none.
std::vector<unsigned char> exifSegmentOf(const std::string& path);
