#pragma once

#include "recentFiles/recentFilesProviderInterface.h"

#include <QMenu>
#include <QPointer>

#include <memory>

class DesktopRecentFiles;
class QSignalMapper;

// The pictures the user opened last, most recent first: the sub-menu of the
// "Recent images" action and the provider of the start page. The list is
// read from the settings when built and written back when destroyed.
class CRecentFiles : public QMenu, public IRecentFilesProviderInterface
{
    Q_OBJECT
    Q_INTERFACES(IRecentFilesProviderInterface)

public:
    static const int kMaxRecentFiles = 8;

    CRecentFiles(QWidget* messageBoxParent, QWidget* menuParent);
    ~CRecentFiles() override;

    // Puts the path at the head, moving it there when it is listed already,
    // and notes it in the desktop's list of recent files (which is brought
    // up to date away from the GUI thread: destruction waits for that).
    void addRecentFile(const QString& path);
    // The action that shows this menu; it is enabled only while the list is not empty.
    void setMenuAction(QAction* action);

    const QStringList& getRecentFiles() override { return m_recentFiles; }
    bool openRecentFile(const QString& path) override;
    void removeRecentFile(int index) override;
    QObject* getQObject() override { return this; }

signals:
    void openFile(const QString& path);

public slots:
    void onRecentFileClicked(int index);

private:
    void loadList();
    void rebuildMenu();
    QString entryText(int index) const;

    QStringList m_recentFiles;
    QPointer<QAction> m_menuAction;
    QSignalMapper* m_mapper;
    QPointer<QWidget> m_messageBoxParent;
    int m_widthReserve;
    std::unique_ptr<DesktopRecentFiles> m_desktopList;
};
