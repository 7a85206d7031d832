/*
 * Estimates whether the volume of the temporary folder can hold one exchange. requiredMiB turns a
 * picture size into mebibytes, and hasRoomFor compares that with the free space a probe reports.
 * The probe is a static shared by all callers; while it is empty, QStorageInfo is asked.
 */
#include "freeSpaceCheck.h"

#include <QDir>
#include <QStorageInfo>

namespace {

const quint64 kReserveMiB = 300;
const quint64 kBytesPerPixelOfWork = 16;

bool askSystemForFreeSpace(const QString& folder, quint64& availableBytes)
{
    const QStorageInfo volume(folder);
    // An invalid or unready volume, or a negative byte count, counts as unknown space.
    if (!volume.isValid() || !volume.isReady() || volume.bytesAvailable() < 0)
        return false;
    availableBytes = quint64(volume.bytesAvailable());
    return true;
}

} // namespace

quint64 CFreeSpaceCheck::requiredMiB(int32_t width, int32_t height)
{
    // Negative sizes count as 0, and the product is taken in 64 bits. For example, 4000 x 3000 x
    // 16 = 192,000,000 bytes, which truncates to 183 MiB, so 483 MiB are needed.
    const quint64 workBytes = quint64(qMax(width, 0)) * quint64(qMax(height, 0)) * kBytesPerPixelOfWork;
    return workBytes / 1024 / 1024 + kReserveMiB;
}

bool CFreeSpaceCheck::hasRoomFor(int32_t width, int32_t height)
{
    quint64 availableBytes = 0;
    const Probe& ask = probe() ? probe() : Probe(askSystemForFreeSpace);
    if (!ask(QDir::tempPath(), availableBytes))
        return false;
    const double availableMiB = double(availableBytes) / 1024 / 1024;
    return availableMiB >= double(requiredMiB(width, height));
}

void CFreeSpaceCheck::setProbe(Probe replacement)
{
    probe() = std::move(replacement);
}

CFreeSpaceCheck::Probe& CFreeSpaceCheck::probe()
{
    static Probe replacement;
    return replacement;
}
