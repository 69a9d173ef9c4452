// CAppTownLoadingState: the town stage's loading state (state 0). One step per update behind the loading screen:
// the destination map is loaded, the land systems are set up, the server is told the map is loaded (by the
// stage manager's entry mode), and the state finishes into the idle state once the avatar exists. Only the
// loading screen is drawn. Main thread.
//
// A state that cannot finish (no avatar after LOAD_TIMEOUT seconds, or an entry mode the town is not entered
// in) shows the "QUITGAME" box that ends the client instead of leaving the loading screen up for ever.
#pragma once

#include <cstdint>

#include "CAppWorldLoadingState.h"

class CAppTownLoadingState : public CAppWorldLoadingState
{
    NiDeclareTypeRecord(CAppTownLoadingState, CAppWorldLoadingState)

public:
    static constexpr int32_t STATE_ID = 0;

    explicit CAppTownLoadingState(const char* pcMapName);
    ~CAppTownLoadingState() override;

    void PreRender(NiRenderer* pkRenderer) override;
    void Render(NiRenderer* pkRenderer) override;
    void EnterState() override;
    void ExitState() override;

    // Entry mode 2 (from a port or the sea): a player that came ashore from its ship gets its land avatar and its
    // place; one still on land is made when missing, placed, registered and attached to the scene.
    static void PlaceLandAvatar(float fAccumulateTime);
    // True when the name begins with "map_at" (the level-trial tower maps).
    static bool IsTowerMap(const char* pcMapName);

private:
    void RunStep(float fAccumulateTime) override;
    void Complete(float fAccumulateTime);
};
