// CAppClientCombatLinks: what combat results and the avatar's reserved actions read and ask of the client
// (CAppCombatServices): the stage's world type, the game options' HP bars and camera shake, the tutorial's battle
// events, the target's reactions, HP bar, hit and stun effects, the battle chat line, the buffs and HP shares a hit
// applies, the camera shake, the current ship's weapon letters, and the avatar's weapon kind, deferred key, weapon
// set, armed skill, moves and attacks. Installed at start-up with the client's world links (CAppClientWorldLinks).
// Main thread.
#pragma once

#include "CAppCombatServices.h"

class CAppClientCombatLinks : public CAppCombatServices
{
public:
    // Installs the one instance as the combat services; Uninstall restores the stand-in.
    static void Install();
    static void Uninstall();

    // The stage manager's world type.
    bool IsSeaWorld() override;
    bool IsActionRequestPending() override;
    // The combat results' reactions, answered by the target's own class: the knock-backs of a callback actor's
    // entries and a ship's push records, its action change and hit reaction, the head display's HP bar, the hit
    // effects of the actors' resource rows, the stun marker; the stun flag and the battle chat line; the current
    // ship's weapon letters from the ship status window and the weapon kind from the inventory.
    bool StartFirstKnockBack(CAppObjectBase* pkTarget) override;
    bool StartFirstPush(CAppObjectBase* pkShip) override;
    void ChangeAction(CAppObjectBase* pkActor, int32_t iAction) override;
    bool StartKnockBackByKey(CAppObjectBase* pkTarget, int32_t iKey, int32_t iFlag) override;
    void OnHit(CAppObjectBase* pkTarget, int32_t iResultCode) override;
    void ShowHPBar(CAppObjectBase* pkObject, float fSeconds) override;
    bool PlaysOwnHitEffect(CAppObjectBase* pkAttacker) override;
    void PlayOwnHitEffect(CAppObjectBase* pkAttacker, CAppObjectBase* pkTarget,
                          const CAppAttackResult& kResult) override;
    void OnHitEffect(CAppObjectBase* pkTarget, const CAppAttackResult& kResult) override;
    bool IsStunned(CAppObjectBase* pkTarget) override;
    void ShowStunEffect(CAppObjectBase* pkTarget) override;
    void AddBattleMessage(const char* pcText) override;
    bool GetShipWeaponLetters(char& cKind, char& cSize) override;
    int32_t GetCurrentWeaponKind() override;
    // What the reservation carries out: the avatar goes on with its reserved action (approach 0), walks to a
    // reserved point, or attacks the reserved target.
    bool UseArmedOrQueuedSkill() override;
    // The key the input controller kept while the avatar was busy, and the weapon set the inventory kept.
    bool RunDeferredKey() override;
    bool RunDeferredWeaponSet() override;
    void MoveAvatarTo(const NiVector3& kPosition) override;
    void ContinueAction(CAppObjectBase* pkTarget, int32_t iKind, CAppSkillObjectBase* pkSkill,
                        const NiVector3& kPosition) override;
    void RequestAttack(CAppObjectBase* pkTarget) override;
    bool IsShowHPBarOn() override;
    void ApplyPendingDamage(CAppObjectBase* pkObject, int32_t iFromID, int32_t iPart) override;
    bool IsCameraShakeOn() override;
    void OnTutorialBattleEvent(int32_t iSubEvent) override;
    // A hit starts the effects of the buffs its attacker cast on the target.
    void ApplyPendingBuffs(CAppObjectBase* pkTarget, int32_t iSourceID) override;
    void StartCameraShake(const CAppCameraShakeInfo& kShake, int32_t iKind) override;
};
