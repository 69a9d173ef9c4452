/*
 * Flies a launched model from a start node to a point or to a moving hit node, then applies and
 * shows the attack results it carries. Setting a target stores the end points and path type,
 * solves flight time and velocity, and adds the tail. That has to precede the first Update, which
 * fixes the arrival time once; each position is then computed from elapsed time. On landing,
 * Arrive hands pending results to OnHit, which uses ShowHit and ShowDamage for visible targets;
 * the subclass replaces Arrive and ShowHit.
 */
#include "CAppProjectileEffect.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "AppActorCombatText.h"
#include "AppGameAccessors.h"
#include "CAppAttackEventQueue.h"
#include "CAppAttackResult.h"
#include "CAppCallbackActor.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppEffectManager.h"
#include "CAppObjectCombatServices.h"
#include "CAppObjectEffectServices.h"
#include "CAppObjectOptionServices.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppOceanMonster.h"
#include "CAppTracerEffect.h"
#include "NiMatrix3x3.h"
#include "NiTimeController.h"

namespace
{
constexpr float PI = 3.14159265358979f;
constexpr float HALF_GRAVITY = CAppProjectileEffect::GRAVITY * 0.5f;
// The hit effects at sea: on a ship, on anything else.
constexpr const char* SEA_SHIP_HIT_EFFECT = "ES_Nhit001.nif";
constexpr const char* SEA_HIT_EFFECT = "ES_Nhit000.nif";
constexpr const char* CAMERA_VIBRATION = "CID_CAMERAVIBRATION";
constexpr const char* MONSTER_SCREAM = "Mon_Scream_02.wav";
// A tail fades slowly while it follows and fast once its projectile has landed.
constexpr float TAIL_FLIGHT_FADE = 0.5f;
constexpr float TAIL_STOP_FADE = 0.9f;
constexpr float DEFAULT_TAIL_WIDTH = 8.0f;

// Texts are kept to the record's 512-byte fields.
std::string CutName(const char* pcText)
{
    // A null text becomes an empty one. The limit includes a terminating zero, so a 600-character
    // name keeps 511.
    std::string kText = pcText ? pcText : "";
    if (kText.size() >= CAppProjectileEffect::NAME_LENGTH)
        kText.resize(CAppProjectileEffect::NAME_LENGTH - 1);
    return kText;
}

CAppObjectBase* FindProjectileObject(int32_t iID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return pkRegistry && iID >= 0 ? pkRegistry->GetObject(AppObjectID(iID)) : nullptr;
}

NiVector3 Unit(const NiVector3& kVector)
{
    const float fLength = kVector.Length();
    return fLength > 0.0f ? kVector * (1.0f / fLength) : NiVector3(0.0f, 0.0f, 0.0f);
}
} // namespace

CAppProjectileEffect::CAppProjectileEffect(NiAVObject* pkModel, const char* pcName, CAppAttackEventQueue* pkQueue,
                                           uint32_t uiAttackerID, int32_t iKey, int32_t iIndex, uint8_t)
    : m_spRoot(new NiNode(0)), m_kName(CutName(pcName)), m_pkQueue(pkQueue), m_uiAttackerID(uiAttackerID), m_iKey(iKey),
      m_iIndex(iIndex)
{
    if (pkModel)
        m_spRoot->AddChildNode(pkModel);
}

CAppProjectileEffect::~CAppProjectileEffect()
{
    // The tail was handed the address of m_pkTail and belongs to the effect manager, so it can
    // outlive this object; the link has to be withdrawn before that address goes away.
    if (m_pkTail)
        m_pkTail->SetOwnerLink(nullptr);
    LeaveFiredList();
}

void CAppProjectileEffect::StartShotRoot(NiNode* pkRoot)
{
    if (!pkRoot)
        return;
    const float fNow = CAppObjectWorldServices::Get().GetGlobalTime();
    NiTimeController::StartControllersInTree(pkRoot, fNow);
    pkRoot->RebuildPropertyState();
    pkRoot->RebuildEffectState();
}

void CAppProjectileEffect::Start()
{
    StartShotRoot(m_spRoot);
}

