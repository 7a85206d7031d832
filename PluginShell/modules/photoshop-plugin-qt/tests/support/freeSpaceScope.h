#pragma once

#include "freeSpaceCheck.h"

// The temporary folder's volume reports `availableBytes` free while the object lives.
class FreeSpaceScope
{
public:
    explicit FreeSpaceScope(quint64 availableBytes = quint64(1) << 40)
    {
        CFreeSpaceCheck::setProbe([availableBytes](const QString&, quint64& bytes) {
            bytes = availableBytes;
            return true;
        });
    }
    ~FreeSpaceScope() { CFreeSpaceCheck::setProbe(nullptr); }

    FreeSpaceScope(const FreeSpaceScope&) = delete;
    FreeSpaceScope& operator=(const FreeSpaceScope&) = delete;
};
