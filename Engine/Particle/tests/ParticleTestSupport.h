// Shared helpers of the particle tests: the run-time's rand sequence computed independently, and small systems.
#pragma once

#include "NiPSysData.h"
#include "NiParticleSystem.h"

#include <win32crt.h>

#include <cstdint>
#include <vector>

// The first values of the run-time's rand after srand(1), written out by hand.
inline const std::vector<int>& SeedOneRandValues()
{
    static const std::vector<int> s_kValues = {41,   18467, 6334,  26500, 19169, 15724, 11478, 29358, 26962, 24464,
                                               5705, 28145, 23281, 16827, 9961,  491,   2995,  11942, 4827,  5436};
    return s_kValues;
}

// The rand sequence of a seed, computed by its recurrence (state x 214013 + 2531011, bits 16-30).
class RandSequence
{
public:
    explicit RandSequence(std::uint32_t uiSeed = 1) : m_uiState(uiSeed) {}
    int Next()
    {
        m_uiState = m_uiState * 214013u + 2531011u;
        return static_cast<int>((m_uiState >> 16) & 0x7FFF);
    }
    float Unit() { return static_cast<float>(Next()) * 3.0518509e-05f; }
    float Centred() { return Unit() - 0.5f; }
    float Symmetric() { return static_cast<float>(Next()) * 6.1037019e-05f - 1.0f; }

private:
    std::uint32_t m_uiState;
};

// A system over new data of usSlots slots keeping every array.
inline NiRefPtr<NiParticleSystem> MakeSystem(std::uint16_t usSlots, bool bWorldSpace = true,
                                             std::uint32_t uiArrays = NiPSysData::KEEP_ALL)
{
    return NiRefPtr<NiParticleSystem>(new NiParticleSystem(new NiPSysData(usSlots, uiArrays), bWorldSpace));
}

// Makes usCount live particles at positions (i, 0, 0) with the given velocity and lifetime, stamp time 0.
inline void AddLiveParticles(NiPSysData* pkData, std::uint16_t usCount, const NiVector3& kVel = NiVector3::ZERO,
                             float fLifetime = 10.0f)
{
    for (std::uint16_t i = 0; i < usCount; i++)
    {
        const std::uint16_t usSlot = pkData->ClaimParticleSlot();
        pkData->GetVertices()[usSlot] = NiVector3(float(usSlot), 0.0f, 0.0f);
        NiPSysParticleRecord& kRecord = pkData->GetParticleInfo()[usSlot];
        kRecord = NiPSysParticleRecord{};
        kRecord.m_kVel = kVel;
        kRecord.m_fLifetime = fLifetime;
        kRecord.m_usUserCode = usSlot;
    }
    pkData->CommitPendingParticles();
}
