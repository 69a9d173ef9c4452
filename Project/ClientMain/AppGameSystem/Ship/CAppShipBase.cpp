/*
 * Turns server records and per-frame updates into a ship's movement, animation and gunfire.
 * PlaceAt supplies the movement agent and SetModel the animation and hull nodes; until each has
 * run, the steps that need them are skipped or fall back. An attack record stores its volley id
 * and files a volley under it, and a later hit record uses that id to find the shot its results
 * belong to, or shows them at once. Update then advances motion, volleys, animation and effects in
 * a fixed order. The wind and the hit shake record are shared by all ships.
 */
#include "CAppShipBase.h"

#include "AppCharacterTables.h"
#include "CAppAttackResult.h"
#include "CAppCallbackActor.h"
#include "CAppObjectRegistry.h"
#include "CAppOceanMoveAgent.h"
#include "CAppShipServices.h"
#include "NiNode.h"
#include "NiTypeRecord.h"

#include <win32crt.h>
#include <winbase.h>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <string_view>

namespace
{
// The cosine of 45 degrees. With a unit wind and a unit forward vector, a dot product above it
// means the wind blows within 45 degrees of the bow direction, and one below its negative within
// 45 degrees of the stern.
constexpr float QUARTER_PI_COS = 0.70710678f;

float Length2D(const NiVector3& kV)
{
    return std::sqrt(kV.x * kV.x + kV.y * kV.y);
}
} // namespace

CAppShipBase::CAppShipBase(AppObjectID uiObjectID, int32_t iTableType)
    : CAppOceanActor(uiObjectID, iTableType), m_kRightFx(this), m_kLeftFx(this)
{
    // A zero amplitude marks the shared record as not yet set up, so later ships leave it alone
    // and values changed through GetHitShake survive, unless the amplitude itself is put back to
    // zero.
    if (ms_kHitShake.m_fAmplitude == 0.0f)
    {
        ms_kHitShake.m_fAmplitude = 0.13962634f; // 8 degrees
        ms_kHitShake.m_fFrequency = 0.7853982f;
        ms_kHitShake.m_fAngularSpeed = 1.0f;
    }
    // The motion below is built on this node, so it has to exist first.
    if (!GetNode())
        SetNode(new NiNode(0));
    m_upMotion = std::make_unique<CAppShipMotion>(GetNode(), this);
}

CAppShipBase::~CAppShipBase()
{
    // The wake, the motion and the shots were all given nodes of this ship, so they go before the
    // cannon node table is cleared and before the base class is destroyed.
    RemoveSailWake();
    m_upMotion.reset();
    for (CAppShipVolleyContainer& kVolleys : m_akVolleys)
        kVolleys.Clear();
    m_kCannonNodes.Clear();
    m_kWaveFloat.Release();
}

void CAppShipBase::CreateSailWake()
{
    // The wake follows the hull's "center" node (the model node before the hull is fitted), a quarter of the
    // ship's size A wide at its start.
    NiNode* pkNode = GetAttachNode(4);
    if (!pkNode)
        pkNode = GetNode();
    // An existing wake is kept, so repeated calls are harmless. Without a table row GetBodyWidth
    // gives 0, and the wake is then made with a zero scale.
    if (m_upSailWake || !ms_pfnSailWakeFactory || !pkNode)
        return;
    m_upSailWake.reset(ms_pfnSailWakeFactory(pkNode, GetBodyWidth() / 4.0f));
}

void CAppShipBase::CreateWake()
{
    const int32_t iWorld = GetShipWorld().GetWorldType();
    if (iWorld == CAppShipWorldServices::SEA_WORLD || iWorld == CAppShipWorldServices::SEA_TUTORIAL_WORLD)
        CreateSailWake();
}

void CAppShipBase::RemoveSailWake()
{
    // Destroy has to run while the object still exists; the reset after it frees the memory and
    // lets CreateSailWake make a new wake later.
    if (m_upSailWake)
        m_upSailWake->Destroy();
    m_upSailWake.reset();
}

// Moves the node first and then gives the ship its agent, so a ship without a table row still
// stands at the position but returns false and has no new agent to move it.
bool CAppShipBase::PlaceAt(const NiVector3& kPosition)
{
    if (NiNode* pkNode = GetNode())
    {
        pkNode->SetTranslate(kPosition);
        pkNode->Update(GetShipWorld().GetTime());
    }
    const CAppCharacterRecord* pkRow = GetCharData();
    if (!pkRow)
        return false;
    float fTurn = static_cast<float>(pkRow->m_iTurningPower);
    // A row without a turning power gets the default: 25 degrees times 0.017453292 is about 0.436
    // radians a second.
    if (fTurn == 0.0f)
        fTurn = DEFAULT_TURN_DEGREES;
    // The agent turns in radians a second.
    CAppOceanMoveAgent* pkAgent = new CAppOceanMoveAgent(GetNode(), kPosition, fTurn * DEGREES_TO_RADIANS);
    pkAgent->SetTurnSpeed(fTurn * DEGREES_TO_RADIANS);
    SetMoveAgent(pkAgent);
    m_upMotion->SetAgent(pkAgent);
    // The target is the ship's own position, so the motion does not keep an earlier target after
    // the ship is placed.
    m_upMotion->SetTargetPosition(kPosition);
    return true;
}

