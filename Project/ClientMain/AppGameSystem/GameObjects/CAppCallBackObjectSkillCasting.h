// CAppCallBackObjectSkillCasting: the state callback every callback actor holds: the visible side of the actor's
// action states. On entering a state it plays the state's pose or sequence (idle pose 0 with its idle variant,
// moving pose 20 or 10, attack pose 110 or 130, skill and special sequences as given, hit pose 100, dying and
// dead pose 40, social actions, getting up pose 160, fishing 40000-40050) with the animation speed factor of
// moves and attacks, and hides a player's weapon parts where the motion has no weapon; leaving the state shows
// them again, ends a skill and puts a dashing attacker where the server's movement link record says. Each frame
// it runs the timers of the hit, knocked-down, dying, social, getting-up and fishing states; at the end of a
// sequence it moves the actor on (attacks and hits back to idle through the hit pose state 7, idle to another
// idle variant, two-part actions to their second part). At a text key it plays the key's sound and effect
// events of the model's "TextKeyEvent.xml" on the actor or its targets, then what the key does in the state: the
// local player's footsteps and hit-key flag, the first waiting hit at an impact, a player's shot or firearm hit
// (from its weapon's item data, CAppWeaponItemServices), the weapon's after-image, a dash step, a monster's
// projectile.
//
// Held by value by its actor, bound to it with Bind. The force flag lets the next state change pass the
// transition rules; the change clears it. The fishing float and haul sound are the callback's own references.
// Main thread, or a loader thread under the global lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "NiNode.h"
#include "NiRefPtr.h"
#include "NiVector3.h"

class CAppCallbackActor;
class CAppLoopSound;
class CAppTextKeyEventList;

class CAppCallBackObjectSkillCasting
{
public:
    // The variant index while there is no idle variant to choose from.
    static constexpr uint8_t NO_VARIANT = 255;
    static constexpr float HIT_POSE_SECONDS = 5.0f;
    static constexpr float KNOCKED_DOWN_SECONDS = 4.0f;
    static constexpr float REGION_STEP = 60.0f;
    static constexpr float REGION_UNSET = 3.4028235e38f;

    CAppCallBackObjectSkillCasting();
    // Removes its actor's fishing line.
    ~CAppCallBackObjectSkillCasting();
    CAppCallBackObjectSkillCasting(const CAppCallBackObjectSkillCasting&) = delete;
    CAppCallBackObjectSkillCasting& operator=(const CAppCallBackObjectSkillCasting&) = delete;

    void Bind(CAppCallbackActor* pkActor) { m_pkActor = pkActor; }
    CAppCallbackActor* GetActor() const { return m_pkActor; }
    void Reset();
    // The model is ready: the idle variants are the sequences 1, 2, 3, ... it has (up to the first missing one),
    // and one of them is chosen by a generator seeded with the actor's id.
    void Attach();
    // Replaces the idle variants and chooses one again (seeded with the actor's id).
    void SetIdleVariants(const std::vector<int32_t>& kVariants);

    // Entry work of the actor's (new) action state, and the work of leaving the old one.
    void EnterState(int32_t iArgument);
    void LeaveState(int32_t iArgument);
    // The per-frame timers of the current state.
    void Update(float fTime, float fElapsed);

    // Engine notifications of the actor's animation: a sequence became active (its early keys are passed now),
    // a registered text key was passed, a sequence reached its end (at the time).
    void OnSequenceActivated(int32_t iSequence);
    void OnTextKey(int32_t iSequence, const char* pcKey);
    void OnEndOfSequence(int32_t iSequence, float fTime);
    // The sound and effect events of the key in the model's text-key table, on the actor or on its targets.
    void PlayTextKeyEvents(int32_t iSequence, const char* pcKey);
    // The same for a key's event list already found (null plays nothing).
    void PlayTextKeyEvents(const CAppTextKeyEventList* pkList);
    // What the key does in the current state.
    void HandleStateTextKey(int32_t iSequence, const char* pcKey);

