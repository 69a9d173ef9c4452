// NiStringExtraData: extra data holding an interned string (null for none).
//
// Streams the value as a fixed string (registered with the stream when saving), compares two data of this class
// by value handle only (their names take no part), clones and describes itself as every NiExtraData does.
// Main thread.
#pragma once

#include "NiExtraData.h"

class NiStringExtraData : public NiExtraData
{
    NiDeclareTypeRecord(NiStringExtraData, NiExtraData)

public:
    NiStringExtraData();
    explicit NiStringExtraData(const NiInternedString& kValue);
    ~NiStringExtraData() override;

    const NiInternedString& GetValue() const { return m_kString; }
    void SetValue(const NiInternedString& kValue) { m_kString = kValue; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    NiInternedString m_kString;
};