// The order matters: motion and wave float come before the node's update, which carries their
// changes down to the child nodes, and the wake comes after it so that it sees this frame's hull.
// The ship's gun effects are updated even while it sinks.
void CAppShipBase::Update(float fTime, float fElapsed)
{
    CountUpdate();
    UpdateRemove(fTime, fElapsed);
    // A sinking ship no longer steers, and its volleys are not advanced either.
    if (m_iAction != SEQ_SINK)
    {
        m_upMotion->Update(fTime, fElapsed);
        for (CAppShipVolleyContainer& kVolleys : m_akVolleys)
            kVolleys.Update(fTime);
    }
    // The sea actor's update: the animation, the float on the water and the node.
    if (m_spController)
        m_spController->UpdateActor(fTime);
    m_kWaveFloat.Update(fTime);
    if (NiNode* pkNode = GetNode())
        pkNode->Update(fTime, true);
    if (m_upSailWake && m_upSailWake->IsAttached())
        m_upSailWake->Update(fTime, fElapsed);
    // The wind would ask for a sailing sequence every frame and PlaySequence would accept it as a
    // change, cutting the sinking short. So the wind is left out once the action is SEQ_SINK.
    if (m_iAction != SEQ_SINK)
        UpdateWindAction(fTime, fElapsed);
    m_kRightFx.Update(fTime);
    m_kLeftFx.Update(fTime);
}

void CAppShipBase::SetObjectID(AppObjectID uiObjectID)
{
    CAppOceanActor::SetObjectID(uiObjectID);
}

// Moves the node only: the motion and the agent keep their own positions, and world transforms
// follow at the next node update. PlaceShip is the way to move the ship through its motion.
void CAppShipBase::SetPosition(const NiVector3& kPosition)
{
    if (NiNode* pkNode = GetNode())
        pkNode->SetTranslate(kPosition);
}

NiNode* CAppShipBase::GetAttachNode(int32_t iKind) const
{
    using N = CAppShipCannonNodes;
    // Kind 2 falls back to the centre node on a hull without a damage node. Kind 5 has no case and
    // gives null like an unknown kind, so callers must check the result.
    switch (iKind)
    {
    case 0:
        return m_kCannonNodes.GetAttach(N::HEAD);
    case 1:
        return m_kCannonNodes.GetAttach(N::CAMERA);
    case 2:
        return m_kCannonNodes.GetAttach(N::DAMAGE) ? m_kCannonNodes.GetAttach(N::DAMAGE)
                                                   : m_kCannonNodes.GetAttach(N::CENTER);
    case 3:
        return m_kCannonNodes.GetAttach(N::BUFF);
    case 4:
        return m_kCannonNodes.GetAttach(N::CENTER);
    case 6:
        return m_kCannonNodes.GetAttach(N::RREAR);
    case 7:
        return m_kCannonNodes.GetAttach(N::LREAR);
    default:
        return nullptr;
    }
}

// Sides 0, 1 and 2 pick FDAMAGE, DAMAGE and RDAMAGE. A side out of range or a node the hull lacks
// falls back to attach kind 2, which can itself be null.
NiNode* CAppShipBase::GetDamageNode(int32_t iSide) const
{
    static constexpr int32_t NODES[] = {CAppShipCannonNodes::FDAMAGE, CAppShipCannonNodes::DAMAGE,
                                        CAppShipCannonNodes::RDAMAGE};
    NiNode* pkNode = iSide >= 0 && iSide < 3 ? m_kCannonNodes.GetAttach(NODES[iSide]) : nullptr;
    return pkNode ? pkNode : GetAttachNode(2);
}

// Compares squared distances, which order the nodes just as real distances would, without a square
// root: gaps of 20 and 30 compare as 400 and 900. On a tie the earlier node stays. Unlike
// GetDamageNode there is no fallback, so a hull with none of the three gives null.
NiNode* CAppShipBase::GetNearestDamageNode(const NiVector3& kPoint) const
{
    NiNode* pkBest = nullptr;
    float fBest = 0.0f;
    for (int32_t iNode : {CAppShipCannonNodes::FDAMAGE, CAppShipCannonNodes::DAMAGE, CAppShipCannonNodes::RDAMAGE})
    {
        NiNode* pkNode = m_kCannonNodes.GetAttach(iNode);
        if (!pkNode)
            continue;
        const NiVector3 kGap = pkNode->GetWorldTranslate() - kPoint;
        const float fDistance = kGap.x * kGap.x + kGap.y * kGap.y + kGap.z * kGap.z;
        if (!pkBest || fDistance < fBest)
        {
            pkBest = pkNode;
            fBest = fDistance;
        }
    }
    return pkBest;
}