void CAppProjectileEffect::SetResultNames(const char* pcTargetEffect, const char* pcTargetSound,
                                          const char* pcDefaultEffect, const char* pcDefaultSound,
                                          const char* pcTargetNode)
{
    const char* apcNames[5] = {pcTargetEffect, pcTargetSound, pcDefaultEffect, pcDefaultSound, pcTargetNode};
    // A null among the first four names clears that entry, while a null target node name keeps the
    // one set before.
    for (int i = 0; i < 5; i++)
        if (apcNames[i] || i < 4)
            m_akNames[i] = CutName(apcNames[i]);
}

// Both solvers and AttachTail read what is stored here, so this has to come first. Without a start
// node the shot starts on its target, and SolveArcForSpeed then gives a flight time of 0.
void CAppProjectileEffect::Launch(NiAVObject* pkStart, const NiVector3& kTarget, int32_t iType)
{
    m_kTarget = kTarget;
    m_kStart = pkStart ? pkStart->GetWorldTranslate() : kTarget;
    m_kPrevious = m_kPosition = m_kStart;
    m_kDirection = Unit(m_kTarget - m_kStart);
    m_iType = iType;
    m_spRoot->SetTranslate(m_kStart);
}

void CAppProjectileEffect::SetTargetPosition(NiAVObject* pkStart, float fX, float fY, float fZ, float fValue,
                                             const char* pcTracer, int32_t iType, bool bBySpeed)
{
    Launch(pkStart, NiVector3(fX, fY, fZ), iType);
    m_iTargetID = -1;
    m_spTargetNode = nullptr;
    if (bBySpeed)
        SolveArcForSpeed(fValue);
    else
        SolveArcForTime(fValue);
    AttachTail(pcTracer);
}

void CAppProjectileEffect::SetTargetActor(NiAVObject* pkStart, NiAVObject* pkHit, int32_t iTargetID, float fSpeed,
                                          const char* pcTracer, int32_t iType)
{
    // Without a hit node the previously stored point stays the target, and the shot flies there
    // without homing because m_spTargetNode is null.
    Launch(pkStart, pkHit ? pkHit->GetWorldTranslate() : m_kTarget, iType);
    m_iTargetID = iTargetID;
    m_spTargetNode = pkHit;
    SolveArcForSpeed(fSpeed);
    AttachTail(pcTracer);
}

// Solves the launch angle a from z = d*tan(a) - A*(1 + tan(a)^2) with A = g*d^2 / (2*v^2), a
// quadratic in tan(a). For d = 1000, v = 1000 and a level target, A is 250, the discriminant
// 750000 and tan(a) = (1000 - 866) / 500 = 0.268, so the shot leaves at 15 degrees and flies 1000
// / 966 = 1.04 s.
void CAppProjectileEffect::SolveArcForSpeed(float fSpeed)
{
    const float fV = fSpeed > 0.0f ? fSpeed : DEFAULT_SPEED;
    m_fSpeed = fV;
    const NiVector3 kDelta = m_kTarget - m_kStart;
    const float fD = std::sqrt(kDelta.x * kDelta.x + kDelta.y * kDelta.y);
    m_fHorizontal = fD;
    if (m_iType == TYPE_STRAIGHT)
    {
        // A straight shot flies the straight line at its speed; the arc's longer time would carry it past the
        // target.
        m_fFlightTime = kDelta.Length() / fV;
        return;
    }
    if (fD <= 0.0f)
    {
        // Straight above or below: no angle to solve; the shot lands on its second update.
        m_kVelocity = NiVector3(0.0f, 0.0f, 0.0f);
        m_fFlightTime = 0.0f;
        return;
    }
    const float fUx = kDelta.x / fD;
    const float fUy = kDelta.y / fD;
    const float fA = GRAVITY * fD * fD / (2.0f * fV * fV);
    const float fDiscriminant = fD * fD - 4.0f * fA * (fA + kDelta.z);
    // A negative value means that no angle reaches the target at this speed. Level range ends at
    // v^2 / g, which is 2000 units at the default speed of 1000.
    if (fDiscriminant < 0.0f)
    {
        m_fFlightTime = UNREACHABLE_TIME;
        return;
    }
    // The lower of the two angles that reach the target.
    const float fTheta = std::atan((fD - std::sqrt(fDiscriminant)) / (2.0f * fA));
    const float fCos = std::cos(fTheta);
    m_kVelocity = NiVector3(fUx * fV * fCos, fUy * fV * fCos, fV * std::sin(fTheta));
    m_fFlightTime = fD > 1.0f ? fD / (fV * fCos) : 0.0f;
}

