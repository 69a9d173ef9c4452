/*
 * Turns the local player's commands into moves, attacks, looting and skill casts. MoveToPosition
 * and RequestAction act at once when the action state allows it, and in several busy states leave
 * a reservation instead. ExecuteAction checks range through IsInActionRange or CanCastSkill, then
 * either stops and acts through ActOnTarget or StartSkill, or walks closer with MoveTo. After a
 * skill motion, ResumeReservedAttack decides whether an attack is reserved to follow. The
 * remaining overrides mostly run the base behaviour and keep the HUD or skill window in step.
 */
#include "CAppAvatarActor.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "CAppLandMoveAgent.h"
#include "CAppObjectEquipmentServices.h"
#include "CAppObjectFishingServices.h"
#include "CAppObjectHudServices.h"
#include "CAppObjectInputServices.h"
#include "CAppObjectLootServices.h"
#include "CAppObjectNpcServices.h"
#include "CAppObjectOptionServices.h"
#include "CAppObjectReservationServices.h"
#include "CAppObjectResourceServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectSkillWindowServices.h"
#include "CAppObjectTargetServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppPathEngine.h"
#include "CAppPickManager.h"
#include "NiNode.h"
#include "NiRayPicker.h"
#include "PathFinding.h"

namespace
{
// Both ends of the sight ray are raised by this height, so it does not start and end at the nodes'
// origins.
constexpr float SIGHT_LIFT = 200.0f;

// One matching letter is enough: "MOP" accepts a row that has M, O or P. A null row has no
// letters.
bool HasLetter(const CAppSkillRow* pkRow, const char* pcLetters)
{
    return pkRow && std::strpbrk(pkRow->m_acTypeLetters, pcLetters) != nullptr;
}
} // namespace

CAppAvatarActor::CAppAvatarActor(AppObjectID uiObjectID) : CAppUserActor(uiObjectID) {}

CAppAvatarActor::~CAppAvatarActor()
{
    // The shared buff list is not a member of this actor, so its link to the actor must be cut
    // before the actor is gone.
    if (CAppActorBuffList* pkShared = CAppObjectHudServices::Get().GetAvatarBuffList())
        pkShared->ForgetOwner(this);
}

CAppActorBuffList& CAppAvatarActor::GetBuffList()
{
    // The list is asked for on each call, so the actor's own list serves whenever the HUD has none
    // to offer.
    CAppActorBuffList* pkShared = CAppObjectHudServices::Get().GetAvatarBuffList();
    return pkShared ? *pkShared : CAppUserActor::GetBuffList();
}

bool CAppAvatarActor::MoveToPosition(const NiVector3& kPosition)
{
    // A new move order replaces whatever was reserved, even if the state below then refuses the
    // move.
    CAppObjectReservationServices::Get().ReservationClear();
    switch (GetActionState())
    {
    case 0:
    case 7:
    case 16:
        // While a skill is selected the order does not start a walk. An armed skill is merely
        // disarmed and the walk goes ahead.
        if (CAppObjectSkillWindowServices::Get().SkillWindowHasSelectedSkill())
            return false;
        if (CAppObjectSkillWindowServices::Get().SkillWindowHasArmedSkill())
            CAppObjectSkillWindowServices::Get().SkillWindowDisarmSkill();
        return MoveTo(kPosition);
    case 1:
    case 11:
        return MoveTo(kPosition);
    case 2:
    case 3:
        // These states cannot be interrupted by a walk, so the point is stored and false tells the
        // caller that no move has started.
        CAppObjectReservationServices::Get().ReservationReservePosition(kPosition);
        if (CAppObjectSkillWindowServices::Get().SkillWindowHasArmedSkill())
            CAppObjectSkillWindowServices::Get().SkillWindowDisarmSkill();
        return false;
    case 5:
    case 6:
        CAppObjectReservationServices::Get().ReservationReservePosition(kPosition);
        return false;
    case 12:
        // State 12 gives up the running cast for the move, but the walk itself is still only
        // reserved.
        CAppObjectSkillWindowServices::Get().SkillWindowCancelCasting();
        CAppObjectReservationServices::Get().ReservationReservePosition(kPosition);
        if (CAppObjectSkillWindowServices::Get().SkillWindowHasArmedSkill())
            CAppObjectSkillWindowServices::Get().SkillWindowDisarmSkill();
        return false;
    default:
        return false;
    }
}

