// NiAlphaController: animates a material's alpha (not clamped); older files link float data. Main thread.
#pragma once

#include "NiValueInterpControllers.h"

class NiAlphaController : public NiFloatInterpController
{
    NiDeclareTypeRecord(NiAlphaController, NiFloatInterpController)

public:
    NiAlphaController() = default;

    void Update(float fTime) override;
    bool TargetFits(NiObjectNET* pkTarget) const override;
    void ReadTargetValue(float& kValue) const override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};
