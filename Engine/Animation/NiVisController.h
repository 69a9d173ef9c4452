// NiVisController: shows and hides a scene object through its app-culled flag (visible = not culled); older files link
// bool data. Main thread.
#pragma once

#include "NiValueInterpControllers.h"

class NiVisController : public NiBoolInterpController
{
    NiDeclareTypeRecord(NiVisController, NiBoolInterpController)

public:
    NiVisController() = default;

    void Update(float fTime) override;
    bool TargetFits(NiObjectNET* pkTarget) const override;
    void ReadTargetValue(bool& kValue) const override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};
