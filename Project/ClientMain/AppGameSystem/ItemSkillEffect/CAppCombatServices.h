// CAppCombatServices: what combat results and the reserved target ask of systems built elsewhere: the actors'
// reactions, knock-backs, pushes, hit and stun effects, pending HP shares and buffs, the head displays' HP bars,
// the game options, the world type, the camera's shake, the battle chat channel and the tutorial, and the
// avatar's input, inventory, skill window and action requests. Every operation is pure: the client installs its
// effect links with SetCombatServices, which name what its build does not have in the list of unanswered services;
// until then a stand-in says so in the debug log once and answers neutrally (nothing pending, options off, land, no
// reaction). Tests derive from the item-skill test support's neutral stub (CAppCombatServicesStub).
// GetCombatServices never returns null. The installed object is not owned. Main thread only.
#pragma once

#include <cstdint>

class CAppAttackResult;
class CAppCameraShakeInfo;
class CAppObjectBase;
class CAppSkillObjectBase;
class NiVector3;

class CAppCombatServices
{
public:
    virtual ~CAppCombatServices();

    // --- Actors of a result ---
    // At sea: the first pending knock-back record of a callback actor, whatever its key, started without a path
    // test and removed; false when it had none.
    virtual bool StartFirstKnockBack(CAppObjectBase* pkTarget) = 0;
    // At sea: the first push record of a ship, pushed to its position and removed.
    virtual bool StartFirstPush(CAppObjectBase* pkShip) = 0;
    virtual void ChangeAction(CAppObjectBase* pkActor, int32_t iAction) = 0;
    // The first knock-back record carrying the key, started with the path test (flag as given) and removed.
    virtual bool StartKnockBackByKey(CAppObjectBase* pkTarget, int32_t iKey, int32_t iFlag) = 0;
    // The hit reaction (action 7 when the actor is idle).
    virtual void OnHit(CAppObjectBase* pkTarget, int32_t iResultCode) = 0;
    // One part of the HP change the server announced, taken from the object's pending damage.
    virtual void ApplyPendingDamage(CAppObjectBase* pkObject, int32_t iFromID, int32_t iPart) = 0;
    // The head display shows the HP bar for the seconds.
    virtual void ShowHPBar(CAppObjectBase* pkObject, float fSeconds) = 0;
    // The attacker plays its own hit effect on the target (hit-effect data with the own-hit flag, or a player
    // in weapon stance 4000).
    virtual bool PlaysOwnHitEffect(CAppObjectBase* pkAttacker) = 0;
    // The hit effects of the result (its damage, critical flag and attacker choose them).
    virtual void PlayOwnHitEffect(CAppObjectBase* pkAttacker, CAppObjectBase* pkTarget,
                                  const CAppAttackResult& kResult) = 0;
    virtual void OnHitEffect(CAppObjectBase* pkTarget, const CAppAttackResult& kResult) = 0;
    virtual bool IsStunned(CAppObjectBase* pkTarget) = 0;
    virtual void ShowStunEffect(CAppObjectBase* pkTarget) = 0;
    // The buffs of the source that waited for its hit start on the target.
    virtual void ApplyPendingBuffs(CAppObjectBase* pkTarget, int32_t iSourceID) = 0;

    // --- World, options, camera, chat ---
    virtual bool IsSeaWorld() = 0;
    virtual bool IsShowHPBarOn() = 0;
    virtual bool IsCameraShakeOn() = 0;
    // The target camera shakes in the slot.
    virtual void StartCameraShake(const CAppCameraShakeInfo& kShake, int32_t iSlot) = 0;
    virtual void AddBattleMessage(const char* pcText) = 0;
    virtual void OnTutorialBattleEvent(int32_t iSubEvent) = 0;

    // --- The current ship ---
    // The weapon-kind and size letters of the current ship's slot-0 part; false without a part.
    virtual bool GetShipWeaponLetters(char& cKind, char& cSize) = 0;

    // --- The avatar's deferred work (reserved target) ---
    // Runs a key the input controller deferred and clears it; true when there was one.
    virtual bool RunDeferredKey() = 0;
    // Requests a weapon-set change the inventory deferred and clears it; true when there was one.
    virtual bool RunDeferredWeaponSet() = 0;
    // Uses the skill window's armed skill (both timers finished) or else its queued pet skill; true when used.
    virtual bool UseArmedOrQueuedSkill() = 0;
    virtual void MoveAvatarTo(const NiVector3& kPosition) = 0;
    virtual void ContinueAction(CAppObjectBase* pkTarget, int32_t iKind, CAppSkillObjectBase* pkSkill,
                                const NiVector3& kPosition) = 0;
    // An act or skill request waits for the server's answer.
    virtual bool IsActionRequestPending() = 0;
    // The weapon kind of the weapon item of the current weapon set (-1 without one).
    virtual int32_t GetCurrentWeaponKind() = 0;
    // The avatar attacks the target (action 0, no skill, no position).
    virtual void RequestAttack(CAppObjectBase* pkTarget) = 0;
};

CAppCombatServices& GetCombatServices();
// Null restores the stand-in.
void SetCombatServices(CAppCombatServices* pkServices);
