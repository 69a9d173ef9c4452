/*
 * Drives a material property's alpha from an interpolated float and, for files older than
 * INTERPOLATOR_LINK_VERSION, turns directly linked NiFloatData into an interpolator in two stages,
 * ReadFromStream and then ResolveLinks.
 */
#include "NiAlphaController.h"

#include "NiDebugLines.h"
#include "NiFloatInterpolator.h"
#include "NiMaterialProperty.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

void NiAlphaController::Update(float fTime)
{
    float fValue = 0.0f;
    if (!EvaluateUpdate(fTime, fValue))
        return;
    // The cast is repeated on every update, so a target that is null or of another type simply
    // receives no value.
    if (auto* pkMaterial = NiCastTo<NiMaterialProperty>(m_pkTarget))
        pkMaterial->SetAlpha(fValue);
}

bool NiAlphaController::TargetFits(NiObjectNET* pkTarget) const
{
    return NiIsKindOf(NiMaterialProperty::ms_kTypeRecord, pkTarget);
}

void NiAlphaController::ReadTargetValue(float& fValue) const
{
    const auto* pkMaterial = NiCastTo<NiMaterialProperty>(m_pkTarget);
    fValue = pkMaterial ? pkMaterial->GetAlpha() : 0.0f;
}

NiObject* NiAlphaController::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiAlphaController;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiAlphaController::ReadFromStream(NiObjectStream& kStream)
{
    NiFloatInterpController::ReadFromStream(kStream);
    // ResolveLinks later takes the object for this id, so both methods must test the same version
    // and let the base class go first to keep ids and objects in step.
    if (kStream.GetFileVersion() < INTERPOLATOR_LINK_VERSION)
        kStream.ReadLinkId();
}

void NiAlphaController::ResolveLinks(NiObjectStream& kStream)
{
    NiFloatInterpController::ResolveLinks(kStream);
    if (kStream.GetFileVersion() >= INTERPOLATOR_LINK_VERSION)
        return;
    // A null result adopts nothing.
    if (NiFloatData* pkData = kStream.GetNextLinkedObjectAs<NiFloatData>())
        AdoptLegacyInterpolator(new NiFloatInterpolator(pkData));
}

void NiAlphaController::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiFloatInterpController::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiAlphaController"));
}
