/*
 * Walks an actor's node along paths on the navigation mesh. MoveTo obtains one or two path legs
 * and resets the walk state; each Update then advances the node along the active leg, turns it,
 * moves the mesh agent with it and picks the ground height. The mesh agent moves first and the
 * node follows only if the engine accepts the move, which keeps the two together. Reset is the
 * common end of a walk: it releases the legs and turns facing back on. The ground height function
 * is shared by all agents.
 */
#include "CAppLandMoveAgent.h"

#include <algorithm>
#include <cmath>

#include "CAppPathEngine.h"
#include "NiAVObject.h"
#include "NiMatrix3x3.h"

namespace
{

constexpr float PI = 3.14159265f;
constexpr float TWO_PI = 6.28318531f;
constexpr int32_t MIN_PLACE_SIZE = 90;
constexpr float GROUND_PICK_RANGE = 400.0f;
constexpr float SYNC_DISTANCE = 200.0f;
constexpr float MAX_SPEED_FACTOR = 1.3f;

float FlatGround(float, float, float)
{
    return 0.0f;
}

// Never null, as the setter puts FlatGround in place of null, so callers use it unchecked.
CAppLandMoveAgent::GroundHeightFunction s_pfnGround = &FlatGround;

// Brings an angle into -PI..PI. fmod keeps the sign, so one correction is enough: 4.0 becomes
// about -2.28 and -4.0 about 2.28.
float Wrap(float fAngle)
{
    fAngle = std::fmod(fAngle, TWO_PI);
    if (fAngle > PI)
        fAngle -= TWO_PI;
    else if (fAngle < -PI)
        fAngle += TWO_PI;
    return fAngle;
}

float Length(const NiVector3& kV)
{
    return std::sqrt(kV.x * kV.x + kV.y * kV.y + kV.z * kV.z);
}

NiVector3 Normalised(const NiVector3& kV)
{
    const float fLength = Length(kV);
    if (fLength <= 0.0f)
        return NiVector3(0.0f, 0.0f, 0.0f);
    return NiVector3(kV.x / fLength, kV.y / fLength, kV.z / fLength);
}

} // namespace

float CAppLandMoveAgent::GroundHeightAt(float fX, float fY, float fZ)
{
    return s_pfnGround(fX, fY, fZ);
}

void CAppLandMoveAgent::SetGroundHeightFunction(GroundHeightFunction pfnGround)
{
    s_pfnGround = pfnGround ? pfnGround : &FlatGround;
}

// atan2 takes x first, so the angle is measured from +Y, and the half turn accounts for models
// facing along -Y: travel along -Y gives 0, along +X gives -PI/2 and along +Y gives -PI.
float CAppLandMoveAgent::HeadingOf(float fDX, float fDY)
{
    const float fAngle = std::atan2(fDX, fDY);
    return fAngle >= 0.0f ? fAngle - PI : fAngle + PI;
}

CAppLandMoveAgent::CAppLandMoveAgent(NiAVObject* pkOwnerNode, int32_t iSize)
    : CAppMoveAgent(pkOwnerNode), m_fTurnSpeed(4.0f * PI), m_iAgentSize(iSize)
{
    Place(pkOwnerNode ? pkOwnerNode->GetWorldTranslate() : NiVector3(0.0f, 0.0f, 0.0f));
}

CAppLandMoveAgent::CAppLandMoveAgent(NiAVObject* pkOwnerNode, const NiVector3& kPosition, int32_t iSize)
    : CAppMoveAgent(pkOwnerNode), m_fTurnSpeed(4.0f * PI), m_iAgentSize(iSize)
{
    Place(kPosition);
}

// Reset comes last because it copies the start and goal from the mesh agent's position. The
// minimum size applies to the placing alone; m_iAgentSize keeps the size passed in, which
// SnapToMesh uses.
void CAppLandMoveAgent::Place(const NiVector3& kPosition)
{
    if (CAppPathEngine* pkEngine = CAppPathEngine::GetInstance())
        m_pkMeshAgent = pkEngine->PlaceAgent(kPosition, std::max(m_iAgentSize, MIN_PLACE_SIZE));
    Reset();
}

CAppLandMoveAgent::~CAppLandMoveAgent()
{
    Reset();
}

