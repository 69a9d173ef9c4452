/*
 * Steers a node over the sea in straight lines. MoveTo and MoveFromTo turn a destination into a
 * velocity once; Update then adds that velocity each frame, turns the heading and snaps to the
 * destination on arrival. A zero velocity is the resting state, so Stop ends a movement by
 * clearing it. The node holds the position, while the agent keeps its own heading and writes it to
 * the node as a rotation.
 */
#include "CAppOceanMoveAgent.h"

#include "AppMathUtil.h"
#include "CAppLandMoveAgent.h"
#include "NiAVObject.h"
#include "NiMatrix3x3.h"

#include <cmath>

namespace
{
float HorizontalLength(const NiVector3& kV)
{
    return std::sqrt(kV.x * kV.x + kV.y * kV.y);
}
} // namespace

float CAppOceanMoveAgent::HeadingOf(float fDX, float fDY)
{
    return CAppLandMoveAgent::HeadingOf(fDX, fDY);
}

CAppOceanMoveAgent::CAppOceanMoveAgent(NiAVObject* pkNode, const NiVector3& kPosition, float fTurnSpeed)
    : CAppMoveAgent(pkNode), m_kDestination(kPosition), m_fTurnSpeed(fTurnSpeed), m_fTurnRate(fTurnSpeed)
{
}

// Returns 0 when nothing moves, 1 while under way and 2 in the frame of arrival. Since arrival
// clears the velocity, 2 comes once per movement and later calls give 0.
int32_t CAppOceanMoveAgent::Update(float fTime, float fFrameTime)
{
    (void)fTime;
    if (!m_pkOwnerNode || (m_kVelocity.x == 0.0f && m_kVelocity.y == 0.0f && m_kVelocity.z == 0.0f))
        return 0;
    const NiVector3 kPosition = m_pkOwnerNode->GetTranslate();
    // The node's z is left out of the difference because its owner may have lifted it to the
    // waves; with destinations set at z 0, the remaining distance is purely horizontal.
    NiVector3 kToward(m_kDestination.x - kPosition.x, m_kDestination.y - kPosition.y, m_kDestination.z);
    const NiVector3 kStep = m_kVelocity * fFrameTime;
    NiVector3 kNew = kPosition + kStep;
    kNew.z = kStep.z;
    const float fRemaining = kToward.Length();
    const float fMoved = kStep.Length();
    if (fRemaining > 0.0f)
        kToward = kToward * (1.0f / fRemaining);
    TurnToward(kToward, fFrameTime);
    // The second test catches a step that would overshoot: at speed 300 and a 0.1 second frame the
    // step is 30, so with 25 left the node is put on the destination instead of past it. Speeds
    // above INSTANT_SPEED arrive in the first update.
    if (fRemaining < ARRIVE_DISTANCE || fRemaining < fMoved || m_fSpeed > INSTANT_SPEED)
    {
        Stop();
        m_pkOwnerNode->SetTranslate(m_kDestination);
        return 2;
    }
    m_pkOwnerNode->SetTranslate(kNew);
    return 1;
}

void CAppOceanMoveAgent::TurnToward(const NiVector3& kDirection, float fFrameTime)
{
    const float fTarget = HeadingOf(kDirection.x, kDirection.y);
    // Wrapping the difference makes the turn take the shorter way round.
    const float fDiff = WrapAngle(fTarget - m_fHeading);
    const float fStep = WrapAngle(m_fTurnRate * fFrameTime);
    // Taking the target itself once it is within one step keeps the heading from swinging back and
    // forth around it.
    if (std::fabs(fDiff) <= fStep)
        m_fHeading = fTarget;
    else
        m_fHeading += fDiff > 0.0f ? fStep : -fStep;
    ApplyHeading(m_fHeading);
}

bool CAppOceanMoveAgent::MoveTo(const NiVector3& kFrom, const NiVector3& kTo, bool bViaFrom)
{
    (void)kFrom;
    (void)bViaFrom;
    m_kDestination = NiVector3(kTo.x, kTo.y, 0.0f);
    const NiVector3 kAt = m_pkOwnerNode ? m_pkOwnerNode->GetTranslate() : NiVector3(0.0f, 0.0f, 0.0f);
    NiVector3 kDir(kTo.x - kAt.x, kTo.y - kAt.y, 0.0f);
    const float fLength = HorizontalLength(kDir);
    if (fLength > 0.0f)
        kDir = kDir * (1.0f / fLength);
    m_kVelocity = kDir * m_fCruiseSpeed;
    return true;
}

