// CAppShipTargetServices: what the sea control asks of the targeting and picking systems: the target panel's
// selection, the cursor's picks (the port entrance, the object under it), the hover highlight, the loot left on a
// corpse and the avatar ship's hostility to an object. Every operation is pure: the client answers them with its
// ship target link; tests and tools install their own (CAppShipServices.h). Main thread.
#pragma once

class CAppObjectBase;
class NiVector3;

class CAppShipTargetServices
{
public:
    virtual ~CAppShipTargetServices() = default;

    // The target panel's selected object (null without one), dropping it, and a new selection.
    virtual CAppObjectBase* GetSelectedTarget() = 0;
    virtual void ClearSelectedTarget() = 0;
    virtual void SelectTarget(CAppObjectBase* pkObject) = 0;
    // The cursor lies on the sea map's port entrance (the scene's port pick).
    virtual bool IsCursorOverPortEntrance() = 0;
    // The object under the cursor (the collision mesh's object pick) with the point hit; null when none.
    virtual CAppObjectBase* PickObjectUnderCursor(NiVector3& kPoint) = 0;
    // The target tracker's highlight of the hovered object (null: none).
    virtual void HighlightObject(CAppObjectBase* pkObject) = 0;
    // The looting system reports loot left on the object. Looting, trade and talk themselves go through the object
    // services (IsLootableByMe, OpenLoot, GetTradeState, OpenNpcDialog).
    virtual bool HasLoot(CAppObjectBase* pkObject) = 0;
    // The ship may attack the object (the ship's camp against its camp, the area, its PvP state, party and pet).
    virtual bool IsHostileTo(CAppObjectBase* pkObject) = 0;
};
