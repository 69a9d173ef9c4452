// CAppExitLoginState: the login stage's exit state (state 2), left when the chosen character is in the world.
// This build has its place in the stage only: entering the world stage of the character's map comes with the
// world stages. Main thread.
#pragma once

#include "CAppExitState.h"

class CAppExitLoginState : public CAppExitState
{
    NiDeclareTypeRecord(CAppExitLoginState, CAppExitState)

public:
    static constexpr int32_t STATE_ID = 2;

    CAppExitLoginState();
};
