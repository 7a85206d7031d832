#pragma once

// The record through which the image-editor plug-in library and the program
// exchange one picture. Files of one exchange, all named after one path:
//   <path>            the value map (QDataStream, stream version 12)
//   <path>-image      the raw picture, exactly "pictureSize" bytes
//   <path>-image-tmp  the plug-in's picture while the program works on it
// At its end the program connects to the plug-in library's local socket to
// learn whether it is still waited for; the socket carries no data.

#include "utilsDll/utilsDllExport.h"

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>
#include <QVariant>

class QLocalServer;

namespace ORVO_lmrv2 {

// Result of the program as carried in "exitCode".
inline constexpr int ORVO_QTAPP_EXIT_CODE_SUCCESS = 0;
inline constexpr int kExchangeExitCodeNoResult = 3;
inline constexpr int kExchangeExitCodeFailure = -1;

class UTILSDLL_EXPORT PhotoshopDataStructure
{
public:
    PhotoshopDataStructure();
    explicit PhotoshopDataStructure(const QString& path);
    virtual ~PhotoshopDataStructure();

    PhotoshopDataStructure(const PhotoshopDataStructure&) = delete;
    PhotoshopDataStructure& operator=(const PhotoshopDataStructure&) = delete;

    virtual void setFilePath(const QString& path);
    virtual bool serializeMap() = 0;
    virtual bool deserializeMap() = 0;
    // Keeps the caller's pointer (not copied) until the map is written.
    virtual void setInputPicture(const uchar* picture, qint64 size, int width, int height, int depth);
    virtual const uchar* inputPicture();
    // A writable result buffer of width x height in the request's depth, or null.
    virtual uchar* createOutputPicture(int width, int height);
    virtual quint64 pictureSize();
    virtual int pictureHeight();
    virtual int pictureWidth();
    virtual int pictureDepth();
    virtual void setPluginData(const QByteArray& data);
    virtual void setPluginData(const char* data, unsigned int length);
    virtual QByteArray pluginData();
    virtual int exitCode();
    virtual void setExitCode(int code);
    virtual void setExif(const QString& exif);
    virtual QString exif();
    virtual void setIccProfile(const char* profile, int length);
    virtual QByteArray iccProfile();
    virtual void setShowUI(bool show);
    virtual bool showUI();
    virtual void setImageFileName(const char* fileName);
    virtual QString imageFileName();

    void setHostAppName(const QString& name);
    QString hostAppName();
    void setHostAppVersion(const QString& version);
    QString hostAppVersion();

    // The local socket "OrvoPhotoShop" in the user's runtime folder.
    static QString waitingSocketPath();

protected:
    // Reads a map file: stream intact, sizes positive, depth 8 or 16 and
    // "pictureSize" equal to width x height x 3 x depth / 8. Only a valid
    // map replaces the current one.
    bool readValidMap(QFile& mapFile);
    bool writeMap(QFile& mapFile) const;
    // Maps "pictureSize" bytes of a file of exactly that size.
    const uchar* mapWholePicture(QFile& pictureFile);
    void releasePicture(QFile& pictureFile, const uchar* mapping);
    // Removes the exchange's private folder once it is empty.
    void removePrivateFolderIfEmpty() const;

    const uchar* m_pInputPicture = nullptr;
    uchar* m_pOutputPicture = nullptr;
    QMap<QString, QVariant> m_values;
    QString m_fileName;
    QFile m_inputPictureFile;
    QFile m_outputPictureFile;
    QFile m_settingsFile;

private:
    QVariant valueOrFallback(const QString& key, const QVariant& fallback, bool assertWhenMissing);
    // Reading these keys from a map that lacks them adds them without a value,
    // and a map written afterwards carries that empty entry.
    QVariant valueAddedWhenMissing(const QString& key, bool assertWhenMissing);
};

// The plug-in library's side: writes the request, reads the answer and
// removes the exchange's files at the end.
class UTILSDLL_EXPORT PSDataStructure : public PhotoshopDataStructure
{
public:
    PSDataStructure();
    explicit PSDataStructure(const QString& path);
    ~PSDataStructure() override;

    // A new exchange path inside a fresh private folder (mode 0700) of the
    // temporary folder; empty when no folder could be made.
    static QString newExchangePath();
    // Listens on the local socket while the program runs. A socket file left
    // by an earlier run is removed only when nobody answers on it.
    static bool listenForProgram(QLocalServer& server);

    bool serializeMap() override;
    bool deserializeMap() override;
    void clear();

private:
    bool markAnswerUnreadable();
};

// The program's side: reads the request, writes the answer, and at its end
// tells whether the plug-in library still waits for the files.
class UTILSDLL_EXPORT PluginDataStructure : public PhotoshopDataStructure
{
public:
    PluginDataStructure();
    explicit PluginDataStructure(const QString& path);
    ~PluginDataStructure() override;

    bool serializeMap() override;
    bool deserializeMap() override;
    void clear();

private:
    bool isPluginWaiting() const;
};

} // namespace ORVO_lmrv2
