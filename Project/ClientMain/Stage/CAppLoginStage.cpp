/*
 * Builds the front end's states and hands them to the base stage. Initialize does no more than run
 * CreateStates, so one refused state makes the whole initialization fail. Terminate takes down the
 * screens' layout and leaves the states alone.
 */
#include "CAppLoginStage.h"

#include "CAppCreateCharacterState.h"
#include "CAppExitLoginState.h"
#include "CAppLoginLoadingState.h"
#include "CAppLoginLogOutLoadingState.h"
#include "CAppLoginState.h"
#include "CAppSelectCharacterState.h"
#include "CAppSelectGroupState.h"
#include "CAppSelectServerState.h"
#include "LoginScreens.h"

// A null argument is stored as an empty string.
CAppLoginStage::CAppLoginStage(const char* pcArgument) : m_kArgument(pcArgument ? pcArgument : "")
{
    SetStageID(0);
}

CAppLoginStage::~CAppLoginStage() = default;

bool CAppLoginStage::Initialize()
{
    return CreateStates();
}

// The login screens' windows go with the stage (the game's layouts use the other layers).
void CAppLoginStage::Terminate()
{
    LoginScreens::ClearScreenLayout();
}

bool CAppLoginStage::CreateStates()
{
    // Creation functions rather than ready objects: a state is built when its turn comes, so if
    // the third is refused, the fourth to eighth are never allocated.
    CAppStageStateBase* (*const apfnCreate[])() = {
        [] { return static_cast<CAppStageStateBase*>(new CAppLoginLoadingState); },
        [] { return static_cast<CAppStageStateBase*>(new CAppLoginState); },
        [] { return static_cast<CAppStageStateBase*>(new CAppSelectGroupState); },
        [] { return static_cast<CAppStageStateBase*>(new CAppSelectServerState); },
        [] { return static_cast<CAppStageStateBase*>(new CAppExitLoginState); },
        [] { return static_cast<CAppStageStateBase*>(new CAppCreateCharacterState); },
        [] { return static_cast<CAppStageStateBase*>(new CAppSelectCharacterState); },
        [] { return static_cast<CAppStageStateBase*>(new CAppLoginLogOutLoadingState); },
    };
    for (auto pfnCreate : apfnCreate)
    {
        CAppStageStateBase* pkState = pfnCreate();
        // A refused state still belongs to this function and is deleted here; those accepted
        // before it stay with the stage.
        if (!AddState(pkState))
        {
            delete pkState;
            return false;
        }
    }
    return true;
}
