// CAppDevNPCBatchTestState: the developer stage's NPC placement state (state 5): the town test state on the
// stage's map with the layout "DevNPCBatchInclude.xml" (the developer keys, the spawn key and the console). Its
// spawn key "1" places the developer actor panel's chosen NPC (merchant, guard, citizen or guild-war object) at the
// ground point under the cursor, once per table and record ("이미 생성되어 있습니다" otherwise), turned to the
// current NPC heading, and makes it the main actor (the listener's); Left and Right (also repeated) turn the avatar
// by 0.07 radians, which becomes the heading. The heading survives state changes. Main thread.
#pragma once

#include "CAppTownTestState.h"

class NiVector3;

class CAppDevNPCBatchTestState : public CAppTownTestState
{
    NiDeclareTypeRecord(CAppDevNPCBatchTestState, CAppTownTestState)

public:
    static constexpr int32_t STATE_ID = 5;
    static constexpr float TURN_STEP = 0.07f;
    static constexpr const char* ALREADY_PLACED_TEXT = "이미 생성되어 있습니다";

    explicit CAppDevNPCBatchTestState(const char* pcMapName);

    // The town test state's entry, then the actor panel lists its records again (the tables are loaded by now).
    void EnterState() override;
    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;

    // The panel's NPC at the point; false when the panel's table is not an NPC table or nothing was made (an NPC
    // placed already is reported in a message box).
    static bool PlaceNPC(HWND hWnd, const NiVector3& kPoint);
    static float GetNPCHeading() { return ms_fNPCHeading; }
    static void SetNPCHeading(float fHeading) { ms_fNPCHeading = fHeading; }

private:
    static float ms_fNPCHeading;
};
