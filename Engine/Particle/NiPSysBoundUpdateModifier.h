// NiPSysBoundUpdateModifier: keeps the data's model bound around the particle positions.
//
// Refreshing the whole bound every step would visit every particle; instead the particles are split into m
// subsets (particles pos, pos + m, pos + 2m, ...), one subset is measured per step into its partial bound, and the
// bound is the union of the partial bounds. While attached, the system's world bound follows the particles.
// Main thread.
#pragma once

#include "NiBoundSphere.h"
#include "NiPSysModifier.h"

#include <cstdint>
#include <vector>

class NiMeshPSysData;

class NiPSysBoundUpdateModifier : public NiPSysModifier
{
    NiDeclareTypeRecord(NiPSysBoundUpdateModifier, NiPSysModifier)

public:
    NiPSysBoundUpdateModifier();
    NiPSysBoundUpdateModifier(const char* pcName, std::uint32_t uiOrder);
    ~NiPSysBoundUpdateModifier() override;

    void Step(float fTime, NiPSysData* pkData) override;
    // Clears the old system's particle-tracking bound flag and sets the new one's.
    void SetSystem(NiParticleSystem* pkSystem) override;

    std::int16_t GetUpdateSkip() const { return m_sUpdateSkip; }
    // n subsets (-1: chosen from the slot count at the next step); max(n, 1) empty partial bounds.
    void SetUpdateSkip(std::int16_t sSkip);
    std::uint16_t GetSkipPosition() const { return m_usSkipPos; }
    const NiBoundSphere& GetPartialBound(std::uint32_t uiIndex) const { return m_kPartialBounds[uiIndex]; }
    std::uint32_t GetPartialBoundCount() const { return static_cast<std::uint32_t>(m_kPartialBounds.size()); }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    // The union of partial bound 0 and the non-empty partial bounds below uiSubsets (the others emptied).
    NiBoundSphere MergePartialBounds(const NiPSysData* pkData, std::uint32_t uiSubsets);
    // The mesh form: the particles' objects' world bounds; the result is the particle-mesh node's world bound.
    void StepMeshBound(NiMeshPSysData* pkData, std::uint16_t usActive, std::uint32_t uiSubsets);

    std::int16_t m_sUpdateSkip;
    std::uint16_t m_usSkipPos;
    std::vector<NiBoundSphere> m_kPartialBounds;
};
