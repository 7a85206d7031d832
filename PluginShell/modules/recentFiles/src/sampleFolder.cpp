/*
 * Builds the list of sample pictures. When the sample folder holds no JPEG or TIFF file, the demo
 * picture is copied into it first. Then at most limit paths are taken, in the order the folder
 * lists them.
 */
#include "sampleFolder.h"

#include "utilsDll/appFolders.h"
#include "utilsDll/logging.h"

#include <QDir>
#include <QFile>

namespace {

const QStringList kPictureFilters{"*.jpeg", "*.jpg", "*.tiff", "*.tif"};

// The demo picture that the build places beside the program.
QString demoPicturePath()
{
    return ORVO_lmrv2::getOrvoDataDir() + QStringLiteral("samples/DemoFacade.jpg");
}

QStringList pictureNames(const QDir& folder)
{
    return folder.entryList(kPictureFilters, QDir::Files, QDir::Unsorted);
}

void installDemoPicture(const QString& folderPath)
{
    const QString demo = demoPicturePath();
    // If the demo is missing or the folder cannot be made, nothing is copied and the result stays
    // empty.
    if (!QFile::exists(demo) || !QDir().mkpath(folderPath))
        return;
    if (!QFile::copy(demo, QDir(folderPath).filePath(QStringLiteral("DemoFacade.jpg"))))
        LOG_DEBUG("The demo picture could not be copied into " << folderPath);
}

} // namespace

QStringList samplePictures(int limit)
{
    const QString folderPath = ORVO_lmrv2::getSamplePicturesLocation();
    if (folderPath.isEmpty())
        return {};
    if (pictureNames(QDir(folderPath)).isEmpty())
        installDemoPicture(folderPath);

    QStringList paths;
    for (const QString& name : pictureNames(QDir(folderPath))) {
        // A limit of 0 returns nothing; a negative limit never matches, so every file is taken.
        if (paths.size() == limit)
            break;
        // Joined without a separator, so the sample location is expected to end with one.
        paths.append(folderPath + name);
    }
    return paths;
}
