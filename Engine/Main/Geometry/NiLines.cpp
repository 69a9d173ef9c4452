/*
 * Draws line geometry by running the base draw step and then handing the object to the renderer's
 * line call. Effect states pass through LightsOnlyEffectState before the base class pushes them
 * down. Streaming goes straight to NiGeometry, since the connection flags belong to the
 * NiLinesData.
 */
#include "NiLines.h"

#include "NiDebugLines.h"
#include "NiEffectState.h"
#include "NiLinesData.h"
#include "NiObjectStream.h"
#include "NiRenderer.h"
#include "NiTArray.h"

NiLines::NiLines() = default;

NiLines::NiLines(std::uint16_t usVertices, NiVector3* pkVertex, NiColorA* pkColor, NiVector2* pkTexture,
                 std::uint8_t ucNumTextureSets, std::uint16_t usNBTBits, std::uint8_t* pucFlags)
    : NiGeometry(new NiLinesData(usVertices, pkVertex, pkColor, pkTexture, ucNumTextureSets, usNBTBits, pucFlags))
{
}

NiLines::~NiLines() = default;

void NiLines::DrawNow(NiRenderer* pkRenderer)
{
    if (!pkRenderer)
        return;
    // The base step runs even when drawing is not allowed; only the line call depends on that
    // test.
    NiGeometry::DrawNow(pkRenderer);
    if (pkRenderer->IsDrawingAllowed())
        pkRenderer->Do_RenderLines(this);
}

NiRefPtr<NiEffectState> NiLines::LightsOnlyEffectState(NiEffectState* pkState)
{
    if (!pkState)
        return nullptr;
    const bool bTextureEffects = pkState->GetProjLightHeadPos() || pkState->GetProjShadowHeadPos() ||
                                 pkState->GetEnvironmentMap() || pkState->GetFogMap();
    // The caller gets the same object back here, so changing the result would also change the
    // incoming state.
    if (!bTextureEffects)
        return pkState;

    NiRefPtr<NiEffectState> spLights = new NiEffectState;
    // GetNextLight moves kIter on, which ends the loop. A state with two lights and a fog map
    // gives a new state holding just the two lights.
    NiEffectState::ListIter kIter = pkState->GetLightHeadPos();
    while (kIter)
        spLights->AddEffect(pkState->GetNextLight(kIter));
    return spLights;
}

void NiLines::PushEffectsDown(NiEffectState* pkState)
{
    // The local reference keeps a newly built state alive during the base call.
    NiRefPtr<NiEffectState> spState = LightsOnlyEffectState(pkState);
    NiGeometry::PushEffectsDown(spState);
}

NiObject* NiLines::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiLines;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiLines::ReadFromStream(NiObjectStream& kStream)
{
    NiGeometry::ReadFromStream(kStream);
}

void NiLines::ResolveLinks(NiObjectStream& kStream)
{
    NiGeometry::ResolveLinks(kStream);
}

bool NiLines::RegisterWithStream(NiObjectStream& kStream)
{
    return NiGeometry::RegisterWithStream(kStream);
}

void NiLines::WriteToStream(NiObjectStream& kStream)
{
    NiGeometry::WriteToStream(kStream);
}

bool NiLines::EqualsObject(const NiObject* pkObject) const
{
    return NiCastTo<NiLines>(pkObject) && NiGeometry::EqualsObject(pkObject);
}

void NiLines::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiGeometry::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiLines"));
}
