// CAppOceanLoadingState: the ocean stage's loading state (state 0). One step per update behind the loading screen:
// the sea map is loaded, the sea systems are set up (hot keys, radar, world map, ship control HUD, the target
// camera's sea zoom), the server is told the map is loaded by the stage manager's entry mode, and the state
// finishes into the idle state once the avatar exists (entry modes 0, 3, 4) or, in mode 2, after placing the
// avatar ship, or building it when there is none. Only the loading screen is drawn. Main thread.
//
// A state that cannot finish (no avatar after LOAD_TIMEOUT seconds in modes 0, 3 and 4, or an entry mode the sea
// is not entered in) shows the "QUITGAME" box that ends the client instead of leaving the loading screen up for
// ever.
#pragma once

#include <cstdint>

#include "CAppWorldLoadingState.h"

class CAppAvatarShip;

class CAppOceanLoadingState : public CAppWorldLoadingState
{
    NiDeclareTypeRecord(CAppOceanLoadingState, CAppWorldLoadingState)

public:
    static constexpr int32_t STATE_ID = 0;

    explicit CAppOceanLoadingState(const char* pcMapName);
    ~CAppOceanLoadingState() override;

    void Render(NiRenderer* pkRenderer) override;
    void EnterState() override;
    void ExitState() override;

    // The ship's model joins the scene's actor group (once) and the target camera follows its camera node.
    static void AttachAvatarShip(CAppAvatarShip* pkShip, float fAccumulateTime);
    // The ship registered, attached, floating on the waves as the ocean's user ship with its wake, at the saved
    // place and heading, at rest.
    static void PlaceAvatarShip(CAppAvatarShip* pkShip, float fAccumulateTime);

private:
    void RunStep(float fAccumulateTime) override;
    void Complete(float fAccumulateTime);
};
