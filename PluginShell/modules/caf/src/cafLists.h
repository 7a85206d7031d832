#pragma once

#include "Orvo/CAFList.h"
#include "Orvo/CalibrationModuleDatabase.h"

#include <string>

// The list database, loaded twice over: which module fits which camera and
// lens, and what each module is.
struct CafLists
{
    Orvo::CAFList list{std::string()};
    Orvo::CalibrationModuleDatabase moduleDatabase;
};
