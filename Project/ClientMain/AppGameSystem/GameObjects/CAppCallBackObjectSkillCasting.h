// CAppCallBackObjectSkillCasting: the state callback every callback actor holds: the work done on entering and
// leaving each action state. In this form each state's entry plays its pose or sequence (idle pose 0, moving
// pose 20 or 10, attack pose 110 or 130, skill and special sequences as given, hit pose 100, dying and dead
// pose 40, getting up pose 160, fishing 40000) and sets the animation speed factor of moves, attacks and skills;
// skill casting and the text-key reactions come with the skill controller.
//
// Held by value by its actor, bound to it with Bind. The force flag lets the next state change pass the
// transition rules; the change clears it. Main thread, or a loader thread under the global lock.
#pragma once

#include <cstdint>

class CAppCallbackActor;

class CAppCallBackObjectSkillCasting
{
public:
    void Bind(CAppCallbackActor* pkActor) { m_pkActor = pkActor; }
    CAppCallbackActor* GetActor() const { return m_pkActor; }
    void Reset();
    // Entry work of the actor's (new) action state.
    void EnterState(int32_t iArgument);
    void LeaveState(int32_t /*iArgument*/) {}
    void Update(float /*fTime*/, float /*fElapsed*/) {}

    // Counts the attack sequences class + 110, + 111, ... that exist (at least 1) and starts at one of them.
    void CountAttackVariants(int32_t iWeaponClass);
    uint8_t NextAttackVariant();

    uint8_t m_ucForce = 0;
    float m_fSpeedFactor = 1.0f;

private:
    CAppCallbackActor* m_pkActor = nullptr;
    uint8_t m_ucAttackVariants = 1;
    uint8_t m_ucAttackVariant = 0;
};
