/*
 * Moves pixels between the host's exchange record and engine objects. createBufferImage wraps the
 * record's interleaved RGB input of 8 or 16 bits per sample in a pixel block, without copying, and
 * builds an engine image with metadata parsed from the record's XMP text and ICC profile.
 * copyToOutputBuffer asks the record for an output picture the size of a rendered block and copies
 * the block into it row by row. Both size rows with hostRowBytes.
 */
#include "engineHelpers/PSHelper.h"

#include "engineHelpers/CEutils.h"

#include "Orvo/Image.h"
#include "Orvo/PixelData.h"
#include "utilsDll/logging.h"
#include "utilsDll/photoshopDataStructure.h"

#include <cstring>

namespace {

bool isHostDepth(int depth)
{
    return depth == 8 || depth == 16;
}

size_t hostRowBytes(int width, int depth)
{
    // Rows are packed, three samples per pixel of depth/8 bytes: width 100 at depth 16 gives 600
    // bytes.
    return static_cast<size_t>(width) * 3 * static_cast<size_t>(depth / 8);
}

} // namespace

namespace PSHelper {

OrvoImagePtr createBufferImage(ORVO_lmrv2::PluginDataStructure& record)
{
    TRACE_SCOPE;
    const int width = record.pictureWidth();
    const int height = record.pictureHeight();
    const int depth = record.pictureDepth();
    ASSERT_X_RETURN_VALUE(isHostDepth(depth) && width > 0 && height > 0, "host picture of an unknown kind",
                          OrvoImagePtr());
    const size_t rowBytes = hostRowBytes(width, depth);
    // The wrapper must not reach beyond what the record holds.
    ASSERT_X_RETURN_VALUE(record.inputPicture() && record.pictureSize() >= rowBytes * static_cast<size_t>(height),
                          "host picture smaller than its size", OrvoImagePtr());

    // The record keeps ownership of its buffer (CreateNoOwnership). The const_cast exists only
    // because the engine takes plane pointers as void*.
    void* planes[1] = {const_cast<uchar*>(record.inputPicture())};
    const PixelDataPtr wrapper = makePixelDataPtr(Orvo::PixelData::CreateNoOwnership(
        planes, 1, depth == 8 ? Orvo::kSampleTypeUInt8 : Orvo::kSampleTypeUInt16,
        Orvo::kSampleLayoutRGBInterleaved, width, height, rowBytes));
    ASSERT_X_RETURN_VALUE(wrapper && !wrapper->IsInvalid(), "host pixels not wrapped", OrvoImagePtr());

    Orvo::Image* image = Orvo::CreateImageFromPixelData(wrapper.get());
    ASSERT_X_RETURN_VALUE(image, "host picture not made", OrvoImagePtr());
    // The record's exif text is parsed as XMP by ExifHolder, which also attaches the record's ICC
    // profile.
    const ExifHolder metadata(record.exif(), record.iccProfile());
    image->SetExif(metadata.exif());
    return std::make_shared<COrvoImageProxy>(image, true, record.imageFileName());
}

bool copyToOutputBuffer(const PixelDataPtr& pixels, ORVO_lmrv2::PluginDataStructure& record)
{
    TRACE_SCOPE;
    if (!record.inputPicture() || record.pictureSize() == 0 || !pixels)
        return false;
    const int depth = record.pictureDepth();
    ASSERT_X_RETURN_VALUE(isHostDepth(depth), "host picture of an unknown depth", false);

    // The rendered block must hold the host's kind of rows: RGB of its sample size.
    const size_t rowBytes = hostRowBytes(pixels->Width(), depth);
    // A block whose channels or sample size differ from the host's returns false without copying.
    // A stride wider than rowBytes is allowed, since only rowBytes are copied from each row.
    if (pixels->ChannelCount() != 3 || pixels->BytesPerSample() != depth / 8 || pixels->Stride() < rowBytes)
        return false;

    // The output picture takes the block's size, not the input picture's size.
    uchar* output = record.createOutputPicture(pixels->Width(), pixels->Height());
    if (!output)
        return false;
    for (int y = 0; y < pixels->Height(); ++y)
        std::memcpy(output + rowBytes * static_cast<size_t>(y), pixels->Row(y), rowBytes);
    return true;
}

} // namespace PSHelper
