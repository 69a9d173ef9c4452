// NiRangeLODData: chooses a LOD node's child by the camera's depth to a centre point.
//
// Each range i has a near and a far depth in model units; the first range holding the scaled depth of the centre
// along the camera's view direction gives child i. Main thread.
#pragma once

#include "NiLODData.h"
#include "NiVector3.h"

#include <cstdint>

class NiRangeLODData : public NiLODData
{
    NiDeclareTypeRecord(NiRangeLODData, NiLODData)

public:
    struct Range
    {
        float m_fNear;
        float m_fFar;
        float m_fWorldNear;
        float m_fWorldFar;
    };

    NiRangeLODData();
    ~NiRangeLODData() override;

    NiRangeLODData(const NiRangeLODData&) = delete;
    NiRangeLODData& operator=(const NiRangeLODData&) = delete;

    const NiVector3& GetCenter() const { return m_kCenter; }
    void SetCenter(const NiVector3& kCenter) { m_kCenter = kCenter; }
    const NiVector3& GetWorldCenter() const { return m_kWorldCenter; }

    std::uint32_t GetRangeCount() const { return m_uiNumRanges; }
    // Reallocates the ranges to uiCount entries keeping the first min(old, new); 0 frees them.
    void SetRangeCount(std::uint32_t uiCount);
    // Out-of-range indices are ignored (setter) or give zeros (getter).
    void SetRange(std::uint32_t uiIndex, float fNear, float fFar);
    void GetRange(std::uint32_t uiIndex, float& fNear, float& fFar) const;
    void GetWorldRange(std::uint32_t uiIndex, float& fNear, float& fFar) const;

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
    NiVector3 m_kCenter;
    NiVector3 m_kWorldCenter;
    std::uint32_t m_uiNumRanges;
    Range* m_pkRanges;
};
