#include "metadata/IptcAsStated.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace Orvo {

namespace {

using Bytes = std::vector<Exiv2::byte>;

constexpr Exiv2::byte kDatasetMark = 0x1C;
constexpr char kPhotoshopSignature[] = "Photoshop 3.0"; // followed by its terminating zero

// The IPTC block of image resources (Photoshop's), or nothing.
Bytes iptcOfResources(const Bytes& resources)
{
    const Exiv2::byte* record = nullptr;
    std::uint32_t headerSize = 0;
    std::uint32_t dataSize = 0;
    if (resources.empty() ||
        Exiv2::Photoshop::locateIptcIrb(resources.data(), static_cast<long>(resources.size()), &record, &headerSize,
                                        &dataSize) != 0)
        return {};
    const Exiv2::byte* data = record + headerSize;
    if (data + dataSize > resources.data() + resources.size())
        return {};
    return Bytes(data, data + dataSize);
}

// The image resources of a JPEG file: its APP13 segments up to the first scan, put together.
Bytes jpegResources(const Exiv2::byte* file, std::size_t size)
{
    Bytes resources;
    std::size_t at = 2; // past SOI
    while (at + 4 <= size && file[at] == 0xFF) {
        const Exiv2::byte marker = file[at + 1];
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            break;
        const std::size_t length = std::size_t(file[at + 2]) << 8 | file[at + 3];
        if (length < 2 || at + 2 + length > size)
            break;
        const Exiv2::byte* payload = file + at + 4;
        const std::size_t payloadSize = length - 2;
        if (marker == 0xED && payloadSize >= sizeof kPhotoshopSignature &&
            std::memcmp(payload, kPhotoshopSignature, sizeof kPhotoshopSignature) == 0)
            resources.insert(resources.end(), payload + sizeof kPhotoshopSignature, payload + payloadSize);
        at += 2 + length;
    }
    return resources;
}

Bytes exifBytes(const Exiv2::Image& image, const char* key)
{
    const Exiv2::ExifData& exif = image.exifData();
    const auto datum = exif.findKey(Exiv2::ExifKey(key));
    if (datum == exif.end())
        return {};
    Bytes bytes(datum->size());
    datum->copy(bytes.data(), image.byteOrder()); // as the file has them
    return bytes;
}

// The file's IPTC datasets, as they are stored.
Bytes storedIptc(Exiv2::Image& image)
{
    if (image.imageType() == Exiv2::ImageType::jpeg) {
        Exiv2::BasicIo& io = image.io();
        if (io.open() != 0)
            return {};
        Bytes resources;
        try {
            resources = jpegResources(io.mmap(), std::size_t(io.size()));
        } catch (const std::exception&) {
        }
        io.munmap();
        io.close();
        return iptcOfResources(resources);
    }
    Bytes iptc = exifBytes(image, "Exif.Image.IPTCNAA");
    return iptc.empty() ? iptcOfResources(exifBytes(image, "Exif.Image.ImageResources")) : iptc;
}

bool isDateOrTime(const Exiv2::Iptcdatum& datum)
{
    return datum.typeId() == Exiv2::date || datum.typeId() == Exiv2::time;
}

// Gives the dates and times of `iptc`, decoded from `stored`, the text `stored` states them in.
void keepDatesAsStated(const Bytes& stored, Exiv2::IptcData& iptc)
{
    // The datasets come in the order the library decoded them: the n-th of a record and
    // dataset in the file is the n-th in the data.
    std::map<std::pair<int, int>, int> seen;
    std::size_t at = 0;
    while (at + 5 <= stored.size() && stored[at] == kDatasetMark) {
        const int record = stored[at + 1];
        const int dataset = stored[at + 2];
        std::size_t length = std::size_t(stored[at + 3]) << 8 | stored[at + 4];
        std::size_t valueAt = at + 5;
        if (length & 0x8000) {
            // An extended dataset: the length is in the next bytes, as many as the count says.
            const std::size_t countBytes = length & 0x7FFF;
            if (countBytes > sizeof(std::size_t) || valueAt + countBytes > stored.size())
                return;
            length = 0;
            for (std::size_t i = 0; i < countBytes; ++i)
                length = length << 8 | stored[valueAt + i];
            valueAt += countBytes;
        }
        if (length > stored.size() - valueAt)
            return;
        at = valueAt + length;
        int occurrence = seen[{record, dataset}]++;
        for (Exiv2::Iptcdatum& datum : iptc) {
            if (datum.record() != record || datum.tag() != dataset || occurrence-- > 0)
                continue;
            if (!isDateOrTime(datum))
                break;
            Bytes written(datum.size());
            datum.copy(written.data(), Exiv2::bigEndian);
            if (written.size() != length || std::memcmp(written.data(), stored.data() + valueAt, length) != 0) {
                const Exiv2::StringValue asStated(
                    std::string(reinterpret_cast<const char*>(stored.data() + valueAt), length));
                datum.setValue(&asStated);
            }
            break;
        }
    }
}


} // namespace

void keepIptcDatesAsStated(Exiv2::Image& image, Exiv2::IptcData& iptc)
{
    if (!iptc.empty())
        keepDatesAsStated(storedIptc(image), iptc);
}

void addIptcOfImageResources(Exiv2::Image& image, Exiv2::IptcData& iptc)
{
    if (exifBytes(image, "Exif.Image.IPTCNAA").empty())
        return; // the library read the resources' datasets themselves, if there are any
    const Bytes stored = iptcOfResources(exifBytes(image, "Exif.Image.ImageResources"));
    Exiv2::IptcData resources;
    if (stored.empty() || Exiv2::IptcParser::decode(resources, stored.data(), static_cast<std::uint32_t>(stored.size())) != 0)
        return;
    keepDatesAsStated(stored, resources);
    const auto inTag = [&iptc](const Exiv2::Iptcdatum& datum) {
        return std::any_of(iptc.begin(), iptc.end(), [&datum](const Exiv2::Iptcdatum& held) {
            return held.record() == datum.record() && held.tag() == datum.tag();
        });
    };
    std::vector<const Exiv2::Iptcdatum*> missing;
    for (const Exiv2::Iptcdatum& datum : resources) {
        if (!inTag(datum))
            missing.push_back(&datum);
    }
    for (const Exiv2::Iptcdatum* datum : missing)
        iptc.add(*datum);
}

} // namespace Orvo
