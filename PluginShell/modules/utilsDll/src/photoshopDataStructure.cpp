/*
 * Holds the key–value map and the picture that a host process and a separate program exchange
 * through files on disk. Setters and getters read and write m_values under fixed keys, and
 * readValidMap and writeMap move the whole map to and from the settings file. The picture travels
 * in a second file named after the settings path plus kExchangePictureSuffix. It is memory-mapped
 * for reading by mapWholePicture, or created and mapped for writing by createOutputPicture, and
 * releasePicture frees it. The subclasses decide the order of serializing, deserializing and
 * cleanup.
 */
#include "utilsDll/photoshopDataStructure.h"

#include "exchangeFiles.h"
#include "exchangeMapFormat.h"
#include "utilsDll/logging.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const char kWidthKey[] = "width";
const char kHeightKey[] = "height";
const char kDepthKey[] = "depth";
const char kPictureSizeKey[] = "pictureSize";
const char kExifKey[] = "exif";
const char kExitCodeKey[] = "exitCode";
const char kIccProfileKey[] = "IccProfile";
const char kImageFileNameKey[] = "imgFileName";
const char kPluginDataKey[] = "pPluginData";
const char kShowUiKey[] = "showUI";
const char kHostAppNameKey[] = "HostAppName";
const char kHostAppVersionKey[] = "HostAppVersion";

// Joined to the runtime location in waitingSocketPath; both sides must build the same path.
const char kSocketName[] = "OrvoPhotoShop";

} // namespace

