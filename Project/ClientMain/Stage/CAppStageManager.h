// CAppStageManager: holds the one current stage of the client and drives it. It creates stages by stage type,
// replaces the current stage, changes its state, forwards window messages and updates to it inside exception
// guards and renders it into the default render-target group. Beside the stage it keeps the world type (set by
// the loading states, asked by many systems) and the entry mode (how the next world stage is entered).
//
// Singleton: created by the application's start-up through GetInstance, deleted by its shut-down together with
// the current stage. Main thread, under the global lock.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"
#include "windef.h"

class CAppDataItem;
class CAppStageBase;
class NiRenderer;

// Stage types: the class CreateStage builds for each.
enum CAppStageType : uint32_t
{
    eStageLogin = 0,
    eStageTown = 1,
    eStagePort = 2,
    eStageOcean = 3,
    eStageDock = 4,
    eStageDev = 5,
    eStageTool = 6,
    eStagePortWar = 7,
    eStageOceanTutorial = 8,
    eStageTypeCount = 9
};

// World types: what kind of world the current map is.
enum CAppWorldType : int32_t
{
    eWorldLand = 0, // towns, fields, dungeons and the port-war map
    eWorldPort = 1,
    eWorldSea = 2,
    eWorldDock = 3,
    eWorldTool = 4,
    eWorldSeaTutorial = 5,
    eWorldNone = 6
};

class CAppStageManager : public AppSingletonBase<CAppStageManager>
{
public:
    // Creates the stage of one type from its argument text; null when the class is not available.
    using StageFactory = CAppStageBase* (*)(const char* pcArgument);

    static CAppStageManager* GetInstance();
    ~CAppStageManager() override;

    // A new stage of the type's class built with the argument; null for a type above 8, for a stage class not
    // available in this build, or when allocation fails. The state id is not used.
    CAppStageBase* CreateStage(uint32_t uiStageType, int32_t iStateID, const char* pcArgument);
    // Terminates and deletes the current stage, makes the new one current and initialises it. False (nothing
    // changes) for a null stage.
    bool SetStage(CAppStageBase* pkStage);
    // The current stage's ChangeState; false without a stage or when the stage has no such state.
    bool ChangeState(int32_t iStateID);
    // Resets the per-stage systems (the water manager, once built), then SetStage(CreateStage(...)) and
    // ChangeState(state): for a type the build cannot create, the state id applies to the stage that stays current.
    // Always true.
    bool ChangeStage(uint32_t uiStageType, int32_t iStateID, const char* pcArgument);
    CAppStageBase* GetCurrentStage() const { return m_pkCurrentStage; }

    void SetWorldType(int32_t iWorldType);
    int32_t GetWorldType() const { return m_iWorldType; }
    int32_t GetPreviousWorldType() const { return m_iPreviousWorldType; }
    bool IsLandWorld() const { return m_iWorldType == eWorldLand; }
    bool IsPortWorld() const { return m_iWorldType == eWorldPort; }
    bool IsSeaWorld() const { return m_iWorldType == eWorldSea || m_iWorldType == eWorldSeaTutorial; }
    bool IsDockWorld() const { return m_iWorldType == eWorldDock; }

    void SetEntryMode(int32_t iMode) { m_iEntryMode = iMode; }
    int32_t GetEntryMode() const { return m_iEntryMode; }

    // Inverts the current stage's UI-render flag.
    void ToggleStageUI();

    // The current stage's answers inside exception guards: false / -1 without a stage or after a logged
    // exception.
    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    int32_t Update(float fAccumulateTime, float fDeltaTime);
    // PreRender, then (inside a frame, with no target group in use) the default group cleared, the stage's
    // Render, the overlay step, the stage's RenderUI, the developer panels, and the group ended. Every draw of a
    // frame happens in here: nothing can be drawn after the group has closed.
    void Render();

    // The client's drawing over the stage's world (the head displays), run by Render inside the frame's group
    // between the stage's Render and its RenderUI, so windows cover it; null draws nothing over the world.
    using OverlayStep = void (*)(NiRenderer* pkRenderer);
    void SetOverlayStep(OverlayStep pfnStep) { m_pfnOverlay = pfnStep; }
    OverlayStep GetOverlayStep() const { return m_pfnOverlay; }

    // The factory of a stage type (stage classes register themselves as they are built); null removes it.
    static void SetStageFactory(uint32_t uiStageType, StageFactory pfnFactory);
    static StageFactory GetStageFactory(uint32_t uiStageType);

    CAppDataItem* GetStageNameItem() const { return m_pkStageName; }
    CAppDataItem* GetStateNameItem() const { return m_pkStateName; }

private:
    CAppStageManager();

    CAppStageBase* m_pkCurrentStage = nullptr;
    OverlayStep m_pfnOverlay = nullptr;
    CAppDataItem* m_pkStageName = nullptr;
    CAppDataItem* m_pkStateName = nullptr;
    int32_t m_iEntryMode = 0;
    int32_t m_iWorldType = eWorldNone;
    int32_t m_iPreviousWorldType = eWorldNone;
};
