// NiScreenLODData: chooses a LOD node's child by the share of the screen a bound covers.
//
// Proportions are listed from the largest to the smallest; the first proportion the projected bound reaches gives
// the child index, and a bound smaller than all of them gives the proportion count. Main thread.
#pragma once

#include "NiBoundSphere.h"
#include "NiLODData.h"

#include <cstdint>

class NiScreenLODData : public NiLODData
{
    NiDeclareTypeRecord(NiScreenLODData, NiLODData)

public:
    NiScreenLODData();
    ~NiScreenLODData() override;

    NiScreenLODData(const NiScreenLODData&) = delete;
    NiScreenLODData& operator=(const NiScreenLODData&) = delete;

    const NiBoundSphere& GetBound() const { return m_kBound; }
    void SetBound(const NiBoundSphere& kBound) { m_kBound = kBound; }
    const NiBoundSphere& GetWorldBound() const { return m_kWorldBound; }

    std::uint32_t GetProportionCount() const { return m_uiNumProportions; }
    // Reallocates the proportions to uiCount entries keeping the first min(old, new); 0 frees them.
    void SetProportionCount(std::uint32_t uiCount);
    // Out-of-range indices are ignored (setter) or give 0 (getter).
    void SetProportion(std::uint32_t uiIndex, float fProportion);
    float GetProportion(std::uint32_t uiIndex) const;

    int GetLODLevel(const NiCamera* pkCamera, NiLODNode* pkNode) override;
    void UpdateWorldData(NiLODNode* pkNode) override;
    NiLODData* Duplicate() const override;
    int MapLevel(int iLevel) const override { return iLevel; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    NiBoundSphere m_kBound;
    NiBoundSphere m_kWorldBound;
    std::uint32_t m_uiNumProportions;
    float* m_pfProportions;
};
