// CAppTownLoadingState: the town stage's loading state (state 0). One step per update behind the loading screen:
// the destination map is loaded, the land systems are set up, the server is told the map is loaded (by the
// stage manager's entry mode), and the state finishes into the idle state once the avatar exists. Only the
// loading screen is drawn. Main thread.
//
// A state that cannot finish (no avatar after LOAD_TIMEOUT seconds, or an entry mode the town is not entered
// in) shows the "QUITGAME" box that ends the client instead of leaving the loading screen up for ever.
#pragma once

#include <cstdint>

#include "CAppStageStateBase.h"
#include "NiRefString.h"

class CAppTownLoadingState : public CAppStageStateBase
{
    NiDeclareTypeRecord(CAppTownLoadingState, CAppStageStateBase)

public:
    static constexpr int32_t STATE_ID = 0;
    static constexpr int32_t NOTIFY_STEP = 10;
    static constexpr float LOAD_TIMEOUT = 60.0f;

    explicit CAppTownLoadingState(const char* pcMapName);
    ~CAppTownLoadingState() override;

    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void PreRender(NiRenderer* pkRenderer) override;
    void Render(NiRenderer* pkRenderer) override;
    void RenderUI(NiRenderer* pkRenderer) override;
    void EnterState() override;
    void ExitState() override;

    // The loading screen of the map with the map's sound and an empty progress bar.
    static void OpenMapLoadingScreen(const char* pcMapName);
    // The scene stream and the loading screen are released.
    static void CloseMapLoadingScreen();
    // The target camera's distance limits and its lowest pitch for a world just loaded.
    static void SetTargetZoom(float fZoomIn, float fZoomOut);
    // Tells the server the map is loaded by the stage manager's entry mode: the lobby's (3, 19) for 0, 3 and 4,
    // the position family's ready flag and (5, 160) for 2, nothing otherwise.
    static void ReportMapLoaded();
    // True when the name begins with "map_at" (the level-trial tower maps).
    static bool IsTowerMap(const char* pcMapName);

    const char* GetMapName() const { return m_kMapName.GetText() ? m_kMapName.GetText() : ""; }
    int32_t GetStep() const { return m_iStep; }

private:
    void RunStep(float fAccumulateTime);
    void Complete(float fAccumulateTime);
    void GiveUp();

    NiRefString m_kMapName;
    int32_t m_iStep = 0;
    float m_fWaited = 0.0f;
    bool m_bGaveUp = false;
};
