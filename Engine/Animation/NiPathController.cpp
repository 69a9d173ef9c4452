/*
 * Moves a scene object along a route by passing the scaled controller time to a path interpolator
 * and writing the result straight to the object. The interpolator holds all route settings, but it
 * is not streamed as an object: its fields and two data links are read and written here as part of
 * the controller. Loading sets the fields first and attaches the key data when links are resolved,
 * because attaching the data makes use of the flags.
 */
#include "NiPathController.h"

#include "NiAVObject.h"
#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

// Created up front, so the other methods use the route without a null test.
NiPathController::NiPathController() : m_spRoute(new NiPathInterpolator) {}

bool NiPathController::HasRequiredTarget() const
{
    return NiIsKindOf(NiAVObject::ms_kTypeRecord, m_pkTarget);
}

void NiPathController::Update(float fTime)
{
    auto* pkTarget = NiCastTo<NiAVObject>(m_pkTarget);
    // SkipUpdate comes last, so it is not even asked while the target or key data is missing.
    if (!pkTarget || !m_spRoute->GetRouteData() || !m_spRoute->GetProgressData() || SkipUpdate(fTime))
        return;
    NiQuatTransform kValue;
    if (!m_spRoute->EvaluateTransform(GetScaledTime(), pkTarget, kValue))
        return;
    // Without the follow flag the object keeps its own rotation and just its position changes.
    if (m_spRoute->GetFlag(NiPathInterpolator::ROUTE_FOLLOW) && kValue.IsRotateValid())
        pkTarget->SetRotate(NiQuatTransform::RotationMatrix(kValue.m_kRotate));
    pkTarget->SetTranslate(kValue.m_kTranslate);
}

NiObject* NiPathController::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPathController;
    CopyMembers(pkClone, kCloning);
    // Replaces the empty interpolator that the constructor made for the clone.
    pkClone->m_spRoute = static_cast<NiPathInterpolator*>(m_spRoute->CloneOnce(kCloning));
    return pkClone;
}

void NiPathController::ReadFromStream(NiObjectStream& kStream)
{
    NiTimeController::ReadFromStream(kStream);
    std::uint16_t usFlags = 0;
    // Older files pack the route flags into the controller flags from bit 5 upwards: 0x0060
    // shifted by 5 gives 3.
    if (kStream.GetFileVersion() < LEGACY_FLAGS_END_VERSION)
        usFlags = std::uint16_t(kStream.m_usControllerLegacyFlags >> 5);
    else
        kStream.ReadValue(usFlags);
    std::int32_t iBankSense = 1;
    float fBankLimit = 0.0f, fTangentBlend = 0.0f;
    std::uint16_t usAlignAxis = 0;
    kStream.ReadValue(iBankSense);
    kStream.ReadValue(fBankLimit);
    kStream.ReadValue(fTangentBlend);
    kStream.ReadValue(usAlignAxis);
    m_spRoute->SetRouteFlags(usFlags);
    m_spRoute->SetBankSense(iBankSense);
    m_spRoute->SetBankLimit(fBankLimit);
    m_spRoute->SetTangentBlend(fTangentBlend);
    m_spRoute->SetAlignAxis(usAlignAxis);
    kStream.ReadLinkId();
    kStream.ReadLinkId();
}

void NiPathController::ResolveLinks(NiObjectStream& kStream)
{
    NiTimeController::ResolveLinks(kStream);
    // Links come back in the order read, route before progress, so the route is fetched first even
    // though it is attached last.
    NiPosData* pkRoute = kStream.GetNextLinkedObjectAs<NiPosData>();
    m_spRoute->SetProgressData(kStream.GetNextLinkedObjectAs<NiFloatData>());
    m_spRoute->SetRouteData(pkRoute);
}

bool NiPathController::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiTimeController::RegisterWithStream(kStream))
        return false;
    // Registers the two data objects directly, since WriteToStream links to them and not to the
    // interpolator.
    if (m_spRoute->GetRouteData())
        m_spRoute->GetRouteData()->RegisterWithStream(kStream);
    if (m_spRoute->GetProgressData())
        m_spRoute->GetProgressData()->RegisterWithStream(kStream);
    return true;
}

void NiPathController::WriteToStream(NiObjectStream& kStream)
{
    NiTimeController::WriteToStream(kStream);
    kStream.WriteValue(m_spRoute->GetRouteFlags());
    kStream.WriteValue(m_spRoute->GetBankSense());
    kStream.WriteValue(m_spRoute->GetBankLimit());
    kStream.WriteValue(m_spRoute->GetTangentBlend());
    kStream.WriteValue(m_spRoute->GetAlignAxis());
    kStream.WriteLinkId(m_spRoute->GetRouteData());
    kStream.WriteLinkId(m_spRoute->GetProgressData());
}

bool NiPathController::EqualsObject(const NiObject* pkObject) const
{
    // The cast is reached just when the base comparison has succeeded.
    return NiTimeController::EqualsObject(pkObject) &&
           m_spRoute->EqualsObject(static_cast<const NiPathController*>(pkObject)->m_spRoute);
}

void NiPathController::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiTimeController::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPathController"));
}
