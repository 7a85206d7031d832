/*
 * Runs the host side of the exchange: it makes a private folder, writes the map and input picture
 * for the separate program, and reads back its answer. newExchangePath creates the folder, and
 * listenForProgram opens the local server that PluginDataStructure probes. serializeMap writes
 * both files readable by the owner only. deserializeMap reads the answer map and, on success, maps
 * the result picture. An unreadable answer becomes a failure exit code with no picture, and clear
 * and the destructor delete the exchange files and the folder once it is empty.
 */
#include "utilsDll/photoshopDataStructure.h"

#include "exchangeFiles.h"
#include "utilsDll/logging.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

namespace {

const char kExchangeFileName[] = "exchange";

// The exchange's files hold the user's picture: readable by the user only.
bool openPrivateForWriting(QFile& file)
{
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

namespace ORVO_lmrv2 {

PSDataStructure::PSDataStructure()
{
    TRACE_SCOPE;
}

PSDataStructure::PSDataStructure(const QString& path) : PhotoshopDataStructure(path)
{
    TRACE_SCOPE;
}

PSDataStructure::~PSDataStructure()
{
    TRACE_SCOPE;
    clear();
    removePrivateFolderIfEmpty();
}

QString PSDataStructure::newExchangePath()
{
    TRACE_SCOPE;
    // QTemporaryDir replaces XXXXXX with random characters, so each call gets a new folder.
    QTemporaryDir folder(QDir::tempPath() + '/' + kPrivateExchangeFolderPrefix + "XXXXXX");
    if (!folder.isValid())
        return QString();
    // With auto-removal off the folder outlives this call; removePrivateFolderIfEmpty deletes it
    // later.
    folder.setAutoRemove(false);
    return folder.path() + '/' + kExchangeFileName;
}

bool PSDataStructure::listenForProgram(QLocalServer& server)
{
    TRACE_SCOPE;
    const QString socketPath = waitingSocketPath();
    // A socket file can outlive its server. If nobody answers within kWaitingSocketTimeoutMs, the
    // file is removed so listen can take the path; if someone answers, this fails instead of
    // taking over.
    if (QFile::exists(socketPath)) {
        QLocalSocket probe;
        probe.connectToServer(socketPath);
        if (probe.waitForConnected(kWaitingSocketTimeoutMs)) {
            LOG_ERROR("Another exchange already listens on " << socketPath);
            probe.disconnectFromServer();
            return false;
        }
        QLocalServer::removeServer(socketPath);
    }
    // UserAccessOption limits connections to the same user.
    server.setSocketOptions(QLocalServer::UserAccessOption);
    return server.listen(socketPath);
}

bool PSDataStructure::serializeMap()
{
    TRACE_SCOPE;
    if (m_fileName.isEmpty())
        return false;
    if (!openPrivateForWriting(m_settingsFile)) {
        m_settingsFile.close();
        return false;
    }
    const bool mapWritten = writeMap(m_settingsFile) && m_settingsFile.error() == QFile::NoError;
    m_settingsFile.close();
    if (!mapWritten)
        return false;

    if (!openPrivateForWriting(m_inputPictureFile)) {
        m_inputPictureFile.close();
        return false;
    }
    const qint64 size = qint64(pictureSize());
    bool pictureWritten = false;
    // The picture is written only when there is a buffer or the size is 0; a null buffer with a
    // nonzero size leaves pictureWritten false.
    if (m_pInputPicture || size == 0) {
        const qint64 written = m_inputPictureFile.write(reinterpret_cast<const char*>(m_pInputPicture), size);
        pictureWritten = written == size && m_inputPictureFile.error() == QFile::NoError &&
                         m_inputPictureFile.flush();
    }
    m_inputPictureFile.close();
    return pictureWritten;
}

// Drops the picture and its size and sets the failure code, so later readers see a failed run with
// no picture; the false is returned for the caller to pass on.
bool PSDataStructure::markAnswerUnreadable()
{
    m_pInputPicture = nullptr;
    m_values["pictureSize"] = 0;
    setExitCode(kExchangeExitCodeFailure);
    return false;
}

bool PSDataStructure::deserializeMap()
{
    TRACE_SCOPE;
    LOG_DEBUG(" if(!m_fileName.isEmpty())");
    if (m_fileName.isEmpty()) {
        LOG_DEBUG("return false;");
        return false;
    }
    LOG_DEBUG("if(m_settingsFile.open(QIODevice::ReadOnly))");
    if (!m_settingsFile.open(QIODevice::ReadOnly)) {
        LOG_DEBUG("return false;");
        return false;
    }
    // The request's buffer is no longer ours to point at.
    m_pInputPicture = nullptr;
    const bool mapRead = readValidMap(m_settingsFile) && m_settingsFile.error() == QFile::NoError;
    m_settingsFile.close();
    if (!mapRead) {
        LOG_DEBUG("return false;");
        return markAnswerUnreadable();
    }

    LOG_DEBUG("if(exitCode() == ORVO_QTAPP_EXIT_CODE_SUCCESS)");
    // A run that did not succeed is still a valid answer, but one without a picture.
    if (exitCode() != ORVO_QTAPP_EXIT_CODE_SUCCESS) {
        LOG_DEBUG("return true;");
        return true;
    }
    LOG_DEBUG("ORVO_QTAPP_EXIT_CODE_SUCCESS");
    // The result is read under the original picture name, where the program's createOutputPicture
    // wrote it.
    m_inputPictureFile.setFileName(m_fileName + kExchangePictureSuffix);
    if (m_inputPictureFile.open(QIODevice::ReadWrite))
        m_pInputPicture = mapWholePicture(m_inputPictureFile);

    LOG_DEBUG("if(QFile::NoError == m_inputPictureFile.error())");
    if (m_pInputPicture && m_inputPictureFile.error() == QFile::NoError) {
        LOG_DEBUG("return retVal;");
        return true;
    }
    // releasePicture also closes a file that was opened but could not be mapped.
    releasePicture(m_inputPictureFile, m_pInputPicture);
    LOG_DEBUG("return retVal;");
    return markAnswerUnreadable();
}

void PSDataStructure::clear()
{
    TRACE_SCOPE;
    // The values are cleared even when there is no exchange path.
    m_values.clear();
    if (m_fileName.isEmpty())
        return;
    if (QFile::exists(m_fileName))
        QFile::remove(m_fileName);
    if (m_inputPictureFile.isOpen()) {
        releasePicture(m_inputPictureFile, m_pInputPicture);
        m_pInputPicture = nullptr;
    }
    // A picture file that is not open here, such as one written and closed by serializeMap, is
    // still removed.
    if (m_inputPictureFile.exists()) {
        m_inputPictureFile.remove();
        m_pInputPicture = nullptr;
    }
    // A program that ended before it answered leaves the picture under its
    // working name; nobody reads it any more.
    const QString workingCopy = m_fileName + kExchangeWorkingPictureSuffix;
    if (QFile::exists(workingCopy))
        QFile::remove(workingCopy);
}

} // namespace ORVO_lmrv2