// Starts a walk only after every local check has passed and RequestMove has accepted it. A refused
// request therefore leaves the actor and the stored start and destination as they were.
bool CAppAvatarActor::MoveTo(const NiVector3& kPosition)
{
    NiNode* pkNode = GetNode();
    if (!GetLandAgent() || !pkNode)
        return false;
    if (TestFlags(OBJ_STATE_PVP_B))
    {
        CAppObjectReservationServices::Get().ReservationClear();
        return false;
    }
    const int32_t iState = GetActionState();
    if (iState == 2 || iState == 3 || iState == 6 || iState == 16)
        return false;
    float fSpeed = static_cast<float>(CAppObjectHudServices::Get().GetAvatarStat(30));
    // The speed is tested before Shift replaces it with WALK_SPEED, so an actor whose speed stat
    // is 1 or less cannot walk slowly either.
    if (fSpeed <= 1.0f)
        return false;
    uint8_t ucRun = 1;
    if (CAppObjectInputServices::Get().IsShiftDown())
    {
        ucRun = 0;
        fSpeed = WALK_SPEED;
    }
    const NiVector3 kFrom = pkNode->GetTranslate();
    if (!CAppObjectReservationServices::Get().RequestMove(kFrom, kPosition, ucRun))
        return false;
    m_kMoveStart = kFrom;
    m_kMoveDest = kPosition;
    // The local move the move command makes: the agent walks there at once and the state follows.
    CAppUserActor::MoveFromTo(m_kMoveStart, m_kMoveDest, fSpeed, ucRun, 0);
    return true;
}

void CAppAvatarActor::StopMoving()
{
    NiNode* pkNode = GetNode();
    // Only state 1 needs stopping. In other states nothing is sent, so callers may call this
    // before each action without checking first.
    if (GetActionState() != 1 || !pkNode)
        return;
    // The stop point and the stop request both use the node's current position, so the local stop
    // and the requested one agree.
    SetStopPoint(pkNode->GetTranslate());
    if (GetMoveAgent())
        GetMoveAgent()->Stop();
    StopMove();
    CAppObjectReservationServices::Get().RequestStop(pkNode->GetTranslate());
}

bool CAppAvatarActor::RequestAction(CAppObjectBase* pkTarget, int32_t iKind, int32_t iSkill, float fX, float fY,
                                    float fZ)
{
    if (iSkill >= 0)
    {
        const CAppSkillRow* pkRow = CAppObjectResourceServices::Get().FindSkillRow(iKind, iSkill);
        // The fishing skill is caught before any reservation is made. It works as a switch and
        // needs no target, range or walk.
        if (pkRow && std::memcmp(pkRow->m_acCode, FISHING_SKILL, 9) == 0)
        {
            CAppObjectFishingServices::Get().ToggleFishing();
            return false;
        }
    }
    switch (GetActionState())
    {
    case 0:
    case 1:
    case 7:
    case 11:
        // The action is reserved even though it is tried at once. If ExecuteAction only starts a
        // walk towards the target, the wish is still on record. Id 0xFFFFFFFF stands for no
        // target.
        CAppObjectReservationServices::Get().ReservationReserve(iKind, pkTarget ? pkTarget->GetObjectID() : 0xFFFFFFFFu,
                                                                iSkill, fX, fY, fZ);
        return ExecuteAction(pkTarget, iKind, iSkill, fX, fY, fZ, 1);
    case 2:
    case 3:
    case 5:
    case 6:
        // The actor is busy in these states, so the action is stored without being tried.
        CAppObjectReservationServices::Get().ReservationReserve(iKind, pkTarget ? pkTarget->GetObjectID() : 0xFFFFFFFFu,
                                                                iSkill, fX, fY, fZ);
        return false;
    default:
        return false;
    }
}

