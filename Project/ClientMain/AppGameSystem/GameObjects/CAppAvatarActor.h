// CAppAvatarActor: the local player's character on land: a user actor that takes input. Click-to-move positions
// (MoveToPosition) and action requests (RequestAction: attack, loot, talk to an NPC, use a skill) are acted on
// now, walked into range first, or parked in the combat reservation until the current action ends. A move goes
// to the server through the action request gate and moves the avatar at once, locally.
//
// One instance at most, registered in the object registry and reached through GetAvatarActor. Main thread only.
// Refusals are false returns; the trade and cast-cancel cases show their string-table messages.
#pragma once

#include "CAppUserActor.h"

struct CAppSkillRow;
class IPFPath;

class CAppAvatarActor : public CAppUserActor
{
    NiDeclareTypeRecord(CAppAvatarActor, CAppUserActor)

public:
    static constexpr float WALK_SPEED = 220.0f;
    // The skill code of fishing, which toggles fishing instead of acting.
    static constexpr const char* FISHING_SKILL = "ck500000";
    // The ground-targeted dash, whose aim point is clamped to its range and to where the avatar can go.
    static constexpr const char* DASH_SKILL = "cp006400";

    explicit CAppAvatarActor(AppObjectID uiObjectID);
    // Its records in the HUD's list lose their effects and their owner.
    ~CAppAvatarActor() override;

    // The HUD's list when there is a HUD (see CAppObjectHudServices::GetAvatarBuffList).
    CAppActorBuffList& GetBuffList() override;

    using CAppUserActor::MoveTo;
    // By action state: idle, hit and fishing move (a selected skill swallows the click), moving and seated move,
    // attacks and skills reserve the position, knocked states only reserve, casting cancels and reserves. True
    // only when the move was sent.
    bool MoveToPosition(const NiVector3& kPosition);
    // Sends the move (run speed stat 30, walking at WALK_SPEED with Shift) and moves locally; false when refused.
    bool MoveTo(const NiVector3& kPosition);
    void StopMoving();
    // iSkill is a skill code (-1 none); x = FLT_MAX means no ground position.
    bool RequestAction(CAppObjectBase* pkTarget, int32_t iKind, int32_t iSkill, float fX, float fY, float fZ);
    bool ExecuteAction(CAppObjectBase* pkTarget, int32_t iKind, int32_t iSkill, float fX, float fY, float fZ,
                       uint8_t ucApproach);
    bool IsInActionRange(CAppObjectBase* pkTarget, float& fReach);
    bool CanCastSkill(CAppObjectBase* pkTarget, const CAppSkillRow* pkRow, float& fReach, float fX, float fY, float fZ);
    bool AttackTarget(CAppObjectBase* pkTarget);
    void ActOnTarget(CAppObjectBase* pkTarget);
    // Stun, camp and reflect pose go to the main-actor HUD too, which answers for them.
    void SetStunned(bool bStunned) override;
    bool IsStunned() const override;
    void SetCamp(int32_t iCampCode, int32_t iCampID) override;
    void SetReflectPose(bool bOn) override;
    bool GetReflectPose() const override;
    void ChangeCastingTime(int32_t iValue) override;
    // Camp values without telling the HUD (the avatar's creation).
    void SetCampValues(int32_t iCampCode, int32_t iCampID) { CAppActorBase::SetCamp(iCampCode, iCampID); }
    // The path to the point on the land mesh (the caller releases it); null without one.
    IPFPath* FindPathTo(const NiVector3& kPosition) const;
    void CancelCasting() override;
    // Movement finished: the state becomes 9 when dead, else 0, and one update runs.
    void BindStateCallback() override;
    // A cast started for the avatar by any path but its own is not animated.
    void BeginSkillCast(int32_t, int32_t, int32_t, uint32_t, const NiVector3&) override {}
    // The local player's own cast, which the skill window starts: the user actor's cast start.
    void BeginOwnSkillCast(int32_t iActKind, int32_t iSkillCode, int32_t iValue, uint32_t uiTargetID,
                           const NiVector3& kPosition)
    {
        CAppUserActor::BeginSkillCast(iActKind, iSkillCode, iValue, uiTargetID, kPosition);
    }
    void PlayAttackMotion(bool bCritical, uint8_t ucMotion, float fDelay) override;

    // Sends the skill use toward the target (turning to it) or the point; refused while a request is pending or
    // for a dead monster unless the skill takes monsters ("M").
    void StartSkill(CAppObjectBase* pkTarget, int32_t iSkill, const CAppSkillRow* pkRow, float fX, float fY, float fZ);
    // Action finished: the user actor's skill motion, then the reservation is set up for what follows.
    void PlaySkillMotion(int32_t iActKind, int32_t iCode, float fDelay) override;
    void ResumeReservedAttack();
    // The object looted on arrival; "all" is forced by the auto-loot option.
    void SetPendingLoot(CAppObjectBase* pkObject, bool bAll);
    bool IsPendingLoot(const CAppObjectBase* pkObject) const { return pkObject && pkObject == m_pkPendingLoot; }
    bool TryPendingLoot(CAppObjectBase* pkObject);
    // A server move order: only after the input controller sent its queued request.
    bool MoveWithKind(const NiVector3& kStart, const NiVector3& kDestination, int32_t iKind, float fSpeed,
                      uint8_t ucExtra) override;
    void SetSlotItem(int32_t iSlot, int32_t iKind, int32_t iIndex, NiAVObject* pkModel, int32_t iState) override;
    void RemoveSlotItem(int32_t iSlot) override;
    void SelectWeaponSet(int32_t iMainHandSlot) override;

    const NiVector3& GetMoveStart() const { return m_kMoveStart; }
    const NiVector3& GetMoveDest() const { return m_kMoveDest; }
    void SetTalkTarget(int32_t iID) { m_iTalkTarget = iID; }
    int32_t GetTalkTargetID() const { return m_iTalkTarget; }

    // The dash's aim toward the point: at most the skill's range along the ground mesh, on the navigation
    // group's surface; the avatar's own position when nothing is under it. False without a ground mesh agent.
    bool ClampDashAim(const CAppSkillRow& kRow, float& fX, float& fY, float& fZ) const;

private:
    // Whether a wall of the scene's ground, building or object groups lies between the avatar and the target.
    bool IsLineOfSightBlocked(const CAppObjectBase* pkTarget, float fDistance) const;

    int32_t m_iTalkTarget = -1;
    NiVector3 m_kMoveStart{0.0f, 0.0f, 0.0f};
    NiVector3 m_kMoveDest{0.0f, 0.0f, 0.0f};
    CAppObjectBase* m_pkPendingLoot = nullptr;
    uint8_t m_ucPendingLootAll = 0;
};
