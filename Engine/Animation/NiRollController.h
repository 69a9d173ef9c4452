// NiRollController: the older roll animation; each update that is not skipped turns the target about its local Z
// axis by the current key value, on top of its present rotation. Files of that form are converted into a roll
// source of a look-at interpolator after loading. Main thread.
#pragma once

#include "NiFloatController.h"

class NiRollController : public NiFloatController
{
    NiDeclareTypeRecord(NiRollController, NiFloatController)

public:
    NiRollController() = default;

    void Update(float fTime) override;
    bool ChangesTransforms() const override { return true; }
    bool HasRequiredTarget() const override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};