// Kinds 0, 1 and 11 act on an object and kinds 2 to 5 cast a skill; others fail. A case returns
// when it has acted or must give up. Leaving the switch by break means the range or sight check
// failed, and the code below tries to walk closer. The range checks fill fReach, which later sets
// how far from the target the walk ends.
bool CAppAvatarActor::ExecuteAction(CAppObjectBase* pkTarget, int32_t iKind, int32_t iSkill, float fX, float fY,
                                    float fZ, uint8_t ucApproach)
{
    SetServerMoveByte(0);
    if (IsStunned() || CannotAct() || IsSeated() || !GetLandAgent())
        return false;
    if (TestFlags(OBJ_STATE_PVP_B))
    {
        // Under this flag the request is dropped and reported as done, without any action.
        CAppObjectReservationServices::Get().ReservationClear();
        return true;
    }
    float fReach = -1.0f;
    switch (iKind)
    {
    case 0:
    case 1:
    case 11:
        if (!pkTarget)
        {
            CAppObjectReservationServices::Get().ReservationClear();
            return true;
        }
        // A running cast is left alone: the call reports true but keeps the reservation.
        if (CAppObjectSkillWindowServices::Get().SkillWindowIsCasting())
            return true;
        // A basic action ends any area aiming, so the cursor and targeting mode do not linger from
        // a skill.
        CAppObjectSkillWindowServices::Get().SetAreaSkillTargeting(false);
        CAppObjectSkillWindowServices::Get().SetPlainCursor();
        if (IsInActionRange(pkTarget, fReach))
        {
            // The walk is stopped first, so the action starts from the position that was just
            // found to be in range.
            StopMoving();
            ActOnTarget(pkTarget);
            return true;
        }
        break;
    case 2:
    case 3:
    case 4:
    case 5:
    {
        const CAppSkillRow* pkRow =
            iSkill >= 0 ? CAppObjectResourceServices::Get().FindSkillRow(iKind, iSkill) : nullptr;
        if (!pkRow)
            return false;
        // ClampDashAim rewrites the aim point in place, so the range check and StartSkill below
        // both use the corrected point. Without a selected skill the point is left as given.
        if (std::memcmp(pkRow->m_acCode, DASH_SKILL, 9) == 0 &&
            CAppObjectSkillWindowServices::Get().SkillWindowHasSelectedSkill() && !ClampDashAim(*pkRow, fX, fY, fZ))
            return false;
        // Only target kinds 3 and 4 can go ahead without a target object; for others the request
        // ends here.
        if (!pkTarget && pkRow->m_iTargetKind != 3 && pkRow->m_iTargetKind != 4)
        {
            CAppObjectReservationServices::Get().ReservationClear();
            return true;
        }
        // Skills of target kind 0 are refused on merchants, guards and citizens before range
        // matters, so the actor does not walk up to them in vain.
        if (pkTarget && pkRow->m_iTargetKind == 0 &&
            (pkTarget->IsObjectType(obj_tbl_merchant) || pkTarget->IsObjectType(obj_tbl_guard) ||
             pkTarget->IsObjectType(obj_tbl_citizen)))
        {
            CAppObjectReservationServices::Get().ReservationClear();
            return false;
        }
        if (CanCastSkill(pkTarget, pkRow, fReach, fX, fY, fZ))
        {
            StopMoving();
            StartSkill(pkTarget, iSkill, pkRow, fX, fY, fZ);
            return true;
        }
        break;
    }
    default:
        return false;
    }
    // This test concerns only the approach, since a target in range was dealt with above. Kind 11
    // is exempt and may still walk to a dead target.
    if (pkTarget && iKind != 11 && IsDead(pkTarget))
    {
        CAppObjectReservationServices::Get().ReservationClear();
        return false;
    }
    // With ucApproach 0 the caller wants the action only if it is possible from here.
    if (!ucApproach)
        return false;
    // Walking into range needs somewhere to walk to: without a target or a ground position the request fails.
    if (!pkTarget && fX == FLT_MAX)
        return false;
    // A target with a node sets the destination; the given coordinates count only without one.
    NiVector3 kDestination =
        pkTarget && pkTarget->GetNode() ? pkTarget->GetNode()->GetTranslate() : NiVector3(fX, fY, fZ);
    // For a ground point the currently selected target's id is remembered instead.
    const uint32_t uiTargetID = pkTarget ? pkTarget->GetObjectID() : CAppObjectTargetServices::Get().GetTargetId();
    FacePoint(kDestination);
    IPFPath* pkPath = FindPathTo(kDestination);
    if (!pkPath)
        return false;
    // The route is already shorter than the reach, so no walk is started. The path must be
    // released on this way out too.
    if (static_cast<float>(pkPath->GetLength()) < fReach)
    {
        pkPath->Release();
        return true;
    }
    // Stop the reach short of the end: on the last segment when it is longer than the reach, else at its start.
    const int32_t iSize = pkPath->GetSize();
    // Both points are copied before the path is released. A path of one point uses it twice, which
    // gives a last segment of length 0.
    const PFPosition kLast = pkPath->GetPosition(iSize - 1);
    const PFPosition kBefore = pkPath->GetPosition(iSize >= 2 ? iSize - 2 : 0);
    pkPath->Release();
    const NiVector3 kEnd(float(kLast.x), float(kLast.y), 0.0f);
    const NiVector3 kPrevious(float(kBefore.x), float(kBefore.y), 0.0f);
    NiVector3 kSegment = kEnd - kPrevious;
    const float fSegment = kSegment.Length();
    // With a reach of 150, a last segment from x 0 to x 1000 ends the walk at x 850. If that
    // segment is only 100 long, the walk ends at its start instead.
    if (fReach > 0.0f && fSegment > fReach)
        kDestination = kEnd - kSegment * (fReach / fSegment);
    else
        kDestination = kPrevious;
    // The segment was computed with z 0, so the height has to be looked up again for the final
    // point.
    if (CAppPathEngine* pkEngine = CAppPathEngine::GetInstance())
        kDestination.z = pkEngine->GetHeight(kDestination);
    MoveTo(kDestination);
    // ResumeReservedAttack later checks this pending id. False is returned because the action
    // itself has not happened yet.
    CAppObjectReservationServices::Get().ReservationSetPendingObject(1, uiTargetID);
    return false;
}

