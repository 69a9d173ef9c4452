/*
 * Steers and moves one ship node per update. Update advances the shake and the agent, measures the
 * turn left from the agent's rotation, steps the heading and the heel, writes both to the node,
 * then moves it and passes the new position to the agent. The heel matrix is carried between
 * updates because it must be taken off again before the next turn is measured. Without an agent or
 * a node, only the shake runs.
 */
#include "CAppShipMotion.h"

#include "CAppActorBase.h"
#include "CAppMoveAgent.h"
#include "NiUtilFunc.h"

#include <algorithm>
#include <cmath>

namespace
{
NiMatrix3x3 HeadingRotation(float fHeading)
{
    NiMatrix3x3 kRotation;
    kRotation.MakeZRotation(fHeading);
    return kRotation;
}

// The signed angle from the current facing to the desired one, in [-pi, pi]: both facings are the rotations'
// second columns; the side is told by the first column of the current one.
float SignedTurn(const NiMatrix3x3& kCurrent, const NiMatrix3x3& kDesired)
{
    const NiVector3 kFrom = kCurrent.GetColumn(1);
    const NiVector3 kTo = kDesired.GetColumn(1);
    // Rounding can push the dot product of two unit vectors just past 1, where acos answers NaN.
    const float fDot = std::clamp(kFrom.x * kTo.x + kFrom.y * kTo.y + kFrom.z * kTo.z, -1.0f, 1.0f);
    const float fAngle = std::acos(fDot);
    // From heading 0 to 0.5 the desired facing is (0.479, 0.878, 0) and the side (1, 0, 0), so the
    // turn is +0.5; to -0.5 it is -0.5.
    const NiVector3 kSide = kCurrent.GetColumn(0);
    return kSide.x * kTo.x + kSide.y * kTo.y + kSide.z * kTo.z >= 0.0f ? fAngle : -fAngle;
}
} // namespace

CAppShipMotion::CAppShipMotion(NiNode* pkNode, CAppActorBase* pkOwner) : m_pkOwner(pkOwner), m_spNode(pkNode)
{
    if (pkNode)
    {
        m_fHeading = GetAngleFullCircle(1, NiVector3(1.0f, 0.0f, 0.0f), NiVector3(0.0f, 1.0f, 0.0f),
                                        pkNode->GetRotate().GetColumn(0));
        // The angle function answers 2 pi for the unrotated node; the heading starts in [0, 2 pi).
        if (m_fHeading >= 6.2831853f)
            m_fHeading = 0.0f;
        m_kTarget = pkNode->GetTranslate();
    }
}

NiMatrix3x3 CAppShipMotion::Heel(float fAngle)
{
    NiMatrix3x3 kHeel;
    kHeel.MakeYRotation(fAngle);
    return kHeel;
}

void CAppShipMotion::SetModelRoot(NiNode* pkRoot)
{
    m_pkModelRoot = pkRoot;
    if (pkRoot)
        pkRoot->Update(0.0f);
}

void CAppShipMotion::SetHeading(float fHeading)
{
    // The destination heading and the stored heel stay as they were, so later updates steer
    // towards the old destination unless SetDestHeading is called too.
    m_fHeading = fHeading;
    if (m_spNode)
        m_spNode->SetRotate(HeadingRotation(fHeading));
}

void CAppShipMotion::SetPosition(const NiVector3& kPosition)
{
    if (m_spNode)
        m_spNode->SetTranslate(kPosition);
    if (m_pkAgent)
        m_pkAgent->SetPosition(kPosition);
}

NiVector3 CAppShipMotion::GetForward() const
{
    return m_pkAgent ? m_pkAgent->GetFrontVector() : NiVector3(0.0f, 0.0f, 0.0f);
}

NiVector3 CAppShipMotion::GetSide() const
{
    return m_pkAgent ? m_pkAgent->GetSideVector() : NiVector3(0.0f, 0.0f, 0.0f);
}

