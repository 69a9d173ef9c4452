// CAppShipShotEffectLink: the flying mine, torpedo or great-cannon shell that a ship's special weapon controller
// asks for (CAppShipEffectServices::CreateWeaponShot), made as the matching effect of the effect manager: the thrown
// mine (CAppMineThrowEffect), the torpedo (CAppTorpedoShotEffect) or the shell (CAppCannonShellEffect). The link
// forwards the controller's calls to its effect and converts the server's ship results into attack results.
//
// The effect owns its link: the link is deleted with the effect when the manager ends or removes it, and its
// destruction tells the controller (when it still has one) that the shot is gone. The effect's model stays hidden
// until the controller sets the shot up, so a shot waiting for its turn is not drawn at the world's origin. Main
// thread.
#pragma once

#include <cstdint>

#include "CAppShipWeaponShot.h"

class CAppAttackResult;
class CAppCannonShellEffect;
class CAppEffectBase;
class CAppEffectManager;
class CAppMineThrowEffect;
class CAppTorpedoShotEffect;

class CAppShipShotEffectLink : public CAppShipWeaponShot
{
public:
    // A new shot of the kind (CAppShipWeaponShot::Kind) with the projectile model of the effect folder, listed in
    // the manager; null for another kind, no name, "empty.nif" or a model that does not load.
    static CAppShipWeaponShot* Create(CAppEffectManager& kManager, int32_t iKind, const char* pcProjectile,
                                      uint32_t uiOwnerID);
    // The attack result that the ship result stands for (a new record; the caller owns it).
    static CAppAttackResult* ToAttackResult(const CAppShipResult& kResult);

    void SetCancelled() override;
    NiVector3 GetPosition() const override;
    void SetupMine(const NiVector3& kStart, const NiVector3& kTarget, float fLifetime, float fFlight, int32_t iValue,
                   int32_t iSlot) override;
    void SetTorpedoInfo(int32_t iID, const char* pcDamageEffect, const char* pcDamageSound,
                        const char* pcExplosionEffect, const char* pcExplosionSound) override;
    void SetupTorpedo(const NiVector3& kStart, const NiVector3& kEnd, float fDuration) override;
    bool HasPassed(const NiVector3& kPoint) const override;
    void SetTargetPoint(const NiVector3& kPoint) override;
    void SetHit() override;
    void AddResult(const CAppShipResult& kResult) override;
    void SetDamageNames(const char* pcEffect, const char* pcSound) override;
    void SetupShell(const NiVector3& kStart, const NiVector3& kEnd, float fSpeed, int32_t iTargetID) override;

    // Read-back: the effect this shot is shown by.
    CAppEffectBase* GetEffect() const;

private:
    explicit CAppShipShotEffectLink(CAppMineThrowEffect* pkMine) : m_pkMine(pkMine) {}
    explicit CAppShipShotEffectLink(CAppTorpedoShotEffect* pkTorpedo) : m_pkTorpedo(pkTorpedo) {}
    explicit CAppShipShotEffectLink(CAppCannonShellEffect* pkShell) : m_pkShell(pkShell) {}
    // The effect's model is drawn from now on.
    void Show();

    // Exactly one is set; the effect outlives the link, which it owns.
    CAppMineThrowEffect* m_pkMine = nullptr;
    CAppTorpedoShotEffect* m_pkTorpedo = nullptr;
    CAppCannonShellEffect* m_pkShell = nullptr;
};