// Finds the launch velocity that covers the offset in exactly the given time. For 300 units across
// and 100 up in 2 s, the horizontal speed is 150 and the vertical one 100 / 2 + 250 * 2 = 550;
// after 2 s the height is 550 * 2 - 250 * 4 = 100.
void CAppProjectileEffect::SolveArcForTime(float fTime)
{
    const NiVector3 kDelta = m_kTarget - m_kStart;
    const float fD = std::sqrt(kDelta.x * kDelta.x + kDelta.y * kDelta.y);
    m_fHorizontal = fD;
    if (fTime <= 0.0f)
    {
        // No time to fly: the shot lands on its first update.
        m_fFlightTime = UNREACHABLE_TIME;
        return;
    }
    m_fFlightTime = fTime;
    m_fSpeed = kDelta.Length() / fTime;
    if (fD <= 0.0f)
    {
        // With no horizontal distance the unit direction used below would be 0 / 0, so only the
        // vertical part is solved.
        m_kVelocity = NiVector3(0.0f, 0.0f, kDelta.z / fTime + HALF_GRAVITY * fTime);
        return;
    }
    const float fTheta = std::atan((kDelta.z / fTime + HALF_GRAVITY * fTime) / (fD / fTime));
    const float fCos = std::cos(fTheta);
    const float fS = fD / (fTime * fCos);
    m_kVelocity = NiVector3(kDelta.x / fD * fS * fCos, kDelta.y / fD * fS * fCos, fS * std::sin(fTheta));
}

// Working from the start point each time keeps the path independent of frame length. A type other
// than the two listed gives the world origin.
NiVector3 CAppProjectileEffect::PositionAt(float fT) const
{
    switch (m_iType)
    {
    case TYPE_CURVE:
        return NiVector3(m_kStart.x + m_kVelocity.x * fT, m_kStart.y + m_kVelocity.y * fT,
                         m_kStart.z + m_kVelocity.z * fT - HALF_GRAVITY * fT * fT);
    case TYPE_STRAIGHT:
        return m_kStart + m_kDirection * (m_fSpeed * fT);
    default:
        return NiVector3(0.0f, 0.0f, 0.0f);
    }
}

// Needs the flight time from a solver. A tail already attached is kept, so a second call adds
// nothing, and a configured tracer length below 2 turns tails off.
void CAppProjectileEffect::AttachTail(const char* pcTracer)
{
    // A shot that lands at once leaves no tail.
    if (!pcTracer || !pcTracer[0] || m_pkTail || m_fFlightTime <= 0.0f)
        return;
    const int32_t iLength = CAppObjectOptionServices::Get().GetProjectileTracerLength();
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    if (iLength < 2 || !pkEffects)
        return;
    const float fWidth = CAppObjectOptionServices::Get().GetProjectileTracerWidth();
    auto* pkTail = new CAppProjectileTail(m_spRoot, &TracerIndexList::GetShared(), pcTracer, iLength,
                                          fWidth > 0.0f ? fWidth : DEFAULT_TAIL_WIDTH);
    pkTail->SetEndTime(CAppObjectWorldServices::Get().GetGlobalTime() + m_fFlightTime);
    pkTail->SetFadeRate(TAIL_FLIGHT_FADE);
    pkTail->SetDirection(m_kDirection.x, m_kDirection.y, m_kDirection.z);
    m_pkTail = pkTail;
    pkTail->SetOwnerLink(&m_pkTail);
    pkEffects->AddTracerEffect(pkTail);
}

void CAppProjectileEffect::StopTail()
{
    if (!m_pkTail)
        return;
    m_pkTail->SetFadeRate(TAIL_STOP_FADE);
    m_pkTail->SetStopped(true);
}

void CAppProjectileEffect::AddAttackResult(CAppAttackResult* pkResult)
{
    // Takes ownership. Results wait here until OnHit; those still waiting when the effect is
    // deleted are freed without being applied.
    if (pkResult)
        m_kResults.emplace_back(pkResult);
}

