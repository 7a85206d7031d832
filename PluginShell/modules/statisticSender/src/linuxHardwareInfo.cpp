/*
 * Describes a Linux machine by reading text files under a root folder: os-release, cpuinfo, the
 * cpufreq limit, DRM card directories and meminfo. uname, sysconf and the system locale supply the
 * rest. collect() fills the version, processor, adapter and display fields and logs a report.
 * Memory, swap, core count, architecture and language are read again each time they are asked for.
 * A file that cannot be opened reads as empty text, so missing values become empty strings or
 * zero.
 */
#include "statisticSender/linuxHardwareInfo.h"

#include "utilsDll/logging.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

#include <sys/utsname.h>
#include <unistd.h>

namespace {

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The value of the first "<key><separator><value>" line of a text, trimmed
// and without surrounding quotes.
QString firstValue(const QString& text, const QString& key, QChar separator)
{
    for (const QString& line : text.split('\n')) {
        const int at = line.indexOf(separator);
        // at > 0 skips lines that begin with the separator. The key is compared after trimming, so
        // a tab-padded "model name" still matches.
        if (at > 0 && line.left(at).trimmed() == key) {
            QString value = line.mid(at + 1).trimmed();
            // Only a value of at least two characters, quoted at both ends, loses its quotes; a
            // lone quote character is kept.
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return QString();
}

} // namespace

CLinuxHardwareInfo::CLinuxHardwareInfo(const QString& root, const QList<QSize>& screenSizes)
    : CrossplatformHardwareInfo(screenSizes), m_root(root)
{
}

QString CLinuxHardwareInfo::path(const QString& relative) const
{
    return QDir(m_root).filePath(relative);
}

void CLinuxHardwareInfo::collect()
{
    m_version = firstValue(readText(path("etc/os-release")), QStringLiteral("PRETTY_NAME"), '=');
    readProcessor();
    readVideoAdapters();
    m_displays = screenList();
    logHardwareReport();
}

void CLinuxHardwareInfo::readProcessor()
{
    const QString cpuInfo = readText(path("proc/cpuinfo"));
    m_cpuModel = firstValue(cpuInfo, QStringLiteral("model name"), ':');
    // The frequency limit is in kHz; without it, the clock the kernel last saw.
    const QString maxFrequency = readText(path("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")).trimmed();
    bool isNumber = false;
    const qint64 kiloHertz = maxFrequency.toLongLong(&isNumber);
    // For example, 2600000 kHz gives 2600 MHz. With no readable number, cpuinfo's 1800.4 rounds to
    // 1800.
    m_cpuClockMHz = isNumber ? int(kiloHertz / 1000)
                             : qRound(firstValue(cpuInfo, QStringLiteral("cpu MHz"), ':').toDouble());
}

void CLinuxHardwareInfo::readVideoAdapters()
{
    m_gpus.clear();
    QDir drm(path("sys/class/drm"));
    QStringList cards = drm.entryList({QStringLiteral("card*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    // Keeps only cardN directories and drops connector entries such as card0-HDMI-A-1.
    cards = cards.filter(QRegularExpression(QStringLiteral("^card\\d+$")));
    // Numeric order puts card2 before card10, which plain string order would not.
    std::sort(cards.begin(), cards.end(),
              [](const QString& a, const QString& b) { return a.mid(4).toInt() < b.mid(4).toInt(); });
    for (const QString& card : cards) {
        const QString device = drm.filePath(card + "/device/");
        // A disabled adapter is not working for the program.
        if (readText(device + "enable").trimmed() == QLatin1String("0"))
            continue;
        const QString uevent = readText(device + "uevent");
        GPUInfo gpu;
        // Driver and PCI id are joined by a space. When both are absent, the trimmed result is
        // empty and the card's directory name is used instead.
        gpu.model = QStringLiteral("%1 %2")
                        .arg(firstValue(uevent, QStringLiteral("DRIVER"), '='),
                             firstValue(uevent, QStringLiteral("PCI_ID"), '='))
                        .trimmed();
        if (gpu.model.isEmpty())
            gpu.model = card;
        // Memory sizes above 2 GiB need more than 32 bits.
        gpu.memory = int(readText(device + "mem_info_vram_total").trimmed().toLongLong() / (1024 * 1024));
        m_gpus << gpu;
    }
}

QString CLinuxHardwareInfo::platform() const
{
    return QStringLiteral("Linux");
}

QString CLinuxHardwareInfo::architecture() const
{
    utsname system{};
    if (uname(&system) != 0)
        return QString();
    const QString machine = QString::fromLatin1(system.machine);
    // x86_64 becomes x64 and i386 to i686 become x32; any other machine name passes through
    // unchanged.
    if (machine == QLatin1String("x86_64"))
        return QStringLiteral("x64");
    if (QRegularExpression(QStringLiteral("^i[3-6]86$")).match(machine).hasMatch())
        return QStringLiteral("x32");
    return machine;
}

QString CLinuxHardwareInfo::language() const
{
    // For example, en_US becomes en-US.
    return QLocale::system().name().replace('_', '-');
}

float CLinuxHardwareInfo::cpuSpeed() const
{
    return float(m_cpuClockMHz) / 1000.0f;
}

int CLinuxHardwareInfo::cpuCount() const
{
    return int(sysconf(_SC_NPROCESSORS_ONLN));
}

int CLinuxHardwareInfo::memInfoMiB(const QString& name) const
{
    const QString value = firstValue(readText(path("proc/meminfo")), name, ':');
    // Takes the number before the unit: "16777216 kB" gives 16384 MiB, and a missing key gives 0.
    return int(value.section(' ', 0, 0).toLongLong() / 1024);
}

int CLinuxHardwareInfo::memorySize() const
{
    return memInfoMiB(QStringLiteral("MemTotal"));
}

int CLinuxHardwareInfo::swapSize() const
{
    return memInfoMiB(QStringLiteral("SwapTotal"));
}

void CLinuxHardwareInfo::logHardwareReport() const
{
    if (g_logger)
        LOG_DEBUG("Hardware Info: \n" << hardwareReport(*this));
}
