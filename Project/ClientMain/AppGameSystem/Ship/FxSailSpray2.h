// FxSailSpray2: the sail wake of kind 2, heavier spray made without a scale. Main thread only.
#pragma once

#include "FxSailWake.h"

class FxSailSpray2 : public FxSailWakeOfKind<2>
{
public:
    FxSailSpray2(NiNode* pkAttachNode, int32_t iCount) : FxSailWakeOfKind(pkAttachNode, 1.0f, iCount) {}
};
