// NiVertWeightsExtraData: a legacy extra-data class kept only so that old scene files load.
//
// Files up to 5.0.0.15 store the base part, a u32 count and that many u32 values, which are read and dropped;
// later files store nothing for it at all, and it writes nothing. The named object that owns one removes it
// from its extra data after loading. Equal to another of the same class with the same name. Main thread.
#pragma once

#include "NiExtraData.h"

class NiVertWeightsExtraData : public NiExtraData
{
    NiDeclareTypeRecord(NiVertWeightsExtraData, NiExtraData)

public:
    NiVertWeightsExtraData();
    ~NiVertWeightsExtraData() override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};
