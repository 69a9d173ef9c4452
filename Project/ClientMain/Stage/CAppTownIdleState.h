// CAppTownIdleState: the town stage's idle state (state 1), where the player walks, fights and uses the windows
// on a land map. Entry sets the land forms up, puts the avatar on the ground and resets the input and pick state;
// every frame runs the land systems in a fixed order (a table whose systems not built yet are empty slots); the
// scene draws under the names, the radar and the UI; window messages go through the camera, the UI, the land
// systems and the input controller before the state's own keys (developer and game-master keys by authority
// level, Alt+F4 opening the system menu). It never ends by itself: handlers and commands end it.
//
// Update and WndProc run guarded: a fault is written to "Except.txt" and the stored result (Update) or false
// (WndProc) is returned. Main thread.
#pragma once

#include <cstdint>

#include "CAppStageStateBase.h"

class NiNode;

class CAppTownIdleState : public CAppStageStateBase
{
    NiDeclareTypeRecord(CAppTownIdleState, CAppStageStateBase)

public:
    static constexpr int32_t STATE_ID = 1;
    static constexpr int32_t UPDATE_STEP_COUNT = 44;
    // The chat kind of the refusal of a game-master key.
    static constexpr int32_t CHEAT_FAILURE_CHAT_KIND = 8;
    static constexpr float GROUND_SEARCH_HEIGHT = 500.0f;

    // One entry of the per-frame order: the system's name and its work (null: the system is not built yet).
    struct UpdateStep
    {
        const char* m_pcName;
        void (*m_pfnRun)(float fAccumulateTime, float fDeltaTime);
    };
    static const UpdateStep* GetUpdateSteps() { return ms_akUpdateSteps; }
    // Test seam: called with each step's index (0-based) as the step runs; null removes it.
    using StepObserver = void (*)(int32_t iStep);
    static void SetStepObserver(StepObserver pfnObserver) { ms_pfnStepObserver = pfnObserver; }

    CAppTownIdleState();

    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    // The inventory's ship preview draws into its own target before the frame's.
    void PreRender(NiRenderer* pkRenderer) override;
    void Render(NiRenderer* pkRenderer) override;
    void RenderUI(NiRenderer* pkRenderer) override;
    void EnterState() override;
    void ExitState() override;

