#pragma once

// The Qt application of one call from the image host. The host has no Qt
// application of its own, so each call that shows a window makes one for
// its duration; no Qt application outlives a call. When the process already
// has one (a host built with Qt), that one is used and left alone.

#include <QString>

#include <memory>
#include <string>

class QApplication;

class CHostedQtApplication
{
public:
    explicit CHostedQtApplication(const char* programName);
    ~CHostedQtApplication();

    CHostedQtApplication(const CHostedQtApplication&) = delete;
    CHostedQtApplication& operator=(const CHostedQtApplication&) = delete;

    // Adds the folder of the Qt plug-ins that ship beside the host plug-ins.
    static void addHostedPluginFolder();

private:
    // QApplication keeps references to its argument count and vector.
    std::string m_programName;
    int m_argumentCount = 1;
    char* m_arguments[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> m_application;
};