bool CAppShipBase::PlaySequence(int32_t iSequence)
{
    // The actor's sequence bookkeeping follows every request; the ship's action only a played one.
    SetCurrentSequence(iSequence);
    // UpdateWindAction asks for a sequence every frame; refusing the one already playing keeps it
    // from being started again each time. False therefore also means that nothing needed to
    // change.
    if (iSequence == m_iAction || !m_spController)
        return false;
    m_iAction = iSequence;
    m_spController->SetTargetSequence(iSequence);
    return true;
}

void CAppShipBase::UpdateHeadHeight()
{
    NiNode* pkHead = m_kCannonNodes.GetAttach(CAppShipCannonNodes::HEAD);
    NiNode* pkNode = GetNode();
    // The height is the head's world z less the node's z: a head at 260 over a node at 10 gives
    // 250. Without a head node the fixed 200 is used.
    SetHeadHeight(pkHead && pkNode ? pkHead->GetWorldTranslate().z - pkNode->GetTranslate().z : SHIP_HEAD_HEIGHT);
}

bool CAppShipBase::MoveTo(const NiVector3& kPosition)
{
    MoveToPoint(kPosition, 1);
    return true;
}

bool CAppShipBase::SetDestination(const NiVector3& kTarget)
{
    // Stops the heading-and-speed motion before the point move starts. GetMoveVector gives zero
    // from here until a speed is set again.
    m_upMotion->SetSpeed(0.0f);
    MoveToPoint(kTarget, 0);
    return true;
}

// Nothing changes when the controller is null or its root is not a node, so an earlier model stays
// in place. Otherwise the model goes in first, because the cannon nodes and the named nodes below
// are searched for under the ship's node.
void CAppShipBase::SetModel(NiActorManager* pkController)
{
    if (!pkController)
        return;
    NiNode* pkRoot = NiCastTo<NiNode>(pkController->GetModelRoot());
    if (!pkRoot)
        return;
    m_spController = pkController;
    CAppOceanActor::SetModel(pkRoot);
    const float fTime = GetShipWorld().GetTime();
    GetNode()->Update(fTime);
    m_kWaveFloat.SetNodes(GetNode(), pkRoot);
    // Set directly and not through PlaySequence, which would refuse when the action is already
    // SEQ_IDLE and leave the new controller without a sequence.
    m_iAction = SEQ_IDLE;
    m_spController->SetTargetSequence(SEQ_IDLE);
    m_spController->UpdateActor(fTime);
    m_upMotion->SetModelRoot(pkRoot);
    m_kCannonNodes.Build(GetNode());
    NiNode* pkRight = CAppShipCannonNodes::Find(GetNode(), "rcannon00");
    NiNode* pkLeft = CAppShipCannonNodes::Find(GetNode(), "lcannon00");
    // Each record gets its own side's first cannon node, then the left and the right one. Any of
    // them can be null when the hull has no node of that name.
    m_kRightFx.SetNodes(pkRight, pkLeft, pkRight);
    m_kLeftFx.SetNodes(pkLeft, pkLeft, pkRight);
    NiNode* pkHead = CAppShipCannonNodes::Find(GetNode(), "head");
    m_kRightFx.SetSoundAnchor(pkHead);
    m_kLeftFx.SetSoundAnchor(pkHead);
    SetHeadNode(pkHead);
    // Comes last because the wake is attached to the "center" node, which is known only after the
    // cannon nodes are built.
    CreateWake();
}

void CAppShipBase::PlaceShip(const NiVector3& kTarget, const NiVector3& kPosition, float fHeading, float fSpeed,
                             float fTurnRate)
{
    // While placing is switched off the whole call is dropped: no part of the new course is kept
    // for later.
    if (!m_bPlaceEnabled)
        return;
    m_upMotion->SetTurnRate(fTurnRate);
    m_upMotion->SetSpeed(fSpeed);
    m_upMotion->SetHeading(fHeading);
    m_upMotion->SetTargetPosition(kTarget);
    m_upMotion->SetPosition(kPosition);
}

float CAppShipBase::GetBodyWidth() const
{
    const CAppCharacterRecord* pkRow = GetCharData();
    return pkRow ? static_cast<float>(pkRow->m_iBodyWidth) : 0.0f;
}