bool CAppProjectileEffect::Update(float fTime, float /*fDeltaTime*/)
{
    if (m_uiAttackerID == 0xFFFFFFFFu)
        return false;
    // The clock starts with the first Update, not with the launch. A flight time of 0 makes the
    // arrival equal to this fTime, so the shot is placed once at its start and lands on a later
    // call; UNREACHABLE_TIME puts the arrival in the past, so it lands in this one.
    if (!m_bStarted)
    {
        m_bStarted = true;
        m_fStartTime = fTime;
        m_fArrival = fTime + m_fFlightTime;
        m_fEndTime = m_bEnds ? m_fArrival + END_DELAY : FLT_MAX;
    }
    NiVector3 kPosition = PositionAt(fTime - m_fStartTime);

    if (m_spTargetNode)
    {
        // The id is looked up each frame because the node reference keeps the node alive, not the
        // target object. Results are still applied when the target is gone.
        if (!FindProjectileObject(m_iTargetID))
        {
            StopTail();
            m_kPosition = kPosition;
            if (!m_kResults.empty())
                OnHit(kPosition);
            return false;
        }
        // A target that moved away bends the flight so that the shot lands on it at the arrival time.
        const NiVector3 kShift = m_spTargetNode->GetWorldTranslate() - m_kTarget;
        if (kShift.Length() > HOMING_DISTANCE)
        {
            if (!m_bHoming)
            {
                m_bHoming = true;
                m_fHomingStart = fTime;
            }
            // A target that first strays at or after the arrival time leaves no time to blend
            // over, and the division below would have a zero or negative span.
            if (m_fHomingStart < m_fArrival)
            {
                // The share of the shift grows from 0 when homing starts to 1 at arrival. Starting
                // at 1.0 s with arrival at 2.0 s, a target 80 units off moves the shot by 40 units
                // at 1.5 s and by all 80 at 2.0 s.
                const float fW = std::clamp((fTime - m_fHomingStart) / (m_fArrival - m_fHomingStart), 0.0f, 1.0f);
                kPosition = kPosition + kShift * fW;
            }
        }
    }

    if (fTime > m_fArrival)
    {
        m_kPosition = kPosition;
        m_spRoot->SetTranslate(kPosition);
        Arrive(kPosition);
        return false;
    }
    if (fTime > m_fEndTime)
        return false;

    // Face compares the new position with m_kPrevious, so it must run before that is overwritten.
    Face(kPosition);
    m_spRoot->SetTranslate(kPosition);
    m_kPrevious = m_kPosition = kPosition;
    m_spRoot->Update(fTime, true);
    return true;
}

void CAppProjectileEffect::Face(const NiVector3& kPosition)
{
    NiVector3 kDirection = kPosition - m_kPrevious;
    // On the first frame the shot still stands at its start, so the direction to the target is
    // used instead.
    if (kDirection.Length() == 0.0f)
        kDirection = m_kTarget - kPosition;
    float fYaw = 0.0f;
    float fPitch = 0.0f;
    YawPitch(kDirection, fYaw, fPitch);
    NiMatrix3x3 kRotation;
    if (CAppObjectWorldServices::Get().IsSeaWorldStage())
        kRotation.FromEulerAnglesXYZ(-PI * 0.5f, fYaw, -fPitch);
    else
        kRotation.FromEulerAnglesXYZ(fPitch, 0.0f, fYaw);
    m_spRoot->SetRotate(kRotation);
}

NiMatrix3x3 CAppProjectileEffect::LevelHeading(const NiVector3& kDirection)
{
    float fYaw = 0.0f;
    float fPitch = 0.0f;
    YawPitch(kDirection, fYaw, fPitch);
    NiMatrix3x3 kHeading;
    NiMatrix3x3 kUpright;
    kHeading.MakeZRotation(fYaw);
    kUpright.MakeXRotation(-PI * 0.5f);
    return kHeading * kUpright;
}

CAppObjectBase* CAppProjectileEffect::FindObject(int32_t iID)
{
    return FindProjectileObject(iID);
}

// Yaw is measured from +y toward +x and then turned by half a circle: a flight along +y gives 0 -
// pi = -pi, along +x pi/2 - pi = -pi/2, along -x -pi/2 + pi = pi/2. Climbing gives a negative
// pitch, -pi/2 straight up.
void CAppProjectileEffect::YawPitch(const NiVector3& kVector, float& fYaw, float& fPitch)
{
    const NiVector3 kDirection = Unit(kVector);
    fPitch = -std::asin(std::clamp(kDirection.z, -1.0f, 1.0f));
    const NiVector3 kFlat = Unit(NiVector3(kDirection.x, kDirection.y, 0.0f));
    fYaw = std::atan2(kFlat.x, kFlat.y);
    fYaw = fYaw < 0.0f ? fYaw + PI : fYaw - PI;
}

