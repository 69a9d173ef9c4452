// FxSailFoam: the sail wake of kind 0, foam that spreads behind the hull. Main thread only.
#pragma once

#include "FxSailWake.h"

class FxSailFoam : public FxSailWakeOfKind<0>
{
public:
    using FxSailWakeOfKind::FxSailWakeOfKind;
};