float CAppShipBase::GetSizeB() const
{
    const CAppCharacterRecord* pkRow = GetCharData();
    return pkRow ? static_cast<float>(pkRow->m_iBodyLength) : 0.0f;
}

// A negative speed turns the direction round: at speed -50 with a forward of (0, 2, 0) the factor
// is -1 / 2 and the result (0, -1, 0). The size of the speed does not matter.
NiVector3 CAppShipBase::GetMoveVector() const
{
    if (m_upMotion->GetSpeed() == 0.0f)
        return NiVector3(0.0f, 0.0f, 0.0f);
    NiVector3 kForward = GetShipForward();
    const float fLength = std::sqrt(kForward.x * kForward.x + kForward.y * kForward.y + kForward.z * kForward.z);
    if (!(fLength > 0.0f))
        return NiVector3(0.0f, 0.0f, 0.0f);
    const float fSign = m_upMotion->GetSpeed() < 0.0f ? -1.0f : 1.0f;
    return kForward * (fSign / fLength);
}

// The agent's front is preferred; before there is an agent, the node's own y axis serves as
// forward and, in GetShipSide, its x axis as side.
NiVector3 CAppShipBase::GetShipForward() const
{
    CAppMoveAgent* pkAgent = GetMoveAgent();
    return pkAgent ? pkAgent->GetFrontVector() : (GetNode() ? GetNode()->GetRotate().GetColumn(1) : NiVector3());
}

NiVector3 CAppShipBase::GetShipSide() const
{
    CAppMoveAgent* pkAgent = GetMoveAgent();
    return pkAgent ? pkAgent->GetSideVector() : (GetNode() ? GetNode()->GetRotate().GetColumn(0) : NiVector3());
}

// Picks the sail sequence from the angle between wind and bow. With a forward of (0, 1, 0), a wind
// of (0, 1, 0) gives a dot of 1 and SEQ_SAIL_AHEAD, (-1, 0, 0) gives a side of 1 and
// SEQ_SAIL_SIDE_B, and (1, 0, 0) a side of -1 and SEQ_SAIL_SIDE_A.
void CAppShipBase::UpdateWindAction(float /*fTime*/, float /*fDelta*/)
{
    const NiVector3& kWind = ms_kWind;
    // Without wind the current sequence is left as it is. With wind, another sequence set through
    // PlaySequence is replaced at the next update, except SEQ_SINK.
    if (kWind.x == 0.0f && kWind.y == 0.0f && kWind.z == 0.0f)
        return;
    const NiVector3 kForward = GetShipForward();
    const float fDot = kWind.x * kForward.x + kWind.y * kForward.y + kWind.z * kForward.z;
    const float fSide = kWind.y * kForward.x - kWind.x * kForward.y;
    int32_t iAction = SEQ_SAIL_SIDE_A;
    if (fDot > QUARTER_PI_COS)
        iAction = SEQ_SAIL_AHEAD;
    else if (fDot < -QUARTER_PI_COS)
        iAction = SEQ_SAIL_ASTERN;
    else if (fSide > 0.0f)
        iAction = SEQ_SAIL_SIDE_B;
    SetSubAction(iAction);
}

void CAppShipBase::AddPushRecord(int32_t iKey, int32_t iValue, const NiVector3& kPosition, const NiVector3& kSecond)
{
    // An overwritten record keeps its place, so pushes start in the order in which their keys
    // first arrived.
    for (CAppShipPushRecord& kRecord : m_kPushRecords)
    {
        if (kRecord.m_iKey == iKey)
        {
            kRecord = {iKey, iValue, kPosition, kSecond};
            return;
        }
    }
    m_kPushRecords.push_back({iKey, iValue, kPosition, kSecond});
}

// Needs the agent that PlaceAt hands to the motion; without it or a node the call does nothing.
// The motion's speed is zeroed first so that only the agent moves the ship during the push.
void CAppShipBase::StartPush(const NiVector3& kPosition)
{
    CAppMoveAgent* pkAgent = m_upMotion->GetAgent();
    if (!pkAgent || !GetNode())
        return;
    m_upMotion->SetSpeed(0.0f);
    pkAgent->MoveFromTo(GetNode()->GetTranslate(), kPosition, m_fPushSpeed);
    SetStopPoint(kPosition);
}

void CAppShipBase::RemovePushRecord(size_t uiIndex)
{
    if (uiIndex < m_kPushRecords.size())
        m_kPushRecords.erase(m_kPushRecords.begin() + static_cast<std::ptrdiff_t>(uiIndex));
}

bool CAppShipBase::StartFirstPush()
{
    if (m_kPushRecords.empty())
        return false;
    // Copied out because the record is erased below. True says only that a record was taken, not
    // that StartPush could move the ship.
    const NiVector3 kPosition = m_kPushRecords.front().m_kPosition;
    StartPush(kPosition);
    RemovePushRecord(0);
    return true;
}

