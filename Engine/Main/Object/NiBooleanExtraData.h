// NiBooleanExtraData: extra data holding a bool (one byte in files).
//
// Streams, clones, compares (two data of this class by value only: their names take no part) and
// describes itself as every NiExtraData does. Main thread.
#pragma once

#include "NiExtraData.h"

#include <cstdint>

class NiBooleanExtraData : public NiExtraData
{
    NiDeclareTypeRecord(NiBooleanExtraData, NiExtraData)

public:
    NiBooleanExtraData();
    explicit NiBooleanExtraData(bool value);
    ~NiBooleanExtraData() override;

    bool GetValue() const { return m_bValue; }
    void SetValue(bool value) { m_bValue = value; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    bool m_bValue;
};