// The active path is an alias of a leg and holds no reference of its own, so it is cleared without
// a Release. Speed, heading, destination and current direction survive a reset.
void CAppLandMoveAgent::Reset()
{
    m_bTurning = true;
    m_iPointCount = 0;
    m_iSegment = 0;
    if (m_pkFirstLeg)
        m_pkFirstLeg->Release();
    if (m_pkSecondLeg)
        m_pkSecondLeg->Release();
    m_pkFirstLeg = nullptr;
    m_pkSecondLeg = nullptr;
    m_pkActivePath = nullptr;
    m_kStart = m_kGoal = m_pkMeshAgent ? m_pkMeshAgent->GetPosition() : PFPosition{};
    m_fPathLength = 0.0f;
    m_fTravelled = 0.0f;
}

void CAppLandMoveAgent::ClearPending()
{
    if (m_pkSecondLeg)
        m_pkSecondLeg->Release();
    m_pkSecondLeg = nullptr;
    m_bViaFrom = false;
}

// Needs an active path. The clamp lets a walk that has used up its last segment keep asking for
// the next point: on a two-point path, index 2 reads point 1.
NiVector3 CAppLandMoveAgent::PathPoint(int32_t iIndex, float fZ) const
{
    // Past the end reads the last point.
    const PFPosition kPoint = m_pkActivePath->GetPosition(std::min(iIndex, m_iPointCount - 1));
    return NiVector3(float(kPoint.x), float(kPoint.y), fZ);
}

void CAppLandMoveAgent::ApplyHeading(float fHeading)
{
    m_fHeading = fHeading;
    if (!m_pkOwnerNode)
        return;
    NiMatrix3x3 kRotation;
    kRotation.MakeZRotation(fHeading);
    m_pkOwnerNode->SetRotate(kRotation);
}

void CAppLandMoveAgent::SetHeading(float fHeading)
{
    ApplyHeading(fHeading);
}

const NiMatrix3x3& CAppLandMoveAgent::GetRotation() const
{
    return m_pkOwnerNode ? m_pkOwnerNode->GetRotate() : NiMatrix3x3::IDENTITY;
}

NiVector3 CAppLandMoveAgent::GetFrontVector() const
{
    if (!m_pkOwnerNode)
        return NiVector3(0.0f, -1.0f, 0.0f);
    const NiVector3 kColumn = m_pkOwnerNode->GetWorldRotate().GetColumn(1);
    return NiVector3(-kColumn.x, -kColumn.y, -kColumn.z);
}

NiVector3 CAppLandMoveAgent::GetSideVector() const
{
    if (!m_pkOwnerNode)
        return NiVector3(0.0f, 0.0f, -1.0f);
    const NiVector3 kColumn = m_pkOwnerNode->GetWorldRotate().GetColumn(2);
    return NiVector3(-kColumn.x, -kColumn.y, -kColumn.z);
}

// Taken from the node's local rotation, while the front and side vectors use the world rotation.
NiVector3 CAppLandMoveAgent::GetUpVector() const
{
    return GetRotation().GetColumn(2);
}

