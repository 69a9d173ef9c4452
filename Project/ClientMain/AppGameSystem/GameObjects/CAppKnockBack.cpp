/*
 * Slides an actor to a target point when a hit pushes it, and sees the push through to its end.
 * Push and PushDirect both go through Start, which records the push, stops the owner and hands the
 * slide to the owner's movement agent; later Update calls watch for the end. A non-zero speed
 * marks a push in progress, and Update zeroes it when the slide is over, so the closing hit
 * reaction comes once per push. Bind has to come first, since without an owner nothing starts.
 */
#include "CAppKnockBack.h"

#include "CAppActorBase.h"
#include "CAppCallbackActor.h"
#include "CAppLandMoveAgent.h"
#include "CAppMoveAgent.h"
#include "CAppObjectRegistry.h"
#include "CAppPathQuery.h"
#include "NiNode.h"
#include "PathFinding.h"

namespace
{
constexpr int32_t AGENT_STOPPED = 2;
constexpr int32_t ACTION_HIT_REACTION = 7;
// The speed at which a source standing in the way walks aside.
constexpr float STEP_ASIDE_SPEED = 4500.0f;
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
        // Two points make one straight leg; a third would be a corner on the way. The path is read
        // before Release because FindPathTo hands it over for the caller to release.
        const bool bUsable = pkPath && float(pkPath->GetLength()) <= MAX_SLIDE && pkPath->GetSize() <= 2;
        if (pkPath)
            pkPath->Release();
        if (!bUsable)
            return false;
    }
    // Push stops a living owner's own move; PushDirect makes the opposite choice.
    const bool bDead = CAppObjectBase::IsDead(m_pkOwner);
    // For a dead owner the choice is reversed: Push stops just the agent and PushDirect calls
    // StopMove. The stop precedes MoveFromTo because a land agent's Stop drops the path it is
    // walking.
    if (bDead != bPathTest)
        m_pkOwner->StopMove();
    else
        pkAgent->Stop();
    pkAgent->MoveFromTo(m_kStart, m_kTarget, fSpeed);
    m_pkOwner->SetStopPoint(m_kTarget);
    return true;
}

void CAppKnockBack::Update(float /*fTime*/, float fDelta)
{
    if (m_fSpeed == 0.0f || !m_pkOwner)
        return;
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkSource = pkRegistry ? pkRegistry->GetObject(m_uiSourceID) : nullptr;
    if (!pkSource)
        return;
    // A living owner keeps facing the one that pushes it while it slides.
    CAppMoveAgent* pkAgent = m_pkOwner->GetMoveAgent();
    const NiNode* pkNode = m_pkOwner->GetNode();
    if (pkAgent && pkNode && pkSource->GetNode() && !CAppObjectBase::IsDead(m_pkOwner))
    {
        const NiVector3 kToSource = pkSource->GetNode()->GetTranslate() - pkNode->GetTranslate();
        if (kToSource.x != 0.0f || kToSource.y != 0.0f)
            pkAgent->TurnToward(kToSource, fDelta);
    }
    if (m_ucMoving)
    {
        if (m_iKind == 1 && m_ucPushOthers)
            if (CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkSource))
                PushSourceAside(*pkActor);
        // Cleared whether or not the source was moved, so a push gets one attempt at it.
        m_ucPushOthers = 0;
        // Whole units are compared and z is left out: x 120.9 matches a target of 120.1, but 119.9
        // does not, and then it is the agent stopping that ends the slide. A missing node counts
        // as arrived.
        const bool bArrived = !pkNode || (int32_t(pkNode->GetTranslate().x) == int32_t(m_kTarget.x) &&
                                          int32_t(pkNode->GetTranslate().y) == int32_t(m_kTarget.y));
        m_ucMoving = m_pkOwner->GetAgentState() != AGENT_STOPPED && !bArrived ? 1 : 0;
    }
    if (m_ucMoving)
        return;
    m_fSpeed = 0.0f;
    m_ucPushOthers = 0;
    if (m_ucStagger && !CAppObjectBase::IsDead(m_pkOwner))
        if (CAppCallbackActor* pkCallback = NiCastTo<CAppCallbackActor>(m_pkOwner))
            pkCallback->ForceActionState(ACTION_HIT_REACTION, 0, 0);
}

void CAppKnockBack::PushSourceAside(CAppActorBase& kSource)
{
    CAppMoveAgent* pkSourceAgent = kSource.GetLandAgent();
    const NiNode* pkNode = m_pkOwner->GetNode();
    if (!pkSourceAgent || !pkNode || !kSource.GetNode())
        return;
    const NiVector3 kOwnerAt = pkNode->GetTranslate();
    const NiVector3 kSourceAt = kSource.GetNode()->GetTranslate();
    NiVector3 kDirection(kSourceAt.x - kOwnerAt.x, kSourceAt.y - kOwnerAt.y, 0.0f);
    const float fDistance = kDirection.Length();
    if (fDistance >= float(m_pkOwner->GetCollisionRadius()))
        return;
    // Two actors on the same point give no direction, so +X is taken instead of dividing by zero.
    if (fDistance > 0.0f)
        kDirection = kDirection * (1.0f / fDistance);
    else
        kDirection = NiVector3(1.0f, 0.0f, 0.0f);
    // Both radii together make the two just touch: an owner at x 0 with radius 50 and a source at
    // x 30 with radius 40 give a spot at x 90.
    const float fClearance = float(m_pkOwner->GetCollisionRadius() + kSource.GetCollisionRadius());
    NiVector3 kSpot = kOwnerAt + kDirection * fClearance;
    kSource.SetHeading(CAppActorBase::HeadingOf(kDirection));
    // A wall between the two stops the source at the wall.
    const CAppPathQuery* pkQuery = CAppPathQuery::Get();
    if (pkQuery)
        kSpot = pkQuery->FindReachablePoint(kOwnerAt, kDirection, fClearance);
    CAppKnockBack& kSourcePush = kSource.GetKnockBack();
    const bool bSourcePushed = kSourcePush.IsMoving();
    // A source in a slide of its own gets no walk, which would replace that slide; it is put on
    // the spot directly, as is one whose walk cannot start.
    if (!bSourcePushed && pkSourceAgent->MoveFromTo(kSourceAt, kSpot, STEP_ASIDE_SPEED))
        return;
    if (!pkQuery || pkQuery->IsPositionFree(kSpot))
    {
        kSource.SetPosition(kSpot);
        kSource.SetStopPoint(kSpot);
    }
    // The slide starts again from the new place with its old target, speed, stagger and kind, but
    // this owner is now its source and so the one it turns toward.
    if (bSourcePushed)
        kSourcePush.Push(kSourcePush.GetTarget(), kSourcePush.GetSpeed(), m_pkOwner->GetObjectID(),
                         kSourcePush.m_ucStagger != 0, kSourcePush.m_iKind);
}
