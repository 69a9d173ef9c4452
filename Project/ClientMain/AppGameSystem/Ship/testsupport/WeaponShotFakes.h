// A stand-in for the effect system's flying mines, torpedoes and shells: it records what the weapon controllers
// asked of it. The shot maker owns the shots it made and can destroy one early, as the effect system does when a
// shot ends.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "CAppShipWeaponShot.h"

// Replaces real projectiles with objects that only store what they are told. A weapon controller
// gets its shots from FakeShotMaker::Make, sets them up and steers them through the shot
// interface; the test then reads the fields, or sets m_kPosition and m_bPassed to decide what the
// controller sees next.
class FakeWeaponShot : public CAppShipWeaponShot
{
public:
    explicit FakeWeaponShot(int32_t iKind) : m_iKind(iKind) {}
    void SetCancelled() override { m_bCancelled = true; }
    NiVector3 GetPosition() const override { return m_kPosition; }
    void SetupMine(const NiVector3& kStart, const NiVector3& kTarget, float fLifetime, float fFlight, int32_t iValue,
                   int32_t iSlot) override
    {
        m_bSetUp = true;
        m_kStart = kStart;
        m_kEnd = kTarget;
        // Lifetime comes before flight time in the parameters; m_fTime takes the flight time.
        m_fTime = fFlight;
        m_fLifetime = fLifetime;
        m_iValue = iValue;
        m_iSlot = iSlot;
    }
    void SetTorpedoInfo(int32_t iID, const char*, const char*, const char*, const char*) override { m_iID = iID; }
    void SetupTorpedo(const NiVector3& kStart, const NiVector3& kEnd, float fDuration) override
    {
        m_bSetUp = true;
        m_kStart = kStart;
        m_kEnd = kEnd;
        m_fTime = fDuration;
    }
    // The point is ignored: the test decides through m_bPassed when a shot counts as past its
    // target.
    bool HasPassed(const NiVector3&) const override { return m_bPassed; }
    void SetTargetPoint(const NiVector3& kPoint) override { m_kTargetPoint = kPoint; }
    void SetHit() override { m_bHit = true; }
    void AddResult(const CAppShipResult& kResult) override { m_kResults.push_back(kResult); }
    void SetupShell(const NiVector3& kStart, const NiVector3& kEnd, float fSpeed, int32_t iTargetID) override
    {
        m_bSetUp = true;
        m_kStart = kStart;
        m_kEnd = kEnd;
        // A shell reuses two fields: m_fTime holds its speed here, not a duration, and m_iValue
        // the target's id.
        m_fTime = fSpeed;
        m_iValue = iTargetID;
    }

    int32_t m_iKind;
    bool m_bCancelled = false;
    bool m_bSetUp = false;
    bool m_bPassed = false;
    bool m_bHit = false;
    NiVector3 m_kPosition{0.0f, 0.0f, 0.0f};
    NiVector3 m_kStart{0.0f, 0.0f, 0.0f};
    NiVector3 m_kEnd{0.0f, 0.0f, 0.0f};
    NiVector3 m_kTargetPoint{0.0f, 0.0f, 0.0f};
    float m_fTime = 0.0f;
    float m_fLifetime = 0.0f;
    int32_t m_iValue = 0;
    // Stays -1 until SetupMine, which tells an unset slot from slot 0.
    int32_t m_iSlot = -1;
    int32_t m_iID = 0;
    std::vector<CAppShipResult> m_kResults;
};

class FakeShotMaker
{
public:
    FakeWeaponShot* Make(int32_t iKind)
    {
        // Each shot is allocated on its own, so the returned pointer stays valid when the vector
        // grows, until Destroy or the maker's end.
        m_kShots.push_back(std::make_unique<FakeWeaponShot>(iKind));
        return m_kShots.back().get();
    }
    void Destroy(FakeWeaponShot* pkShot)
    {
        // Matches by address, so a null or unknown pointer removes nothing. Afterwards the pointer
        // is dead, and whoever still holds it must not use it.
        std::erase_if(m_kShots,
                      [pkShot](const std::unique_ptr<FakeWeaponShot>& upShot) { return upShot.get() == pkShot; });
    }
    std::vector<std::unique_ptr<FakeWeaponShot>> m_kShots;
};
