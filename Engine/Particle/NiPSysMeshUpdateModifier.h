// NiPSysMeshUpdateModifier: gives each particle of a mesh particle system its scene object and keeps the objects
// where their particles are.
//
// It holds one template object per generation (by reference). A new particle takes a pooled object of its
// generation, or a clone of the generation's template, into its slot of the particle-mesh node; every step each
// live particle's object gets the particle's position, rotation and size and is updated at the particle's age.
// Main thread. Works only on NiMeshPSysData; a particle without a template or an object is skipped.
#pragma once

#include "NiAVObject.h"
#include "NiPSysModifier.h"
#include "NiRefPtr.h"

#include <cstdint>
#include <vector>

class NiPSysMeshUpdateModifier : public NiPSysModifier
{
    NiDeclareTypeRecord(NiPSysMeshUpdateModifier, NiPSysModifier)

public:
    NiPSysMeshUpdateModifier();
    NiPSysMeshUpdateModifier(const char* pcName, std::uint32_t uiOrder);
    ~NiPSysMeshUpdateModifier() override;

    void Step(float fTime, NiPSysData* pkData) override;
    void SeedParticle(NiPSysData* pkData, std::uint16_t usIndex) override;

    std::uint32_t GetMeshCount() const { return static_cast<std::uint32_t>(m_kParticleMeshes.size()); }
    NiAVObject* GetMeshAt(std::uint32_t uiIndex) const;
    // The template of generation uiIndex (the array grows as needed).
    void SetMeshAt(std::uint32_t uiIndex, NiAVObject* pkMesh);

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    // Older files give the data one pool per template; newer ones fill the pools when the data asks for it.
    void AfterResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    void VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const override;
    void DropHeldLinks() override;

    static constexpr std::uint32_t LOADED_ORDER = 6500;
    static constexpr std::uint32_t LAST_SINGLE_POOL_VERSION = 0x0A010000; // 10.1.0.0

private:
    std::vector<NiRefPtr<NiAVObject>> m_kParticleMeshes;
    std::uint32_t m_uiPendingLinks = 0;
};
