// CAppDownGameServicesStub: every download service answered neutrally, for the doubles of tests, fuzz targets and
// benchmarks that answer or record only some of them: the inventory and banks refuse every item, no ships, nothing
// else happens. A double derives from it and overrides what it looks at.
#pragma once

#include "CAppDownGameServices.h"

using CAppDownGameServicesStub = CAppDownGameServicesNeutral;
