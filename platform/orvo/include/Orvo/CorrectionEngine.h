#pragma once

// Everything the correction engine library offers.
#include "Orvo/Agent.h"
#include "Orvo/Corrections.h"
#include "Orvo/Engine.h"
#include "Orvo/Filter.h"
#include "Orvo/OutputSave.h"
#include "Orvo/ParameterKeys.h"
#include "Orvo/Target.h"
#include "Orvo/ThreadGraph.h"
