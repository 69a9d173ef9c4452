// CAppAttackEvent: one projectile attack waiting to be launched: the projectile, shot and result effects and
// sounds, and up to MAX_TARGETS targets, each with the attack results its projectile carries. Made by the skill
// controller, ships and the skill-casting callbacks when the shot arrives, registered in the attacker's
// CAppAttackEventQueue (which launches one target per step) and reference counted. The texts are cut to 511
// bytes; a target at an index of MAX_TARGETS or more is dropped. Main thread.
#pragma once

#include <cstdint>

#include "NiRefCountedBase.h"

class CAppActorBase;
class CAppAttackEventQueue;
class CAppAttackEventTarget;
class CAppAttackProjectile;
class NiAVObject;

class CAppAttackEvent : public NiRefCountedBase
{
public:
    static constexpr int32_t MAX_TARGETS = 10;
    static constexpr int32_t NAME_LENGTH = 512;

    // The names of one event, any of them null for none.
    struct Names
    {
        const char* m_pcProjectile = nullptr;
        const char* m_pcShotEffect = nullptr;
        const char* m_pcShotSound = nullptr;
        const char* m_pcDefaultResultEffect = nullptr;
        const char* m_pcDefaultResultSound = nullptr;
        const char* m_pcTargetResultEffect = nullptr;
        const char* m_pcTargetResultSound = nullptr;
        const char* m_pcTracerEffect = nullptr;
        const char* m_pcTargetResultNode = nullptr;
    };

    CAppAttackEvent(CAppActorBase* pkAttacker, int32_t iKey, bool bTracerUse, uint8_t ucEffectFlag, float fSpeed,
                    int32_t iProjectileType, const Names& kNames);
    ~CAppAttackEvent() override;

    // A target in the slot (0-9; an earlier target there is deleted); null for a slot out of range.
    CAppAttackEventTarget* AddPositionTarget(NiAVObject* pkStart, float fX, float fY, float fZ, int32_t iIndex);
    CAppAttackEventTarget* AddActorTarget(NiAVObject* pkStart, int32_t iTargetID, NiAVObject* pkHit, int32_t iIndex);
    // The target of the slot when the index is below the target count, else null.
    CAppAttackEventTarget* GetTarget(int32_t iIndex) const;
    // Launches the target at the current index: the projectile made (null when none) and the index launched. True
    // while targets remain; false when this was the last or the launch failed (its results are then shown at once).
    bool FireNext(CAppAttackProjectile*& pkEffect, CAppAttackEventQueue* pkQueue, int32_t& iIndex);

    int32_t GetKey() const { return m_iKey; }
    uint8_t GetEffectFlag() const { return m_ucEffectFlag; }
    int32_t GetTargetCount() const { return m_iTargetCount; }
    int32_t GetCurrentIndex() const { return m_iCurrentIndex; }
    const char* GetProjectileName() const { return m_aacNames[0]; }
    const char* GetTargetResultNode() const { return m_aacNames[8]; }

private:
    CAppAttackEventTarget* NewTarget(int32_t iIndex);
    // Every result of the target at the current index shown at once; the target deleted.
    void ApplyTargetNow(int32_t iIndex);

    int32_t m_iKey;
    CAppActorBase* m_pkAttacker;
    // Projectile, shot effect, shot sound, default result effect and sound, target result effect and sound,
    // tracer effect, target result node.
    char m_aacNames[9][NAME_LENGTH] = {};
    int32_t m_iCurrentIndex = 0;
    int32_t m_iTargetCount = 0;
    float m_fSpeed;
    int32_t m_iProjectileType;
    uint8_t m_ucEffectFlag;
    uint8_t m_ucTracerFlag = 0;
    uint8_t m_ucPositionTargets = 0;
    CAppAttackEventTarget* m_apkTargets[MAX_TARGETS] = {};
};