void CAppProjectileEffect::Arrive(const NiVector3& kPosition)
{
    StopTail();
    if (!m_kResults.empty())
        OnHit(kPosition);
    else
    {
        if (!m_akNames[2].empty())
            CAppObjectEffectServices::Get().CreateEffectAt(m_akNames[2].c_str(), kPosition.x, kPosition.y, kPosition.z,
                                                           0);
        if (!m_akNames[3].empty())
            CAppObjectWorldServices::Get().PlaySoundAt(m_akNames[3].c_str(), kPosition);
    }
    LeaveFiredList();
}

void CAppProjectileEffect::OnHit(const NiVector3& kPosition)
{
    const bool bSea = CAppObjectWorldServices::Get().IsSeaWorldStage();
    std::vector<std::unique_ptr<CAppAttackResult>> kResults;
    // The list is emptied before the loop, so a result added while hits are applied goes to
    // m_kResults and cannot upset the iteration. The results taken are freed when this method
    // ends.
    kResults.swap(m_kResults);
    for (const std::unique_ptr<CAppAttackResult>& spResult : kResults)
    {
        CAppObjectCombatServices::Get().ApplyAttackResult(*spResult);
        // Results whose target is gone or hidden show nothing.
        CAppObjectBase* pkTarget = FindProjectileObject(spResult->GetTargetID());
        if (pkTarget && pkTarget->GetNode() && !pkTarget->GetNode()->GetAppCulled() &&
            ShowHit(*pkTarget, kPosition, bSea) && spResult->GetDamage() > 0)
            ShowDamage(*pkTarget, *spResult, bSea);
    }
}

bool CAppProjectileEffect::ShowHit(CAppObjectBase& kTarget, const NiVector3& kPosition, bool bSea)
{
    // A ship is hit at its damage node nearest to the shot, an actor at the hit node it was aimed at.
    NiAVObject* pkNode = CAppObjectCombatServices::Get().GetShipHitNode(&kTarget, &kPosition);
    const bool bShip = pkNode != nullptr;
    if (!pkNode)
        if (auto* pkActor = NiCastTo<CAppCallbackActor>(&kTarget))
            pkNode = m_spTargetNode ? m_spTargetNode.Get() : pkActor->GetAttachNode(2);
    if (!pkNode)
        return false;
    const NiVector3 kAt = pkNode->GetWorldTranslate();
    // At sea the fixed effect names replace the one given to SetResultNames, while the sound still
    // comes from there.
    const char* pcEffect = bSea ? (bShip ? SEA_SHIP_HIT_EFFECT : SEA_HIT_EFFECT) : m_akNames[0].c_str();
    if (pcEffect[0])
        CAppObjectEffectServices::Get().CreateEffectAt(pcEffect, kAt.x, kAt.y, kAt.z, 0);
    if (!m_akNames[1].empty())
        CAppObjectWorldServices::Get().PlaySoundAt(m_akNames[1].c_str(), kAt);
    return true;
}

void CAppProjectileEffect::ShowDamage(CAppObjectBase& kTarget, const CAppAttackResult& kResult, bool bSea)
{
    NiVector3 kForward(0.0f, 0.0f, 0.0f);
    if (CAppObjectCombatServices::Get().GetShipForward(&kTarget, kForward))
    {
        // The side the shot came from: the vertical part of forward x (ship - start).
        const NiVector3 kFrom = kTarget.GetNode()->GetWorldTranslate() - m_kStart;
        // With forward (0, 1), the ship at the origin and the shot started at (100, 0), kFrom is
        // (-100, 0) and fSide is 0 * 0 - 1 * (-100) = 100, so the ship is rocked with -1. A start
        // at (-100, 0) gives 1.
        const float fSide = kForward.x * kFrom.y - kForward.y * kFrom.x;
        CAppObjectCombatServices::Get().RockShip(&kTarget, fSide >= 0.0f ? -1.0f : 1.0f);
    }
    // Rocking applies to any damaging hit on a ship; what follows is for result 1 alone.
    if (kResult.GetResult() != 1)
        return;
    ShowActorFontEffect(&kTarget, 0, bSea);
    if (&kTarget == GetAvatar() && GetAvatarShip())
    {
        CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
        CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstancePointer();
        if (CAppCommandBase* pkCommand = pkCommands && pkQueue ? pkCommands->CreateCommand(CAMERA_VIBRATION) : nullptr)
            pkQueue->Post(0, pkCommand);
    }
    if (NiIsKindOf(CAppOceanMonster::ms_kTypeRecord, &kTarget))
        CAppObjectWorldServices::Get().PlaySoundAt(MONSTER_SCREAM, kTarget.GetNode()->GetWorldTranslate());
}

