// NiPSysUpdateCtlr: the controller that advances its particle system from the scene's controller pass.
//
// Setting its target puts it at the tail of the target's controller chain, so that it runs after every other
// controller of the system (emitter controllers create their particles first). Each update passes the update gate
// over an unbounded clamped key range and calls the system's Simulate with the scaled time. Main thread. Without
// a particle-system target it does nothing.
#pragma once

#include "NiTimeController.h"

class NiPSysUpdateCtlr : public NiTimeController
{
    NiDeclareTypeRecord(NiPSysUpdateCtlr, NiTimeController)

public:
    NiPSysUpdateCtlr();

    void Update(float fTime) override;
    void SetTarget(NiObjectNET* pkTarget) override;
    bool HasRequiredTarget() const override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};
