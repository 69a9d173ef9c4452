// NiFloatsExtraData: extra data holding an array of floats (NiEngineAlloc, owned); empty by default.
//
// A count of 0 keeps no array. Two data of this class compare by count and every element only (their names
// take no part); a clone gets its own copy of the array. Main thread.
#pragma once

#include "NiExtraData.h"

#include <cstdint>

class NiFloatsExtraData : public NiExtraData
{
    NiDeclareTypeRecord(NiFloatsExtraData, NiExtraData)

public:
    NiFloatsExtraData();
    ~NiFloatsExtraData() override;

    std::uint32_t GetSize() const { return m_uiSize; }
    const float* GetValue() const { return m_pfValue; }
    // Copies the whole array; false (the datum left empty) without memory.
    bool SetArray(std::uint32_t uiSize, const float* pValues);
    // One element: false when uiIndex is not below the count, else stored.
    bool SetValue(std::uint32_t uiIndex, float fValue);
    // One element, or 0 when uiIndex is not below the count.
    float GetValue(std::uint32_t uiIndex) const;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    void FreeArray();

    std::uint32_t m_uiSize;
    float* m_pfValue;
};