// Moves a dash aim to a point the actor can reach and writes it back through the references. The
// distance is capped, the path engine finds a valid point along the direction, and a downward ray
// settles the height. If the agent, engine or node is missing, it returns false and leaves the
// coordinates unchanged.
bool CAppAvatarActor::ClampDashAim(const CAppSkillRow& kRow, float& fX, float& fY, float& fZ) const
{
    CAppLandMoveAgent* pkLand = GetLandAgent();
    CAppPathEngine* pkEngine = CAppPathEngine::GetInstance();
    NiNode* pkNode = GetNode();
    if (!pkLand || !pkLand->GetMeshAgent() || !pkEngine || !pkNode)
        return false;
    const NiVector3 kFrom = pkNode->GetTranslate();
    NiVector3 kDirection = NiVector3(fX, fY, fZ) - kFrom;
    // The skill's range caps the dash: with range 600, an aim 1000 away is cut to 600, while one
    // 300 away stays at 300.
    const float fDistance = std::fmin(kDirection.Length(), kRow.m_fRange);
    // An aim exactly on the actor has no direction, and this check avoids dividing by zero.
    if (kDirection.Length() > 0.0f)
        kDirection = kDirection * (1.0f / kDirection.Length());
    NiVector3 kAim =
        pkEngine->FindValidPointAlong(pkLand->GetMeshAgent(), kFrom, kDirection.x, kDirection.y, fDistance);
    const float fGround = CAppLandMoveAgent::GroundHeightAt(kAim.x, kAim.y, kAim.z + 400.0f);
    // Ground more than 400 units above or below the point is taken as another level, and the path
    // engine's height is kept.
    if (std::fabs(fGround - kAim.z) <= 400.0f)
        kAim.z = fGround;
    // The aim stands on the navigation group's surface right under it.
    CAppPickManager* pkPick = CAppPickManager::GetInstance();
    NiNode* pkGroup = CAppObjectResourceServices::Get().GetSceneGroupNode(9);
    const NiRayPickHit* pkHit = nullptr;
    if (pkPick && pkGroup)
    {
        pkPick->ClearResults();
        pkPick->SetRoot(pkGroup);
        // The ray starts 500 units above the aim and points straight down, so it can meet a
        // surface somewhat higher than the estimate.
        pkHit = pkPick->PickRay(kAim + NiVector3(0.0f, 0.0f, 500.0f), NiVector3(0.0f, 0.0f, -1.0f), false);
    }
    // Without a surface hit the aim falls back to the actor's own position, and the method still
    // returns true.
    kAim = pkHit ? pkHit->m_kPoint : kFrom;
    if (pkPick)
    {
        // The hit point has been copied by now, so the results can be cleared. Resetting the root
        // keeps this group from affecting the picker's next user.
        pkPick->ClearResults();
        pkPick->SetRoot(nullptr);
    }
    fX = kAim.x;
    fY = kAim.y;
    fZ = kAim.z;
    return true;
}

// Casts a ray from this actor to the target against scene groups 0 to 2, stopping at the first
// group that blocks. If the picker or a node is missing, or both positions coincide, the view
// counts as free.
bool CAppAvatarActor::IsLineOfSightBlocked(const CAppObjectBase* pkTarget, float fDistance) const
{
    CAppPickManager* pkPick = CAppPickManager::GetInstance();
    if (!pkPick || !GetNode() || !pkTarget->GetNode())
        return false;
    const NiVector3 kFrom = GetNode()->GetTranslate() + NiVector3(0.0f, 0.0f, SIGHT_LIFT);
    NiVector3 kDirection = pkTarget->GetNode()->GetTranslate() + NiVector3(0.0f, 0.0f, SIGHT_LIFT) - kFrom;
    const float fLength = kDirection.Length();
    if (fLength <= 0.0f)
        return false;
    kDirection = kDirection * (1.0f / fLength);
    bool bBlocked = false;
    for (int32_t iGroup = 0; iGroup < 3 && !bBlocked; ++iGroup)
    {
        NiNode* pkGroup = CAppObjectResourceServices::Get().GetSceneGroupNode(iGroup);
        if (!pkGroup)
            continue;
        pkPick->ClearResults();
        pkPick->SetRoot(pkGroup);
        const NiRayPickHit* pkHit = pkPick->PickRay(kFrom, kDirection, false);
        // Only a hit in front of the target blocks. At a distance of 800, a wall at 500 blocks the
        // view and one at 900 does not.
        bBlocked = pkHit && pkHit->m_fDistance > 0.0f && pkHit->m_fDistance < fDistance;
    }
    pkPick->ClearResults();
    pkPick->SetRoot(nullptr);
    return bBlocked;
}

