// The modifiers that age, move, resize, recolour and spin particles: NiPSysAgeDeathModifier,
// NiPSysPositionModifier, NiPSysGrowFadeModifier, NiPSysColorModifier and NiPSysRotationModifier.
//
// Each works on the live particles of the data its system passes to Step; a particle's step dt is the time since
// its stamp time, which only the position modifier advances (so modifiers that use dt run before it). Arrays a
// modifier needs and the data does not keep are skipped. Main thread.
#pragma once

#include "NiColorData.h"
#include "NiPSysModifier.h"
#include "NiRefPtr.h"
#include "NiVector3.h"

#include <cstdint>
#include <vector>

class NiPSysSpawnModifier;

// Ages particles and kills those past their lifetime (an age equal to the lifetime lives on), optionally spawning
// from each at the moment of its death.
class NiPSysAgeDeathModifier : public NiPSysModifier
{
    NiDeclareTypeRecord(NiPSysAgeDeathModifier, NiPSysModifier)

public:
    NiPSysAgeDeathModifier();
    NiPSysAgeDeathModifier(const char* pcName, std::uint32_t uiOrder);
    ~NiPSysAgeDeathModifier() override;

    void Step(float fTime, NiPSysData* pkData) override;

    bool m_bSpawnAtDeath;
    NiPSysSpawnModifier* GetSpawnModifier() const { return m_spDeathSpawner; }
    // Held by reference, so that a spawner outside every chain stays valid.
    void SetSpawnModifier(NiPSysSpawnModifier* pkSpawner);

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void FinishClone(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    NiRefPtr<NiPSysSpawnModifier> m_spDeathSpawner;
};

// Moves particles by their velocity and advances their stamp times; commits pending particles first.
class NiPSysPositionModifier : public NiPSysModifier
{
    NiDeclareTypeRecord(NiPSysPositionModifier, NiPSysModifier)

public:
    NiPSysPositionModifier();
    NiPSysPositionModifier(const char* pcName, std::uint32_t uiOrder);

    void Step(float fTime, NiPSysData* pkData) override;
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
};

// Sizes particles: growing from 0 over the grow time (for one generation), fading to 0 over the fade time before
// death (for one generation); never below 0.0001.
class NiPSysGrowFadeModifier : public NiPSysModifier
{
    NiDeclareTypeRecord(NiPSysGrowFadeModifier, NiPSysModifier)

public:
    NiPSysGrowFadeModifier();
    NiPSysGrowFadeModifier(const char* pcName, std::uint32_t uiOrder);

    void Step(float fTime, NiPSysData* pkData) override;

    float m_fGrowSeconds;
    std::uint16_t m_usGrowGen;
    float m_fFadeSeconds;
    std::uint16_t m_usFadeGen;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};

// Colours particles from colour keys over their relative age (age / lifetime, clamped to the key range).
class NiPSysColorModifier : public NiPSysModifier
{
    NiDeclareTypeRecord(NiPSysColorModifier, NiPSysModifier)

public:
    NiPSysColorModifier();
    NiPSysColorModifier(const char* pcName, std::uint32_t uiOrder);

    void Step(float fTime, NiPSysData* pkData) override;

    NiColorData* GetColorData() const { return m_spColorKeys; }
    // Shares the keys and reads their first and last times (0 for none).
    void SetColorData(NiColorData* pkData);
    float GetFirstKeyTime() const { return m_fFirstKeyTime; }
    float GetLastKeyTime() const { return m_fLastKeyTime; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    NiRefPtr<NiColorData> m_spColorKeys;
    float m_fFirstKeyTime;
    float m_fLastKeyTime;
    // Where each slot's last key search ended: a particle's relative age only grows, so its search resumes there
    // (a search that starts past the time restarts from key 0, giving the same value).
    std::vector<std::uint32_t> m_kKeyHints;
};

// Spins particles: seeds each new particle's axis, angle and speed, and advances the angles every step.
class NiPSysRotationModifier : public NiPSysModifier
{
    NiDeclareTypeRecord(NiPSysRotationModifier, NiPSysModifier)

public:
    NiPSysRotationModifier();
    NiPSysRotationModifier(const char* pcName, std::uint32_t uiOrder);

    void Step(float fTime, NiPSysData* pkData) override;
    void SeedParticle(NiPSysData* pkData, std::uint16_t usIndex) override;

    float m_fSpinSpeed;
    float m_fSpinSpeedSpread;
    float m_fSpinAngle;
    float m_fSpinAngleSpread;
    NiVector3 m_kSpinAxis;
    bool m_bRandomSpinAxis;
    bool m_bRandomSpinSign;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void AfterResolveLinks(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    static constexpr std::uint32_t SPEED_VARIATION_VERSION = 0x14000002; // 20.0.0.2
};
