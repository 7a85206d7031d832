#pragma once

#include "iconSet.h"

// Every picture of the resource bundle's ":/icons" folder.
IconSet buildIconCatalog();