// Tells whether the actor can act on the target from here. fReach is set for the caller as the
// distance at which a walk should end, while fThreshold is the limit tested now. For weapons the
// threshold is 50 larger, so an actor that stopped at its reach still passes if the target shifts
// a little.
bool CAppAvatarActor::IsInActionRange(CAppObjectBase* pkTarget, float& fReach)
{
    fReach = 10.0f;
    if (!pkTarget || pkTarget->GetObjectTableType() > 9)
        return false;
    // The value -1 means that no distance is known, and the final test refuses it.
    float fDistance = -1.0f;
    float fThreshold = 10.0f;
    switch (pkTarget->GetObjectTableType())
    {
    case obj_tbl_player:
    case obj_tbl_monster:
    case obj_tbl_pet:
    case obj_tbl_gwobject:
    {
        // The object marked for looting must be approached to 50 units, whatever weapon is worn.
        if (pkTarget == m_pkPendingLoot)
        {
            fDistance = PathDistance(pkTarget, this);
            fReach = 50.0f;
            fThreshold = 50.0f;
            break;
        }
        const int32_t iWeapon = CAppObjectEquipmentServices::Get().GetEquippedWeaponKind();
        // These weapon kinds measure a straight line and need a free view. With stat 20 at 800,
        // the reach is 800 and targets up to 850 are accepted.
        if (iWeapon == 4 || iWeapon == 5 || iWeapon == 7)
        {
            fReach = static_cast<float>(CAppObjectHudServices::Get().GetAvatarStat(20));
            fDistance = Distance3D(pkTarget, this);
            if (fDistance == -1.0f || fDistance > fReach + 50.0f)
                return false;
            if (IsLineOfSightBlocked(pkTarget, fDistance))
                return false;
            fThreshold = fReach + 50.0f;
        }
        else if (iWeapon >= -1 && iWeapon <= 6)
        {
            const CAppActorBase* pkActor = NiIsKindOf(CAppActorBase::ms_kTypeRecord, pkTarget)
                                               ? static_cast<const CAppActorBase*>(pkTarget)
                                               : nullptr;
            const int32_t iRadii = GetCollisionRadius() + (pkActor ? pkActor->GetCollisionRadius() : 0);
            // Half of both radii is added to stat 14. With a stat of 100 and radii of 40 and 60,
            // the reach is 150 and the limit 200, measured along the path.
            fReach = static_cast<float>(CAppObjectHudServices::Get().GetAvatarStat(14) + iRadii / 2);
            fDistance = PathDistance(pkTarget, this);
            fThreshold = fReach + 50.0f;
        }
        else
            fDistance = PathDistance(pkTarget, this);
        break;
    }
    case obj_tbl_merchant:
    case obj_tbl_guard:
    case obj_tbl_citizen:
        fDistance = PathDistance(pkTarget, this);
        // Talking works from 300 units, but fReach stays 10, so a walk that is needed heads much
        // closer.
        fThreshold = 300.0f;
        break;
    case obj_tbl_dropitem:
    case obj_tbl_lootitem:
    {
        fReach = 150.0f;
        fThreshold = 150.0f;
        // Without both nodes the distance stays -1, and the item counts as out of range.
        if (!GetNode() || !pkTarget->GetNode())
            break;
        fDistance = (pkTarget->GetNode()->GetTranslate() - GetNode()->GetTranslate()).Length();
        // An item in a straight, free line on the ground mesh is reachable at once.
        CAppLandMoveAgent* pkLand = GetLandAgent();
        CAppPathEngine* pkEngine = CAppPathEngine::GetInstance();
        if (pkLand && pkEngine && pkEngine->IsLineFree(pkLand->GetMeshAgent(), pkTarget->GetNode()->GetTranslate()))
            return true;
        break;
    }
    default:
        return false;
    }
    return fDistance != -1.0f && fDistance <= fThreshold;
}

// Decides whether the skill can be cast from here. The shortcuts for ground and self skills return
// before fReach is written, so the caller's value stays as it was.
bool CAppAvatarActor::CanCastSkill(CAppObjectBase* pkTarget, const CAppSkillRow* pkRow, float& fReach, float fX,
                                   float fY, float fZ)
{
    CAppObjectSkillWindowServices& kSkills = CAppObjectSkillWindowServices::Get();
    // A ground or self skill used without a selected skill (no point or target was picked for it) goes at once.
    if (pkRow && (pkRow->m_iTargetKind == 3 || pkRow->m_iTargetKind == 4) && !kSkills.SkillWindowHasSelectedSkill())
    {
        kSkills.SetAreaSkillTargeting(false);
        kSkills.SetPlainCursor();
        CAppObjectReservationServices::Get().ReservationClear();
        return true;
    }
    if (!pkRow)
        return false;
    if (pkRow->m_iTargetKind == 4)
        return true;
    // During a bonus-skill quiz the quiz's skill gives the range and the type letters.
    const CAppSkillRow* pkRule = pkRow;
    if (kSkills.IsBonusSkillQuizRunning())
    {
        pkRule = kSkills.GetBonusSkillQuizRow();
        if (!pkRule)
        {
            CAppObjectReservationServices::Get().ReservationClear();
            return false;
        }
    }
    // The reach is set before the distance tests, so that ExecuteAction knows how close to walk
    // when one of them fails.
    fReach = pkRule->m_fRange;
    if (!pkTarget)
    {
        if (!GetNode())
            return false;
        NiVector3 kD = NiVector3(fX, fY, fZ) - GetNode()->GetTranslate();
        // A ground point is measured in the plane only, so a height difference does not shorten
        // the range.
        kD.z = 0.0f;
        return kD.Length() <= pkRule->m_fRange;
    }
    // A rule with the letter M accepts the caster or a monster without testing range or sight.
    if (HasLetter(pkRule, "M") && (pkTarget == this || pkTarget->IsObjectType(obj_tbl_monster)))
        return true;
    // Beyond that, only table types 0 to 5 and 9 can be skill targets.
    const int32_t iType = pkTarget->GetObjectTableType();
    if (!(iType >= 0 && iType <= 5) && iType != 9)
        return false;
    const float fDistance = Distance3D(pkTarget, this);
    if (fDistance > pkRule->m_fRange)
        return false;
    return !IsLineOfSightBlocked(pkTarget, fDistance);
}