// The shared record is stamped even when the ship is null or the camera option is off; only
// handing it to the ship's motion depends on those. A sign of 0 is used for front volleys.
void CAppShipBase::Shake(CAppShipBase* pkShip, float fSign)
{
    ms_kHitShake.m_fStartTime = GetShipWorld().GetTime();
    ms_kHitShake.m_fSign = fSign;
    if (pkShip && GetShipWorld().IsCameraShakeOn())
        pkShip->m_upMotion->SetShake(ms_kHitShake);
}

// Decides the side by the sign of the flat cross product of forward and the direction to the
// target. With a forward of (0, 1), a target offset of (1, 0) gives -1, so the left container and
// sign -1; an offset of (-1, 0) gives 1, so the right container and sign 1.
int32_t CAppShipBase::ChooseSide(const NiVector3& kToward, bool bSided, float& fSign, bool& bRightCannons) const
{
    NiVector3 kD = GetNode() ? kToward - GetNode()->GetTranslate() : kToward;
    kD.z = 0.0f;
    NiVector3 kF = GetShipForward();
    kF.z = 0.0f;
    const float fDL = Length2D(kD), fFL = Length2D(kF);
    // A target at the ship's own position has no direction; the guard avoids dividing by zero, and
    // the cross product is then 0.
    if (fDL > 0.0f)
        kD = kD * (1.0f / fDL);
    if (fFL > 0.0f)
        kF = kF * (1.0f / fFL);
    const float fCross = kD.y * kF.x - kF.y * kD.x;
    // A target exactly on the forward line goes to the right container but fires the left cannons.
    bRightCannons = fCross > 0.0f;
    // Unsided volleys use the front container and no shake sign. The cannon side set above does
    // not matter then, since AddShots looks at it only for sided volleys.
    if (!bSided)
    {
        fSign = 0.0f;
        return FRONT_VOLLEYS;
    }
    if (fCross < 0.0f)
    {
        fSign = -1.0f;
        return LEFT_VOLLEYS;
    }
    fSign = 1.0f;
    return RIGHT_VOLLEYS;
}

// Exactly one of the target list and the aim point must be given. With a list, the count must not
// exceed its size, since it is indexed without a check. Targets left over when the cannons run out
// get no shot: 5 targets in front give 3 shots.
void CAppShipBase::AddShots(CAppShipVolley& kVolley, int32_t iCount, bool bSided, bool bRightCannons,
                            const std::vector<CAppShipTarget>* pkTargets, const NiVector3* pkAim)
{
    for (int32_t i = 0; i < iCount; i++)
    {
        NiNode* pkCannon = !bSided         ? m_kCannonNodes.GetFrontCannon(i)
                           : bRightCannons ? m_kCannonNodes.GetRightCannon(i)
                                           : m_kCannonNodes.GetLeftCannon(i);
        // A missing cannon (past 3 in front or 10 on a side) ends the volley.
        if (!pkCannon)
            break;
        const NiVector3 kTarget = pkAim ? *pkAim
                                        : NiVector3((*pkTargets)[static_cast<size_t>(i)].m_fX,
                                                    (*pkTargets)[static_cast<size_t>(i)].m_fY, 1.0f);
        kVolley.AddShot(pkCannon, kTarget, i);
    }
}

const char* CAppShipBase::ProjectileFor(const NiVector3& kAvatar) const
{
    // Ships beyond the projectile effect distance, and monster ships, fire the plain ball; near ships the particle
    // one.
    const NiVector3 kGap = GetNode() ? GetNode()->GetTranslate() - kAvatar : NiVector3();
    const bool bFar =
        std::sqrt(kGap.x * kGap.x + kGap.y * kGap.y + kGap.z * kGap.z) > GetShipWorld().GetProjectileEffectDistance();
    // The condition groups as far or table type 1, so either one alone selects the plain ball.
    return bFar || GetObjectTableType() == 1 ? "ship_projectile.nif" : "ship_projectile_particle.nif";
}

// The first target alone decides side, container and shake for the whole volley. The volley is
// filed under the stored volley id, so OnShipAttackRecord sets that before calling here.
void CAppShipBase::FireCannons(const std::vector<CAppShipTarget>& kTargets, bool bSided, int32_t iTimeMs)
{
    if (kTargets.empty())
        return;
    float fSign = 0.0f;
    bool bRight = false;
    const int32_t iSide = ChooseSide(NiVector3(kTargets[0].m_fX, kTargets[0].m_fY, 0.0f), bSided, fSign, bRight);
    Shake(this, fSign);
    NiVector3 kAvatar;
    // The ball model depends on the distance to the avatar, so without an avatar no volley is
    // made; the shake has already been given by then.
    if (!GetShipWorld().GetAvatarPosition(kAvatar))
        return;
    CAppShipVolley::Names kNames;
    kNames.m_kProjectile = ProjectileFor(kAvatar);
    auto upVolley = std::make_unique<CAppShipVolley>(GetObjectID(), static_cast<float>(iTimeMs) / 1000.0f, kNames);
    AddShots(*upVolley, static_cast<int32_t>(kTargets.size()), bSided, bRight, &kTargets, nullptr);
    m_akVolleys[iSide].Insert(m_iVolleyID, std::move(upVolley));
}

