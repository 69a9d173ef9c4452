// CAppOceanSystem: the sea control of the player's fleet. Here it places the ship object roots (player, monster
// and NPC ships) under a scene's group node, so the ships show in the port, the dock and at sea, and is updated
// and asked for window messages by the world stages; the sea control's own work joins it with the sea stages.
//
// Created on first use. Main thread.
#pragma once

#include "AppSingletonBase.h"
#include "windef.h"

class NiNode;

class CAppOceanSystem : public AppSingletonBase<CAppOceanSystem>
{
public:
    CAppOceanSystem();
    ~CAppOceanSystem() override;
    static CAppOceanSystem* GetInstance();

    // Nothing is kept between maps yet.
    void Reset();
    // The three ship groups' roots leave their parent and go under the node (a scene's ship group); null only
    // detaches them.
    void AttachShipRoots(NiNode* pkNode);
    void Update(float fAccumulateTime, float fDeltaTime);
    // No message is taken yet: false.
    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
};
