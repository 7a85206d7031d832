#pragma once

#include <QString>
#include <QThreadPool>

// The desktop's list of recently used files, which every program of the
// desktop shares ("recently-used.xbel" in the user's data folder). Each
// picture added gets its entry, made or brought up to date, naming this
// program and the picture's file type; the entries of other programs stay
// as they are, and a list that cannot be read as such is left alone. The
// list is brought up to date away from the GUI thread, one update after the
// other in the order they were asked for.
class DesktopRecentFiles
{
public:
    DesktopRecentFiles();
    // Waits for the updates asked for.
    ~DesktopRecentFiles();
    DesktopRecentFiles(const DesktopRecentFiles&) = delete;
    DesktopRecentFiles& operator=(const DesktopRecentFiles&) = delete;

    void addPicture(const QString& path);

private:
    QThreadPool m_updates;
};
