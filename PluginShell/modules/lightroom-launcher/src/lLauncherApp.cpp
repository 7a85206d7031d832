#include "lLauncherApp.h"

CLLauncherApp::CLLauncherApp(int& argc, char** argv, QStringList& filePaths)
    : QApplication(argc, argv), m_filePaths(filePaths)
{
    m_filePaths = arguments().mid(1);
}

CLLauncherApp::~CLLauncherApp() = default;
