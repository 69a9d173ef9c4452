// NiVectorExtraData: extra data holding four floats (x, y, z, w), all 0 by default.
//
// Files up to 5.0.0.13 store three floats and w becomes 0. Two data of this class compare by their four
// components only (their names take no part). Main thread.
#pragma once

#include "NiExtraData.h"

class NiVectorExtraData : public NiExtraData
{
    NiDeclareTypeRecord(NiVectorExtraData, NiExtraData)

public:
    NiVectorExtraData();
    NiVectorExtraData(float fX, float fY, float fZ, float fW);
    ~NiVectorExtraData() override;

    // The four components x, y, z, w.
    const float* GetValue() const { return m_afVector; }
    void SetValue(float fX, float fY, float fZ, float fW);

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    float m_afVector[4];
};