bool CAppAvatarActor::AttackTarget(CAppObjectBase* pkTarget)
{
    if (!pkTarget)
        return false;
    // A target with no hit points left needs no attack, so the call reports success without
    // sending one.
    if (NiIsKindOf(CAppCallbackActor::ms_kTypeRecord, pkTarget) && pkTarget->GetHP() == 0)
        return true;
    const int32_t iClass = GetWeaponCode();
    const bool bRanged = iClass == 4000 || iClass == 5000 || iClass == 6000;
    // Weapon codes 5000 and 6000 use ammunition; code 4000 counts as ranged but is not checked for
    // it.
    if ((iClass == 5000 || iClass == 6000) && !CAppObjectEquipmentServices::Get().HasAmmunition())
    {
        CAppObjectReservationServices::Get().ReservationClear();
        return false;
    }
    // The timer, target and motion below follow only an accepted request, so a refused attack
    // shows nothing.
    if (!CAppObjectReservationServices::Get().RequestAttack(iClass == 4000 ? 1 : 0, pkTarget->GetSecondID(),
                                                            pkTarget->GetObjectID()))
        return false;
    // The delay is the stat plus 100: a value of 1400 gives 1500. The timer and the motion share
    // it, so they cover the same time.
    const int32_t iDelay = bRanged ? CAppObjectHudServices::Get().GetAvatarStat(19) + 100
                                   : CAppObjectHudServices::Get().GetAvatarStat(13) + 100;
    // ActOnTarget checks the same timer number, 1 for ranged and 0 for other weapons, before the
    // next attack. The two choices must stay alike.
    CAppObjectReservationServices::Get().ReservationStartTimer(bRanged ? 1 : 0, iDelay);
    if (pkTarget->GetNode())
        FacePoint(pkTarget->GetNode()->GetWorldTranslate());
    CAppObjectTargetServices::Get().SetCurrentTarget(pkTarget->GetObjectID());
    SetTargetID(pkTarget->GetObjectID());
    PlayAttackMotion(iClass == 4000, 0, static_cast<float>(iDelay));
    return true;
}

// Chooses the action from the target's table type, once ExecuteAction has found it in range. A
// pending loot mark is tried before attack or dialogue, except for players, pets and type
// obj_tbl_gwobject.
void CAppAvatarActor::ActOnTarget(CAppObjectBase* pkTarget)
{
    if (!pkTarget)
        return;
    auto Attack = [&](bool bCampRule)
    {
        // A forbidden attack also drops the reservation, so it is not tried again.
        if (!CAppObjectReservationServices::Get().IsAttackAllowed(pkTarget, bCampRule))
        {
            CAppObjectReservationServices::Get().ReservationClear();
            return false;
        }
        const bool bRanged = GetWeaponCode() == 4000 || GetWeaponCode() == 5000 || GetWeaponCode() == 6000;
        // While the timer runs nothing is sent, but the reservation is kept so the attack can
        // follow later.
        if (!CAppObjectReservationServices::Get().ReservationTimerRunning(bRanged ? 1 : 0))
            AttackTarget(pkTarget);
        return true;
    };
    switch (pkTarget->GetObjectTableType())
    {
    case obj_tbl_player:
    case obj_tbl_pet:
    case obj_tbl_gwobject:
        Attack(true);
        break;
    case obj_tbl_monster:
        if (!TryPendingLoot(pkTarget))
            Attack(true);
        break;
    case obj_tbl_merchant:
    case obj_tbl_guard:
    case obj_tbl_citizen:
        if (TryPendingLoot(pkTarget))
            break;
        // An NPC that may be attacked is attacked; only otherwise does a dialogue open. An open
        // trade blocks the dialogue and shows a message.
        if (CAppObjectReservationServices::Get().IsAttackAllowed(pkTarget, false))
        {
            Attack(false);
            break;
        }
        if (CAppObjectReservationServices::Get().GetTradeState() != 0)
            CAppObjectWorldServices::Get().DispatchMessage("PORTRAITERROR_NOWTRADE");
        else
            CAppObjectNpcServices::Get().OpenNpcDialog(pkTarget->GetObjectID());
        CAppObjectReservationServices::Get().ReservationClear();
        break;
    default:
        if (!TryPendingLoot(pkTarget))
            CAppObjectReservationServices::Get().ReservationClear();
        break;
    }
}

