// CAppDevOceanEffectTestState: the developer stage's sea effect test (state 4): the world becomes the sea on the
// stage's map (its scene with the sea's day-night light, the cameras with the target camera's far zoom, its ground
// mesh), with the developer layout "DevOceanInclude.xml", and the ship effect dialog (107) stands beside the main
// window, made on the first entry and shown again on each. A map without a record or scene ends the entry early
// (no layout, no dialog), as does one without a ground mesh once its scene is up. The keys 1, 2 and 3 (first press)
// place a test ship of record 0, 4 or 9 on the ground under the cursor with the test ship counter as its id; the sea
// control takes it as the user's ship. Main thread.
#pragma once

#include <memory>

#include "AppSeaToolShip.h"
#include "CAppObjectFactoryBase.h"
#include "CAppStageStateBase.h"
#include "NiRefString.h"

class CAppAvatarShip;
class CAppShipEffectDialog;
class NiVector3;

class CAppDevOceanEffectTestState : public CAppStageStateBase
{
    NiDeclareTypeRecord(CAppDevOceanEffectTestState, CAppStageStateBase)

public:
    static constexpr int32_t STATE_ID = 4;
    // The target camera's far zoom at sea.
    static constexpr float FAR_DISTANCE = 100000.0f;
    static constexpr const char* LAYOUT = "DevOceanInclude.xml";

    explicit CAppDevOceanEffectTestState(const char* pcMapName);
    ~CAppDevOceanEffectTestState() override;

    void EnterState() override;
    // The radar's and the world map's forms go; the sea control lets go of the test ship it steers.
    void ExitState() override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // The current scene.
    void Render(NiRenderer* pkRenderer) override;
    // The radar, the world map and the UI's layers over them.
    void RenderUI(NiRenderer* pkRenderer) override;

    // The key's test ship at the ground point under the cursor; null without a point or a ship.
    CAppAvatarShip* PlaceTestShip(WPARAM wKey);

    CAppShipEffectDialog* GetDialog() const { return m_spDialog.get(); }
    const char* GetMapName() const { return m_kMapName.GetText() ? m_kMapName.GetText() : ""; }
    int32_t GetTestShipCount() const { return m_iTestShipCount; }

protected:
    // Builds the ship (the sea factory's test ship).
    virtual CAppAvatarShip* CreateTestShip(const CAppObjectFactoryBase::CreateInfo& kInfo);

private:
    NiRefString m_kMapName;
    std::unique_ptr<CAppShipEffectDialog> m_spDialog;
    int32_t m_iTestShipCount = 0;
};
