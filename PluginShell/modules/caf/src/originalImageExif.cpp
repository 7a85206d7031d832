/*
 * Finds the camera's original file of a derived picture and takes its EXIF. Candidate names are
 * built from the picture's file name cut at its last '-', with each known original extension, in
 * the same folder. A candidate is kept when it loads and, if the picture carries an original date,
 * has the same date. loadOriginalImageExif accepts exactly one such file, and only when its EXIF
 * says it comes from the camera and was not processed by orvo software.
 */
#include "caf/originalImageExif.h"

#include "engineHelpers/CEutils.h"

#include "Orvo/CameraBody.h"
#include "Orvo/Exif.h"
#include "Orvo/Image.h"
#include "Orvo/ImageIO.h"
#include "utilsDll/fileUtilities.h"

#include <QDir>
#include <QFileInfo>

namespace {

const char* const kOriginalExtensions[] = {".DNG", ".CR2", ".NEF", ".TIFF", ".CRW", ".MRW", ".ARW",
                                           ".RAF", ".PEF", ".ORF", ".RW2", ".NRW", ".SRW", ".JPG"};

// The information (size, metadata) of a picture file; null when it gives none.
Orvo::Image* loadInformation(const QString& path)
{
    Orvo::StatusTemplate status;
    return Orvo::LoadInfoImage(ORVO_lmrv2::nativePath(path).toStdString(), Orvo::kFileFormatUnknown, imageLoadOptions(), &status);
}

std::string originalDate(const Orvo::Image* image)
{
    return image->GetExif()->GetValue(Orvo::Exif::kMetaDataDateTimeOriginalKey).AsString();
}

} // namespace

bool isProcessedByOrvoSoftware(const OrvoImagePtr& picture)
{
    if (!picture)
        return false;
    const std::string software = picture->getExif()->GetValue(Orvo::Exif::kMetaDataSoftwareKey).AsString();
    return QString::fromStdString(software).contains("orvo", Qt::CaseInsensitive);
}

QStringList getOriginalFileCandidates(const QString& path)
{
    const QFileInfo file(path);
    const QString name = file.fileName();
    // A name without both a '.' and a '-' gives no candidates.
    if (!name.contains('.') || !name.contains('-'))
        return QStringList();
    // For example, "IMG_0001-edit.tif" gives the stem "IMG_0001" and the candidates "IMG_0001.DNG"
    // through "IMG_0001.JPG".
    QString stem = name.left(name.lastIndexOf('.'));
    if (stem.contains('-'))
        stem = stem.left(stem.lastIndexOf('-'));

    QStringList candidates;
    for (const char* extension : kOriginalExtensions)
        candidates.append(file.path() + QDir::separator() + stem + extension);
    return candidates;
}

QStringList findOriginalFiles(const QString& path)
{
    Orvo::Image* picture = loadInformation(path);
    if (!picture)
        return QStringList();
    const std::string pictureDate = originalDate(picture);
    picture->Release();

    QStringList originals;
    for (const QString& candidate : getOriginalFileCandidates(path)) {
        Orvo::Image* original = loadInformation(candidate);
        if (!original)
            continue;
        // With no original date on the picture, any candidate that loads is accepted.
        if (pictureDate.empty() || originalDate(original) == pictureDate)
            originals.append(candidate);
        original->Release();
    }
    return originals;
}

bool loadOriginalImageExif(const OrvoImagePtr& picture, const QString& path)
{
    const QStringList originals = findOriginalFiles(path);
    // Two or more fitting originals are treated as no answer, as is none.
    if (!picture || originals.size() != 1 || !picture->loadExif(originals.first()))
        return false;
    if (!Orvo::CameraBody::IsOriginalFromCamera(picture->getExif()) || isProcessedByOrvoSoftware(picture)) {
        // A file that is not a camera original, or that was processed by orvo software, is
        // rejected, and release() is called on the picture before returning false.
        picture->release();
        return false;
    }
    return true;
}
