/*
 * Drives the target's app-culled flag from an evaluated bool, inverted both when Update writes it
 * and when ReadTargetValue reads it back. Loading runs in two passes, ReadFromStream and then
 * ResolveLinks. Their version tests must stay exact opposites, so that the extra link id read from
 * an older file is the one turned into an interpolator.
 */
#include "NiVisController.h"

#include "NiAVObject.h"
#include "NiBoolInterpolator.h"
#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

void NiVisController::Update(float fTime)
{
    bool bVisible = false;
    if (!EvaluateUpdate(fTime, bVisible))
        return;
    if (auto* pkObject = NiCastTo<NiAVObject>(m_pkTarget))
        pkObject->SetAppCulled(!bVisible);
}

bool NiVisController::TargetFits(NiObjectNET* pkTarget) const
{
    return NiIsKindOf(NiAVObject::ms_kTypeRecord, pkTarget);
}

void NiVisController::ReadTargetValue(bool& bValue) const
{
    const auto* pkObject = NiCastTo<NiAVObject>(m_pkTarget);
    // A target for which the cast gives null reads as hidden.
    bValue = pkObject && !pkObject->GetAppCulled();
}

NiObject* NiVisController::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiVisController;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiVisController::ReadFromStream(NiObjectStream& kStream)
{
    NiBoolInterpController::ReadFromStream(kStream);
    if (kStream.GetFileVersion() < INTERPOLATOR_LINK_VERSION)
        kStream.ReadLinkId();
}

void NiVisController::ResolveLinks(NiObjectStream& kStream)
{
    NiBoolInterpController::ResolveLinks(kStream);
    if (kStream.GetFileVersion() >= INTERPOLATOR_LINK_VERSION)
        return;
    // The base class takes its links first, matching the read order; a null link adopts nothing.
    if (NiBoolData* pkData = kStream.GetNextLinkedObjectAs<NiBoolData>())
        AdoptLegacyInterpolator(new NiBoolInterpolator(pkData));
}

void NiVisController::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiBoolInterpController::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiVisController"));
}
