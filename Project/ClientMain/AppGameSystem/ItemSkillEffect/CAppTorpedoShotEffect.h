// CAppTorpedoShotEffect: the visible torpedo of a ship's torpedo weapon. It runs straight along the sea from its
// start to its end point over a duration, sinking 0.5 units per update down to depth -50, and arrives when it
// passes (or comes within 10 units of) a result's target or its target point; it then shows the results it
// carries on their targets (or, without results, the miss effect and sound where it is).
//
// Made by CAppEffectManager::CreateTorpedoEffect and listed there; the weapon controller names it, gives it its
// results and sets it up; the manager deletes it when Update answers false, and the owner ship's controller is
// told that the shot is gone. It owns its results. Main thread.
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

class CAppTorpedoShotEffect : public CAppEffectBase
{
public:
    static constexpr float SINK_STEP = 0.5f;
    static constexpr float DEPTH = -50.0f;
    static constexpr float HIT_DISTANCE = 10.0f;

    CAppTorpedoShotEffect(uint32_t uiOwnerID, NiAVObject* pkModel);
    ~CAppTorpedoShotEffect() override;

    void SetNames(const char* pcHitEffect, const char* pcHitSound, const char* pcMissEffect, const char* pcMissSound);
    // Starts the run now: from the start to the end in fDuration seconds (a duration of 0 or less arrives at the
    // next update).
    void Setup(const NiVector3& kStart, const NiVector3& kEnd, float fDuration);
    // The point at the sea's surface where the torpedo is aimed.
    void SetTargetPoint(const NiVector3& kPoint);
    // Takes the result.
    void AddResult(CAppAttackResult* pkResult);
    // The torpedo has gone past the point (or is within 10 units of it).
    bool HasPassed(const NiVector3& kPoint) const;
    // The controller's key of this shot; the controller forgets it when the torpedo goes.
    void SetShotKey(int32_t iKey);
    void SetStop(bool bStop) { m_bStop = bStop; }
    // The ship weapon's shot shown by this effect; it is deleted with the effect.
    void SetShipShot(std::unique_ptr<CAppShipWeaponShot> spShot);

    NiNode* GetRoot() override { return m_spRoot; }
    const char* GetName() const override { return m_kName.c_str(); }
    void SetName(const char* pcName) override { m_kName = pcName ? pcName : ""; }
    bool Update(float fTime, float fDeltaTime) override;
    void Start() override { CAppProjectileEffect::StartShotRoot(m_spRoot); }
    void Destroy() override { delete this; }

    const NiVector3& GetPosition() const { return m_kCurrent; }
    std::size_t GetResultCount() const { return m_kResults.size(); }

private:
    // The results shown where the torpedo arrived.
    void ShowHit(const NiVector3& kPosition);

    NiRefPtr<NiNode> m_spRoot;
    std::string m_kName;
    std::string m_kHitEffect, m_kHitSound, m_kMissEffect, m_kMissSound;
    std::vector<std::unique_ptr<CAppAttackResult>> m_kResults;
    NiVector3 m_kStart{0.0f, 0.0f, 0.0f};
    NiVector3 m_kEnd{0.0f, 0.0f, 0.0f};
    NiVector3 m_kTravel{0.0f, 0.0f, 0.0f};
    NiVector3 m_kCurrent{0.0f, 0.0f, 0.0f};
    NiVector3 m_kTarget{0.0f, 0.0f, 0.0f};
    float m_fStartTime = 0.0f;
    float m_fDuration = 0.0f;
    uint32_t m_uiOwnerID;
    int32_t m_iShotKey = -1;
    bool m_bHasShot = false;
    bool m_bStarted = false;
    bool m_bStop = false;
    std::unique_ptr<CAppShipWeaponShot> m_spShipShot;
};