void CAppAvatarActor::SetPendingLoot(CAppObjectBase* pkObject, bool bAll)
{
    // The pointer only marks an object: this class compares it with a target but does not read
    // through it.
    m_pkPendingLoot = pkObject;
    m_ucPendingLootAll = bAll || CAppObjectOptionServices::Get().IsAutoLootOn() ? 1 : 0;
}

bool CAppAvatarActor::TryPendingLoot(CAppObjectBase* pkObject)
{
    // False means the object is not the marked one, and the caller goes on with its other actions.
    if (!pkObject || pkObject != m_pkPendingLoot)
        return false;
    CAppObjectLootServices::Get().OpenLoot(pkObject, m_ucPendingLootAll != 0);
    // The mark is used up by one opening, so acting on the same object again does not reopen its
    // loot.
    m_pkPendingLoot = nullptr;
    m_ucPendingLootAll = 0;
    CAppObjectReservationServices::Get().ReservationClear();
    return true;
}

void CAppAvatarActor::StartSkill(CAppObjectBase* pkTarget, int32_t iSkill, const CAppSkillRow* pkRow, float fX,
                                 float fY, float fZ)
{
    // A request still in progress blocks a second cast.
    if (!GetLandAgent() || CAppObjectReservationServices::Get().IsActionRequestPending())
        return;
    // Dead monsters accept only skills with the letter M.
    if (pkTarget && pkTarget->IsObjectType(obj_tbl_monster) && pkTarget->GetHP() == 0 && !HasLetter(pkRow, "M"))
        return;
    const int32_t iType = pkTarget ? pkTarget->GetObjectTableType() : -1;
    // Casting on oneself or without a target keeps the current target and facing.
    if (pkTarget && pkTarget != this && ((iType >= 0 && iType <= 5) || iType == 9))
    {
        CAppObjectTargetServices::Get().SetCurrentTarget(pkTarget->GetObjectID());
        SetTargetID(pkTarget->GetObjectID());
        if (pkTarget->GetNode())
            FacePoint(pkTarget->GetNode()->GetWorldTranslate());
    }
    CAppObjectSkillWindowServices::Get().SkillWindowUseSkill(pkTarget ? pkTarget->GetObjectID() : 0xFFFFFFFFu, iSkill,
                                                             fX, fY, fZ);
}

// Once the base motion has started, skills without the letters M, O or P record their target as
// pending, which ResumeReservedAttack needs in order to continue against it. The aiming state is
// cleared before that call.
void CAppAvatarActor::PlaySkillMotion(int32_t iActKind, int32_t iCode, float fDelay)
{
    CAppUserActor::PlaySkillMotion(iActKind, iCode, fDelay);
    if (!HasLetter(GetCurrentSkillRow(), "MOP"))
        CAppObjectReservationServices::Get().ReservationSetPendingObject(1, GetTargetID());
    CAppObjectSkillWindowServices::Get().SetAreaSkillTargeting(false);
    CAppObjectSkillWindowServices::Get().SkillWindowOnCastCancelled();
    ResumeReservedAttack();
}

// Decides whether a basic attack follows the skill. Flag 1 skips the checks. Flag 0, or no row,
// needs a target in range and a pending object; any other flag ends the sequence.
void CAppAvatarActor::ResumeReservedAttack()
{
    const CAppSkillRow* pkRow = GetCurrentSkillRow();
    if (!pkRow || pkRow->m_iFlag != 1)
    {
        CAppObjectBase* pkTarget = GetTargetObject();
        float fReach = 0.0f;
        const bool bPending = CAppObjectReservationServices::Get().ReservationGetPendingObject() != 0xFFFFFFFFu;
        if ((pkRow && pkRow->m_iFlag != 0) || !pkTarget || !bPending || !IsInActionRange(pkTarget, fReach))
        {
            CAppObjectReservationServices::Get().ReservationClear();
            // The pending id is cleared as well, so an old target cannot restart the attack.
            CAppObjectReservationServices::Get().ReservationSetPendingObject(0, 0xFFFFFFFFu);
            return;
        }
    }
    // An armed skill goes first, so no basic attack is reserved over it.
    if (CAppObjectSkillWindowServices::Get().SkillWindowHasArmedSkill())
        return;
    // After a skill with M, O or P, the attack returns to the object that was pending before, not
    // to the skill's own target.
    if (HasLetter(pkRow, "MOP"))
    {
        const uint32_t uiPending = CAppObjectReservationServices::Get().ReservationGetPendingObject();
        if (uiPending != 0xFFFFFFFFu)
            CAppObjectReservationServices::Get().ReservationReserveAttack(uiPending);
    }
    else
        CAppObjectReservationServices::Get().ReservationReserveAttack(GetTargetID());
}

