#include "CAppKnockBack.h"

#include "CAppActorBase.h"
#include "CAppCallbackActor.h"
#include "CAppMoveAgent.h"
#include "CAppObjectRegistry.h"
#include "NiNode.h"
#include "PathFinding.h"

namespace
{
constexpr int32_t AGENT_STOPPED = 2;
constexpr int32_t ACTION_HIT_REACTION = 7;
} // namespace

void CAppKnockBack::Bind(CAppActorBase* pkOwner)
{
    m_pkOwner = pkOwner;
    if (pkOwner && pkOwner->GetNode())
        m_kStart = m_kTarget = pkOwner->GetNode()->GetTranslate();
}

bool CAppKnockBack::Push(const NiVector3& kTarget, float fSpeed, uint32_t uiSourceID, bool bStagger, int32_t iKind)
{
    return Start(kTarget, fSpeed, uiSourceID, bStagger, iKind, true);
}

bool CAppKnockBack::PushDirect(const NiVector3& kTarget, float fSpeed, uint32_t uiSourceID, bool bStagger,
                               int32_t iKind)
{
    return Start(kTarget, fSpeed, uiSourceID, bStagger, iKind, false);
}

bool CAppKnockBack::Start(const NiVector3& kTarget, float fSpeed, uint32_t uiSourceID, bool bStagger, int32_t iKind,
                          bool bPathTest)
{
    CAppMoveAgent* pkAgent = m_pkOwner ? m_pkOwner->GetMoveAgent() : nullptr;
    if (!pkAgent || !m_pkOwner->GetNode())
        return false;
    m_uiSourceID = uiSourceID;
    m_ucStagger = bStagger ? 1 : 0;
    m_kStart = m_pkOwner->GetNode()->GetTranslate();
    m_kTarget = kTarget;
    m_fSpeed = fSpeed;
    m_iKind = iKind;
    m_ucMoving = 1;
    m_ucPushOthers = iKind == 1 ? 1 : 0;
    if (bPathTest)
    {
        // One straight leg on the mesh, no longer than MAX_SLIDE.
        IPFPath* pkPath = pkAgent->FindPathTo(kTarget);
        const bool bUsable = pkPath && float(pkPath->GetLength()) <= MAX_SLIDE && pkPath->GetSize() <= 2;
        if (pkPath)
            pkPath->Release();
        if (!bUsable)
            return false;
    }
    // Push stops a living owner's own move; PushDirect makes the opposite choice.
    const bool bDead = CAppObjectBase::IsDead(m_pkOwner);
    if (bDead != bPathTest)
        m_pkOwner->StopMove();
    else
        pkAgent->Stop();
    pkAgent->MoveFromTo(m_kStart, m_kTarget, fSpeed);
    m_pkOwner->SetStopPoint(m_kTarget);
    return true;
}

void CAppKnockBack::Update(float /*fTime*/, float /*fDelta*/)
{
    if (m_fSpeed == 0.0f || !m_pkOwner)
        return;
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    if (!pkRegistry || !pkRegistry->GetObject(m_uiSourceID))
        return;
    if (m_ucMoving)
    {
        const NiNode* pkNode = m_pkOwner->GetNode();
        const bool bArrived = !pkNode || (int32_t(pkNode->GetTranslate().x) == int32_t(m_kTarget.x) &&
                                          int32_t(pkNode->GetTranslate().y) == int32_t(m_kTarget.y));
        m_ucMoving = m_pkOwner->GetAgentState() != AGENT_STOPPED && !bArrived ? 1 : 0;
        m_ucPushOthers = 0;
    }
    if (m_ucMoving)
        return;
    m_fSpeed = 0.0f;
    m_ucPushOthers = 0;
    if (m_ucStagger && !CAppObjectBase::IsDead(m_pkOwner))
        if (CAppCallbackActor* pkCallback = NiCastTo<CAppCallbackActor>(m_pkOwner))
            pkCallback->ForceActionState(ACTION_HIT_REACTION, 0, 0);
}
