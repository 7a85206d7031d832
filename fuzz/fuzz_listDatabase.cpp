// The calibration list database, which a list update replaces: opened and asked what the
// program asks of it.

#include "FuzzTarget.h"

#include "ListDatabase.h"

#include <cstdio>

LMRV_FUZZ_TARGET(listDatabase)
{
    const std::string path = fuzzInputPath(".db");
    if (!writeFuzzInput(path, data, size))
        return;
    {
        Orvo::Calibration::ListDatabase list;
        std::string error;
        if (list.open(path, error)) {
            for (const Orvo::Calibration::ListBody& body : list.bodiesByIdentifier("canon eos 5d mark iii"))
                list.modulesForBody(body.id, 24.0);
            Orvo::Calibration::ListModuleRow row;
            list.moduleRowForId("C1576a_000@1", row);
            list.moduleRow("C1576a_000", -1, row);
            std::string text;
            unsigned version = 0;
            list.newestRevision(1576, text, version);
        }
    }
    std::remove(path.c_str());
}
