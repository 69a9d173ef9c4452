/*
 * Ties a controller to one extra datum of its target by name and renews that tie when the name or
 * target changes or loading ends. Those paths all go through FindExtraData, while cloning takes
 * the datum from the clone map instead. Derived controllers call PassesUpdateGateWithDatum at the
 * start of an update and write their value only when it agrees. Streams carry the name alone,
 * never the held datum.
 */
#include "NiExtraDataController.h"

#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiObjectNET.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

void NiExtraDataController::SetExtraDataName(const NiInternedString& kName)
{
    m_kExtraDataName = kName;
    FindExtraData();
}

void NiExtraDataController::FindExtraData()
{
    // Without a target the held datum is dropped; the name stays, so the next SetTarget can look
    // it up.
    m_spExtraData = m_pkTarget ? m_pkTarget->FindExtraData(m_kExtraDataName) : nullptr;
}

void NiExtraDataController::SetTarget(NiObjectNET* pkTarget)
{
    m_spExtraData = nullptr;
    NiSingleInterpController::SetTarget(pkTarget);
    FindExtraData();
}

bool NiExtraDataController::TargetFits(NiObjectNET* pkTarget) const
{
    return pkTarget && m_kExtraDataName.Exists() && pkTarget->FindExtraData(m_kExtraDataName);
}

bool NiExtraDataController::PassesUpdateGateWithDatum(float fTime)
{
    // The base gate comes first, so it sees each update time even while the datum or interpolator
    // is absent.
    return PassesUpdateGate(fTime) && m_spExtraData && m_spInterpolator;
}

void NiExtraDataController::ReadFromStream(NiObjectStream& kStream)
{
    NiSingleInterpController::ReadFromStream(kStream);
    kStream.ReadFixedString(m_kExtraDataName);
}

void NiExtraDataController::AfterResolveLinks(NiObjectStream& kStream)
{
    NiSingleInterpController::AfterResolveLinks(kStream);
    // The search reads the target and its extra data, so it has to wait until their links are
    // resolved.
    FindExtraData();
}

bool NiExtraDataController::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiSingleInterpController::RegisterWithStream(kStream))
        return false;
    kStream.RegisterFixedString(m_kExtraDataName);
    return true;
}

void NiExtraDataController::WriteToStream(NiObjectStream& kStream)
{
    NiSingleInterpController::WriteToStream(kStream);
    kStream.WriteFixedString(m_kExtraDataName);
}

bool NiExtraDataController::EqualsObject(const NiObject* pkObject) const
{
    if (!NiSingleInterpController::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiExtraDataController*>(pkObject);
    // Two absent data are equal and one absent datum is a difference; two present ones are
    // compared by content, not by address.
    if (!m_spExtraData != !pkOther->m_spExtraData ||
        (m_spExtraData && !m_spExtraData->EqualsObject(pkOther->m_spExtraData)))
        return false;
    return m_kExtraDataName == pkOther->m_kExtraDataName;
}

void NiExtraDataController::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiSingleInterpController::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiExtraDataController"));
    pkStrings->Add(NiDebugTextLine("Extra Data Name", m_kExtraDataName.GetString()));
}

void NiExtraDataController::CopyMembers(NiExtraDataController* pkClone, NiCloningProcess& kCloning)
{
    NiSingleInterpController::CopyMembers(pkClone, kCloning);
    pkClone->m_kExtraDataName = m_kExtraDataName;
}

void NiExtraDataController::FinishClone(NiCloningProcess& kCloning)
{
    NiSingleInterpController::FinishClone(kCloning);
    NiObject* pkClone = nullptr;
    if (!kCloning.GetCloneMap().GetAt(this, pkClone) || !pkClone || pkClone == this)
        return;
    auto* pkCopy = static_cast<NiExtraDataController*>(pkClone);
    if (!m_pkTarget || !pkCopy->m_pkTarget)
        return;
    NiObject* pkDatumClone = nullptr;
    // Cleared first, so a datum that has no entry in the clone map leaves the copy with none.
    pkCopy->m_spExtraData = nullptr;
    if (m_spExtraData && kCloning.GetCloneMap().GetAt(m_spExtraData, pkDatumClone))
        pkCopy->m_spExtraData = NiCastTo<NiExtraData>(pkDatumClone);
}
