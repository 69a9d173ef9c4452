// CAppCombatServices: what combat results and the reserved target ask of systems built elsewhere: the actors'
// reactions, knock-backs, pushes, hit and stun effects, pending HP shares and buffs, the head displays' HP bars,
// the game options, the world type, the camera's shake, the battle chat channel and the tutorial, and the
// avatar's input, inventory, skill window and action requests. Neutral answers by default: nothing pending,
// options off, land, no reaction.
//
// The client installs its implementation with SetCombatServices (tests install recording fakes); GetCombatServices
// never returns null. The installed object is not owned. Main thread only.
#pragma once

#include <cstdint>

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
    virtual bool StartFirstKnockBack(CAppObjectBase* /*pkTarget*/) { return false; }
    // At sea: the first push record of a ship, pushed to its position and removed.
    virtual bool StartFirstPush(CAppObjectBase* /*pkShip*/) { return false; }
    virtual void ChangeAction(CAppObjectBase* /*pkActor*/, int32_t /*iAction*/) {}
    // The first knock-back record carrying the key, started with the path test (flag as given) and removed.
    virtual bool StartKnockBackByKey(CAppObjectBase* /*pkTarget*/, int32_t /*iKey*/, int32_t /*iFlag*/)
    {
        return false;
    }
    // The hit reaction (action 7 when the actor is idle).
    virtual void OnHit(CAppObjectBase* /*pkTarget*/, int32_t /*iResultCode*/) {}
    // One part of the HP change the server announced, taken from the object's pending damage.
    virtual void ApplyPendingDamage(CAppObjectBase* /*pkObject*/, int32_t /*iFromID*/, int32_t /*iPart*/) {}
    // The head display shows the HP bar for the seconds.
    virtual void ShowHPBar(CAppObjectBase* /*pkObject*/, float /*fSeconds*/) {}
    // The attacker plays its own hit effect on the target (hit-effect data with the own-hit flag, or a player
    // in weapon stance 4000).
    virtual bool PlaysOwnHitEffect(CAppObjectBase* /*pkAttacker*/) { return false; }
    virtual void PlayOwnHitEffect(CAppObjectBase* /*pkAttacker*/, CAppObjectBase* /*pkTarget*/, bool /*bCritical*/) {}
    virtual void OnHitEffect(CAppObjectBase* /*pkTarget*/, bool /*bCritical*/) {}
    virtual bool IsStunned(CAppObjectBase* /*pkTarget*/) { return false; }
    virtual void ShowStunEffect(CAppObjectBase* /*pkTarget*/) {}
    // The buffs of the source that waited for its hit start on the target.
    virtual void ApplyPendingBuffs(CAppObjectBase* /*pkTarget*/, int32_t /*iSourceID*/) {}

    // --- World, options, camera, chat ---
    virtual bool IsSeaWorld() { return false; }
    virtual bool IsShowHPBarOn() { return false; }
    virtual bool IsCameraShakeOn() { return false; }
    // The target camera shakes in the slot.
    virtual void StartCameraShake(const CAppCameraShakeInfo& /*kShake*/, int32_t /*iSlot*/) {}
    virtual void AddBattleMessage(const char* /*pcText*/) {}
    virtual void OnTutorialBattleEvent(int32_t /*iSubEvent*/) {}

    // --- The current ship ---
    // The weapon-kind and size letters of the current ship's slot-0 part; false without a part.
    virtual bool GetShipWeaponLetters(char& /*cKind*/, char& /*cSize*/) { return false; }

    // --- The avatar's deferred work (reserved target) ---
    // Runs a key the input controller deferred and clears it; true when there was one.
    virtual bool RunDeferredKey() = 0;
    // Requests a weapon-set change the inventory deferred and clears it; true when there was one.
    virtual bool RunDeferredWeaponSet() = 0;
    // Uses the skill window's armed skill (both timers finished) or else its queued pet skill; true when used.
    virtual bool UseArmedOrQueuedSkill() { return false; }
    virtual void MoveAvatarTo(const NiVector3& /*kPosition*/) {}
    virtual void ContinueAction(CAppObjectBase* /*pkTarget*/, int32_t /*iKind*/, CAppSkillObjectBase* /*pkSkill*/,
                                const NiVector3& /*kPosition*/)
    {
    }
    // An act or skill request waits for the server's answer.
    virtual bool IsActionRequestPending() { return false; }
    // The weapon kind of the weapon item of the current weapon set (-1 without one).
    virtual int32_t GetCurrentWeaponKind() { return -1; }
    // The avatar attacks the target (action 0, no skill, no position).
    virtual void RequestAttack(CAppObjectBase* /*pkTarget*/) {}
};

CAppCombatServices& GetCombatServices();
// Null restores the neutral services.
void SetCombatServices(CAppCombatServices* pkServices);
