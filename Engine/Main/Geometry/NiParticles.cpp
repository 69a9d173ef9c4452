/*
 * Draws particle geometry as points and otherwise leans on NiGeometry, whose streaming, comparison
 * and effect handling it wraps. What differs is the draw call, the filtering of effects down to
 * lights, and the fixed data consistency.
 */
#include "NiParticles.h"

#include "NiDebugLines.h"
#include "NiEffectState.h"
#include "NiGeometryData.h"
#include "NiLines.h"
#include "NiObjectStream.h"
#include "NiRenderer.h"
#include "NiTArray.h"

NiParticles::NiParticles() = default;

NiParticles::~NiParticles() = default;

void NiParticles::DrawNow(NiRenderer* pkRenderer)
{
    // Without a renderer nothing is drawn. The drawing check comes after the base call, so
    // NiGeometry::DrawNow runs even when the points are then skipped.
    if (!pkRenderer)
        return;
    NiGeometry::DrawNow(pkRenderer);
    if (pkRenderer->IsDrawingAllowed())
        pkRenderer->Do_RenderPoints(this);
}

void NiParticles::PushEffectsDown(NiEffectState* pkState)
{
    // The smart pointer holds the filtered state until the base class has finished with it.
    NiRefPtr<NiEffectState> spState = NiLines::LightsOnlyEffectState(pkState);
    NiGeometry::PushEffectsDown(spState);
}

void NiParticles::ChooseDataConsistency(bool)
{
    if (NiGeometryData* pkData = GetModelData())
        pkData->SetConsistency(NiGeometryData::VOLATILE);
}

NiObject* NiParticles::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiParticles;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiParticles::ReadFromStream(NiObjectStream& kStream)
{
    NiGeometry::ReadFromStream(kStream);
}

void NiParticles::ResolveLinks(NiObjectStream& kStream)
{
    NiGeometry::ResolveLinks(kStream);
}

bool NiParticles::RegisterWithStream(NiObjectStream& kStream)
{
    return NiGeometry::RegisterWithStream(kStream);
}

void NiParticles::WriteToStream(NiObjectStream& kStream)
{
    NiGeometry::WriteToStream(kStream);
}

bool NiParticles::EqualsObject(const NiObject* pkObject) const
{
    // The cast comes first, so geometry of another class compares unequal.
    return NiCastTo<NiParticles>(pkObject) && NiGeometry::EqualsObject(pkObject);
}

void NiParticles::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiGeometry::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiParticles"));
}
