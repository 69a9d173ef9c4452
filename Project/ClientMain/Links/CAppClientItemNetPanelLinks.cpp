/*
 * Passes the item families' target answers to the target info panel and clears the action request
 * gate's pending act. The target query and the clearing check for a missing instance first; the
 * other calls go straight to the panel's instance.
 */
#include "CAppClientItemNetPanelLinks.h"

#include "CAppActionRequestGate.h"
#include "CAppTargetInfoSystem.h"

void CAppClientItemNetPanelLinks::SetPanelTarget(std::uint32_t uiObjectID, std::uint32_t uiLevel)
{
    CAppTargetInfoSystem::GetInstance()->OnSelectAnswer(0, uiObjectID, static_cast<std::int32_t>(uiLevel));
}

void CAppClientItemNetPanelLinks::ClearPanelTarget()
{
    CAppTargetInfoSystem::GetInstance()->ClearTarget();
}

void CAppClientItemNetPanelLinks::ConfirmPanelTarget()
{
    CAppTargetInfoSystem::GetInstance()->OnReleaseAnswer(0);
}

std::uint32_t CAppClientItemNetPanelLinks::GetPanelTargetID()
{
    const CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer();
    // Without a panel the answer is 0xFFFFFFFF, not 0. The cast turns a target ID of -1 into the
    // same value.
    return pkTarget ? static_cast<std::uint32_t>(pkTarget->GetTargetId()) : 0xFFFFFFFFu;
}

void CAppClientItemNetPanelLinks::ShowPanelTargetName(const char* pcName)
{
    CAppTargetInfoSystem::GetInstance()->SetTargetName(pcName);
}

// The own link answer ends the pending act request as the act family's results do.
void CAppClientItemNetPanelLinks::ClearPanelPending()
{
    if (CAppActionRequestGate* pkGate = CAppActionRequestGate::GetInstancePointer())
        pkGate->SetActPending(false);
}
