// CAppClientObjectTargetLinks: the client's answers to what the world objects, the input and the stages ask of the
// target panel (CAppObjectTargetServices): the current target and its selection, from the target info system.
// Installed with the other object links at start-up (CAppClientObjectLinks). Main thread.
#pragma once

#include "CAppObjectTargetServices.h"

class CAppClientObjectTargetLinks : public CAppObjectTargetServices
{
public:
    uint32_t GetTargetId() override;
    CAppObjectBase* GetTargetObject() override;
    void ClearTarget() override;
    void ReleaseTarget() override;
    void SelectTargetById(uint32_t uiObjectID) override;
    bool TargetPanelHitTest(int16_t sX, int16_t sY) override;
    void SetCurrentTarget(uint32_t uiObjectID) override;
};