bool CAppOceanMoveAgent::MoveFromTo(const NiVector3& kFrom, const NiVector3& kTo, float fSpeed)
{
    const NiVector3 kAt = m_pkOwnerNode ? m_pkOwnerNode->GetTranslate() : NiVector3(0.0f, 0.0f, 0.0f);
    const float fOffset = (NiVector3(kFrom.x, kFrom.y, 0.0f) - kAt).Length();
    NiVector3 kDir(kTo.x - kAt.x, kTo.y - kAt.y, 0.0f);
    const float fDist = HorizontalLength(kDir);
    if (fDist > 0.0f)
        kDir = kDir * (1.0f / fDist);
    // An actor off its expected start gets a new speed that keeps the travel time. From 1000 away
    // at speed 500 the trip takes 2 seconds, so a node 1500 away moves at 750. Trips under a
    // second are stretched to one second by using the distance as the speed. The zero check
    // protects the division.
    if (fOffset > 100.0f && fSpeed != 0.0f)
    {
        const float fTime = (kTo - kFrom).Length() / fSpeed;
        fSpeed = fTime < 1.0f ? fDist : fDist / fTime;
    }
    m_fSpeed = fSpeed;
    m_kVelocity = kDir * fSpeed;
    m_kDestination = NiVector3(kTo.x, kTo.y, 0.0f);
    const float fTurn = std::fabs(WrapAngle(HeadingOf(kTo.x - kAt.x, kTo.y - kAt.y) - m_fHeading));
    // The angle in radians doubles as a rate per second, so the turn ends within a second: a turn
    // of 1.57 with a turn speed of 0.5 runs at 1.57. Smaller course changes restore the normal
    // turn speed.
    m_fTurnRate = fTurn > WIDE_TURN ? std::fmax(fTurn, m_fTurnSpeed) : m_fTurnSpeed;
    return true;
}

bool CAppOceanMoveAgent::SyncPosition(const NiVector3& kPosition, bool bForce)
{
    const NiVector3 kAt = m_pkOwnerNode ? m_pkOwnerNode->GetTranslate() : NiVector3(0.0f, 0.0f, 0.0f);
    if (bForce || (kPosition - kAt).Length() > SYNC_DISTANCE)
    {
        // The destination moves along with the node; otherwise a movement still under way would
        // steer back to the old one.
        m_kDestination = kPosition;
        SetPosition(kPosition);
    }
    return true;
}

void CAppOceanMoveAgent::Stop()
{
    m_kVelocity = NiVector3(0.0f, 0.0f, 0.0f);
    m_fSpeed = 0.0f;
}

void CAppOceanMoveAgent::SetPosition(const NiVector3& kPosition)
{
    if (m_pkOwnerNode)
        m_pkOwnerNode->SetTranslate(kPosition);
}

void CAppOceanMoveAgent::ApplyHeading(float fHeading)
{
    if (!m_pkOwnerNode)
        return;
    NiMatrix3x3 kRotation;
    kRotation.MakeZRotation(fHeading);
    m_pkOwnerNode->SetRotate(kRotation);
}

void CAppOceanMoveAgent::SetHeading(float fHeading)
{
    ApplyHeading(fHeading);
}

const NiMatrix3x3& CAppOceanMoveAgent::GetRotation() const
{
    return m_pkOwnerNode ? m_pkOwnerNode->GetRotate() : NiMatrix3x3::IDENTITY;
}

NiVector3 CAppOceanMoveAgent::GetFrontVector() const
{
    return GetRotation().GetColumn(1);
}

NiVector3 CAppOceanMoveAgent::GetSideVector() const
{
    return GetRotation().GetColumn(0);
}

NiVector3 CAppOceanMoveAgent::GetUpVector() const
{
    return GetRotation().GetColumn(2);
}
