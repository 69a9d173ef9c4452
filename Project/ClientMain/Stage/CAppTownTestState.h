// CAppTownTestState: the town stage's developer state (state 3): a map looked at without a server. Entry loads
// the stage's map (forced), the developer forms ("%sDevInclude.xml" of the UI folder) and, when the map's settings
// name a start position ("START_POS" X, Y, Z, not all 0), a substitute avatar there, with every game-master key
// opened (authority level 7). Its window procedure offers developer keys (an actor under the mouse with "1", scene
// groups hidden with Ctrl, wireframe, developer forms) and click-to-move; without an avatar it swallows every
// message. It never finishes by itself; leaving it deletes the scene.
//
// Main thread. The picks and the actor spawner are the client's (CAppWorldStateHooks).
#pragma once

#include <cstdint>
#include <string>

#include "CAppStageStateBase.h"
#include "NiRefString.h"

class CAppTownTestState : public CAppStageStateBase
{
    NiDeclareTypeRecord(CAppTownTestState, CAppStageStateBase)

public:
    static constexpr int32_t STATE_ID = 3;
    static constexpr float CLICK_REPEAT = 0.3f;
    static constexpr float SHIFT_WALK_SPEED = 260.0f;
    static constexpr uint32_t DEVELOPER_LEVEL = 7;

    explicit CAppTownTestState(const char* pcMapName);

    void EnterState() override;
    void ExitState() override;
    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void Render(NiRenderer* pkRenderer) override;
    void RenderUI(NiRenderer* pkRenderer) override;

    const char* GetMapName() const { return m_kMapName.GetText() ? m_kMapName.GetText() : ""; }

    // Shared with the tool stage's states (which are not town test states):
    // Makes the developer console when there is none and enables it.
    static void OpenDevConsole();
    // The console's keys: its own while shown, Ctrl with the scan-code-0x29 key to open it; true when taken.
    static bool OnConsoleMessage(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    // The map loaded again (forced); false when it has no record or fails to load.
    static bool LoadMapForced(const char* pcMapName);
    // The path of a developer layout of the UI folder (the file name alone).
    static std::string DevLayoutPath(const char* pcLayout);
    // A developer layout of the UI folder (the file name alone) into the layer.
    static void LoadDevLayout(const char* pcLayout, int32_t iLayer);
    // The console drawn over the world's UI when it exists.
    static void RenderDevConsole(NiRenderer* pkRenderer);

protected:
    // The developer stage's land states: their own id and developer layout (a file of the UI folder).
    CAppTownTestState(const char* pcMapName, int32_t iStateID, const char* pcLayout);

    bool OnClick(LPARAM lParam);
    bool OnChar(WPARAM wParam);
    // The spawner's actor at the point becomes the avatar, orbited by the target camera; false without one.
    static bool SpawnAt(float fX, float fY, float fZ);

    NiRefString m_kMapName;
    const char* m_pcLayout = "DevInclude.xml";
    float m_fLastClickTime = 0.0f;
};
