/*
 * Looks up the process engine through the running application object, and yields null when that
 * object is not an IApplicationInterface.
 */
#include "baseStandaloneApplication/applicationInterface.h"

// The qobject_cast fails and gives null before an application object exists or when it is some
// other QCoreApplication.
IProcessEngine* getApplicationProcessEngine()
{
    IApplicationInterface* application = qobject_cast<IApplicationInterface*>(QCoreApplication::instance());
    return application ? application->getProcessEngine() : nullptr;
}
