#include "CAppExitLoginState.h"

CAppExitLoginState::CAppExitLoginState()
{
    SetStateID(STATE_ID);
}
