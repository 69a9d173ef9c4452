// NiPSysData: the particle data of a particle system: the point-particle arrays of NiParticlesData plus one
// simulation record per particle slot, optional rotation speeds and the pending-particle counters.
//
// Slots 0 .. active - 1 are live. New particles are claimed past the live ones (ClaimParticleSlot), written by
// their emitter and become live together at the next CommitPendingParticles, so that modifiers never see a
// half-made particle. KillParticle moves the last live particle into the hole (order is not kept).
// The data owns its arrays (NiEngineAlloc). Main thread (the thread that updates the scene).
// Failure: a claim on a full system answers NO_SLOT and changes nothing; a file whose records or speeds the input
// cannot hold, or whose pending particles lie past the slots, fails its load.
#pragma once

#include "NiParticlesData.h"
#include "NiVector3.h"

#include <cstdint>

struct NiPSysParticleRecord
{
    NiVector3 m_kVel;           // simulation space, units per second
    float m_fAgeNow;            // seconds
    float m_fLifetime;          // age at which the particle dies
    float m_fStampTime;         // simulation time up to which the position has been advanced
    std::uint16_t m_usSpawnGen; // 0 for emitted particles, source generation + 1 for spawned ones
    std::uint16_t m_usUserCode; // carried through files, copies and equality only
};

class NiPSysData : public NiParticlesData
{
    NiDeclareTypeRecord(NiPSysData, NiParticlesData)

public:
    static constexpr std::uint16_t NO_SLOT = 0xFFFF;

    // Which per-particle arrays a data made in code keeps (positions and records always).
    enum Arrays : std::uint32_t
    {
        KEEP_COLORS = 0x01,
        KEEP_RADII = 0x02,
        KEEP_SIZES = 0x04,
        KEEP_ROTATION_ANGLES = 0x08,
        KEEP_ROTATION_AXES = 0x10,
        KEEP_ROTATION_SPEEDS = 0x20,
        KEEP_ALL = 0x3F
    };

    // Empty data: no slots, no records; loading or cloning fills it.
    NiPSysData();
    // usSlots particle slots with the arrays named by uiArrays (radii and sizes start at 1, the rest at 0).
    NiPSysData(std::uint16_t usSlots, std::uint32_t uiArrays);
    ~NiPSysData() override;

    NiPSysParticleRecord* GetParticleInfo() const { return m_pkParticleInfo; }
    float* GetRotationSpeeds() const { return m_pfRotationSpeeds; }
    std::uint16_t GetNumAddedParticles() const { return m_usNumAddedParticles; }
    std::uint16_t GetAddedParticlesBase() const { return m_usAddedParticlesBase; }
    // Both counters to 0 (a restart).
    void ResetPending()
    {
        m_usNumAddedParticles = 0;
        m_usAddedParticlesBase = 0;
    }

    // Removes live particle usIndex: the last live particle moves into its slot, with its record and speed.
    // An index that is not live is ignored.
    virtual void KillParticle(std::uint16_t usIndex);
    // The slot for one more new particle past the live ones, or NO_SLOT when the slots are used up.
    virtual std::uint16_t ClaimParticleSlot();
    // Makes the pending particles live, closing any gap that kills after the first claim left.
    virtual void CommitPendingParticles();

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    // File versions of the stream rules.
    static constexpr std::uint32_t ANGLES_AXES_VERSION = 0x0A030005; // 10.3.0.5: no extra vector, no quaternions
    static constexpr std::uint32_t SPEEDS_FLAG_VERSION = 0x14000002; // 20.0.0.2: rotation speeds stored

protected:
    // The NiPSysData part of a clone (deep copies of every array, the records, the speeds and the counters).
    void CopyMembers(NiPSysData* pkClone, NiCloningProcess& kCloning);

    NiPSysParticleRecord* m_pkParticleInfo;
    float* m_pfRotationSpeeds;
    std::uint16_t m_usNumAddedParticles;
    std::uint16_t m_usAddedParticlesBase;

private:
    // Older files: quaternion rotations become angle and axis arrays.
    void ConvertQuaternionRotations();
};

typedef NiRefPtr<NiPSysData> NiPSysDataPtr;
