/*
 * Draws itself as a triangle list through the renderer once BeginTriangleDraw allows it, and
 * leaves vertex and index storage to its NiTriShapeData.
 */
#include "NiTriShape.h"

#include "NiDebugLines.h"
#include "NiRenderer.h"
#include "NiTArray.h"
#include "NiTriShapeData.h"

NiTriShape::NiTriShape() = default;

NiTriShape::NiTriShape(NiTriShapeData* pkData) : NiTriBasedGeom(pkData) {}

NiTriShape::NiTriShape(std::uint16_t usVertices, NiVector3* pkVertex, NiVector3* pkNormal, NiColorA* pkColor,
                       NiVector2* pkTexture, std::uint8_t ucNumTextureSets, std::uint16_t usNBTBits,
                       std::uint16_t usTriangles, std::uint16_t* pusTriList)
    : NiTriBasedGeom(new NiTriShapeData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, ucNumTextureSets, usNBTBits,
                                        usTriangles, pusTriList))
{
}

NiTriShape::~NiTriShape() = default;

void NiTriShape::DrawNow(NiRenderer* pkRenderer)
{
    // A null renderer gives false here, so the draw call below never dereferences null.
    if (BeginTriangleDraw(pkRenderer))
        pkRenderer->Do_RenderShape(this);
}

NiObject* NiTriShape::MakeCloneCopy(NiCloningProcess& kCloning)
{
    // The clone starts without model data; CopyMembers fills it in from this object.
    auto* pkClone = new NiTriShape;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiTriShape::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiTriBasedGeom::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiTriShape"));
}
