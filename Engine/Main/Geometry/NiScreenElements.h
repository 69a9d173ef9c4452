// NiScreenElements: a triangle shape drawing the polygons of an NiScreenElementsData in screen space
// (full-screen effects, head-up displays, maps, splash screens). It adds nothing to NiTriShape but its class.
// Main thread.
#pragma once

#include "NiTriShape.h"

class NiScreenElementsData;

class NiScreenElements : public NiTriShape
{
    NiDeclareTypeRecord(NiScreenElements, NiTriShape)

public:
    NiScreenElements();
    explicit NiScreenElements(NiScreenElementsData* pkData);
    ~NiScreenElements() override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};

typedef NiRefPtr<NiScreenElements> NiScreenElementsPtr;
