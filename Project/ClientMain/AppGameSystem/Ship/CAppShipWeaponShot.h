// CAppShipWeaponShot: what the special weapon controllers ask of a flying mine, torpedo or great-cannon shell.
// The effect system makes and owns the shots (CAppShipEffectServices::CreateWeaponShot) and implements the flight; a
// shot that names its controller tells it when it is destroyed, and a controller that goes first lets go of its
// shots, so neither keeps a pointer past the other's life. Main thread.
#pragma once

#include <cstdint>

#include "CAppShipRecords.h"
#include "NiVector3.h"

class CAppSpecialWeaponCtrl;

class CAppShipWeaponShot
{
public:
    enum Kind : int32_t
    {
        MINE = 0,
        TORPEDO = 1,
        SHELL = 2
    };

    CAppShipWeaponShot() = default;
    CAppShipWeaponShot(const CAppShipWeaponShot&) = delete;
    CAppShipWeaponShot& operator=(const CAppShipWeaponShot&) = delete;
    // Tells the controller (when one is set) that the shot is gone.
    virtual ~CAppShipWeaponShot();

    void SetController(CAppSpecialWeaponCtrl* pkController) { m_pkController = pkController; }
    CAppSpecialWeaponCtrl* GetController() const { return m_pkController; }

    // The shot sinks or fades without further effect.
    virtual void SetCancelled() = 0;
    virtual NiVector3 GetPosition() const = 0;
    // Mines: the drop from the start to the target, the lifetime and flight in seconds, the server's value and
    // the mine slot.
    virtual void SetupMine(const NiVector3& /*kStart*/, const NiVector3& /*kTarget*/, float /*fLifetime*/,
                           float /*fFlight*/, int32_t /*iValue*/, int32_t /*iSlot*/)
    {
    }
    // Torpedoes: the id, the hit and explosion names, then the run from the start to the end in seconds.
    virtual void SetTorpedoInfo(int32_t /*iID*/, const char* /*pcDamageEffect*/, const char* /*pcDamageSound*/,
                                const char* /*pcExplosionEffect*/, const char* /*pcExplosionSound*/)
    {
    }
    virtual void SetupTorpedo(const NiVector3& /*kStart*/, const NiVector3& /*kEnd*/, float /*fDuration*/) {}
    // The shot has passed the point or is within 10 units of it.
    virtual bool HasPassed(const NiVector3& /*kPoint*/) const { return true; }
    virtual void SetTargetPoint(const NiVector3& /*kPoint*/) {}
    virtual void SetHit() {}
    // Results shown when the shot arrives.
    virtual void AddResult(const CAppShipResult& /*kResult*/) {}
    // Shells: the hit names, then the flight from the start to the end at the speed (0: it arrives at once).
    virtual void SetDamageNames(const char* /*pcEffect*/, const char* /*pcSound*/) {}
    virtual void SetupShell(const NiVector3& /*kStart*/, const NiVector3& /*kEnd*/, float /*fSpeed*/,
                            int32_t /*iTargetID*/)
    {
    }

private:
    CAppSpecialWeaponCtrl* m_pkController = nullptr;
};
