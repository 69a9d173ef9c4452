// NiMorphData: the morph targets of a morphing mesh: per target a vertex array, a name and, for files before
// 10.1.0.104, a weight interpolator made from the keys such files store with each target.
//
// Targets and their vertex arrays are owned; files of 10.1.0.104 up to 20.1.0.2 carry a legacy value per target.
// Counts read from a file are checked against the bytes left before anything is allocated. Shared by morpher
// controllers and clones. Main thread.
#pragma once

#include "NiInternedString.h"
#include "NiInterpolator.h"
#include "NiObject.h"
#include "NiVector3.h"

#include <cstdint>

class NiMorphData : public NiObject
{
    NiDeclareTypeRecord(NiMorphData, NiObject)

public:
    class NiMorphTarget
    {
    public:
        NiMorphTarget() = default;
        ~NiMorphTarget();
        NiMorphTarget(const NiMorphTarget&) = delete;
        NiMorphTarget& operator=(const NiMorphTarget&) = delete;

        NiVector3* m_pkVertices = nullptr; // NiEngineAlloc, m_uiNumVertsPerTarget of them
        NiInternedString m_pcName;
        std::uint32_t m_uiLegacyValue = 0;
        NiRefPtr<NiInterpolator> m_spInterpolator;
    };

    NiMorphData() = default;
    ~NiMorphData() override;

    std::uint32_t GetNumTargets() const { return m_uiNumTargets; }
    std::uint32_t GetNumVertsPerTarget() const { return m_uiNumVertsPerTarget; }
    bool GetRelativeTargets() const { return m_bRelativeTargets; }
    void SetRelativeTargets(bool bRelative) { m_bRelativeTargets = bRelative; }
    NiMorphTarget* GetTarget(std::uint32_t uiIndex)
    {
        return uiIndex < m_uiNumTargets ? &m_pkTargets[uiIndex] : nullptr;
    }
    const NiMorphTarget* GetTarget(std::uint32_t uiIndex) const
    {
        return uiIndex < m_uiNumTargets ? &m_pkTargets[uiIndex] : nullptr;
    }
    // Replaces every target by uiTargets empty targets of uiVerts zeroed vertices; false without memory.
    bool SetTargets(std::uint32_t uiTargets, std::uint32_t uiVerts);

    void ReadFromStream(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    void FreeTargets();
    bool ReadTarget(NiObjectStream& kStream, std::uint32_t uiIndex);

    std::uint32_t m_uiNumTargets = 0;
    std::uint32_t m_uiNumVertsPerTarget = 0;
    bool m_bRelativeTargets = false;
    NiMorphTarget* m_pkTargets = nullptr;
};
