// CAppMineThrowEffect: a mine thrown by a ship's mine weapon. It flies a gravity arc to its target point in a
// given flight time, drops into the sea below the target's height and then rises at 50 units per second up to
// the sea's surface, where it floats until its lifetime ends or the weapon cancels it.
//
// Made by CAppEffectManager::CreateMineEffect and listed there; the manager deletes it when Update answers false.
// Unless cancelled, its deletion frees its slot in the owner ship's mine controller. Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "CAppProjectileEffect.h"

class CAppShipWeaponShot;

class CAppMineThrowEffect : public CAppProjectileEffect
{
public:
    static constexpr float RISE_SPEED = 50.0f;
    static constexpr int32_t SLOT_COUNT = 20;

    CAppMineThrowEffect(uint32_t uiOwnerID, NiAVObject* pkModel);
    ~CAppMineThrowEffect() override;

    // Throws the mine now toward the target, landing after fFlightTime seconds (0 or less: at the next update) and
    // ending fLifetime seconds from now; the slot is the mine controller's.
    void Setup(const NiVector3& kStart, const NiVector3& kTarget, float fLifetime, float fFlightTime, int32_t iShotKey,
               int32_t iSlot);
    void SetCancelled(bool bCancelled) { m_bCancelled = bCancelled; }
    // The ship weapon's shot shown by this effect; it is deleted with the effect.
    void SetShipShot(std::unique_ptr<CAppShipWeaponShot> spShot);

    bool Update(float fTime, float fDeltaTime) override;

    bool IsInFlight() const { return m_bInFlight; }

private:
    uint32_t m_uiOwnerID;
    float m_fMineStart = 0.0f;
    float m_fMineEnd = 0.0f;
    int32_t m_iSlot = -1;
    bool m_bMineStarted = false;
    bool m_bInFlight = true;
    bool m_bCancelled = false;
    std::unique_ptr<CAppShipWeaponShot> m_spShipShot;
};