    // While moving: every 60 units the scene's region effect where the actor is replaces the one on its node.
    void UpdateRegionEffect();
    // The region effect leaves the actor's node (the scenes call it when they unload).
    void DetachRegionEffect();
    NiNode* GetRegionEffect() const { return m_spRegionEffect; }

    // Counts the attack sequences class + 110, + 111, ... that exist (at least 1) and starts at one of them.
    void CountAttackVariants(int32_t iWeaponClass);
    uint8_t NextAttackVariant();

    // Read-back.
    uint8_t GetVariantIndex() const { return m_ucVariant; }
    const std::vector<int32_t>& GetIdleVariants() const { return m_kIdleVariants; }
    bool IsSequenceEnded() const { return m_bSequenceEnded; }
    float GetDeathDuration() const { return m_fDeathDuration; }
    int32_t GetFishingStep() const { return m_iFishingStep; }
    NiNode* GetFishingFloat() const { return m_spFishingFloat; }

    uint8_t m_ucForce = 0;
    float m_fSpeedFactor = 1.0f;

private:
    // A random variant index below the number of idle variants (NO_VARIANT without any), seeded with the id.
    void ChooseIdleVariant();
    // Idle pose 0 with the chosen variant's sequence (the plain pose without one).
    void PlayIdle();
    void ChangeAction(int32_t iState);
    // A player's weapon parts (only for the weapon that hides them, when asked).
    void ShowWeaponParts(bool bShow, bool bOnlyHidingWeapon);
    void StopAgent();
    // Text keys: the first pending combat result applied, one dash step, a monster's projectile, a player's shot
    // (weapon 4000), a firearm's hit effect and sound (weapons 5000-7000), the after-image of the swing.
    void ApplyFirstResult();
    void StepDash(const char* pcKey);
    void LaunchMonsterShot();
    void LaunchPlayerShot();
    void PlayWeaponHit(const char* pcKey);
    void StartAfterImage();
    // Leaving a skill: the local player's and its pet's skills of some action codes tell the server they ended.
    void SendSkillEnd();
    // A player holding a fishing item in its weapon hand.
    bool HoldsFishingItem() const;
    // The actor stands at its act's movement link record, when there is one.
    void MoveToActLink();
    // A two-part social action goes on to its second part, another ends into idle.
    void EndSocialAction();
    // Fishing.
    void EnterFishing(int32_t iMessage);
    void UpdateFishing(float fElapsed);
    void EndFishingSequence();
    void LeaveFishing();
    void ReleaseFishing();
    void CastFloat(int32_t iKind);
    void MoveFishingLine();
    void ShowCatch(const NiRefPtr<NiAVObject>& spCatch);
    void ResetCatch();
    NiVector3 FishingSpot() const;

    CAppCallbackActor* m_pkActor = nullptr;
    uint8_t m_ucAttackVariants = 1;
    uint8_t m_ucAttackVariant = 0;
    std::vector<int32_t> m_kIdleVariants;
    uint8_t m_ucVariant = NO_VARIANT;
    float m_fStateTimer = 0.0f;
    float m_fStartTime = 0.0f;
    bool m_bSequenceEnded = false;
    float m_fState6Start = 0.0f;
    float m_fState7Timer = 0.0f;
    float m_fState8Start = 0.0f;
    float m_fDeathDuration = 0.0f;
    bool m_bDeathCountdown = false;
    float m_fActionEnd = 0.0f;
    int32_t m_iSocialCycle = 3;
    // The dash keys left in the attack, and the act the attack or skill was entered with (the key of its movement
    // link record).
    int32_t m_iDashSteps = 0;
    uint32_t m_uiActKey = 0;
    int32_t m_iFishingStep = 7;
    float m_fFishingTimer = -1.0f;
    float m_fFishingEndTimer = -1.0f;
    NiRefPtr<NiNode> m_spFishingFloat;
    NiAVObject* m_pkRodNode = nullptr;
    std::unique_ptr<CAppLoopSound> m_spHaulSound;
    NiRefPtr<NiNode> m_spRegionEffect;
    NiVector3 m_kRegionAt{REGION_UNSET, REGION_UNSET, REGION_UNSET};
};