// Moves the actor with a direction code once the queued move request has gone out; a refused
// request changes nothing. Code 14 ends the movement and resets the input mode instead of starting
// a walk.
bool CAppAvatarActor::MoveWithKind(const NiVector3& kStart, const NiVector3& kDestination, int32_t iKind, float fSpeed,
                                   uint8_t ucExtra)
{
    CAppLandMoveAgent* pkLand = GetLandAgent();
    if (!pkLand || !CAppObjectInputServices::Get().SendQueuedMoveRequest())
        return false;
    CAppActorBase::MoveFromTo(kStart, kDestination, fSpeed, ucExtra, 0);
    pkLand->SetDirectionCode(iKind);
    if (iKind == 14)
    {
        StopMove();
        CAppObjectInputServices::Get().ResetInputMoveMode();
    }
    else
        StartMoving(kStart, kDestination, fSpeed, ucExtra, 1);
    return true;
}

void CAppAvatarActor::SetSlotItem(int32_t iSlot, int32_t iKind, int32_t iIndex, NiAVObject* pkModel, int32_t iState)
{
    CAppUserActor::SetSlotItem(iSlot, iKind, iIndex, pkModel, iState);
    // The icons are refreshed after the base call, so they reflect the changed slot.
    CAppObjectSkillWindowServices::Get().SkillWindowRefreshIcons();
}

void CAppAvatarActor::RemoveSlotItem(int32_t iSlot)
{
    CAppUserActor::RemoveSlotItem(iSlot);
    CAppObjectSkillWindowServices::Get().SkillWindowRefreshIcons();
}

void CAppAvatarActor::SelectWeaponSet(int32_t iMainHandSlot)
{
    // No weapon set leaves the current choice and the icons alone.
    if (iMainHandSlot == NO_WEAPON_SET)
        return;
    CAppUserActor::SelectWeaponSet(iMainHandSlot);
    CAppObjectSkillWindowServices::Get().SkillWindowRefreshIcons();
}

// The caller owns the returned path and must release it; without a land agent there is none.
IPFPath* CAppAvatarActor::FindPathTo(const NiVector3& kPosition) const
{
    CAppLandMoveAgent* pkLand = GetLandAgent();
    return pkLand ? pkLand->FindPathTo(kPosition) : nullptr;
}

void CAppAvatarActor::CancelCasting()
{
    // The base cancels the cast first; the skill window, aiming mode and message then follow the
    // new state.
    CAppUserActor::CancelCasting();
    CAppObjectSkillWindowServices::Get().SkillWindowOnCastCancelled();
    CAppObjectSkillWindowServices::Get().SetAreaSkillTargeting(false);
    CAppObjectWorldServices::Get().DispatchMessage("SKILLCANCEL");
}

void CAppAvatarActor::BindStateCallback()
{
    CAppCallbackActor::BindStateCallback();
    // The actor starts in state 9 if it is flagged dead, else in 0. The update with a zero delta
    // lets that state take effect without time passing.
    ForceActionState(TestFlags(OBJ_STATE_DEAD) ? 9 : 0, 0, 0);
    CAppCallbackActor::Update(CAppObjectWorldServices::Get().GetGlobalTime(), 0.0f);
}

void CAppAvatarActor::SetStunned(bool bStunned)
{
    CAppUserActor::SetStunned(bStunned);
    CAppObjectHudServices::Get().HudSetStunned(bStunned);
}

bool CAppAvatarActor::IsStunned() const
{
    // The base value is only an input here: the HUD's answer is what callers such as ExecuteAction
    // see.
    return CAppObjectHudServices::Get().HudIsStunned(CAppUserActor::IsStunned());
}

void CAppAvatarActor::SetCamp(int32_t iCampCode, int32_t iCampID)
{
    CAppUserActor::SetCamp(iCampCode, iCampID);
    CAppObjectHudServices::Get().HudSetCamp(iCampCode, iCampID);
}

void CAppAvatarActor::SetReflectPose(bool bOn)
{
    CAppUserActor::SetReflectPose(bOn);
    CAppObjectHudServices::Get().HudSetReflectPose(bOn);
}

bool CAppAvatarActor::GetReflectPose() const
{
    // As with stun, the HUD receives the base value and gives the final one.
    return CAppObjectHudServices::Get().HudGetReflectPose(CAppUserActor::GetReflectPose());
}

void CAppAvatarActor::ChangeCastingTime(int32_t iValue)
{
    // Only the skill window is told of the change; the base method is not called.
    CAppObjectSkillWindowServices::Get().SkillWindowChangeCastingTime(iValue);
}

void CAppAvatarActor::PlayAttackMotion(bool bCritical, uint8_t ucMotion, float fDelay)
{
    CAppUserActor::PlayAttackMotion(bCritical, ucMotion, fDelay);
}
