#pragma once

#include "Orvo/Dictionary.h"
#include "Orvo/Export.h"
#include "Orvo/FileFormat.h"
#include "Orvo/Status.h"

#include <string>

namespace Orvo {

class ColorSpace;
class Exif;
class PixelData;

// The rows of a picture as a save reads them: from the top down, each row waited for before it
// is read, so that later rows may still be in the making while earlier ones are encoded, and
// released once encoded, so that their memory can take later rows. Grey or interleaved RGB, 8 or
// 16 bits per sample.
class ORVO_FRAMEWORK_API PixelRows {
public:
    virtual ~PixelRows();

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual int ChannelCount() const = 0;
    virtual int BytesPerSample() const = 0;

    // Waits until rows 0 .. end - 1 may be read. False, with the status filled, when they
    // never will be: their making failed or was cancelled, or the reading has ended. A reader
    // may read on several threads at once (a JPEG file is encoded in strips).
    virtual bool WaitForRows(int end, StatusTemplate* status) = 0;
    // The rows made so far: rows 0 .. ReadyRows() - 1 may be read without waiting.
    virtual int ReadyRows() = 0;
    // Row `y`, once waited for and until released.
    virtual const unsigned char* Row(int y) const = 0;
    // The reader is done with rows 0 .. end - 1 (told from one thread, in order).
    virtual void ReleaseRows(int end) = 0;
    // The reader reads no further rows (its save has ended, written or not); rows waited for
    // from then on are not waited for.
    virtual void EndReading() = 0;
};

// The rows of a block that holds them all from the start; the block must outlive this.
class ORVO_FRAMEWORK_API BlockRows : public PixelRows {
public:
    explicit BlockRows(const PixelData& block) : m_block(block) {}

    int Width() const override;
    int Height() const override;
    int ChannelCount() const override;
    int BytesPerSample() const override;
    bool WaitForRows(int end, StatusTemplate* status) override;
    int ReadyRows() override;
    const unsigned char* Row(int y) const override;
    void ReleaseRows(int) override {}
    void EndReading() override {}

private:
    const PixelData& m_block;
};

// Saves the rows as Image::Save saves a picture with `exif` as its metadata and `colorSpace`
// (may be null) as its profile: the same file, written under a temporary name and checked
// before it replaces `path`. Rows are read as they come; when they stop coming (WaitForRows
// fails) the save fails and the target stays as it was. EndReading is called before this
// returns, whatever the outcome.
ORVO_FRAMEWORK_API bool SavePixelRows(PixelRows& rows, const Exif& exif, const ColorSpace* colorSpace,
                                      const std::string& path, FileFormat format, const Dictionary& options,
                                      StatusTemplate* status);

} // namespace Orvo
