#include "Orvo/ImageIO.h"

#include "Orvo/Image.h"
#include "NotAvailable.h"

namespace Orvo {

Image* LoadInfoImage(const std::string&, FileFormat, const Dictionary&, StatusTemplate* status)
{
    reportNotAvailable(status, "LoadInfoImage");
    return nullptr;
}

Image* LoadSmallImage(const std::string&, FileFormat, unsigned int, const Dictionary&, StatusTemplate* status,
                      Progress*)
{
    reportNotAvailable(status, "LoadSmallImage");
    return nullptr;
}

Image* LoadFullImage(const std::string&, FileFormat, const Dictionary&, StatusTemplate* status, Progress*)
{
    reportNotAvailable(status, "LoadFullImage");
    return nullptr;
}

unsigned long long MaximumImagePixels()
{
    return 250000000ull;
}

int LowScaleForImage(const Image* image)
{
    if (!image)
        return 0;
    unsigned int longSide = image->Width() > image->Height() ? image->Width() : image->Height();
    int level = 0;
    while (longSide > 2048) {
        longSide = (longSide + 1) / 2;
        ++level;
    }
    return level;
}

bool Image::Save(const std::string&, FileFormat, const Dictionary&, StatusTemplate* status) const
{
    reportNotAvailable(status, "Image::Save");
    return false;
}

} // namespace Orvo
