/*
 * Holds the translated texts of the fatal error boxes together with UTF-16 pointers into them, and
 * the Show methods pass those pointers to showErrorBox. Every path that sets the strings
 * (construction, copying, assignment and Retranslate) ends by taking the pointers again. This
 * keeps each pointer aimed at this object's own strings.
 */
#include "utilsDll/errStrings.h"

#include "errorBox.h"
#include "utilsDll/sharedConstants.h"

#include <QDir>
#include <QObject>
#include <QStorageInfo>

namespace ORVO_lmrv2 {

namespace {

// The volume that holds the temporary folder, named by its mount point.
QString temporaryFolderVolume()
{
    return QDir::toNativeSeparators(QStorageInfo(QDir::tempPath()).rootPath());
}

} // namespace

CErrStrings::CErrStrings()
{
    Retranslate();
}

// Taking the pointers again is needed: copied pointers would still aim into the source object's
// strings, which can change or be destroyed.
CErrStrings::CErrStrings(const CErrStrings& other)
    : m_title(other.m_title)
    , m_smallFreeSpace(other.m_smallFreeSpace)
    , m_outOfMemory(other.m_outOfMemory)
    , m_outOfMemoryInHost(other.m_outOfMemoryInHost)
    , m_unhandledException(other.m_unhandledException)
{
    takeCharacterPointers();
}

CErrStrings& CErrStrings::operator=(const CErrStrings& other)
{
    // Self-assignment is skipped; nothing would change.
    if (this != &other) {
        m_title = other.m_title;
        m_smallFreeSpace = other.m_smallFreeSpace;
        m_outOfMemory = other.m_outOfMemory;
        m_outOfMemoryInHost = other.m_outOfMemoryInHost;
        m_unhandledException = other.m_unhandledException;
        takeCharacterPointers();
    }
    return *this;
}

// Reads each text through tr() again, so the texts follow whatever translator is installed at the
// time of the call.
void CErrStrings::Retranslate()
{
    m_title = QObject::tr("Error");
    // The volume is looked up here, not when the box is shown, so it names the temporary folder's
    // volume as of the last Retranslate.
    m_smallFreeSpace = QObject::tr("Windows small space message on drive %1").arg(temporaryFolderVolume());
    m_outOfMemory = QObject::tr("Out of memory. Program will be closed.");
    m_outOfMemoryInHost = QObject::tr("%1 has run out of memory. The application may now become unstable. Please "
                                      "close %2 and Photoshop, quit all other programs running, and try again.")
                              .arg(kProductName, kProductName);
    m_unhandledException = QObject::tr("Unhandled exception. Program will be closed.");
    takeCharacterPointers();
}

// A pointer from utf16() stays valid only while its string is alive and unchanged, hence this runs
// after every change to the strings.
void CErrStrings::takeCharacterPointers()
{
    m_titleChars = m_title.utf16();
    m_smallFreeSpaceChars = m_smallFreeSpace.utf16();
    m_outOfMemoryChars = m_outOfMemory.utf16();
    m_outOfMemoryInHostChars = m_outOfMemoryInHost.utf16();
    m_unhandledExceptionChars = m_unhandledException.utf16();
}

void CErrStrings::ShowOutOfMemoryDialog() const
{
    showErrorBox(m_titleChars, m_outOfMemoryChars);
}

void CErrStrings::ShowOutOfMemoryInPhotoshopDialog() const
{
    showErrorBox(m_titleChars, m_outOfMemoryInHostChars);
}

void CErrStrings::ShowSmallFreeSpaceDialog() const
{
    showErrorBox(m_titleChars, m_smallFreeSpaceChars);
}

void CErrStrings::ShowUnhandledExceptionDialog() const
{
    showErrorBox(m_titleChars, m_unhandledExceptionChars);
}

} // namespace ORVO_lmrv2