CAppAttachedHitProjectileEffect::CAppAttachedHitProjectileEffect(NiAVObject* pkModel, const char* pcName,
                                                                 CAppAttackEventQueue* pkQueue, uint32_t uiAttackerID,
                                                                 int32_t iKey, int32_t iIndex, uint8_t ucEffectFlag)
    : CAppProjectileEffect(pkModel, pcName, pkQueue, uiAttackerID, iKey, iIndex, ucEffectFlag)
{
    m_bEnds = false;
}

void CAppAttachedHitProjectileEffect::Arrive(const NiVector3& kPosition)
{
    // The fired list is left when the effect is deleted, right after this.
    StopTail();
    if (!m_kResults.empty())
        OnHit(kPosition);
    // Unlike in the base class, the default sound and effect come in addition to the results. They
    // use the point stored at launch, so homing toward a moved target does not shift them.
    if (!m_akNames[3].empty())
        CAppObjectWorldServices::Get().PlaySoundAt(m_akNames[3].c_str(), m_kTarget);
    if (!m_akNames[2].empty())
        CAppObjectEffectServices::Get().CreateEffectAt(m_akNames[2].c_str(), m_kTarget.x, m_kTarget.y, m_kTarget.z, 0);
}

// Tries the named node first. Ashore the only other choice is the actor's attach node 2; at sea
// the head/top counterpart, the ship's hit node and attach node 2 follow in that order. Null when
// none is found. The target must have a node, which OnHit has checked.
NiAVObject* CAppAttachedHitProjectileEffect::FindHitNode(CAppObjectBase& kTarget, bool bSea) const
{
    NiNode* pkRoot = kTarget.GetNode();
    const std::string& kDummy = m_akNames[4];
    NiAVObject* pkNode = kDummy.empty() ? nullptr : pkRoot->FindObjectNamed(kDummy.c_str());
    auto* pkActor = NiCastTo<CAppCallbackActor>(&kTarget);
    if (pkNode)
        return pkNode;
    if (!bSea)
        return pkActor ? pkActor->GetAttachNode(2) : nullptr;
    // At sea a ship's "head" and "top" stand in for each other.
    if (kDummy == "head" || kDummy == "top")
        pkNode = pkRoot->FindObjectNamed(kDummy == "head" ? "top" : "head");
    if (!pkNode)
        pkNode = CAppObjectCombatServices::Get().GetShipHitNode(&kTarget, nullptr);
    if (!pkNode && pkActor)
        pkNode = pkActor->GetAttachNode(2);
    return pkNode;
}

bool CAppAttachedHitProjectileEffect::ShowHit(CAppObjectBase& kTarget, const NiVector3& kPosition, bool bSea)
{
    if (!m_akNames[1].empty())
        CAppObjectWorldServices::Get().PlaySoundAt(m_akNames[1].c_str(), kPosition);
    if (NiAVObject* pkNode = FindHitNode(kTarget, bSea); pkNode && !m_akNames[0].empty())
        CAppObjectEffectServices::Get().CreateEffectOnNode(m_akNames[0].c_str(), pkNode, kTarget.GetObjectID());
    // True even without a hit node, so OnHit goes on to ShowDamage for a damaging result.
    return true;
}

// Takes effect once, because the flag is lowered before the removal. The base Arrive calls it on
// landing, and the destructor covers shots that ended another way, such as by losing their target.
void CAppProjectileEffect::LeaveFiredList()
{
    if (!m_bFired)
        return;
    m_bFired = false;
    // Only a queue its attacker still holds is touched.
    auto* pkAttacker = NiCastTo<CAppCallbackActor>(FindProjectileObject(int32_t(m_uiAttackerID)));
    if (pkAttacker && &pkAttacker->GetAttackEvents() == m_pkQueue)
        m_pkQueue->RemoveFired(m_iKey, m_iIndex);
}
