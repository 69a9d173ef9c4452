// NiFloatExtraData: extra data holding a float.
//
// Streams, clones, compares (two data of this class by value only: their names take no part) and
// describes itself as every NiExtraData does. Main thread.
#pragma once

#include "NiExtraData.h"

#include <cstdint>

class NiFloatExtraData : public NiExtraData
{
    NiDeclareTypeRecord(NiFloatExtraData, NiExtraData)

public:
    NiFloatExtraData();
    explicit NiFloatExtraData(float value);
    ~NiFloatExtraData() override;

    float GetValue() const { return m_fValue; }
    void SetValue(float value) { m_fValue = value; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    float m_fValue;
};
