#include "standalone/orvoImageProxy.h"

#include "Orvo/Exif.h"
#include "Orvo/Image.h"
#include "Orvo/ImageIO.h"
#include "utilsDll/logging.h"

namespace {

Orvo::Dictionary metadataLoadOptions()
{
    Orvo::Dictionary options;
    options.SetValueForKey(Orvo::kImageLoadOptionEXIFData, true);
    options.SetValueForKey(Orvo::kImageLoadOptionEXIFMakerNote, true);
    options.SetValueForKey(Orvo::kImageLoadOptionXMPSidecar, true);
    return options;
}

Orvo::Exif* sharedEmptyExif()
{
    static Orvo::Exif* const empty = new Orvo::Exif();
    return empty;
}

} // namespace

COrvoImageProxy::COrvoImageProxy(Orvo::Image* image, bool ownsImage, const QString& path)
    : m_ownsImage(ownsImage), m_image(image)
{
    if (!path.isEmpty()) {
        loadExif(path);
        m_exifFilePath.clear();
    }
}

COrvoImageProxy::~COrvoImageProxy()
{
    if (m_ownsImage && m_image)
        m_image->Release();
    if (m_ownExif)
        m_ownExif->Release();
}

bool COrvoImageProxy::loadExif(const QString& path)
{
    ASSERT_X_RETURN_VALUE(m_image, "metadata need a picture", false);
    ASSERT_X_RETURN_VALUE(!path.isEmpty(), "metadata need a file", false);

    Orvo::Exif* loaded = new Orvo::Exif();
    Orvo::StatusTemplate status;
    if (!loaded->Load(path.toUtf8().constData(), Orvo::kFileFormatUnknown, metadataLoadOptions(), &status)) {
        loaded->Release();
        return false;
    }
    if (m_ownExif)
        m_ownExif->Release();
    m_ownExif = loaded;
    m_exifFilePath = path;
    return true;
}

Orvo::Exif* COrvoImageProxy::getExif() const
{
    if (m_ownExif)
        return m_ownExif;
    if (m_image)
        return m_image->GetExif();
    return sharedEmptyExif();
}

bool COrvoImageProxy::release()
{
    if (!m_ownExif)
        return false;
    m_ownExif->Release();
    m_ownExif = nullptr;
    m_exifFilePath.clear();
    return true;
}

int COrvoImageProxy::width() const
{
    ASSERT_X_RETURN_VALUE(m_image, "size of a proxy without picture", 0);
    return static_cast<int>(m_image->Width());
}

int COrvoImageProxy::height() const
{
    ASSERT_X_RETURN_VALUE(m_image, "size of a proxy without picture", 0);
    return static_cast<int>(m_image->Height());
}
