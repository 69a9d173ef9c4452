/*
 * Gives triangle geometry typed access to its model data and leaves the rest to NiGeometry.
 */
#include "NiTriBasedGeom.h"

#include "NiDebugLines.h"
#include "NiTArray.h"
#include "NiTriBasedGeomData.h"

NiTriBasedGeom::NiTriBasedGeom() = default;

NiTriBasedGeom::NiTriBasedGeom(NiTriBasedGeomData* pkData) : NiGeometry(pkData) {}

NiTriBasedGeom::~NiTriBasedGeom() = default;

NiTriBasedGeomData* NiTriBasedGeom::GetTriBasedData() const
{
    // The cast is checked at run time, so data of another kind comes back as null, and
    // GetTriangleCount then reports 0 instead of reading the wrong type.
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
