#pragma once

// A machine described by files in a folder of the test's, laid out as the
// Linux hardware description reads them under its root.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

class FakeMachine
{
public:
    explicit FakeMachine(const QString& root) : m_root(root) {}

    QString root() const { return m_root; }

    bool write(const QString& relative, const QByteArray& content) const
    {
        const QString path = QDir(m_root).filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

    // A Debian machine at 2600 MHz with 16 GiB of memory, 2 GiB of swap and
    // one adapter of 3 GiB beside a disabled one.
    bool writeTypical() const
    {
        return write("etc/os-release", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n") &&
               write("proc/cpuinfo", "processor\t: 0\nmodel name\t: Example CPU @ 2.60GHz\ncpu MHz\t\t: 1800.004\n"
                                     "processor\t: 1\nmodel name\t: Example CPU @ 2.60GHz\n") &&
               write("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "2600000\n") &&
               write("proc/meminfo", "MemTotal:       16777216 kB\nMemFree:         1000 kB\n"
                                     "SwapTotal:       2097152 kB\n") &&
               write("sys/class/drm/card0/device/uevent", "DRIVER=amdgpu\nPCI_ID=1002:73BF\n") &&
               write("sys/class/drm/card0/device/enable", "1\n") &&
               write("sys/class/drm/card0/device/mem_info_vram_total", "3221225472\n") &&
               write("sys/class/drm/card0-HDMI-A-1/status", "connected\n") &&
               write("sys/class/drm/card1/device/uevent", "DRIVER=i915\nPCI_ID=8086:3E92\n") &&
               write("sys/class/drm/card1/device/enable", "0\n");
    }

private:
    QString m_root;
};
