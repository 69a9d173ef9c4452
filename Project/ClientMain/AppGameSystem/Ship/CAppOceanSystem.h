// CAppOceanSystem: the sea control of the local player's ship (its control keys and per-frame sea work). This is
// its least form: the ocean stage resets it, updates it and asks it for the ship's keys, and it answers nothing
// yet. Created on first use. Main thread only.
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

    // Back to the state of a fresh sea (the sea is left).
    void Reset();
    // The ship groups' roots join the node.
    void AttachShipRoots(NiNode* pkNode);
    void Update(float fAccumulateTime, float fDeltaTime);
    // True when a ship control key took the message.
    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
};
