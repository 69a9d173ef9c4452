// CAppSelectCharacterState: the character selection (state 6 of the login stage) in the barracks. It loads
// "SelectCharacter.xml", enables the creation button only for an account without characters and the start
// button only for one with characters, and follows the login flow: to the exit (state 2) when the character is in
// the world (flow state 19), to the creation (7) at flow state 16 and back to the login screen (3) at flow state 2.
// Returning from the world (a stage argument) shows that map's loading picture for the first frame.
//
// The barracks: "map_barrack" is loaded unless it is the current map (its music started unless the login map
// plays it already, the shadow mode kept and given back at exit), the slots' spots come from its nodes
// "cha_sub01".."cha_sub05" and "cha_main", the actor groups hang under its actor group, and the login flow places
// the characters and the barracks camera. A left click picks a character through the client's picker (installed
// by the client, which owns the mouse picking). Main thread.
#pragma once

#include <cstdint>

#include "CAppStageStateBase.h"
#include "NiVector3.h"

class CAppSelectCharacterState : public CAppStageStateBase
{
    NiDeclareTypeRecord(CAppSelectCharacterState, CAppStageStateBase)

public:
    static constexpr int32_t STATE_ID = 6;

    CAppSelectCharacterState();

    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void Render(NiRenderer* pkRenderer) override;
    void RenderUI(NiRenderer* pkRenderer) override;
    void EnterState() override;
    void ExitState() override;

    // The slot of the barracks character under the mouse, or -1.
    using PickCharacter = std::int32_t (*)();
    static void SetCharacterPicker(PickCharacter pfnPick) { ms_pfnPickCharacter = pfnPick; }
    // Whether a walk from start to target along y has gone past either end (never for a walk without y extent).
    static bool StopsAtTarget(const NiVector3& kStart, const NiVector3& kTarget, const NiVector3& kPosition);

    bool IsShowingLoadingScreen() const { return m_ucLoadingScreen != 0; }
    int32_t GetSelectedCharacter() const { return m_iSelectedCharacter; }

private:
    void LoadBarrack();
    // Walkers past their target are stopped there (land agents only).
    void StopArrivedWalkers();

    static inline PickCharacter ms_pfnPickCharacter = nullptr;
    int32_t m_iSavedShadowMode = 0;
    uint8_t m_ucLoadingScreen = 0;
    int32_t m_iSelectedCharacter = -1;
};
