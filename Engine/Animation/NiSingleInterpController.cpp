/*
 * Carries one interpolator through the life of its controller: time range, loading, saving,
 * comparison, cloning and link release. Most methods run the base class's part first and then pass
 * the call on to the interpolator if there is one. Loading reads a link id first and turns it into
 * the interpolator in the link step.
 */
#include "NiSingleInterpController.h"

#include "NiCloningProcess.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

void NiSingleInterpController::RecomputeKeyTimeRange()
{
    // Returning before the reset leaves a manager-controlled controller with the range it already
    // has.
    if (GetManagerControlled())
        return;
    m_fLoKeyTime = 0.0f;
    m_fHiKeyTime = 0.0f;
    if (m_spInterpolator)
        m_spInterpolator->ComputeTimeSpan(m_fLoKeyTime, m_fHiKeyTime);
}

void NiSingleInterpController::CoverInterpolatorSpans(float fBegin, float fEnd)
{
    if (m_spInterpolator)
        m_spInterpolator->CoverTimeSpan(fBegin, fEnd);
}

void NiSingleInterpController::AdoptLegacyInterpolator(NiInterpolator* pkInterp)
{
    // Null leaves the present interpolator in place.
    if (!pkInterp)
        return;
    m_spInterpolator = pkInterp;
    m_spInterpolator->FoldConstantKeys();
}

void NiSingleInterpController::ReadFromStream(NiObjectStream& kStream)
{
    NiInterpController::ReadFromStream(kStream);
    // ResolveLinks repeats this version test. The two must agree, or a link would be taken that
    // was not read and the links after it would shift.
    if (kStream.GetFileVersion() >= INTERPOLATOR_LINK_VERSION)
        kStream.ReadLinkId();
}

void NiSingleInterpController::ResolveLinks(NiObjectStream& kStream)
{
    NiInterpController::ResolveLinks(kStream);
    if (kStream.GetFileVersion() >= INTERPOLATOR_LINK_VERSION)
        m_spInterpolator = kStream.GetNextLinkedObjectAs<NiInterpolator>();
}

bool NiSingleInterpController::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiInterpController::RegisterWithStream(kStream))
        return false;
    if (m_spInterpolator)
        m_spInterpolator->RegisterWithStream(kStream);
    return true;
}

void NiSingleInterpController::WriteToStream(NiObjectStream& kStream)
{
    NiInterpController::WriteToStream(kStream);
    // Written without a version test, and also when there is no interpolator, so the link has a
    // fixed place in saved data.
    kStream.WriteLinkId(m_spInterpolator);
}

bool NiSingleInterpController::EqualsObject(const NiObject* pkObject) const
{
    if (!NiInterpController::EqualsObject(pkObject))
        return false;
    // The cast relies on the base comparison to have turned away objects of another class.
    const auto* pkOther = static_cast<const NiSingleInterpController*>(pkObject);
    // Two controllers without an interpolator are equal here; if just one has none, they differ.
    if (!m_spInterpolator || !pkOther->m_spInterpolator)
        return !m_spInterpolator && !pkOther->m_spInterpolator;
    return m_spInterpolator->EqualsObject(pkOther->m_spInterpolator);
}

void NiSingleInterpController::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiInterpController::AddDebugStrings(pkStrings);
    if (m_spInterpolator)
        m_spInterpolator->AddDebugStrings(pkStrings);
}

void NiSingleInterpController::CopyMembers(NiSingleInterpController* pkClone, NiCloningProcess& kCloning)
{
    NiInterpController::CopyMembers(pkClone, kCloning);
    // Without an interpolator the clone's own pointer is left as it is.
    if (m_spInterpolator)
        pkClone->m_spInterpolator = static_cast<NiInterpolator*>(m_spInterpolator->CloneOnce(kCloning));
}

void NiSingleInterpController::FinishClone(NiCloningProcess& kCloning)
{
    NiInterpController::FinishClone(kCloning);
    if (m_spInterpolator)
        m_spInterpolator->FinishClone(kCloning);
}

void NiSingleInterpController::VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const
{
    NiInterpController::VisitHeldLinks(kVisitor);
    if (m_spInterpolator)
        kVisitor.Visit(m_spInterpolator);
}

// Releases the same link that VisitHeldLinks reports; a new link member belongs in both.
void NiSingleInterpController::DropHeldLinks()
{
    NiInterpController::DropHeldLinks();
    m_spInterpolator = nullptr;
}
