#pragma once

#include "statisticSender/hardwareInfo.h"

// The description of a Linux machine, read from the system's own files under
// a root folder ("/" on a real machine; tests give a folder of their own):
// etc/os-release, proc/cpuinfo, proc/meminfo, the processor's frequency
// limit under sys/devices and the video adapters under sys/class/drm; the
// processor count and architecture come from the running system.
class CLinuxHardwareInfo : public CrossplatformHardwareInfo
{
public:
    explicit CLinuxHardwareInfo(const QString& root = QStringLiteral("/"),
                                const QList<QSize>& screenSizes = currentScreenSizes());

    void collect() override;
    // "Linux"; the services that know only "Win" get that from their own requests.
    QString platform() const override;
    QString version() const override { return m_version; }
    QString architecture() const override;
    QString language() const override;
    QString cpuModel() const override { return m_cpuModel; }
    float cpuSpeed() const override;
    int cpuCount() const override;
    int memorySize() const override;
    int swapSize() const override;
    bool isOpenCLAvailable() const override { return false; }
    QList<GPUInfo> gpuList() const override { return m_gpus; }
    QList<DisplayInfo> displayList() const override { return m_displays; }

    // Writes the report to the program log, when there is one.
    void logHardwareReport() const;

private:
    QString path(const QString& relative) const;
    // A "<name>: <value> kB" line of proc/meminfo, in MiB.
    int memInfoMiB(const QString& name) const;
    void readProcessor();
    void readVideoAdapters();

    QString m_root;
    QString m_version;
    QString m_cpuModel;
    int m_cpuClockMHz = 0;
    QList<GPUInfo> m_gpus;
    QList<DisplayInfo> m_displays;
};
