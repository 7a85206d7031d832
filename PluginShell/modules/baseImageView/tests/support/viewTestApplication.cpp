/*
 * The tests' application. It loads the fonts when built and creates a process engine on first
 * request, which it deletes when it is destroyed.
 */
#include "viewTestApplication.h"

#include "processEngine/processEngine.h"
#include "utilsDll/appLook.h"

ViewTestApplication::ViewTestApplication(int& argc, char** argv) : IApplicationInterface(argc, argv)
{
    ORVO_lmrv2::loadFonts();
}

ViewTestApplication::~ViewTestApplication()
{
    delete m_engine;
}

CProcessEngine* ViewTestApplication::engine()
{
    // Created lazily, so tests that never ask for it start no engine.
    if (!m_engine)
        m_engine = new CProcessEngine();
    return m_engine;
}

IProcessEngine* ViewTestApplication::getProcessEngine()
{
    return engine();
}
