/*
 * Passes the command-line arguments that follow the program's own path back to the caller.
 */
#include "lLauncherApp.h"

CLLauncherApp::CLLauncherApp(int& argc, char** argv, QStringList& filePaths) : QApplication(argc, argv)
{
    filePaths = arguments().mid(1);
}
