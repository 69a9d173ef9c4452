// NiIntegersExtraData: extra data holding an array of signed 32-bit integers (NiEngineAlloc, owned); empty by default.
//
// A count of 0 keeps no array. Two data of this class compare by count and every element only (their names
// take no part); a clone gets its own copy of the array. Main thread.
#pragma once

#include "NiExtraData.h"

#include <cstdint>

class NiIntegersExtraData : public NiExtraData
{
    NiDeclareTypeRecord(NiIntegersExtraData, NiExtraData)

public:
    NiIntegersExtraData();
    ~NiIntegersExtraData() override;

    std::uint32_t GetSize() const { return m_uiSize; }
    const std::int32_t* GetValue() const { return m_piValue; }
    // Copies the whole array; false (the datum left empty) without memory.
    bool SetArray(std::uint32_t uiSize, const std::int32_t* pValues);

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    void FreeArray();

    std::uint32_t m_uiSize;
    std::int32_t* m_piValue;
};
