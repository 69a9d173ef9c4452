// CAppCombatServicesStub: every combat service answered neutrally, for the doubles of tests that answer or record
// only some of them: nothing pending, options off, land, no reaction, nothing deferred. A double derives from it
// and overrides what it looks at.
#pragma once

#include "CAppCombatServices.h"

class CAppCombatServicesStub : public CAppCombatServices
{
public:
    bool StartFirstKnockBack(CAppObjectBase*) override { return false; }
    bool StartFirstPush(CAppObjectBase*) override { return false; }
    void ChangeAction(CAppObjectBase*, int32_t) override {}
    bool StartKnockBackByKey(CAppObjectBase*, int32_t, int32_t) override { return false; }
    void OnHit(CAppObjectBase*, int32_t) override {}
    void ApplyPendingDamage(CAppObjectBase*, int32_t, int32_t) override {}
    void ShowHPBar(CAppObjectBase*, float) override {}
    bool PlaysOwnHitEffect(CAppObjectBase*) override { return false; }
    void PlayOwnHitEffect(CAppObjectBase*, CAppObjectBase*, const CAppAttackResult&) override {}
    void OnHitEffect(CAppObjectBase*, const CAppAttackResult&) override {}
    bool IsStunned(CAppObjectBase*) override { return false; }
    void ShowStunEffect(CAppObjectBase*) override {}
    void ApplyPendingBuffs(CAppObjectBase*, int32_t) override {}
    bool IsSeaWorld() override { return false; }
    bool IsShowHPBarOn() override { return false; }
    bool IsCameraShakeOn() override { return false; }
    void StartCameraShake(const CAppCameraShakeInfo&, int32_t) override {}
    void AddBattleMessage(const char*) override {}
    void OnTutorialBattleEvent(int32_t) override {}
    bool GetShipWeaponLetters(char&, char&) override { return false; }
    bool UseArmedOrQueuedSkill() override { return false; }
    void MoveAvatarTo(const NiVector3&) override {}
    void ContinueAction(CAppObjectBase*, int32_t, CAppSkillObjectBase*, const NiVector3&) override {}
    bool IsActionRequestPending() override { return false; }
    int32_t GetCurrentWeaponKind() override { return -1; }
    void RequestAttack(CAppObjectBase*) override {}
    bool RunDeferredKey() override { return false; }
    bool RunDeferredWeaponSet() override { return false; }
};
