#pragma once

#include <QMetaType>
#include <QSize>
#include <QString>

#include <atomic>
#include <memory>

namespace Orvo {
class Exif;
class Image;
} // namespace Orvo

// The opened picture as an image of the framework, with the metadata that
// goes with it and the texts that say where it came from. The metadata in
// use is the proxy's own (loaded from another file) when it has some, else
// the image's.
class COrvoImageProxy
{
public:
    // Keeps the image (released at the end when ownsImage); a non-empty
    // path has the proxy load that file's metadata as its own, without
    // counting it as taken from another file.
    COrvoImageProxy(Orvo::Image* image, bool ownsImage, const QString& path);
    ~COrvoImageProxy();
    COrvoImageProxy(const COrvoImageProxy&) = delete;
    COrvoImageProxy& operator=(const COrvoImageProxy&) = delete;

    // Loads the metadata of the file at path as the proxy's own; false, and
    // nothing changed, when the file gives none.
    bool loadExif(const QString& path);
    // The metadata in use; never null.
    Orvo::Exif* getExif() const;
    // Drops the own metadata; true when there was some.
    bool release();

    // The file whose metadata the proxy holds of its own; empty when none.
    QString exifFilePath() const { return m_exifFilePath; }
    // The same path, under the name the calibration code uses.
    QString filePath() const { return exifFilePath(); }

    // Path and format name ("JPG", "TIFF", "RAW") of the opened file.
    QString picturePath() const { return m_picturePath; }
    void setPicturePath(const QString& path) { m_picturePath = path; }
    QString formatName() const { return m_formatName; }
    void setFormatName(const QString& name) { m_formatName = name; }

    // The whole picture once completeImage gave it, the image the proxy was made with before.
    Orvo::Image* image() const { return m_image; }
    // A picture opened from a reduced decode of its file gets its whole
    // picture of the same file, which the proxy takes over; the reduced one
    // is kept until the proxy goes (renders begun on it may still read it).
    // False, and nothing taken, for a proxy that does not own its picture.
    // GUI thread; safe while renders read the proxy.
    bool completeImage(Orvo::Image* whole);
    // The picture's size in its file, also while only a reduced decode is there.
    int width() const;
    int height() const;

private:
    QSize size() const;

    bool m_ownsImage;
    std::atomic<Orvo::Image*> m_image;
    Orvo::Image* m_reducedImage = nullptr;
    Orvo::Exif* m_ownExif = nullptr;
    QString m_exifFilePath;
    QString m_picturePath;
    QString m_formatName;
};

using OrvoImagePtr = std::shared_ptr<COrvoImageProxy>;

Q_DECLARE_METATYPE(OrvoImagePtr)
