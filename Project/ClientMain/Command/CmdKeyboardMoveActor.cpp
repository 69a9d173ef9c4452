/*
 * Applies one keyboard step to an actor: finds it by id, updates its land agent's direction, then
 * either stops it or starts the walk. SetFields must come before Execute.
 */
#include "CmdKeyboardMoveActor.h"

#include "CAppCallbackActor.h"
#include "CAppLandMoveAgent.h"
#include "CAppObjectRegistry.h"

void CmdKeyboardMoveActor::SetFields(std::uint32_t uiActorID, const NiVector3& kFrom, const NiVector3& kTo,
                                     float fAgentHeading, std::int32_t iDirection, float fSpeed, bool bRunning,
                                     bool bSliding)
{
    m_uiActorID = uiActorID;
    m_kFrom = kFrom;
    m_kTo = kTo;
    m_fAgentHeading = fAgentHeading;
    m_iDirection = iDirection;
    m_fSpeed = fSpeed;
    m_bRunning = bRunning;
    m_bSliding = bSliding;
}

std::int32_t CmdKeyboardMoveActor::Execute()
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppCallbackActor* pkActor = pkRegistry ? NiCastTo<CAppCallbackActor>(pkRegistry->GetObject(m_uiActorID)) : nullptr;
    if (!pkActor)
        return 0;
    CAppLandMoveAgent* pkLand = pkActor->GetLandAgent();
    if (pkLand)
    {
        // Compared before the new code is stored, or the flag would always be 1. Going from
        // direction 3 to 3 gives 1, from 3 to 4 gives 0.
        pkLand->SetRepeatFlag(pkLand->GetDirectionCode() == m_iDirection ? 1 : 0);
        pkLand->SetDirectionCode(m_iDirection);
    }
    const NiVector3 kStep = m_kTo - m_kFrom;
    // A step shorter than one unit counts as standing: 0.5 stops the actor, 1.0 walks.
    if (m_iDirection == 14 || m_fSpeed <= 0.0f || kStep.Length() < 1.0f)
    {
        // Standing, or turning in place: the walk ends where the actor stands.
        if (pkActor->GetActionState() == 1)
            pkActor->StopMove();
        else if (pkActor->GetMoveAgent())
            pkActor->GetMoveAgent()->Stop();
        return 1;
    }
    pkActor->MoveFromTo(m_kFrom, m_kTo, m_fSpeed, m_bRunning ? 1 : 0, 0);
    return 1;
}
