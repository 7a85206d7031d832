#pragma once

// Room for one exchange in the temporary folder: the program writes a copy
// of the picture and works on it, so a document needs its pixels at 16 bytes
// each plus 300 MiB.

#include <QString>

#include <cstdint>
#include <functional>

class CFreeSpaceCheck
{
public:
    // Bytes available to this user on the volume of `folder`; false when unknown.
    using Probe = std::function<bool(const QString& folder, quint64& availableBytes)>;

    static quint64 requiredMiB(int32_t width, int32_t height);
    // False also when the free space cannot be found out.
    static bool hasRoomFor(int32_t width, int32_t height);

    // Replaces how the free space is found out; an empty probe asks the system again.
    static void setProbe(Probe probe);

private:
    static Probe& probe();
};
