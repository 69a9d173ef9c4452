/*
 * Builds the port stage from its loading, idle and exit states and settles who owns each one as it
 * is added.
 */
#include "CAppPortStage.h"

#include "CAppPortExitState.h"
#include "CAppPortIdleState.h"
#include "CAppPortLoadingState.h"
#include "CAppTownIdleState.h"

CAppPortStage::CAppPortStage(const char* pcMapName) : m_kMapName(pcMapName ? pcMapName : "")
{
    SetStageID(STAGE_ID);
}

CAppPortStage::~CAppPortStage() = default;

bool CAppPortStage::AddStatesInOrder(CAppStageBase& kStage, CAppStageStateBase* const* ppkStates, int32_t iCount)
{
    bool bAdded = true;
    for (int32_t i = 0; i < iCount; ++i)
    {
        CAppStageStateBase* pkState = ppkStates[i];
        // After one failure the short circuit skips AddState, so every later state goes to the
        // delete. If the second of three is refused, the first stays with the stage and the other
        // two are deleted. A null entry counts as a refusal.
        if (!bAdded || !pkState || !kStage.AddState(pkState))
        {
            bAdded = false;
            delete pkState;
        }
    }
    return bAdded;
}

bool CAppPortStage::CreateStates()
{
    CAppStageStateBase* apkStates[] = {new CAppPortLoadingState(GetMapName()), new CAppPortIdleState,
                                       new CAppPortExitState};
    return AddStatesInOrder(*this, apkStates, 3);
}

void CAppPortStage::PreRender(NiRenderer* pkRenderer)
{
    // The inventory window's preview, into its own picture, before the frame begins.
    CAppTownIdleState::RenderWorldPreviews(pkRenderer);
    CAppStageBase::PreRender(pkRenderer);
}
