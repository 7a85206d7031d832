// State blobs: undo steps, and the recorded settings a host hands back at every start.

#include "FuzzTarget.h"

#include "interfaces/stateBlob.h"

LMRV_FUZZ_TARGET(stateBlob)
{
    const StateMap state = readStateBlob(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    writeStateBlob(state);
}
