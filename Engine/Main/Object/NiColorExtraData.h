// NiColorExtraData: extra data holding an RGBA colour, (0, 0, 0, 1) by default.
//
// Files up to 5.0.0.13 store r, g, b and alpha becomes 1. Two data of this class compare by their four
// components only (their names take no part). Main thread.
#pragma once

#include "NiColorA.h"
#include "NiExtraData.h"

class NiColorExtraData : public NiExtraData
{
    NiDeclareTypeRecord(NiColorExtraData, NiExtraData)

public:
    NiColorExtraData();
    explicit NiColorExtraData(const NiColorA& kColor);
    ~NiColorExtraData() override;

    const NiColorA& GetValue() const { return m_kColor; }
    void SetValue(const NiColorA& kColor) { m_kColor = kColor; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    NiColorA m_kColor;
};
