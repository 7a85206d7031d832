/*
 * Holds a picture with its metadata. The constructor may load the picture file's metadata;
 * loadExif replaces the own metadata only on success, and release drops it. getExif falls back
 * from own metadata to the current picture's, then to one shared empty record. completeImage swaps
 * in the whole picture atomically and keeps the reduced one until the destructor releases it.
 */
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
    // Created once and never released, so every proxy without a picture or own metadata returns
    // the same pointer.
    static Orvo::Exif* const empty = new Orvo::Exif();
    return empty;
}

} // namespace

COrvoImageProxy::COrvoImageProxy(Orvo::Image* image, bool ownsImage, const QString& path)
    : m_ownsImage(ownsImage), m_image(image)
{
    if (!path.isEmpty()) {
        loadExif(path);
        // Clearing the path keeps the picture file's own metadata from counting as taken from
        // another file.
        m_exifFilePath.clear();
    }
}

COrvoImageProxy::~COrvoImageProxy()
{
    if (m_ownsImage && m_image)
        m_image.load()->Release();
    if (m_reducedImage)
        m_reducedImage->Release();
    if (m_ownExif)
        m_ownExif->Release();
}

bool COrvoImageProxy::loadExif(const QString& path)
{
    ASSERT_X_RETURN_VALUE(m_image, "metadata need a picture", false);
    ASSERT_X_RETURN_VALUE(!path.isEmpty(), "metadata need a file", false);

    Orvo::Exif* loaded = new Orvo::Exif();
    Orvo::StatusTemplate status;
    // On failure the new record is released, and the previous own metadata and path stay as they
    // were.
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
    if (const Orvo::Image* image = m_image)
        return image->GetExif();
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

bool COrvoImageProxy::completeImage(Orvo::Image* whole)
{
    ASSERT_X_RETURN_VALUE(m_ownsImage && whole && !m_reducedImage, "a picture the proxy cannot complete", false);
    // A render reading m_image sees either the reduced or the whole picture; the reduced one stays
    // alive until the destructor.
    m_reducedImage = m_image.exchange(whole);
    return true;
}

QSize COrvoImageProxy::size() const
{
    const Orvo::Image* image = m_image;
    ASSERT_X_RETURN_VALUE(image, "size of a proxy without picture", QSize(0, 0));
    unsigned int width = image->Width();
    unsigned int height = image->Height();
    // Overwrites the decoded size with the file's size, so a 16x12 reduced decode of a 64x48 file
    // reports 64x48.
    image->GetActualImageSize(&width, &height);
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

int COrvoImageProxy::width() const
{
    return size().width();
}

int COrvoImageProxy::height() const
{
    return size().height();
}
