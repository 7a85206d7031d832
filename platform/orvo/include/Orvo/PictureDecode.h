#pragma once

#include "Orvo/Dictionary.h"
#include "Orvo/Export.h"
#include "Orvo/Status.h"

#include <memory>

namespace Orvo {

class Image;
class PictureFile;
class Progress;

// The whole picture of a file, decoded on a thread of its own for a render that takes its rows as
// they come. The image (size, format, metadata and the block its pixels go into) is there as soon
// as the decode has begun; its rows are decoded from the top down, and a row may be read only once
// WaitForRows has said so. A JPEG file is decoded that way; any other is decoded whole before
// Start returns.
class ORVO_FRAMEWORK_API PictureDecode {
public:
    // Begins the decode of the file's whole picture, with the load options of ImageIO.h; null,
    // with the status filled, when the file is refused as LoadFullImage refuses it before its
    // pixels. `cancelledBy` (may be null, must outlive the decode) stops the decode once it is
    // cancelled, so a save waiting for rows can give the same progress.
    static std::unique_ptr<PictureDecode> Start(const PictureFile& file, const Dictionary& options,
                                                StatusTemplate* status, const Progress* cancelledBy = nullptr);
    // Stops a decode still under way and waits for its thread.
    ~PictureDecode();
    PictureDecode(const PictureDecode&) = delete;
    PictureDecode& operator=(const PictureDecode&) = delete;

    // The picture, kept by the decode until it ends (retain it to keep it longer).
    Image* GetImage() const;
    // Waits until rows 0 .. end - 1 may be read; waiting for the last row waits for the whole
    // decode, and so for its verdict on the data. False, with the status filled, when the rows
    // never come: the decode failed or was cancelled.
    bool WaitForRows(int end, StatusTemplate* status);

private:
    struct Decoding;
    explicit PictureDecode(std::unique_ptr<Decoding> decoding);

    std::unique_ptr<Decoding> m_decoding;
};

} // namespace Orvo
