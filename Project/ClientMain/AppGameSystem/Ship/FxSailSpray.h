// FxSailSpray: the sail wake of kind 1, spray thrown up at the bow. Main thread only.
#pragma once

#include "FxSailWake.h"

class FxSailSpray : public FxSailWakeOfKind<1>
{
public:
    using FxSailWakeOfKind::FxSailWakeOfKind;
};
