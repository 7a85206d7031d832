#pragma once

#include <QStringList>
#include <QtPlugin>

class QObject;

// Where the start page reads the recent pictures and asks to open one.
class IRecentFilesProviderInterface
{
public:
    virtual ~IRecentFilesProviderInterface() = default;

    // The live list, most recent first.
    virtual const QStringList& getRecentFiles() = 0;
    // Asks for the picture to be opened; false when the file is gone.
    virtual bool openRecentFile(const QString& path) = 0;
    virtual void removeRecentFile(int index) = 0;
    virtual QObject* getQObject() = 0;
};

Q_DECLARE_INTERFACE(IRecentFilesProviderInterface, "5B8A1339-712A-48B0-8211-4BA7CFA84ECB")
