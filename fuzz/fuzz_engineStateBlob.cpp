// The process engine's state blob with its parameter texts and snapshots: restored, compared
// and tested for a new render, as undo, snapshots and the host's recorded settings do.

#include "FuzzTarget.h"

#include "processEngine/processEngine.h"

LMRV_FUZZ_TARGET(engineStateBlob)
{
    const QByteArray blob(reinterpret_cast<const char*>(data), int(size));
    CProcessEngine engine;
    const QByteArray empty = engine.serialize();
    engine.isEqual(blob, empty);
    engine.isImageProcessingNeeded(blob, empty);
    engine.isImageProcessingNeeded(empty, blob);
    engine.deserialize(blob, false, QString());
    engine.serialize();
}
