/*
 * Sets up the port-war stage for one map name and answers questions about it from outside. The
 * loading and exit states are handed the stage, while the idle state is built without it. The two
 * static functions look up the UI and the current stage on each call and do nothing, or answer
 * false, when these are missing.
 */
#include "CAppPortWarStage.h"

#include "CAppPortStage.h"
#include "CAppPortWarExitState.h"
#include "CAppPortWarIdleState.h"
#include "CAppPortWarLoadingState.h"
#include "CAppStageManager.h"
#include "CAppUIManager.h"
#include "UIObjectBase.h"

CAppPortWarStage::CAppPortWarStage(const char* pcMapName) : m_strMapName(pcMapName ? pcMapName : "")
{
    SetStageID(STAGE_ID);
}

CAppPortWarStage::~CAppPortWarStage() = default;

bool CAppPortWarStage::CreateStates()
{
    // The position in this array is the order of adding, and the count passed below has to match
    // its length.
    CAppStageStateBase* apkStates[] = {new CAppPortWarLoadingState(this), new CAppPortWarIdleState,
                                       new CAppPortWarExitState(this)};
    return CAppPortStage::AddStatesInOrder(*this, apkStates, 3);
}

void CAppPortWarStage::SetReserveLobbyDisabled(bool bDisabled)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (UIObjectBase* pkObject = pkUI ? pkUI->FindObject(RESERVE_LOBBY_UI) : nullptr)
        pkObject->SetDisable(bDisabled);
}

bool CAppPortWarStage::NeedsFramePerMessage()
{
    CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    CAppStageBase* pkStage = pkStages ? pkStages->GetCurrentStage() : nullptr;
    // State ids count within one stage, so id 0 means the port-war loading state only once the
    // stage is known to be this one.
    if (!pkStage || pkStage->GetStageID() != STAGE_ID)
        return false;
    CAppStageStateBase* pkState = pkStage->GetCurrentState();
    return pkState && (pkState->GetStateID() == CAppPortWarLoadingState::STATE_ID ||
                       pkState->GetStateID() == CAppPortWarExitState::STATE_ID);
}
