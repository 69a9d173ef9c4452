// CAppCallBackObjectSkillCasting: the state callback every callback actor holds: the visible side of the actor's
// action states. On entering a state it plays the state's pose or sequence (idle pose 0 with its idle variant,
// moving pose 20 or 10, attack pose 110 or 130, skill and special sequences as given, hit pose 100, dying and
// dead pose 40, getting up pose 160, fishing 40000) with the animation speed factor of moves and attacks; each
// frame it runs the timers of the hit, knocked-down, dying, social and getting-up states; at the end of a
// sequence it moves the actor on (attacks and hits back to idle through the hit pose state 7, idle to another
// idle variant); at a text key it plays the key's sound and effect events of the model's "TextKeyEvent.xml" on
// the actor or its targets and steps a dash.
//
// Held by value by its actor, bound to it with Bind. The force flag lets the next state change pass the
// transition rules; the change clears it. Main thread, or a loader thread under the global lock.
#pragma once

#include <cstdint>
#include <vector>

#include "NiVector3.h"

class CAppCallbackActor;

class CAppCallBackObjectSkillCasting
{
public:
    // The variant index while there is no idle variant to choose from.
    static constexpr uint8_t NO_VARIANT = 255;
    static constexpr float HIT_POSE_SECONDS = 5.0f;
    static constexpr float KNOCKED_DOWN_SECONDS = 4.0f;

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
    void LeaveState(int32_t /*iArgument*/) {}
    // The per-frame timers of the current state.
    void Update(float fTime, float fElapsed);

    // Engine notifications of the actor's animation: a sequence became active (its early keys are passed now),
    // a registered text key was passed, a sequence reached its end (at the time).
    void OnSequenceActivated(int32_t iSequence);
    void OnTextKey(int32_t iSequence, const char* pcKey);
    void OnEndOfSequence(int32_t iSequence, float fTime);
    // The sound and effect events of the key in the model's text-key table, on the actor or on its targets.
    void PlayTextKeyEvents(int32_t iSequence, const char* pcKey);
    // What the key does in the current state (a dash step).
    void HandleStateTextKey(int32_t iSequence, const char* pcKey);

    // Counts the attack sequences class + 110, + 111, ... that exist (at least 1) and starts at one of them.
    void CountAttackVariants(int32_t iWeaponClass);
    uint8_t NextAttackVariant();

    // Read-back.
    uint8_t GetVariantIndex() const { return m_ucVariant; }
    const std::vector<int32_t>& GetIdleVariants() const { return m_kIdleVariants; }
    bool IsSequenceEnded() const { return m_bSequenceEnded; }
    float GetDeathDuration() const { return m_fDeathDuration; }

    uint8_t m_ucForce = 0;
    float m_fSpeedFactor = 1.0f;

private:
    // A random variant index below the number of idle variants (NO_VARIANT without any), seeded with the id.
    void ChooseIdleVariant();
    // Idle pose 0 with the chosen variant's sequence (the plain pose without one).
    void PlayIdle();
    void ChangeAction(int32_t iState);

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
    // The dash of an attack: where it goes and the steps left.
    NiVector3 m_kDashGoal{0.0f, 0.0f, 0.0f};
    int32_t m_iDashSteps = 0;
};
