/*
 * Connects strip geometry to the renderer: drawing goes to the tristrip call, and cloning and
 * debug output build on the base class.
 */
#include "NiTriStrips.h"

#include "NiDebugLines.h"
#include "NiRenderer.h"
#include "NiTArray.h"
#include "NiTriStripsData.h"

NiTriStrips::NiTriStrips() = default;

NiTriStrips::NiTriStrips(NiTriStripsData* pkData) : NiTriBasedGeom(pkData) {}

NiTriStrips::~NiTriStrips() = default;

void NiTriStrips::DrawNow(NiRenderer* pkRenderer)
{
    // The renderer is called only when the base's preparation succeeds.
    if (BeginTriangleDraw(pkRenderer))
        pkRenderer->Do_RenderTristrips(this);
}

NiObject* NiTriStrips::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiTriStrips;
    // The clone starts without data; CopyMembers fills it in.
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiTriStrips::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiTriBasedGeom::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiTriStrips"));
}
