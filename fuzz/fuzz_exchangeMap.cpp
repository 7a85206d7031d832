// The map file of a host exchange, as the program reads it when a host starts it.

#include "FuzzTarget.h"

#include "utilsDll/photoshopDataStructure.h"

#include <cstdio>

LMRV_FUZZ_TARGET(exchangeMap)
{
    const std::string path = fuzzInputPath(".exchange");
    if (!writeFuzzInput(path, data, size))
        return;
    {
        ORVO_lmrv2::PluginDataStructure record(QString::fromStdString(path));
        if (record.deserializeMap()) {
            record.pictureSize();
            record.pluginData();
            record.iccProfile();
            record.exif();
        }
    }
    std::remove(path.c_str());
}
