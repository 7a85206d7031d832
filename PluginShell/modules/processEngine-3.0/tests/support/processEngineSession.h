#pragma once

#include "engineSession.h"

// The correction engine started for a test program.
using ProcessEngineSession = EngineSession;
