// CAppWorldLoadingState: what the world stages' loading states share (the town's, the ocean's, the port war's and
// the sea tutorial's): one step per update behind the loading screen, the progress bar a tenth further each step,
// and the wait that gives up once the steps are done and the state has not finished within LOAD_TIMEOUT seconds,
// with the "QUITGAME" box that ends the client instead of leaving the loading screen up for ever. The stage's own
// state runs its steps and finishes. The map-loading helpers the world stages' loading states call (the loading
// screen, the map, the saved options, the camera's zoom, the server's report, the lobby entry modes) are here too.
// Main thread.
#pragma once

#include <cstdint>

#include "CAppStageStateBase.h"
#include "NiRefString.h"

class CAppWorldLoadingState : public CAppStageStateBase
{
    NiDeclareTypeRecord(CAppWorldLoadingState, CAppStageStateBase)

public:
    // The step that tells the server the map is loaded; the steps after it finish the state.
    static constexpr int32_t NOTIFY_STEP = 10;
    static constexpr float LOAD_TIMEOUT = 60.0f;

    int32_t GetStep() const { return m_iStep; }
    bool HasGivenUp() const { return m_bGaveUp; }
    // The map the state loads ("" without one).
    const char* GetMapName() const { return m_kMapName.GetText() ? m_kMapName.GetText() : ""; }

    // One step per update, then the loading screen's own update.
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    // Only the loading screen is drawn.
    void RenderUI(NiRenderer* pkRenderer) override;

    // The loading screen of the map with the map's sound and an empty progress bar.
    static void OpenMapLoadingScreen(const char* pcMapName);
    // The scene stream and the loading screen are released.
    static void CloseMapLoadingScreen();
    // The loading screen's progress bar prepared, started and empty.
    static void ResetProgressBar();
    // The avatar lets go of its path agent and the map is loaded (not forced); a map that fails to load leaves an
    // empty scene and the remaining steps run.
    static void LoadMapReleasingAgent(const char* pcMapName);
    // The target camera's distance limits and its lowest pitch for a world just loaded.
    static void SetTargetZoom(float fZoomIn, float fZoomOut);
    // Tells the server the map is loaded by the stage manager's entry mode: the lobby's (3, 19) for 0, 3 and 4,
    // the position family's ready flag and (5, 160) for 2, nothing otherwise.
    static void ReportMapLoaded();
    // The entry modes of a world entered from the lobby (0, 3 and 4); 2 is from a port or another world.
    static bool IsLobbyEntry(int32_t iMode);

    // How far a map load came: the map has no record, its scene did not load, its ground mesh did not, or all of it.
    enum class eMapLoad : int32_t
    {
        eNoRecord,
        eNoScene,
        eNoGround,
        eLoaded
    };
    // The map as the world stages load it (forced: built anew even when it is the current map): its scene file
    // through the object stream, the cameras on the root, the scene object of the map's type made current (the
    // one before deleted), its ground mesh in the pathfinding wrapper.
    static eMapLoad LoadWorldMap(const char* pcMapName, bool bForce);
    // The current sea scene's day-night light from the client clock (or the server's day time once it came): the
    // sea scene draws once it is bound. False without a sea scene or without a light to bind.
    static bool InitSeaDayNightLight();

protected:
    explicit CAppWorldLoadingState(const char* pcMapName = nullptr) : m_kMapName(pcMapName ? pcMapName : "") {}

    // LoadMapReleasingAgent with the state's map.
    void LoadMapStep();
    // The game options as saved (or the defaults), then the view groups for the new map.
    static void LoadSavedOptions();
    // The camera manager's default land or sea zoom as the target camera's limits (SetTargetZoom).
    static void ApplyDefaultZoom(bool bSea);
    // The state finishes into the stage's idle state.
    void FinishIntoIdle();
    // Step 0, nothing waited, not given up, and the idle update state: the end of the state's entry.
    void BeginSteps();
    // This update's step and the progress bar; past the notifying step, while the state has not finished, the wait.
    void RunNextStep(float fAccumulateTime, float fDeltaTime);
    // The wait grows by the frame time; past LOAD_TIMEOUT the state gives up.
    void Wait(float fDeltaTime);
    // The "QUITGAME" box, once.
    void GiveUp();
    virtual void RunStep(float fAccumulateTime) = 0;

private:
    int32_t m_iStep = 0;
    float m_fWaited = 0.0f;
    bool m_bGaveUp = false;
    NiRefString m_kMapName;
};
