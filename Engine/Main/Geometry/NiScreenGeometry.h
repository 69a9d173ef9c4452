// NiScreenGeometry: the older screen-space shape kept for loading scene files; a triangle shape (usually over an
// NiScreenGeometryData) that adds nothing to NiTriShape but its class. Main thread.
#pragma once

#include "NiTriShape.h"

class NiTriShapeData;

class NiScreenGeometry : public NiTriShape
{
    NiDeclareTypeRecord(NiScreenGeometry, NiTriShape)

public:
    NiScreenGeometry();
    explicit NiScreenGeometry(NiTriShapeData* pkData);
    ~NiScreenGeometry() override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};

typedef NiRefPtr<NiScreenGeometry> NiScreenGeometryPtr;
