// The picture loaders: JPEG and TIFF files with their metadata, at every depth the program
// loads them (information only, a reduced picture, every pixel).

#include "FuzzTarget.h"

#include "Orvo/Framework.h"

#include <cstdio>

LMRV_FUZZ_TARGET(pictureFile)
{
    const std::string path = fuzzInputPath(".picture");
    if (!writeFuzzInput(path, data, size))
        return;
    Orvo::Dictionary options;
    options.SetValueForKey(Orvo::kImageLoadOptionEXIFData, true);
    options.SetValueForKey(Orvo::kImageLoadOptionEXIFMakerNote, true);
    for (int depth = 0; depth < 3; ++depth) {
        Orvo::StatusTemplate status;
        Orvo::Image* image = depth == 0   ? Orvo::LoadInfoImage(path, Orvo::kFileFormatUnknown, options, &status)
                             : depth == 1 ? Orvo::LoadSmallImage(path, Orvo::kFileFormatUnknown, 64, options, &status)
                                          : Orvo::LoadFullImage(path, Orvo::kFileFormatUnknown, options, &status);
        if (image)
            image->Release();
    }
    std::remove(path.c_str());
}
