// NiPSysSpawnModifier: creates new particles from an existing one (at its death or when it collides).
//
// It does nothing in the simulation step; the age-death modifier and colliders call SpawnFrom. Each spawned
// particle starts at the source's position, flies in a direction scattered around the source's velocity (the
// direction chaos) at a speed scattered around the source's speed (the speed chaos), belongs to the next
// generation and gets its own lifetime. Main thread. A full system ends SpawnOne quietly.
#pragma once

#include "NiMatrix3x3.h"
#include "NiPSysModifier.h"
#include "NiVector3.h"

#include <cstdint>

class NiPSysSpawnModifier : public NiPSysModifier
{
    NiDeclareTypeRecord(NiPSysSpawnModifier, NiPSysModifier)

public:
    NiPSysSpawnModifier();
    NiPSysSpawnModifier(const char* pcName, std::uint32_t uiOrder);

    void Step(float fTime, NiPSysData* pkData) override;
    // Spawns a random number (min .. max, at least 1) of particles from particle usIndex of pkSource when its
    // generation is below the limit and the chance draw passes. fEventTime is the moment of the event.
    virtual void SpawnFrom(float fTime, float fEventTime, std::uint16_t usIndex, NiParticleSystem* pkSource);
    // One new particle in this modifier's system from particle usIndex of pkSource.
    virtual void SpawnOne(float fTime, float fEventTime, std::uint16_t usIndex, NiParticleSystem* pkSource);

    // The rotation that takes +Z to the direction of kVelocity (identity for a zero velocity or +Z, minus the
    // identity for -Z).
    static NiMatrix3x3 RotationTowards(const NiVector3& kVelocity);

    std::uint16_t m_usSpawnGenerations;
    float m_fSpawnChance;
    std::uint16_t m_usMinSpawn;
    std::uint16_t m_usMaxSpawn;
    float m_fSpeedChaos;
    float m_fDirChaos;
    float m_fSpawnLifetime;
    float m_fSpawnLifetimeSpread;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};
