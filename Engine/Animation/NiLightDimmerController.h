// NiLightDimmerController: animates a light's dimmer (not clamped). Main thread.
#pragma once

#include "NiValueInterpControllers.h"

// Drives a light's dimmer from a float interpolator: Update writes the value, ReadTargetValue
// reads the current one back, and TargetFits limits targets to lights; there are no extra fields.
class NiLightDimmerController : public NiFloatInterpController
{
    NiDeclareTypeRecord(NiLightDimmerController, NiFloatInterpController)

public:
    NiLightDimmerController() = default;

    void Update(float fTime) override;
    bool TargetFits(NiObjectNET* pkTarget) const override;
    void ReadTargetValue(float& kValue) const override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};
