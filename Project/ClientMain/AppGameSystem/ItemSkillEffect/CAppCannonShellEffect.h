// CAppCannonShellEffect: the visible shell of a ship's great cannon. It flies straight from its start toward its
// end point at a constant speed for length / speed seconds and hits each result's target once its travel,
// projected on the line toward that target, reaches the target's distance: the result is applied and the hit
// effect and sound show on the target.
//
// Made by CAppEffectManager::CreateYamatoEffect and listed there; the weapon controller gives it its names and
// results and sets it up; the manager deletes it when Update answers false, and the owner ship's controller then
// forgets the shot. It owns its results. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CAppEffectBase.h"
#include "CAppProjectileEffect.h"
#include "NiNode.h"
#include "NiRefPtr.h"
#include "NiVector3.h"

class CAppAttackResult;
class CAppShipWeaponShot;
class NiAVObject;

class CAppCannonShellEffect : public CAppEffectBase
{
public:
    CAppCannonShellEffect(uint32_t uiOwnerID, NiAVObject* pkModel);
    ~CAppCannonShellEffect() override;

    void SetNames(const char* pcHitEffect, const char* pcHitSound);
    // Starts the flight from the start toward the end at the speed (a speed of 0 or less ends at the next update);
    // the argument is the controller's key of the shot.
    void Setup(const NiVector3& kStart, const NiVector3& kEnd, float fSpeed, int32_t iArgument);
    void AddResult(CAppAttackResult* pkResult);
    CAppAttackResult* GetResult(std::size_t uiIndex) const;
    // The shell ends at its next update without hitting anything more.
    void SetCancelled() { m_bCancelled = true; }
    // The ship weapon's shot shown by this effect; it is deleted with the effect.
    void SetShipShot(std::unique_ptr<CAppShipWeaponShot> spShot);

    NiNode* GetRoot() override { return m_spRoot; }
    const char* GetName() const override { return m_kName.c_str(); }
    void SetName(const char* pcName) override { m_kName = pcName ? pcName : ""; }
    bool Update(float fTime, float fDeltaTime) override;
    void Start() override { CAppProjectileEffect::StartShotRoot(m_spRoot); }
    void Destroy() override { delete this; }

    std::size_t GetResultCount() const { return m_kResults.size(); }
    float GetRemainingTime() const { return m_fRemaining; }

private:
    NiRefPtr<NiNode> m_spRoot;
    std::string m_kName;
    std::string m_kHitEffect, m_kHitSound;
    std::vector<std::unique_ptr<CAppAttackResult>> m_kResults;
    NiVector3 m_kDirection{0.0f, 0.0f, 0.0f};
    NiVector3 m_kStart{0.0f, 0.0f, 0.0f};
    NiVector3 m_kEnd{0.0f, 0.0f, 0.0f};
    NiVector3 m_kVelocity{0.0f, 0.0f, 0.0f};
    float m_fRemaining = 0.0f;
    uint32_t m_uiOwnerID;
    int32_t m_iArgument = 0;
    bool m_bActive = false;
    bool m_bCancelled = false;
    std::unique_ptr<CAppShipWeaponShot> m_spShipShot;
};
