/*
 * Implements geometry drawn from a triangle list. Drawing runs the base step and then hands the
 * shape to the renderer, while GetTriangle turns a triangle number into pointers to its three
 * vertices. Streaming is passed straight to the base class, as the shape adds no fields to the
 * file.
 */
#include "NiTriShape.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiRenderer.h"
#include "NiTArray.h"
#include "NiTriShapeData.h"
#include "NiVector3.h"

NiTriShape::NiTriShape() = default;

NiTriShape::NiTriShape(NiTriShapeData* pkData) : NiTriBasedGeom(pkData) {}

// Wraps the given arrays in a new NiTriShapeData and hands that to the base as model data.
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
    if (!pkRenderer)
        return;
    // The base step runs even if drawing is not allowed; only the submission below depends on that
    // check.
    NiGeometry::DrawNow(pkRenderer);
    if (pkRenderer->IsDrawingAllowed())
        pkRenderer->Do_RenderShape(this);
}

void NiTriShape::GetTriangle(std::uint16_t usIndex, NiVector3*& pkP0, NiVector3*& pkP1, NiVector3*& pkP2)
{
    // The static cast requires the triangle data to be an NiTriShapeData.
    const auto* pkData = static_cast<const NiTriShapeData*>(GetTriBasedData());
    std::uint16_t usI0 = 0, usI1 = 0, usI2 = 0;
    if (pkData)
        pkData->GetTriangleIndices(usIndex, usI0, usI1, usI2);
    NiVector3* pkVertex = pkData ? pkData->GetVertices() : nullptr;
    // The results point into the vertex array itself, so writing through them changes the
    // geometry. Indices 4, 5, 6 give the addresses of those elements; without data or vertices all
    // three are null.
    pkP0 = pkVertex ? &pkVertex[usI0] : nullptr;
    pkP1 = pkVertex ? &pkVertex[usI1] : nullptr;
    pkP2 = pkVertex ? &pkVertex[usI2] : nullptr;
}

NiObject* NiTriShape::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiTriShape;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiTriShape::ReadFromStream(NiObjectStream& kStream)
{
    NiTriBasedGeom::ReadFromStream(kStream);
}

void NiTriShape::ResolveLinks(NiObjectStream& kStream)
{
    NiTriBasedGeom::ResolveLinks(kStream);
}

bool NiTriShape::RegisterWithStream(NiObjectStream& kStream)
{
    return NiTriBasedGeom::RegisterWithStream(kStream);
}

void NiTriShape::WriteToStream(NiObjectStream& kStream)
{
    NiTriBasedGeom::WriteToStream(kStream);
}

bool NiTriShape::EqualsObject(const NiObject* pkObject) const
{
    // The type test comes first, so null or another kind of geometry compares unequal.
    return NiCastTo<NiTriShape>(pkObject) && NiTriBasedGeom::EqualsObject(pkObject);
}

void NiTriShape::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiTriBasedGeom::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiTriShape"));
}