    // The avatar's node joins the scene's actor group (once) and the target camera orbits it with the HUD's
    // offset. Nothing without an avatar node or a scene.
    static void AttachAvatar(float fAccumulateTime);
    // The avatar stands on the scene's ground, searched from GROUND_SEARCH_HEIGHT above it.
    static void SnapAvatarToGround();
    static void RenderWorld();
    // The inventory window's preview, drawn by the world stages before each frame while the window shows.
    static void RenderWorldPreviews(NiRenderer* pkRenderer);
    static void RenderWorldUI(NiRenderer* pkRenderer);
    // Hands the "cheat failure" line to the chat.
    static void ShowCheatFailure();
    // Posts "CID_UITOGGLEVISIBLE" with the form's name to lane 0 of the command queue.
    static void PostToggleVisible(const char* pcForm);
    // Creates the command, gives it the argument and posts it to lane 0; nothing when it cannot be created.
    static void PostCommand(const char* pcCommand, const char* pcArgument);
    // Ctrl+F1 to F4 of an account with authority level 2 or more: the game-master form of the key toggles, or
    // "cheat failure" when the key's own level is missing. Other keys do nothing.
    static void RunCheatKey(WPARAM uiKey);
    // The head of every world idle state's message chain: the camera, then the UI (a message it takes leaves nothing
    // hovered), then the wheel, which the camera alone answers. True when the message went no further (bHandled
    // holds the answer).
    static bool RouteToCameraAndUI(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam, bool& bHandled);
    // The node joins the scene's actor group (once), which is updated and its states rebuilt.
    static void AttachToActorGroup(NiNode* pkNode, float fAccumulateTime);
    // Every registered world object advances.
    static void UpdateWorldObjects(float fAccumulateTime, float fDeltaTime);
    // The effects advance (distance culling included); the world idle states, the port, the dock and the
    // barracks' screens run it, never the loading or login screens.
    static void UpdateEffects(float fAccumulateTime, float fDeltaTime);
    // The local player's reservation runs when the avatar can act, and its timers tick (town, port, sea).
    static void UpdateReservedTarget(float fAccumulateTime, float fDeltaTime);
    // Stamped action requests older than a second are cleared (town, sea).
    static void UpdateActionGate(float fAccumulateTime, float fDeltaTime);
    // The short-lived screen objects advance; those whose time is over go.
    static void UpdateTimeLimitObjects(float fAccumulateTime, float fDeltaTime);
    // The loot window's timers run and the window closes when the player walked away.
    static void UpdateLooting(float fAccumulateTime, float fDeltaTime);
    // The party battle's line-up time, the friend request boxes', the party request dialog's and the loot roll's
    // count-downs (also the sea's step).
    static void UpdateParty(float fAccumulateTime, float fDeltaTime);
    // The NPC dialog's distance watch (closes it once the player walked away).
    static void UpdatePortrait(float fAccumulateTime, float fDeltaTime);
    // The scheduled notices' line cycles (town, ocean).
    static void UpdateScheduledNotices(float fAccumulateTime, float fDeltaTime);
    // The random box window's opening (also the sea's step).
    static void UpdateRandomBox(float fAccumulateTime, float fDeltaTime);
    // The item upgrade and seal windows' progress frames and reveal.
    static void UpdateItemUpgrade(float fAccumulateTime, float fDeltaTime);
    static void UpdateItemSeal(float fAccumulateTime, float fDeltaTime);
    static void UpdateItemChange(float fAccumulateTime, float fDeltaTime);
    static void UpdateItemReseal(float fAccumulateTime, float fDeltaTime);
    static void UpdateFuseOption(float fAccumulateTime, float fDeltaTime);
    static void UpdateFusionExtension(float fAccumulateTime, float fDeltaTime);
    // The pet's summon cooldown and the pet command bar's action timers (also the sea's steps).
    static void UpdatePetSystem(float fAccumulateTime, float fDeltaTime);
    static void UpdatePetCommandBar(float fAccumulateTime, float fDeltaTime);
    static void UpdateBonusQuiz(float fAccumulateTime, float fDeltaTime);
    // The steps the town and the sea share: the target panel, the landmarks, the UI (while the stage draws it), the
    // skill window's cast clock, the inventory, the quick slots, the world map, the radar, the request notices and
    // the trade's range, the cameras and the scene graph after them, the quests' timers and the guild war.
    // The current scene advances.
    static void UpdateScene(float fAccumulateTime, float fDeltaTime);
    static void UpdateTarget(float fAccumulateTime, float fDeltaTime);
    static void UpdateLandMark(float fAccumulateTime, float fDeltaTime);
    static void UpdateUI(float fAccumulateTime, float fDeltaTime);
    static void UpdateSkillWindow(float fAccumulateTime, float fDeltaTime);
    static void UpdateInventory(float fAccumulateTime, float fDeltaTime);
    static void UpdateQuickSlots(float fAccumulateTime, float fDeltaTime);
    static void UpdateWorldMap(float fAccumulateTime, float fDeltaTime);
    static void UpdateRadar(float fAccumulateTime, float fDeltaTime);
    static void UpdateNoticesAndTrade(float fAccumulateTime, float fDeltaTime);
    static void UpdateCameras(float fAccumulateTime, float fDeltaTime);
    static void UpdateQuests(float fAccumulateTime, float fDeltaTime);
    static void UpdateGuildWar(float fAccumulateTime, float fDeltaTime);
    // A world's idle state ends (town, sea): the UI focus, the camera's auto revert, the input controller, the
    // reservation's pending object, the pick results and the hovered object are let go.
    static void ReleaseWorldInput();
    // A world is entered (the town, the guild war's field): nothing picked, faded or hovered from before.
    static void ClearWorldPicks();
    // The menu's ranking icon is hidden (no ranking in the town's idle state nor on the battle field).
    static void HideRankingIcon();
    // The area names queued during the stage change are shown and the message becomes ready (the loading state
    // armed it).
    static void ShowPendingAreaNames();
    // The stage is left: the area-name message queues again, the short-lived screen objects and the drops go.
    static void ClearScreenMessages();
    // The account has the authority level.
    static bool HasAuthority(uint32_t uiLevel);
    // The scene manager's current scene, or null.
    static class CAppSceneBase* CurrentScene();

private:
    void RunUpdate(float fAccumulateTime, float fDeltaTime);
    bool RunWndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);

    static const UpdateStep ms_akUpdateSteps[UPDATE_STEP_COUNT];
    static inline StepObserver ms_pfnStepObserver = nullptr;
};
