#include "NiAlphaAccumulator.h"

#include "NiActiveProperties.h"
#include "NiAlphaProperty.h"
#include "NiCamera.h"
#include "NiGeometry.h"
#include "NiProperty.h"
#include "NiRenderer.h"
#include "NiVisibleArray.h"

NiAlphaAccumulator::NiAlphaAccumulator() : m_bObserveNoSortHint(true), m_bSortByClosestPoint(false) {}

NiAlphaAccumulator::~NiAlphaAccumulator() = default;

void NiAlphaAccumulator::AddVisibleSet(NiVisibleArray* pkVisibleSet)
{
    if (!pkVisibleSet)
        return;
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    const std::uint32_t uiCount = pkVisibleSet->GetCount();
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        NiGeometry* pkGeometry = pkVisibleSet->GetAt(i);
        if (!pkGeometry)
            continue;

        // Geometry without a pushed-down state or alpha property draws as the default alpha property would:
        // unblended, so at once.
        const NiActiveProperties* pkState = pkGeometry->GetPropertyState();
        const auto* pkAlpha =
            pkState ? static_cast<const NiAlphaProperty*>(pkState->GetProperty(NiProperty::ALPHA)) : nullptr;
        const bool bDrawNow = !pkAlpha || !pkAlpha->GetAlphaBlending() ||
                              (m_bObserveNoSortHint && pkAlpha->GetNoSorter()) || pkGeometry->GetSortObject();
        if (bDrawNow)
            pkGeometry->DrawNow(pkRenderer);
        else
            m_kItems.AddTail(pkGeometry);
    }
}

void NiAlphaAccumulator::SortByDepth()
{
    if (!m_bSortByClosestPoint)
    {
        NiBackToFrontAccumulator::SortByDepth();
        return;
    }

    m_uiNumItems = m_kItems.GetCount();
    if (m_uiNumItems == 0)
        return;
    ReserveSortArrays(m_uiNumItems);
    if (m_uiMaxItems < m_uiNumItems)
    {
        m_uiNumItems = 0;
        return;
    }

    // The depth of the bound's nearest point: centre depth less the radius.
    const NiVector3 kViewDir = m_pkCamera ? m_pkCamera->GetWorldDirection() : NiVector3::ZERO;
    std::uint32_t i = 0;
    for (NiTPointerList<NiGeometry*>::Pos kPos = m_kItems.GetHeadPos(); kPos; i++)
    {
        NiGeometry* pkGeometry = m_kItems.GetNext(kPos);
        m_ppkItems[i] = pkGeometry;
        m_pfDepths[i] = 0.0f;
        if (pkGeometry)
        {
            const NiBoundSphere& kBound = pkGeometry->GetWorldBound();
            m_pfDepths[i] = NiVector3::Dot(kViewDir, kBound.m_kCenter) - kBound.m_fRadius;
        }
    }
    SortObjectsByDepth(0, static_cast<std::int32_t>(m_uiNumItems) - 1);
}

NiObject* NiAlphaAccumulator::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiAlphaAccumulator;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiAlphaAccumulator::CopyMembers(NiAlphaAccumulator* pkClone, NiCloningProcess& kCloning)
{
    NiAccumulator::CopyMembers(pkClone, kCloning);
    pkClone->m_bObserveNoSortHint = m_bObserveNoSortHint;
    pkClone->m_bSortByClosestPoint = m_bSortByClosestPoint;
}
