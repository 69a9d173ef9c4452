/*
 * Implements geometry drawn from triangle strips, submitting itself to the renderer and looking up
 * single triangles through the data's index function. Cloning copies base members only, and
 * streaming is passed on to the base class unchanged.
 */
#include "NiTriStrips.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiRenderer.h"
#include "NiTArray.h"
#include "NiTriStripsData.h"
#include "NiVector3.h"

NiTriStrips::NiTriStrips() = default;

NiTriStrips::NiTriStrips(NiTriStripsData* pkData) : NiTriBasedGeom(pkData) {}

NiTriStrips::~NiTriStrips() = default;

void NiTriStrips::DrawNow(NiRenderer* pkRenderer)
{
    if (!pkRenderer)
        return;
    NiGeometry::DrawNow(pkRenderer);
    // Checked after the base step, so that step happens whether or not the strips are submitted.
    if (pkRenderer->IsDrawingAllowed())
        pkRenderer->Do_RenderTristrips(this);
}

void NiTriStrips::GetTriangle(std::uint16_t usIndex, NiVector3*& pkP0, NiVector3*& pkP1, NiVector3*& pkP2)
{
    const NiTriBasedGeomData* pkData = GetTriBasedData();
    std::uint16_t usI0 = 0, usI1 = 0, usI2 = 0;
    if (pkData)
        pkData->GetTriangleIndices(usIndex, usI0, usI1, usI2);
    NiVector3* pkVertex = pkData ? pkData->GetVertices() : nullptr;
    // These are addresses inside the shared vertex array, valid only as long as that array is; all
    // are null if there is no data or no vertices.
    pkP0 = pkVertex ? &pkVertex[usI0] : nullptr;
    pkP1 = pkVertex ? &pkVertex[usI1] : nullptr;
    pkP2 = pkVertex ? &pkVertex[usI2] : nullptr;
}

NiObject* NiTriStrips::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiTriStrips;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiTriStrips::ReadFromStream(NiObjectStream& kStream)
{
    NiTriBasedGeom::ReadFromStream(kStream);
}

void NiTriStrips::ResolveLinks(NiObjectStream& kStream)
{
    NiTriBasedGeom::ResolveLinks(kStream);
}

bool NiTriStrips::RegisterWithStream(NiObjectStream& kStream)
{
    return NiTriBasedGeom::RegisterWithStream(kStream);
}

void NiTriStrips::WriteToStream(NiObjectStream& kStream)
{
    NiTriBasedGeom::WriteToStream(kStream);
}

bool NiTriStrips::EqualsObject(const NiObject* pkObject) const
{
    // Rejects objects that are not NiTriStrips before the base compares the rest.
    return NiCastTo<NiTriStrips>(pkObject) && NiTriBasedGeom::EqualsObject(pkObject);
}

void NiTriStrips::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiTriBasedGeom::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiTriStrips"));
}
