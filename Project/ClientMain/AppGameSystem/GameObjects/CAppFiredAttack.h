// CAppFiredAttack: a launched target of an attack event (event key and target index) and the projectile flying
// for it, so that results arriving after the launch still reach the projectile. Held by the attacker's
// CAppAttackEventQueue until the flight ends; the projectile belongs to the effect manager. Main thread.
#pragma once

#include <cstdint>

#include "NiRefCountedBase.h"

class CAppAttackProjectile;
class CAppAttackResult;

class CAppFiredAttack : public NiRefCountedBase
{
public:
    CAppFiredAttack(int32_t iKey, int32_t iIndex, CAppAttackProjectile* pkEffect, uint8_t ucEffectFlag)
        : m_iKey(iKey), m_iIndex(iIndex), m_pkEffect(pkEffect), m_ucEffectFlag(ucEffectFlag)
    {
    }
    bool Matches(int32_t iKey, int32_t iIndex) const { return m_iKey == iKey && m_iIndex == iIndex; }
    // The projectile applies the result on arrival (it owns it from now on).
    void AddResult(CAppAttackResult* pkResult);
    CAppAttackProjectile* GetEffect() const { return m_pkEffect; }
    int32_t GetKey() const { return m_iKey; }
    int32_t GetIndex() const { return m_iIndex; }

private:
    int32_t m_iKey;
    int32_t m_iIndex;
    CAppAttackProjectile* m_pkEffect;
    uint8_t m_ucEffectFlag;
};
