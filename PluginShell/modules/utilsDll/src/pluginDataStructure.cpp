/*
 * Runs the separate program's side of the exchange: it reads the map and input picture the host
 * left and writes back the map with a result picture. deserializeMap loads and checks the map,
 * then renames the input picture to its working name and maps it. createOutputPicture then creates
 * the result under the original picture name. serializeMap drops the input, unmaps the output and
 * rewrites the map. The destructor checks over the local socket whether the host still waits, and
 * decides from that which files to keep.
 */
#include "utilsDll/photoshopDataStructure.h"

#include "exchangeFiles.h"
#include "utilsDll/logging.h"

#include <QLocalSocket>

namespace ORVO_lmrv2 {

PluginDataStructure::PluginDataStructure() = default;

PluginDataStructure::PluginDataStructure(const QString& path) : PhotoshopDataStructure(path) {}

PluginDataStructure::~PluginDataStructure()
{
    TRACE_SCOPE;
    // Without an exchange (a standalone run) there is nobody to ask.
    if (m_fileName.isEmpty())
        return;
    if (isPluginWaiting()) {
        // If the host waits, the settings file stays for it; only a failed run also loses its
        // pictures.
        if (exitCode() != ORVO_QTAPP_EXIT_CODE_SUCCESS)
            clear();
        return;
    }
    // No host is listening, so the settings file and both pictures go, then the private folder if
    // it is now empty.
    if (QFile::exists(m_fileName))
        QFile::remove(m_fileName);
    clear();
    removePrivateFolderIfEmpty();
}

bool PluginDataStructure::isPluginWaiting() const
{
    TRACE_SCOPE;
    QLocalSocket socket;
    socket.connectToServer(waitingSocketPath(), QIODevice::ReadWrite);
    // A connection within kWaitingSocketTimeoutMs is the only sign used that the host listens;
    // nothing is sent over it.
    if (!socket.waitForConnected(kWaitingSocketTimeoutMs))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kWaitingSocketTimeoutMs);
    return true;
}

bool PluginDataStructure::deserializeMap()
{
    TRACE_SCOPE;
    if (m_fileName.isEmpty())
        return false;
    if (!m_settingsFile.open(QIODevice::ReadOnly))
        return false;
    // The settings file is closed right after reading, whatever the result.
    const bool mapRead = readValidMap(m_settingsFile);
    m_settingsFile.close();
    if (!mapRead)
        return false;

    // Input and output must never share one file: without the rename the
    // result would overwrite the picture being read.
    m_inputPictureFile.setFileName(m_fileName + kExchangePictureSuffix);
    if (!m_inputPictureFile.rename(m_fileName + kExchangeWorkingPictureSuffix)) {
        LOG_ERROR("Cannot rename the exchange picture " << m_inputPictureFile.fileName());
        return false;
    }
    if (!m_inputPictureFile.open(QIODevice::ReadWrite))
        return false;
    // This fails when the picture's length differs from the map's pictureSize.
    m_pInputPicture = mapWholePicture(m_inputPictureFile);
    return m_pInputPicture != nullptr;
}

bool PluginDataStructure::serializeMap()
{
    TRACE_SCOPE;
    if (m_fileName.isEmpty())
        return false;
    if (!m_settingsFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // A settings file that cannot be rewritten is removed rather than left holding the
        // request.
        QFile::remove(m_fileName);
        return false;
    }

    releasePicture(m_inputPictureFile, m_pInputPicture);
    m_pInputPicture = nullptr;
    // The working copy of the input is deleted before the answer is written.
    m_inputPictureFile.remove();

    // With no output picture, or one that fails to unmap, the exit code becomes
    // kExchangeExitCodeNoResult and any output file is deleted, so the map written below reports
    // no result.
    if (!m_pOutputPicture || !m_outputPictureFile.unmap(m_pOutputPicture)) {
        LOG_DEBUG("if(!m_outputPictureFile.unmap((uchar*)m_pOutputPicture))");
        setExitCode(kExchangeExitCodeNoResult);
        if (!m_outputPictureFile.fileName().isEmpty())
            m_outputPictureFile.remove();
    }
    m_pOutputPicture = nullptr;
    m_outputPictureFile.close();

    const bool written = writeMap(m_settingsFile);
    m_settingsFile.close();
    // The error is read after close, so a failure while flushing on close is reported too.
    return written && m_settingsFile.error() == QFile::NoError;
}

void PluginDataStructure::clear()
{
    TRACE_SCOPE;
    if (m_fileName.isEmpty())
        return;
    // Each picture is unmapped and closed before its file is removed.
    if (m_inputPictureFile.isOpen()) {
        releasePicture(m_inputPictureFile, m_pInputPicture);
        m_pInputPicture = nullptr;
    }
    if (m_inputPictureFile.exists())
        m_inputPictureFile.remove();
    if (m_outputPictureFile.isOpen()) {
        releasePicture(m_outputPictureFile, m_pOutputPicture);
        m_pOutputPicture = nullptr;
    }
    if (m_outputPictureFile.exists())
        m_outputPictureFile.remove();
}

} // namespace ORVO_lmrv2
