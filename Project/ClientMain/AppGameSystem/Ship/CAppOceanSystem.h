// CAppOceanSystem: the sea control of the player's fleet. It places the ship object roots (player, monster and
// NPC ships) under a scene's group node, so the ships show in the port, the dock and at sea, and holds the user
// ship control: the sea stages update it every frame and hand it their window messages.
//
// Created on first use. Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "AppSingletonBase.h"
#include "NiRefPtr.h"
#include "windef.h"

class CAppAvatarShip;
class CAppShipBase;
class CAppUserShipControl;
class NiNode;
class NiVector3;

class CAppOceanSystem : public AppSingletonBase<CAppOceanSystem>
{
public:
    static constexpr int32_t CANNON_RANGE_STATISTIC = 23;
    CAppOceanSystem();
    ~CAppOceanSystem() override;
    static CAppOceanSystem* GetInstance();

    CAppUserShipControl& GetUserShipControl() { return *m_upControl; }
    // Leaving the sea, the port or the dock: the control leaves battle mode and drops its steering display.
    void Reset();
    // The three ship groups' roots leave their parent and go under the node (a scene's ship group); null only
    // detaches them.
    void AttachShipGroups(NiNode* pkNode);
    // The control of the player's ship takes the ship (null is ignored); the sound listener hangs under it, facing
    // backwards, and the target camera follows it.
    void SetUserShip(CAppAvatarShip* pkShip);
    // A server course: the ship of the id is placed (CAppShipBase::PlaceShip) with the arguments; null when no ship
    // has the id.
    CAppShipBase* MoveShip(uint32_t uiObjectID, const NiVector3& kTarget, const NiVector3& kPosition, float fHeading,
                           float fSpeed, float fTurnRate);
    // At sea (world types 2 and 5) the user ship control's frame.
    void Update(float fAccumulateTime, float fDeltaTime);
    // The user ship control's message handling; true when it took the message.
    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    // With bStop, the click steer ends at full speed and the fan goes.
    void StopSteering(bool bStop);
    // The removal of a sea object by its removal kind: kind 1 sinks a monster ship for 2 s first (its loot window
    // closed) and removes it once sunk; other kinds remove a ship at once. False for kind 6 or above 8, an unknown
    // id of kind 1, objects that are not ships and the controlled ship; an unknown id of another kind counts as
    // removed.
    bool OnRemoveObject(uint32_t uiKind, uint32_t uiObjectID);
    // While the general battle mode is in force, its ranges follow the ship's cannon range (statistic 23).
    void RefreshCannonRange();

private:
    std::unique_ptr<CAppUserShipControl> m_upControl;
    // The sound listener's pivot under the user ship.
    NiRefPtr<NiNode> m_spListenerPivot;
};
