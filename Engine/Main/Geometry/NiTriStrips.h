// NiTriStrips: geometry drawn as triangle strips held by an NiTriStripsData.
// Draws through the renderer's Do_RenderTristrips. Main thread.
#pragma once

#include "NiTriBasedGeom.h"

class NiTriStripsData;

class NiTriStrips : public NiTriBasedGeom
{
    NiDeclareTypeRecord(NiTriStrips, NiTriBasedGeom)

public:
    NiTriStrips();
    explicit NiTriStrips(NiTriStripsData* pkData);
    ~NiTriStrips() override;

    void DrawNow(NiRenderer* pkRenderer) override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};

typedef NiRefPtr<NiTriStrips> NiTriStripsPtr;