bool CAppLandMoveAgent::MoveTo(const NiVector3& kFrom, const NiVector3& kTo, bool bViaFrom)
{
    CAppPathEngine* pkEngine = CAppPathEngine::GetInstance();
    if (!pkEngine || !m_pkMeshAgent)
        return false;
    IPFPath* pkLeg1 = nullptr;
    IPFPath* pkLeg2 = nullptr;
    // All the paths are found before Reset, so a failed search leaves the walk in progress
    // untouched. With two legs both must exist, and the one that was found is released on failure.
    if (bViaFrom)
    {
        pkLeg1 = pkEngine->FindPath(m_pkMeshAgent, kFrom, 1);
        pkLeg2 = pkEngine->FindPathBetween(m_pkMeshAgent, kFrom, kTo, 1);
        if (!pkLeg1 || !pkLeg2)
        {
            if (pkLeg1)
                pkLeg1->Release();
            if (pkLeg2)
                pkLeg2->Release();
            return false;
        }
    }
    else
    {
        pkLeg1 = pkEngine->FindPath(m_pkMeshAgent, kTo, 1);
        if (!pkLeg1)
            return false;
    }
    Reset();
    m_bViaFrom = bViaFrom;
    m_pkFirstLeg = m_pkActivePath = pkLeg1;
    m_pkSecondLeg = pkLeg2;
    m_iPointCount = pkLeg1->GetSize();
    m_fPathLength = float(pkLeg1->GetLength());
    if (m_iPointCount < 0)
    {
        Reset();
        return false;
    }
    m_kDestination = kTo;

    const NiVector3 kOld = m_kCurrentDirection;
    const NiVector3 kP0 = PathPoint(0, 0.0f);
    const NiVector3 kP1 = PathPoint(1, 0.0f);
    m_kCurrentDirection = Normalised(NiVector3(kP1.x - kP0.x, kP1.y - kP0.y, 0.0f));
    // With the repeat flag set, the turn speed is the cube of the angle between the old and new
    // directions, but at least PI: an angle of 1 gives PI, a right angle about 3.9 and a full
    // reversal about 31. The dot product is clamped because rounding can take it past 1, where
    // acos has no result.
    if (m_iRepeat == 1)
    {
        const float fDot =
            kOld.x * m_kCurrentDirection.x + kOld.y * m_kCurrentDirection.y + kOld.z * m_kCurrentDirection.z;
        const float fTheta = fDot <= -1.0f ? PI : (fDot >= 1.0f ? 0.0f : std::acos(fDot));
        const float fCube = fTheta * fTheta * fTheta;
        SetTurnSpeed(fCube >= PI ? fCube : PI);
    }
    else
    {
        SetTurnSpeed(4.0f * PI);
    }
    return true;
}

// Returns 0 when no path is walked, 1 while walking, and 2 when the path ends with the repeat flag
// at 0; with another flag value the end also returns 1.
int32_t CAppLandMoveAgent::Update(float fTime, float fFrameTime)
{
    // Codes 12 and 13 turn on the spot; a path in progress is kept but not advanced.
    if (m_iDirectionCode == 12 || m_iDirectionCode == 13)
    {
        TurnToward(m_kCurrentDirection, fFrameTime);
        return 0;
    }
    CAppPathEngine* pkEngine = CAppPathEngine::GetInstance();
    if (!m_pkActivePath || !m_pkOwnerNode || !pkEngine)
        return 0;

    float fStep = fFrameTime * m_fSpeed;
    // The distance covered this frame, whole: the corners passed within the frame count too.
    m_fTravelled += fStep;
    // Path points take the node's own z, so the distances are horizontal.
    const NiVector3 kCur = m_pkOwnerNode->GetTranslate();
    NiVector3 kTarget = PathPoint(m_iSegment + 1, kCur.z);
    float fDist = Length(kTarget - kCur);
    // A step past a path point goes on from that point along the next segment, so the walk keeps to the path
    // (cutting from the frame's start toward the point after a corner would leave the mesh there).
    NiVector3 kBase = kCur;
    // With points (0,0), (100,0), (100,100) and a step of 130 from the start, the first pass uses
    // up 100 and the last 30 go along the second segment, ending at (100,30). Stepping past the
    // last point only raises the segment index, which the arrival test below needs.
    while (fStep > fDist && m_iPointCount > m_iSegment + 1)
    {
        ++m_iSegment;
        if (m_iPointCount <= m_iSegment + 1)
            break;
        fStep -= fDist;
        kBase = kTarget;
        kTarget = PathPoint(m_iSegment + 1, kCur.z);
        m_kCurrentDirection = Normalised(NiVector3(kTarget.x - kBase.x, kTarget.y - kBase.y, 0.0f));
        fDist = Length(kTarget - kBase);
    }
    TurnToward(Normalised(kTarget - kCur), fFrameTime);

    NiVector3 kTravel = m_kCurrentDirection;
    // With the repeat flag set, the actor goes where the model faces, not along the segment; codes
    // 4 to 8 make it back away from its facing.
    if (m_iRepeat == 1)
    {
        const NiVector3 kFacing = GetFrontVector();
        const bool bBackward = m_iDirectionCode >= 4 && m_iDirectionCode <= 8;
        kTravel = bBackward ? NiVector3(-kFacing.x, -kFacing.y, -kFacing.z) : kFacing;
    }
    NiVector3 kNew = kCur + kTravel * fStep;
    if (m_iRepeat == 0)
    {
        // Along the path; the last point is never passed: the final step ends on it.
        const float fMove = m_iSegment + 1 >= m_iPointCount - 1 ? std::min(fStep, fDist) : fStep;
        kNew = kBase + kTravel * fMove;
    }
    kNew.z = pkEngine->GetHeight(kCur);
    if (pkEngine->PositionNear(kNew, 0).cell == -1)
        SnapToMesh(kNew);
    // If the engine refuses the move, the node stays where it is, though the step still counts as
    // travelled.
    if (pkEngine->MoveAgent(m_pkMeshAgent, kNew))
    {
        if (!(m_pkOwnerNode->GetFlags() & 1))
        {
            const float fMesh = pkEngine->GetHeight(kNew);
            kNew.z = fMesh;
            const float fPick = s_pfnGround(kNew.x, kNew.y, fMesh + GROUND_PICK_RANGE);
            // The pick replaces the mesh height only within 400 of it: with the mesh at 100,
            // ground at 130 is used, while a hit at -350 is ignored and the actor stays at 100.
            if (std::fabs(fMesh - fPick) <= GROUND_PICK_RANGE)
                kNew.z = fPick;
            m_fLastGroundPick = fTime;
        }
        m_pkOwnerNode->SetTranslate(kNew);
    }

    if (m_fTravelled > m_fPathLength && m_iSegment + 1 >= m_iPointCount)
    {
        if (m_bViaFrom && m_pkSecondLeg)
        {
            // The second leg of a via-from move is walked next.
            m_pkFirstLeg->Release();
            m_pkFirstLeg = m_pkActivePath = m_pkSecondLeg;
            // Ownership has moved to the first leg, so the pointer is cleared to keep Reset from
            // releasing the same path twice.
            m_pkSecondLeg = nullptr;
            m_bViaFrom = false;
            m_iPointCount = m_pkActivePath->GetSize();
            m_iSegment = 0;
            m_fPathLength = float(m_pkActivePath->GetLength());
            m_fTravelled = 0.0f;
            const NiVector3 kP0 = PathPoint(0, 0.0f);
            const NiVector3 kP1 = PathPoint(1, 0.0f);
            m_kCurrentDirection = Normalised(NiVector3(kP1.x - kP0.x, kP1.y - kP0.y, 0.0f));
            return 1;
        }
        Reset();
        return m_iRepeat == 0 ? 2 : 1;
    }
    return 1;
}

