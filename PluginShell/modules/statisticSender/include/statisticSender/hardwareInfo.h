#pragma once

#include <QList>
#include <QSize>
#include <QString>

// One video adapter.
struct GPUInfo
{
    QString model;
    QString openCLVersion;
    int memory = 0;  // MiB
    int perfRank = 0;
};

// One screen, "Display <n>" from 1.
struct DisplayInfo
{
    QString model;
    int width = 0;
    int height = 0;
    float resolution = 0;
};

// The machine description the usage statistics report, copied by value.
struct SHardwareInfo
{
    QString platform;
    QString version;
    QString architecture;
    QString language;
    QString cpuModel;
    float cpuSpeed = 0;  // GHz
    int cpuCount = 0;
    int memorySize = 0;  // MiB
    int swapSize = 0;    // MiB
    bool isOpenCLAvailable = false;
    QList<GPUInfo> gpuList;
    QList<DisplayInfo> displayList;
};

// What the machine is. `collect` gathers the slow parts once (and writes the
// report to the log); the other getters answer from what it gathered, or ask
// the system at each call where that is cheap.
class IHardwareInfo
{
public:
    virtual ~IHardwareInfo() = default;

    virtual void collect() = 0;
    virtual QString platform() const = 0;
    virtual QString version() const = 0;
    virtual QString architecture() const = 0;
    virtual QString language() const = 0;
    virtual QString cpuModel() const = 0;
    virtual float cpuSpeed() const = 0;
    virtual int cpuCount() const = 0;
    virtual int memorySize() const = 0;
    virtual int swapSize() const = 0;
    virtual bool isOpenCLAvailable() const = 0;
    virtual QList<GPUInfo> gpuList() const = 0;
    virtual QList<DisplayInfo> displayList() const = 0;
    virtual QList<DisplayInfo> screenList() const = 0;
};

// The part of the description that Qt knows on every system: the screens,
// listed when the object is built (on the GUI thread), two at most.
class CrossplatformHardwareInfo : public IHardwareInfo
{
public:
    // The sizes of the application's screens, in Qt's order.
    static QList<QSize> currentScreenSizes();

    explicit CrossplatformHardwareInfo(const QList<QSize>& screenSizes);

    QList<DisplayInfo> screenList() const override { return m_screens; }

private:
    QList<DisplayInfo> m_screens;
};

// The text report of a description, as the log receives it.
QString hardwareReport(const IHardwareInfo& info);
