/*
 * Keeps the recent pictures in memory, loaded from the settings at construction and saved with the
 * first-startup marker at destruction. The list is shown as menu entries whose clicks reach
 * onRecentFileClicked through the signal mapper, which passes the index to openRecentFile. That
 * call emits openFile or warns that the file is gone. Every change to the list rebuilds the menu,
 * and each addition is also handed to the desktop's shared list.
 */
#include "recentFiles/recentFiles.h"

#include "desktopRecentFiles.h"
#include "sampleFolder.h"

#include "utilsDll/logging.h"
#include "utilsDll/messageBox.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QSignalMapper>

namespace {

const char kRecentFilesKey[] = "recent-files";
const char kFirstStartupKey[] = "RecentFilesSampleImagesFirstStartup";
// The width, in pixels, that an entry's whole line is fitted to.
const int kMenuTextWidth = 400;
// Room the menu needs beside an entry's text (shortcut column, margins).
const int kMenuWidthReserve = 95;

} // namespace

// The mapper is a child of the menu and is deleted with it. loadList does not build the menu; that
// waits for setMenuAction.
CRecentFiles::CRecentFiles(QWidget* messageBoxParent, QWidget* menuParent)
    : QMenu(menuParent)
    , m_mapper(new QSignalMapper(this))
    , m_messageBoxParent(messageBoxParent)
    , m_widthReserve(kMenuWidthReserve)
    , m_desktopList(std::make_unique<DesktopRecentFiles>())
{
    setObjectName(QStringLiteral("recentFilesMenu"));
    loadList();
    connect(m_mapper, &QSignalMapper::mappedInt, this, &CRecentFiles::onRecentFileClicked);
}

CRecentFiles::~CRecentFiles()
{
    // Writing the marker, even as an empty string, makes its key present, so later starts no
    // longer fill an empty list with samples.
    ORVO_lmrv2::setSettingsValue(kRecentFilesKey, m_recentFiles);
    ORVO_lmrv2::setSettingsValue(kFirstStartupKey, QString(""));
}

void CRecentFiles::loadList()
{
    m_recentFiles = ORVO_lmrv2::getSettingsValue(kRecentFilesKey).toStringList();
    if (!m_recentFiles.isEmpty() || ORVO_lmrv2::CSettings().contains(kFirstStartupKey))
        return;
    // A fresh installation shows the sample pictures; once the marker is
    // written at the first exit, an emptied list stays empty.
    m_recentFiles = samplePictures(kMaxRecentFiles);
}

void CRecentFiles::addRecentFile(const QString& path)
{
    // A listed path only moves: in [a, b, c], adding c gives [c, a, b]. A new path with 8 entries
    // listed drops the oldest first, so the list never grows past kMaxRecentFiles.
    const int at = m_recentFiles.indexOf(path);
    if (at >= 0) {
        m_recentFiles.move(at, 0);
    } else {
        if (m_recentFiles.size() >= kMaxRecentFiles)
            m_recentFiles.removeLast();
        m_recentFiles.prepend(path);
    }
    m_desktopList->addPicture(path);
    rebuildMenu();
}

void CRecentFiles::setMenuAction(QAction* action)
{
    m_menuAction = action;
    rebuildMenu();
}

bool CRecentFiles::openRecentFile(const QString& path)
{
    if (QFileInfo::exists(path)) {
        emit openFile(path);
        return true;
    }
    ASSERT_X(m_messageBoxParent, "no parent for the message box");
    ORVO_lmrv2::CMessageBox::warning(m_messageBoxParent, ORVO_lmrv2::kProductName,
                                     tr("The selected image could not be found. Please check that the file was "
                                        "not moved and that the disk is connected."),
                                     QMessageBox::Ok, QMessageBox::NoButton);
    return false;
}

void CRecentFiles::removeRecentFile(int index)
{
    // An index out of range changes nothing, but the menu is still rebuilt.
    if (index >= 0 && index < m_recentFiles.size())
        m_recentFiles.removeAt(index);
    rebuildMenu();
}

void CRecentFiles::onRecentFileClicked(int index)
{
    if (index >= 0 && index < m_recentFiles.size())
        static_cast<IRecentFilesProviderInterface*>(this)->openRecentFile(m_recentFiles.at(index));
}

void CRecentFiles::rebuildMenu()
{
    // Until setMenuAction is called there is no menu to build, and the list changes without one.
    if (!m_menuAction)
        return;
    m_menuAction->setEnabled(!m_recentFiles.isEmpty());
    // Mappings are dropped before clear() deletes the actions, so the mapper holds no deleted
    // senders.
    for (QAction* entry : actions())
        m_mapper->removeMappings(entry);
    clear();
    // Each entry maps to its position at this rebuild, which is why every change to the list
    // rebuilds the menu.
    for (int i = 0; i < m_recentFiles.size() && i < kMaxRecentFiles; ++i) {
        QAction* entry = addAction(entryText(i));
        // Test scripts find the entries by name.
        entry->setObjectName(QStringLiteral("recentFile%1").arg(i + 1));
        connect(entry, &QAction::triggered, m_mapper, qOverload<>(&QSignalMapper::map));
        m_mapper->setMapping(entry, i);
    }
}

QString CRecentFiles::entryText(int index) const
{
    const QString text =
        QStringLiteral("%1.  %2").arg(index + 1).arg(QFileInfo(m_recentFiles.at(index)).fileName());
    // The extension stays visible: only the part before the last full stop is elided.
    const int dot = text.lastIndexOf('.');
    const QString stem = text.left(dot);
    const QString suffix = text.mid(dot);
    const QFontMetrics metrics(font());
    const int room = kMenuTextWidth - m_widthReserve - metrics.horizontalAdvance(suffix);
    return metrics.elidedText(stem, Qt::ElideRight, room) + suffix;
}
