// NiTriShape: geometry drawn as an indexed triangle list held by an NiTriShapeData.
// Draws through the renderer's Do_RenderShape. Main thread.
#pragma once

#include "NiTriBasedGeom.h"

class NiColorA;
class NiTriShapeData;
class NiVector2;

class NiTriShape : public NiTriBasedGeom
{
    NiDeclareTypeRecord(NiTriShape, NiTriBasedGeom)

public:
    NiTriShape();
    explicit NiTriShape(NiTriShapeData* pkData);
    // Creates its NiTriShapeData from the arrays (all from NiEngineAlloc; the data owns the list).
    NiTriShape(std::uint16_t usVertices, NiVector3* pkVertex, NiVector3* pkNormal, NiColorA* pkColor,
               NiVector2* pkTexture, std::uint8_t ucNumTextureSets, std::uint16_t usNBTBits, std::uint16_t usTriangles,
               std::uint16_t* pusTriList);
    ~NiTriShape() override;

    void DrawNow(NiRenderer* pkRenderer) override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};

typedef NiRefPtr<NiTriShape> NiTriShapePtr;
