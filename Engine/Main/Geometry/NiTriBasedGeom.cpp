/*
 * Links triangle geometry to its model data: the count and position accessors go through
 * GetTriBasedData, so missing or foreign data yields zero or null pointers, and BeginTriangleDraw
 * is the shared first step of a subclass's draw call.
 */
#include "NiTriBasedGeom.h"

#include "NiDebugLines.h"
#include "NiRenderer.h"
#include "NiTArray.h"
#include "NiTriBasedGeomData.h"
#include "NiVector3.h"

NiTriBasedGeom::NiTriBasedGeom() = default;

NiTriBasedGeom::NiTriBasedGeom(NiTriBasedGeomData* pkData) : NiGeometry(pkData) {}

NiTriBasedGeom::~NiTriBasedGeom() = default;

NiTriBasedGeomData* NiTriBasedGeom::GetTriBasedData() const
{
    return NiCastTo<NiTriBasedGeomData>(GetModelData());
}

std::uint16_t NiTriBasedGeom::GetTriangleCount() const
{
    const NiTriBasedGeomData* pkData = GetTriBasedData();
    return pkData ? pkData->GetTriangleCount() : 0;
}

void NiTriBasedGeom::SetModelData(NiGeometryData* pkData)
{
    NiGeometry::SetModelData(pkData);
}

void NiTriBasedGeom::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiGeometry::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiTriBasedGeom"));
}

void NiTriBasedGeom::GetTriangle(std::uint16_t usIndex, NiVector3*& pkP0, NiVector3*& pkP1, NiVector3*& pkP2)
{
    const NiTriBasedGeomData* pkData = GetTriBasedData();
    // The zeros matter because the base data class leaves these outputs untouched; the three
    // pointers then name vertex 0 instead of an arbitrary one.
    std::uint16_t usI0 = 0, usI1 = 0, usI2 = 0;
    if (pkData)
        pkData->GetTriangleIndices(usIndex, usI0, usI1, usI2);
    NiVector3* pkVertex = pkData ? pkData->GetVertices() : nullptr;
    pkP0 = pkVertex ? &pkVertex[usI0] : nullptr;
    pkP1 = pkVertex ? &pkVertex[usI1] : nullptr;
    pkP2 = pkVertex ? &pkVertex[usI2] : nullptr;
}

bool NiTriBasedGeom::BeginTriangleDraw(NiRenderer* pkRenderer)
{
    if (!pkRenderer)
        return false;
    // This runs before the drawing check, so it happens for a non-null renderer even when the
    // result is false.
    NiGeometry::DrawNow(pkRenderer);
    return pkRenderer->IsDrawingAllowed();
}
