// NiIntegerExtraData: extra data holding a signed 32-bit integer.
//
// Streams, clones, compares (two data of this class by value only: their names take no part) and
// describes itself as every NiExtraData does. Main thread.
#pragma once

#include "NiExtraData.h"

#include <cstdint>

class NiIntegerExtraData : public NiExtraData
{
    NiDeclareTypeRecord(NiIntegerExtraData, NiExtraData)

public:
    NiIntegerExtraData();
    explicit NiIntegerExtraData(std::int32_t value);
    ~NiIntegerExtraData() override;

    std::int32_t GetValue() const { return m_iValue; }
    void SetValue(std::int32_t value) { m_iValue = value; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    std::int32_t m_iValue;
};