void CAppShipBase::FireCannonsAt(int32_t iCount, const NiVector3& kAim, int32_t iSide, int32_t iTimeMs)
{
    // The side numbers here differ from VolleySide, so the tables translate them: side 1 becomes
    // container 0 with sign 1, side 2 container 1 with sign -1, and side 0 container 2 with sign
    // 0.
    static constexpr int32_t CONTAINERS[] = {FRONT_VOLLEYS, RIGHT_VOLLEYS, LEFT_VOLLEYS};
    static constexpr float SIGNS[] = {0.0f, 1.0f, -1.0f};
    if (iSide < 0 || iSide > 2)
        return;
    Shake(this, SIGNS[iSide]);
    NiVector3 kAvatar;
    if (!GetShipWorld().GetAvatarPosition(kAvatar))
        return;
    CAppShipVolley::Names kNames;
    kNames.m_kProjectile = ProjectileFor(kAvatar);
    auto upVolley = std::make_unique<CAppShipVolley>(GetObjectID(), static_cast<float>(iTimeMs) / 1000.0f, kNames);
    AddShots(*upVolley, iCount, iSide != 0, iSide == 1, nullptr, &kAim);
    m_akVolleys[CONTAINERS[iSide]].Insert(m_iVolleyID, std::move(upVolley));
}

// An unknown skill fires nothing and does not shake the ship. The projectile comes from the skill,
// so unlike FireCannons no avatar is needed. The cannons follow the container, so a target exactly
// on the forward line is fired at from the right cannons here.
void CAppShipBase::FireWeaponVolley(const std::vector<CAppShipTarget>& kTargets, bool bSided, int32_t iTimeMs,
                                    int32_t iKind, uint16_t usSkill)
{
    CAppShipSkill kSkill;
    if (kTargets.empty() || !GetShipWorld().GetShipSkill(iKind, usSkill, kSkill))
        return;
    float fSign = 0.0f;
    bool bRight = false;
    const int32_t iSide = ChooseSide(NiVector3(kTargets[0].m_fX, kTargets[0].m_fY, 0.0f), bSided, fSign, bRight);
    Shake(this, fSign);
    CAppShipVolley::Names kNames;
    kNames.m_kProjectile = kSkill.m_pcProjectile;
    kNames.m_kFire = kSkill.m_pcFireEffect;
    kNames.m_kFireSound = kSkill.m_pcFireSound;
    kNames.m_kHit = kSkill.m_pcHitEffect;
    kNames.m_kHitSound = kSkill.m_pcHitSound;
    auto upVolley = std::make_unique<CAppShipVolley>(GetObjectID(), static_cast<float>(iTimeMs) / 1000.0f, kNames);
    // Sided weapon shots use the cannons of the chosen side.
    AddShots(*upVolley, static_cast<int32_t>(kTargets.size()), bSided, iSide == RIGHT_VOLLEYS, &kTargets, nullptr);
    m_akVolleys[iSide].Insert(m_iVolleyID, std::move(upVolley));
}

void CAppShipBase::OnShipAttackRecord(const CAppShipAttackRecord& kRecord)
{
    // Stored before firing because the fire methods file their volley under it. Kinds other than
    // 0, 4 and 5 fire nothing but still change the id.
    m_iVolleyID = kRecord.m_iVolleyID;
    if (kRecord.m_iKind == 0)
        FireCannons(kRecord.m_kTargets, kRecord.m_ucSided != 0, kRecord.m_iTimeMs);
    else if (kRecord.m_iKind == 4 || kRecord.m_iKind == 5)
        FireWeaponVolley(kRecord.m_kTargets, kRecord.m_ucSided != 0, kRecord.m_iTimeMs, kRecord.m_iKind,
                         kRecord.m_usSkillIndex);
}