void CAppShipMotion::Update(float fTime, float fDelta)
{
    m_fShakeValue = m_kShake.Evaluate(fTime, fDelta);
    if (!m_pkAgent || !m_spNode)
        return;
    m_pkAgent->Update(fTime, fDelta);
    // A stunned ship neither turns nor moves and its heel freezes, though its shake and agent have
    // already been updated.
    if (m_pkOwner && m_pkOwner->IsStunned())
        return;

    // Turn towards the destination heading, heeling into the turn.
    const NiMatrix3x3 kCurrent = m_pkAgent->GetRotation() * m_kRoll.Transpose();
    // kCurrent is the agent's rotation without the last heel: the transpose undoes the right-hand
    // factor of the product written to the node below.
    const float fDiff = SignedTurn(kCurrent, HeadingRotation(m_fDestHeading));
    const float fMaxStep = fDelta * m_fTurnRate;
    float fStep = 0.0f;
    if (fDiff > TURN_EPSILON)
        fStep = std::min(fMaxStep, fDiff);
    else if (fDiff < -TURN_EPSILON)
        fStep = std::max(-fMaxStep, fDiff);
    // Growing past a full circle does no harm, as turns are measured between facings: from 6.2 to
    // 0.1 the turn is +0.183 and the heading ends at 6.383.
    m_fHeading += fStep; // not wrapped
    if (m_bRollEnabled)
    {
        // The heel builds at a fifth of the turn rate: at the default 10 degrees a second, the
        // 13.5 degree limit takes 6.75 s.
        if (fDiff > TURN_EPSILON)
            m_fRollAngle = std::min(m_fRollAngle + fDelta * m_fTurnRate * 0.2f, MAX_ROLL);
        else if (fDiff < -TURN_EPSILON)
            m_fRollAngle = std::max(m_fRollAngle - fDelta * m_fTurnRate * 0.2f, -MAX_ROLL);
        else
            m_fRollAngle *= ROLL_DECAY;
        // A heel far below what shows is ended: decaying on, it would reach denormal numbers that slow every
        // transform of the hull.
        if (std::fabs(m_fRollAngle) < MIN_ROLL)
            m_fRollAngle = 0.0f;
        m_kRoll = Heel(m_fRollAngle);
    }
    const NiMatrix3x3 kRotation = HeadingRotation(m_fHeading) * m_kRoll;
    m_spNode->SetRotate(kRotation);

    // Move.
    const NiVector3 kFrom = m_spNode->GetTranslate();
    const float fStepLength = m_fSpeed * fDelta;
    NiVector3 kTo = kFrom;
    if (m_iMode == 1)
    {
        const NiVector3 kGap = m_kTarget - kFrom;
        const float fDistance = std::sqrt(kGap.x * kGap.x + kGap.y * kGap.y + kGap.z * kGap.z);
        // The first test keeps a zero distance out of the division, the second prevents overshoot.
        // At a distance of 100, a step of 25 blends 0.75 of the start with 0.25 of the target.
        if (fDistance <= TURN_EPSILON || fStepLength / fDistance > 1.0f)
            kTo = m_kTarget;
        else
            kTo = kFrom * (1.0f - fStepLength / fDistance) + m_kTarget * (fStepLength / fDistance);
    }
    else
    {
        // The heel turns about the model's y axis, so it leaves this column unchanged and does not
        // bend the course. The ship travels against the column, hence the minus.
        const NiVector3 kFront = kRotation.GetColumn(1);
        kTo = kFrom + kFront * -fStepLength;
        if (m_bMeshCheck && m_pkMesh)
            kTo = CheckedStep(kFrom, kTo, kFront, fStepLength);
    }
    SetPosition(kTo);
}

NiVector3 CAppShipMotion::CheckedStep(const NiVector3& kFrom, const NiVector3& kTo, const NiVector3& kFront,
                                      float fStep)
{
    NiVector3 kResult = kTo;
    // Only x and y come from the mesh; the height of the attempted step is kept unless the
    // fallback is used.
    auto kNearestOr = [&](const NiVector3& kFallback)
    {
        NiVector3 kNearest;
        if (m_pkMesh->Nearest(kTo, kNearest))
        {
            kResult.x = kNearest.x;
            kResult.y = kNearest.y;
        }
        else
        {
            kResult = kFallback;
        }
    };
    if (m_bStuck)
    {
        // A stuck ship probes ahead (or 5 behind its bow while stopped) before trusting the mesh again.
        const NiVector3 kProbe = m_fSpeed <= 0.0f ? kFrom + kFront * -5.0f : kFrom - kFront * std::max(fStep, 1.0f);
        // An accepted probe ends the stuck state, and this update's step is taken without its own
        // check. A step of 0.2 still probes 1 unit ahead.
        if (m_pkMesh->Accepts(kProbe))
            m_bStuck = false;
        else if (m_fSpeed > 0.0f)
            kNearestOr(kFrom);
        return kResult;
    }
    if (m_pkMesh->Accepts(kTo))
        return kResult;
    m_bStuck = true;
    kNearestOr(kFrom);
    return kResult;
}
