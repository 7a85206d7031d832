#pragma once

// libjpeg-turbo used directly, without anything of ours around it: the reference the
// figures of our codec path and of the whole save job are divided by.

#include "Orvo/PixelData.h"

#include <string>
#include <vector>

// Decodes the file into RGB rows: into `reused` when given (grown as needed and kept, so that
// only the codec's own work is timed), into a new buffer otherwise.
void rawDecode(const std::string& path, std::vector<unsigned char>* reused = nullptr);

// Encodes 8-bit RGB rows as a JPEG file of `quality`, at full colour resolution (as our saver
// does from quality 90 up) or 4:2:0, with `app1` (an EXIF segment's payload) when not empty.
void rawEncode(const Orvo::PixelData& pixels, const std::string& path, int quality, bool subsampled = false,
               const std::vector<unsigned char>& app1 = {});

// The payload of the first EXIF APP1 segment of a JPEG file; empty when there is none.
std::vector<unsigned char> exifSegmentOf(const std::string& path);
