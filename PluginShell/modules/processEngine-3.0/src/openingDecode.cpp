#include "openingDecode.h"

#include "engineHelpers/CEutils.h"

#include "Orvo/Image.h"
#include "utilsDll/fileUtilities.h"

#include <algorithm>
#include <utility>

namespace {

// The longer side of the picture's first preview, made at the framework's
// preview level (LowScaleForImage): what a reduced decode has to give so
// that the preview samples it without upsampling. 0 without a readable header.
unsigned int firstPreviewLongSide(const Orvo::PictureFile& file, Orvo::FileFormat format,
                                  Orvo::StatusTemplate* status)
{
    Orvo::Image* header = Orvo::LoadInfoImage(file, format, Orvo::Dictionary(), status);
    if (!header)
        return 0;
    unsigned int longSide = std::max(header->Width(), header->Height());
    for (int level = Orvo::LowScaleForImage(header); level > 0; --level)
        longSide = (longSide + 1) / 2;
    header->Release();
    return longSide;
}

// A JPEG opens from a decode at the size of its first preview, which
// libjpeg-turbo's scaled decode gives in a fraction of the whole decode's
// time; other files open whole.
Orvo::Image* loadOpeningImage(const Orvo::PictureFile& file, Orvo::FileFormat format, Orvo::StatusTemplate* status)
{
    if (!file.IsOpen())
        return nullptr;
    if (format != Orvo::kFileFormatJPEG)
        return Orvo::LoadFullImage(file, format, imageLoadOptions(), status);
    const unsigned int longSide = firstPreviewLongSide(file, format, status);
    if (longSide == 0)
        return nullptr;
    return Orvo::LoadSmallImage(file, format, longSide, imageLoadOptions(), status);
}

} // namespace

OpeningPicture OpeningPicture::open(const std::string& path)
{
    const Orvo::FileFormat format = Orvo::GetFileFormat(path);
    Orvo::StatusTemplate status;
    Orvo::PictureFile file(path, &status);
    return OpeningPicture{std::move(file), format, nullptr, status};
}

void OpeningPicture::decode()
{
    image = loadOpeningImage(file, format, &status);
}

COpeningDecode::COpeningDecode(const QString& path)
    : m_path(path), m_picture(OpeningPicture::open(ORVO_lmrv2::nativePath(path).toStdString())),
      m_thread([this] { m_picture.decode(); })
{
}

COpeningDecode::~COpeningDecode()
{
    if (m_thread.joinable())
        m_thread.join();
    if (m_picture.image)
        m_picture.image->Release();
}

OpeningPicture COpeningDecode::take()
{
    m_thread.join();
    OpeningPicture picture = m_picture;
    m_picture.image = nullptr;
    return picture;
}
