#pragma once

#include <QApplication>
#include <QStringList>

// The launcher's application: the paths Lightroom hands over are its
// arguments after the launcher's own path.
class CLLauncherApp : public QApplication
{
public:
    // Fills `filePaths` with the paths the launcher was started on.
    CLLauncherApp(int& argc, char** argv, QStringList& filePaths);
};
