// CAppOceanSkillToolState: the tool stage's sea skill tool (state 5): the base tool state's world as a sea world
// with the sea skill list, and the "Skill Effect Tool" in sea mode beside the game window (opened on the first
// entry, kept until the state is destroyed). The keys 1, 2 and 3 spawn a test ship at the ground point under the
// cursor (ids from 0); the newest becomes the user's ship under the sea control, with the tool's battle mode, and
// the main actor, the earlier ones stay in the world. Code outside the stage tests its id (the user ship
// control's tool battle mode).
//
// Main thread.
#pragma once

#include <memory>

#include "AppSeaToolShip.h"
#include "CAppBaseToolState.h"
#include "CAppObjectFactoryBase.h"

class CAppAvatarShip;
class CAppSkillEffectToolDialog;

class CAppOceanSkillToolState : public CAppBaseToolState
{
    NiDeclareTypeRecord(CAppOceanSkillToolState, CAppBaseToolState)

public:
    static constexpr int32_t STATE_ID = 5;

    explicit CAppOceanSkillToolState(const char* pcMapName);
    ~CAppOceanSkillToolState() override;

    static constexpr int32_t SHIP_MP = 100000;
    // The target camera's maximum zoom distance at sea.
    static constexpr float FAR_ZOOM = 100000.0f;

    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void EnterState() override;
    // The base exit; the sea control lets go of the test ship it steers (the ships go with the world).
    void ExitState() override;

    // The key's test ship at the ground point under the cursor, made the user's ship and the main actor; null
    // without a point or when the ship is not built.
    CAppAvatarShip* SpawnTestShip(WPARAM wKey);

    CAppSkillEffectToolDialog* GetSkillEffectDialog() const { return m_spDialog.get(); }
    uint32_t GetNextShipID() const { return m_uiNextShipID; }

protected:
    // Builds the ship (the sea factory's test ship).
    virtual CAppAvatarShip* CreateTestShip(const CAppObjectFactoryBase::CreateInfo& kInfo);

private:
    std::unique_ptr<CAppSkillEffectToolDialog> m_spDialog;
    uint32_t m_uiNextShipID = 0;
};
