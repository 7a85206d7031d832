/*
 * Builds the screen part of the machine description and the log text for any description. Screen
 * sizes from Qt become at most two numbered DisplayInfo records at construction. hardwareReport
 * queries every getter of an IHardwareInfo and lays the answers out as labelled lines, with one
 * block per GPU and one per display between begin and end markers.
 */
#include "statisticSender/hardwareInfo.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// A third and further screens are never reported.
const int kMostScreens = 2;

} // namespace

QList<QSize> CrossplatformHardwareInfo::currentScreenSizes()
{
    QList<QSize> sizes;
    for (const QScreen* screen : QGuiApplication::screens())
        sizes << screen->geometry().size();
    return sizes;
}

CrossplatformHardwareInfo::CrossplatformHardwareInfo(const QList<QSize>& screenSizes)
{
    // The index check caps the list at kMostScreens: three screens give only "Display 1" and
    // "Display 2", and resolution stays 0.
    for (int index = 0; index < screenSizes.size() && index < kMostScreens; ++index) {
        DisplayInfo display;
        display.model = QStringLiteral("Display %1").arg(index + 1);
        display.width = screenSizes.at(index).width();
        display.height = screenSizes.at(index).height();
        m_screens << display;
    }
}

QString hardwareReport(const IHardwareInfo& info)
{
    QStringList lines{QStringLiteral("-----------Hardware Info begin--------------")};
    auto value = [&lines](const char* label, const QString& text) { lines << QString(label) + ": " + text; };
    value("SYS_Platform", info.platform());
    value("SYS_Version", info.version());
    value("SYS_Architecture", info.architecture());
    value("SYS_Language", info.language());
    value("SYS_CPU_Model", info.cpuModel());
    // Uses 6 significant digits in 'g' form, so a speed of 3.6 prints as "3.6" without trailing
    // zeros.
    value("SYS_CPU_Speed", QString::number(info.cpuSpeed(), 'g', 6));
    value("SYS_CPU_Count", QString::number(info.cpuCount()));
    value("SYS_Memory_Size", QString::number(info.memorySize()));
    value("SYS_Swap_Size", QString::number(info.swapSize()));
    value("SYS_OpenCL_Available", info.isOpenCLAvailable() ? QStringLiteral("true") : QStringLiteral("false"));

    const QList<GPUInfo> gpus = info.gpuList();
    lines << QStringLiteral("Number of GPUs found: %1").arg(gpus.size());
    for (int index = 0; index < gpus.size(); ++index) {
        lines << QStringLiteral("GPU #%1:").arg(index + 1);
        value("SYS_GPU_Model", gpus.at(index).model);
        value("SYS_GPU_OpenCL_Version", gpus.at(index).openCLVersion);
        value("SYS_GPU_Memory", QString::number(gpus.at(index).memory));
        value("SYS_GPU_PerfRank", QString::number(gpus.at(index).perfRank));
    }
    // Uses displayList rather than screenList, so a subclass's own display records are the ones
    // reported.
    const QList<DisplayInfo> displays = info.displayList();
    lines << QStringLiteral("Number of displays found: %1").arg(displays.size());
    for (int index = 0; index < displays.size(); ++index) {
        lines << QStringLiteral("Display #%1:").arg(index + 1);
        value("SYS_Display_Model", displays.at(index).model);
        value("SYS_Display_Width", QString::number(displays.at(index).width));
        value("SYS_Display_Height", QString::number(displays.at(index).height));
    }
    lines << QStringLiteral("-----------Hardware Info end--------------");
    // Joined with newlines into one text, with no trailing newline.
    return lines.join('\n');
}