// Codes 2, 5 and 13 turn one way and 8, 11 and 12 the other at a fixed rate of PI, ignoring the
// direction given; they work even after Stop has turned facing off. Other codes turn toward the
// direction at the agent's turn speed.
void CAppLandMoveAgent::TurnToward(const NiVector3& kDirection, float fFrameTime)
{
    switch (m_iDirectionCode)
    {
    case 2:
    case 5:
    case 13:
        SetHeading(Wrap(m_fHeading + PI * fFrameTime));
        return;
    case 8:
    case 11:
    case 12:
        SetHeading(Wrap(m_fHeading - PI * fFrameTime));
        return;
    default:
        break;
    }
    if (!m_bTurning)
        return;
    NiVector3 kToward = kDirection;
    // These codes walk backward, so the model has to face away from the travel direction.
    if (m_iDirectionCode == 4 || m_iDirectionCode == 6 || m_iDirectionCode == 7)
        kToward = NiVector3(-kDirection.x, -kDirection.y, -kDirection.z);
    const float fTarget = HeadingOf(kToward.x, kToward.y);
    float fDiff = fTarget - m_fHeading;
    // Takes the shorter way round: from heading 3.0 to -3.0 the difference of -6.0 becomes about
    // 0.28, across PI instead of back through 0.
    if (fDiff > PI)
        fDiff -= TWO_PI;
    else if (fDiff < -PI)
        fDiff += TWO_PI;
    const float fMaxStep = fFrameTime * m_fTurnSpeed;
    if (std::fabs(fDiff) < fMaxStep)
        ApplyHeading(fTarget);
    else
        ApplyHeading(m_fHeading + (fDiff > 0.0f ? fMaxStep : -fMaxStep));
}