namespace ORVO_lmrv2 {

PhotoshopDataStructure::PhotoshopDataStructure() = default;

PhotoshopDataStructure::PhotoshopDataStructure(const QString& path)
{
    PhotoshopDataStructure::setFilePath(path);
}

PhotoshopDataStructure::~PhotoshopDataStructure() = default;

void PhotoshopDataStructure::setFilePath(const QString& path)
{
    // Both file names come from path: for path /tmp/x, the settings file is /tmp/x and the picture
    // file is /tmp/x plus kExchangePictureSuffix.
    m_fileName = path;
    m_inputPictureFile.setFileName(path + kExchangePictureSuffix);
    m_settingsFile.setFileName(path);
}

QString PhotoshopDataStructure::waitingSocketPath()
{
    // RuntimeLocation is specific to the user, so each user gets a separate socket path.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + '/' + kSocketName;
}

QVariant PhotoshopDataStructure::valueOrFallback(const QString& key, const QVariant& fallback,
                                                 bool assertWhenMissing)
{
    // Unlike operator[], the lookup does not insert, so a missing key leaves the map unchanged.
    const auto found = m_values.constFind(key);
    if (found != m_values.constEnd())
        return *found;
    if (assertWhenMissing)
        ASSERT(false);
    return fallback;
}

QVariant PhotoshopDataStructure::valueAddedWhenMissing(const QString& key, bool assertWhenMissing)
{
    if (!m_values.contains(key)) {
        if (assertWhenMissing)
            ASSERT(false);
        // Unlike valueOrFallback, a missing key is stored as an invalid QVariant, so writeMap
        // writes it out; the caller gets the type's empty value (empty string or array, false).
        m_values.insert(key, QVariant());
    }
    return m_values.value(key);
}

void PhotoshopDataStructure::setInputPicture(const uchar* picture, qint64 size, int width, int height, int depth)
{
    m_values[kHeightKey] = height;
    m_values[kWidthKey] = width;
    m_values[kDepthKey] = depth;
    // The buffer is only pointed at, not copied, so it must stay alive until it has been written.
    m_pInputPicture = picture;
    m_values[kPictureSizeKey] = qlonglong(size);
}

const uchar* PhotoshopDataStructure::inputPicture()
{
    return m_pInputPicture;
}

uchar* PhotoshopDataStructure::createOutputPicture(int width, int height)
{
    quint64 size = 0;
    // The size depends on the depth already in the map, so a depth must be stored first; without
    // one, pictureDepth asserts and passes 0.
    if (m_fileName.isEmpty() || !exchangePictureSize(width, height, pictureDepth(), size))
        return nullptr;
    m_outputPictureFile.setFileName(m_fileName + kExchangePictureSuffix);
    if (!m_outputPictureFile.open(QIODevice::ReadWrite))
        return nullptr;
    // Width, height and size are stored before the resize, so they stay in the map even if the
    // mapping below fails.
    m_values[kHeightKey] = height;
    m_values[kWidthKey] = width;
    m_values[kPictureSizeKey] = qlonglong(size);
    // A mapping beyond the end of a file that could not grow would fault on write.
    if (!m_outputPictureFile.resize(qint64(size)))
        return nullptr;
    // map returns nullptr on failure, which callers treat as no output.
    m_pOutputPicture = m_outputPictureFile.map(0, qint64(size));
    return m_pOutputPicture;
}

quint64 PhotoshopDataStructure::pictureSize()
{
    // A missing key triggers ASSERT and yields 0, as in the three getters below.
    return valueOrFallback(kPictureSizeKey, 0, true).toULongLong();
}

int PhotoshopDataStructure::pictureHeight()
{
    return valueOrFallback(kHeightKey, 0, true).toInt();
}

int PhotoshopDataStructure::pictureWidth()
{
    return valueOrFallback(kWidthKey, 0, true).toInt();
}

int PhotoshopDataStructure::pictureDepth()
{
    return valueOrFallback(kDepthKey, 0, true).toInt();
}

void PhotoshopDataStructure::setPluginData(const QByteArray& data)
{
    m_values[kPluginDataKey] = data;
}

void PhotoshopDataStructure::setPluginData(const char* data, unsigned int length)
{
    setPluginData(QByteArray(data, int(length)));
}

QByteArray PhotoshopDataStructure::pluginData()
{
    // Plugin data is optional: when it is absent, this returns an empty array without asserting.
    return valueOrFallback(kPluginDataKey, QByteArray(), false).toByteArray();
}

int PhotoshopDataStructure::exitCode()
{
    // A missing exit code counts as failure.
    return valueOrFallback(kExitCodeKey, kExchangeExitCodeFailure, true).toInt();
}

void PhotoshopDataStructure::setExitCode(int code)
{
    m_values[kExitCodeKey] = code;
}

void PhotoshopDataStructure::setExif(const QString& exif)
{
    m_values[kExifKey] = exif;
}

QString PhotoshopDataStructure::exif()
{
    return valueAddedWhenMissing(kExifKey, true).toString();
}

void PhotoshopDataStructure::setIccProfile(const char* profile, int length)
{
    m_values[kIccProfileKey] = QByteArray(profile, length);
}

QByteArray PhotoshopDataStructure::iccProfile()
{
    return valueAddedWhenMissing(kIccProfileKey, false).toByteArray();
}

void PhotoshopDataStructure::setShowUI(bool show)
{
    m_values[kShowUiKey] = show;
}

bool PhotoshopDataStructure::showUI()
{
    return valueAddedWhenMissing(kShowUiKey, true).toBool();
}

void PhotoshopDataStructure::setImageFileName(const char* fileName)
{
    m_values[kImageFileNameKey] = QString::fromUtf8(fileName);
}

QString PhotoshopDataStructure::imageFileName()
{
    return valueOrFallback(kImageFileNameKey, QString(), true).toString();
}

void PhotoshopDataStructure::setHostAppName(const QString& name)
{
    m_values[kHostAppNameKey] = name;
}

QString PhotoshopDataStructure::hostAppName()
{
    return valueOrFallback(kHostAppNameKey, QString(), true).toString();
}

void PhotoshopDataStructure::setHostAppVersion(const QString& version)
{
    m_values[kHostAppVersionKey] = version;
}

QString PhotoshopDataStructure::hostAppVersion()
{
    return valueOrFallback(kHostAppVersionKey, QString(), true).toString();
}

bool PhotoshopDataStructure::readValidMap(QFile& mapFile)
{
    ExchangeValues values;
    // The map is parsed into a local copy and swapped in only when valid, so a refused file leaves
    // the current values untouched.
    if (!readExchangeValues(mapFile, values) || !hasConsistentPicture(values)) {
        LOG_ERROR("Refused the exchange map " << mapFile.fileName());
        return false;
    }
    m_values.swap(values);
    return true;
}

bool PhotoshopDataStructure::writeMap(QFile& mapFile) const
{
    return writeExchangeValues(mapFile, m_values);
}

const uchar* PhotoshopDataStructure::mapWholePicture(QFile& pictureFile)
{
    const quint64 size = pictureSize();
    // The file is mapped only when its length equals the recorded size: a recorded 1200 bytes
    // against a 1000-byte file gives nullptr, and so does a recorded size of 0.
    if (size == 0 || quint64(pictureFile.size()) != size)
        return nullptr;
    return pictureFile.map(0, qint64(size));
}

void PhotoshopDataStructure::releasePicture(QFile& pictureFile, const uchar* mapping)
{
    // unmap needs the pointer map returned, so the const added for callers is removed; unmapping
    // comes before closing.
    if (mapping)
        pictureFile.unmap(const_cast<uchar*>(mapping));
    pictureFile.close();
}

void PhotoshopDataStructure::removePrivateFolderIfEmpty() const
{
    if (m_fileName.isEmpty())
        return;
    const QFileInfo exchange(m_fileName);
    // Only a folder whose name starts with kPrivateExchangeFolderPrefix is removed, and rmdir
    // succeeds only when it is empty, so any file left inside keeps the folder.
    if (exchange.absoluteDir().dirName().startsWith(kPrivateExchangeFolderPrefix))
        QDir().rmdir(exchange.absolutePath());
}

} // namespace ORVO_lmrv2