// Matches hit results with the shot that caused them. When the shot is still held, the results are
// put on it; when none is found, they are shown at once.
void CAppShipBase::OnShipHitRecord(const CAppShipHitRecord& kRecord)
{
    // An id of -1 means the record names no volley, so the last known one is searched.
    if (kRecord.m_iVolleyID != -1)
        m_iVolleyID = kRecord.m_iVolleyID;
    if (!kRecord.m_kEntries.empty())
        m_iLastTargetId = kRecord.m_kEntries.back().m_iTargetID;
    const bool bWeapon = kRecord.m_ucKind == 4 || kRecord.m_ucKind == 5;
    CAppShipSkill kSkill;
    // Kind 0 passes without a skill, and kinds 4 and 5 only with a known one. For everything else
    // the results are dropped, though the volley id and last target above have already been
    // updated.
    if (kRecord.m_ucKind != 0 &&
        !(bWeapon && GetShipWorld().GetShipSkill(kRecord.m_ucKind, kRecord.m_usSkillIndex, kSkill)))
        return;
    const int32_t iKey = kRecord.m_ucVolleyKey;
    CAppShipVolley::Shot* pkShot = nullptr;
    // The side volleys are searched first with the flag set; only when that finds nothing does the
    // second loop search again without it, this time with the front volleys too. The first shot
    // found is kept.
    for (int32_t iSide : {RIGHT_VOLLEYS, LEFT_VOLLEYS})
    {
        if (CAppShipVolley* pkVolley = m_akVolleys[iSide].Find(m_iVolleyID); pkVolley && !pkShot)
            pkShot = pkVolley->FindShot(iKey, true);
    }
    for (int32_t iSide : {RIGHT_VOLLEYS, LEFT_VOLLEYS, FRONT_VOLLEYS})
    {
        if (CAppShipVolley* pkVolley = m_akVolleys[iSide].Find(m_iVolleyID); pkVolley && !pkShot)
            pkShot = pkVolley->FindShot(iKey, false);
    }
    for (const CAppShipHitEntry& kEntry : kRecord.m_kEntries)
    {
        const CAppShipResult kResult = CAppShipHitRecord::ResultOf(kEntry, static_cast<int32_t>(GetObjectID()));
        // All entries of the record go to the same shot. Without a shot, entries with no positive
        // damage are passed over entirely.
        if (pkShot)
            pkShot->m_kResults.push_back(kResult);
        else if (kEntry.m_sDamage > 0)
            ShowImmediateHit(kResult, bWeapon, bWeapon ? &kSkill : nullptr);
    }
}

// The result is applied before the target is looked up, so it counts even when the target is gone
// or has no node to show an effect on. For a weapon hit the skill must not be null.
void CAppShipBase::ShowImmediateHit(const CAppShipResult& kResult, bool bWeapon, const CAppShipSkill* pkSkill)
{
    GetShipEffects().ApplyResult(kResult);
    CAppObjectBase* pkTarget =
        CAppObjectRegistry::GetInstance()->GetObject(static_cast<AppObjectID>(kResult.m_iTargetID));
    if (!pkTarget || !pkTarget->GetNode())
        return;
    CAppShipBase* pkShip = NiCastTo<CAppShipBase>(pkTarget);
    CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkTarget);
    const NiVector3 kAt = pkTarget->GetNode()->GetWorldTranslate();
    if (!bWeapon)
    {
        NiNode* pkNode = nullptr;
        const char* pcEffect = "ES_Nhit000.nif";
        if (pkShip)
        {
            srand(GetTickCount());
            // The remainder is 0, 1 or 2, which is the range of sides GetDamageNode knows, so
            // plain hits are spread over the hull.
            pkNode = pkShip->GetDamageNode(rand() % 3);
            if (!pkNode)
                pkNode = pkShip->GetAttachNode(4);
            pcEffect = "ES_Nhit001.nif";
            Shake(pkShip, -1.0f);
        }
        else if (NiIsKindOf(CAppCallbackActor::ms_kTypeRecord, pkTarget) && pkActor)
        {
            pkNode = pkActor->GetAttachNode(2);
        }
        else
        {
            return;
        }
        // The sound plays at the target even when no node was found for the effect.
        GetShipEffects().PlaySound3D("SE_Nhit00.wav", kAt);
        if (pkNode)
            GetShipEffects().AttachEffect(pcEffect, pkNode, GetObjectID());
        return;
    }
    // Weapon hits: the skill's node, "top" and "head" standing for each other, else the hull's centre or the
    // creature's damage node.
    NiNode* pkNode = CAppShipCannonNodes::Find(pkTarget->GetNode(), pkSkill->m_pcHitNode);
    // The names are compared as text, so the skill's hit node name must not be null. Only one swap
    // is tried, and only when the first search failed.
    if (!pkNode && std::string_view(pkSkill->m_pcHitNode) == "head")
        pkNode = CAppShipCannonNodes::Find(pkTarget->GetNode(), "top");
    else if (!pkNode && std::string_view(pkSkill->m_pcHitNode) == "top")
        pkNode = CAppShipCannonNodes::Find(pkTarget->GetNode(), "head");
    if (!pkNode)
        pkNode = pkShip ? pkShip->GetAttachNode(4) : (pkActor ? pkActor->GetAttachNode(2) : nullptr);
    // Without a node a weapon hit shows nothing at all: no effect, sound or shake.
    if (!pkNode)
        return;
    GetShipEffects().AttachEffect(pkSkill->m_pcHitEffect, pkNode, GetObjectID());
    GetShipEffects().PlaySound3D(pkSkill->m_pcHitSound, kAt);
    if (pkShip)
        Shake(pkShip, -1.0f);
}

