#pragma once

#include <exiv2/exiv2.hpp>

namespace Orvo {

// Gives the dates and times of `iptc` (read from `image`) the text the file states them in
// where the metadata library would write other text: it reads a time without a zone as a time
// in UTC and would write it so. Such datasets keep their own bytes, and a save writes them as
// they were read.
void keepIptcDatesAsStated(Exiv2::Image& image, Exiv2::IptcData& iptc);

// A TIFF file may hold its IPTC datasets twice: in its IPTC tag, which the metadata library reads
// `iptc` from when it has one, and in its Photoshop image resources. A program may have written
// new datasets into the tag alone and left the others in the resources: the datasets of the
// resources whose record and number the tag lacks are added to `iptc`, their dates and times as
// stated. `image` is the file as the library read it.
void addIptcOfImageResources(Exiv2::Image& image, Exiv2::IptcData& iptc);

} // namespace Orvo
