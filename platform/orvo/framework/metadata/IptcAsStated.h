#pragma once

#include <exiv2/exiv2.hpp>

namespace Orvo {

// Gives the dates and times of `iptc` (read from `image`) the text the file states them in
// where the metadata library would write other text: it reads a time without a zone as a time
// in UTC and would write it so. Such datasets keep their own bytes, and a save writes them as
// they were read.
void keepIptcDatesAsStated(Exiv2::Image& image, Exiv2::IptcData& iptc);

} // namespace Orvo