// For kind 0, side mode 3 plays the right side, 2 the left and 1 both; another mode plays nothing.
// Kinds 4 and 5 start a multi-hit on one side instead.
void CAppShipBase::OnCannonFxRecord(const CAppShipBroadsideRecord& kRecord)
{
    const int32_t iAttacker = static_cast<int32_t>(GetObjectID());
    if (kRecord.m_ucKind == 0)
    {
        if (kRecord.m_iSideMode == 3)
            m_kRightFx.PlayBroadside(0, kRecord.m_usSkillIndex, iAttacker, kRecord.m_kEntries, kRecord.m_iSerial);
        else if (kRecord.m_iSideMode == 2)
            m_kLeftFx.PlayBroadside(0, kRecord.m_usSkillIndex, iAttacker, kRecord.m_kEntries, kRecord.m_iSerial);
        else if (kRecord.m_iSideMode == 1)
        {
            // With both sides firing, the entries go to the right record only and the left gets an
            // empty list, so the same hits are not handed over twice.
            m_kRightFx.PlayBroadside(0, kRecord.m_usSkillIndex, iAttacker, kRecord.m_kEntries, kRecord.m_iSerial);
            m_kLeftFx.PlayBroadside(0, kRecord.m_usSkillIndex, iAttacker, {}, kRecord.m_iSerial);
        }
        return;
    }
    if (kRecord.m_ucKind != 4 && kRecord.m_ucKind != 5)
        return;
    // Here only mode 3 means right; every other mode, 1 included, goes to the left record.
    CAppShipCannonFxRecord& kFx = kRecord.m_iSideMode == 3 ? m_kRightFx : m_kLeftFx;
    kFx.StartMultiHit(kRecord.m_ucKind, kRecord.m_usSkillIndex, iAttacker, kRecord.m_kEntries, kRecord.m_iSerial);
}

void CAppShipBase::OnHitEffect(const CAppShipResult& kResult)
{
    ShowHitOf(kResult.m_iAttackerID);
}

void CAppShipBase::ShowHitOf(int32_t iAttackerID)
{
    CAppObjectBase* pkAttacker = CAppObjectRegistry::GetInstance()->GetObject(static_cast<AppObjectID>(iAttackerID));
    CAppCallbackActor* pkCreature = NiCastTo<CAppCallbackActor>(pkAttacker);
    if (!pkCreature)
        return;
    // The effect is created at the node's present position and not attached, so it does not follow
    // the creature. A creature without either node still causes the sound below.
    if (NiNode* pkNode = pkCreature->GetAttachNode(2) ? pkCreature->GetAttachNode(2) : pkCreature->GetAttachNode(4))
        GetShipEffects().CreateEffectAt("ES_Thit003.nif", pkNode->GetWorldTranslate());
    NiNode* pkHead = GetHeadNode();
    const NiVector3 kAt = pkHead ? pkHead->GetWorldTranslate() : (GetNode() ? GetNode()->GetTranslate() : NiVector3());
    GetShipEffects().PlaySound3D("SE_Nhit00.wav", kAt);
}

void CAppShipBase::ShowDamageEffect(const CAppAttackResult& kResult)
{
    ShowHitOf(kResult.GetAttackerID());
}

// Reads into a local record first, so data that cannot be read changes nothing on the ship. The
// handler is virtual, so a derived ship's own version receives the record. The two byte methods
// below work the same way.
bool CAppShipBase::OnShipAttackBytes(const uint8_t* pucData, size_t uiSize)
{
    CAppShipAttackRecord kRecord;
    if (!kRecord.Read(pucData, uiSize))
        return false;
    OnShipAttackRecord(kRecord);
    return true;
}

bool CAppShipBase::OnShipHitBytes(const uint8_t* pucData, size_t uiSize)
{
    CAppShipHitRecord kRecord;
    if (!kRecord.Read(pucData, uiSize))
        return false;
    OnShipHitRecord(kRecord);
    return true;
}

bool CAppShipBase::OnCannonFxBytes(const uint8_t* pucData, size_t uiSize)
{
    CAppShipBroadsideRecord kRecord;
    if (!kRecord.Read(pucData, uiSize))
        return false;
    OnCannonFxRecord(kRecord);
    return true;
}
