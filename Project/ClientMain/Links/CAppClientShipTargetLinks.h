// CAppClientShipTargetLinks: the client's answers to what the sea control asks of the targeting systems
// (CAppShipTargetServices): the target info panel's selection, the collision mesh's port and sea picks, the
// target tracker's hover, the looting system's drops and the avatar ship's hostility by camps. Installed with the
// other ship links (CAppClientShipLinks). Main thread.
#pragma once

#include "CAppShipTargetServices.h"

class CAppClientShipTargetLinks : public CAppShipTargetServices
{
public:
    CAppObjectBase* GetSelectedTarget() override;
    void ClearSelectedTarget() override;
    void SelectTarget(CAppObjectBase* pkObject) override;
    bool IsCursorOverPortEntrance() override;
    CAppObjectBase* PickObjectUnderCursor(NiVector3& kPoint) override;
    void HighlightObject(CAppObjectBase* pkObject) override;
    bool HasLoot(CAppObjectBase* pkObject) override;
    bool IsHostileTo(CAppObjectBase* pkObject) override;
};