bool CAppLandMoveAgent::MoveFromTo(const NiVector3& kFrom, const NiVector3& kTo, float fSpeed)
{
    if (kFrom.x == kTo.x && kFrom.y == kTo.y && kFrom.z == kTo.z)
    {
        Reset();
        return false;
    }
    if (CAppPathEngine* pkEngine = CAppPathEngine::GetInstance())
    {
        m_kStart = pkEngine->PositionNear(kFrom, 0);
        m_kGoal = pkEngine->PositionNear(kTo, 0);
    }
    if (!MoveTo(kFrom, kTo, false))
        return false;
    const NiVector3 kNode = m_pkOwnerNode ? m_pkOwnerNode->GetTranslate() : kFrom;
    const float fD1 = Length(kNode - kTo);
    const float fD2 = Length(kFrom - kTo);
    // The speed is scaled so that a node off the given start still arrives in about the planned
    // time. For a 100-unit move at speed 50, a node 120 away goes at 60; one 200 away would need
    // 100 but is held to 65. The distance fD2 is not zero here, as equal points returned above.
    const float fScaled = fD1 != 0.0f ? fSpeed * fD1 / fD2 : fSpeed;
    SetSpeed(std::min(fScaled, MAX_SPEED_FACTOR * fSpeed));
    return true;
}

// The mesh agent moves first, so a refusal leaves heading and node unchanged. The height is the
// mesh's, without a ground pick, and a path in progress is not dropped.
bool CAppLandMoveAgent::PlaceAt(const NiVector3& kPosition, float fHeading)
{
    CAppPathEngine* pkEngine = CAppPathEngine::GetInstance();
    if (!pkEngine || !pkEngine->MoveAgent(m_pkMeshAgent, kPosition))
        return false;
    const float fZ = pkEngine->GetHeight(kPosition);
    SetHeading(fHeading);
    if (m_pkOwnerNode)
        m_pkOwnerNode->SetTranslate(NiVector3(kPosition.x, kPosition.y, fZ));
    return true;
}

// Ends the walk in every case but moves the actor only when forced or more than 200 away, so an
// actor 150 off stays where it is.
bool CAppLandMoveAgent::SyncPosition(const NiVector3& kPosition, bool bForce)
{
    Reset();
    const NiVector3 kNode = m_pkOwnerNode ? m_pkOwnerNode->GetTranslate() : kPosition;
    if (bForce || Length(kNode - kPosition) > SYNC_DISTANCE)
    {
        m_kDestination = kPosition;
        SetPosition(kPosition);
    }
    return true;
}

void CAppLandMoveAgent::Stop()
{
    Reset();
    // Has to follow Reset, which turns facing on; it stays off until the next Reset, such as the
    // one in MoveTo.
    m_bTurning = false;
}

void CAppLandMoveAgent::SetPosition(const NiVector3& kPosition)
{
    CAppPathEngine* pkEngine = CAppPathEngine::GetInstance();
    if (!pkEngine || !pkEngine->MoveAgent(m_pkMeshAgent, kPosition))
        return;
    // The pick is judged against the height passed in, not the mesh height: at z 50, ground at 80
    // is used, and ground 400 or more away leaves z at 50.
    float fZ = kPosition.z;
    const float fPick = s_pfnGround(kPosition.x, kPosition.y, fZ + GROUND_PICK_RANGE);
    if (std::fabs(fZ - fPick) < GROUND_PICK_RANGE)
        fZ = fPick;
    if (m_pkOwnerNode)
        m_pkOwnerNode->SetTranslate(NiVector3(kPosition.x, kPosition.y, fZ));
}

bool CAppLandMoveAgent::SnapToMesh(NiVector3& kPosition)
{
    CAppPathEngine* pkEngine = CAppPathEngine::GetInstance();
    if (!pkEngine || !m_pkMeshAgent)
        return false;
    return pkEngine->FindClosestFree(kPosition, m_pkMeshAgent->GetShape(), m_iAgentSize);
}

// Leaves the current walk alone. The caller owns the returned path and must release it; null means
// no engine or no path.
IPFPath* CAppLandMoveAgent::FindPathTo(const NiVector3& kPosition)
{
    CAppPathEngine* pkEngine = CAppPathEngine::GetInstance();
    return pkEngine ? pkEngine->FindPath(m_pkMeshAgent, kPosition, 1) : nullptr;
}
