/*
 * Splits each visible set as it arrives: geometry that needs no ordering is drawn inside
 * AddVisibleSet, and the rest is appended to the inherited list m_kItems. The inherited
 * EndAccumulation later calls SortByDepth, overridden here just to pick the depth measure, and
 * draws that list. Whatever is drawn at once therefore precedes everything listed in the same
 * accumulation.
 */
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
        // The null test has to come first, because the next two terms dereference pkAlpha.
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
    SortListedByDepth(m_bSortByClosestPoint);
}

NiObject* NiAlphaAccumulator::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiAlphaAccumulator;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiAlphaAccumulator::CopyMembers(NiAlphaAccumulator* pkClone, NiCloningProcess& kCloning)
{
    // NiBackToFrontAccumulator declares no CopyMembers, so its list and sort arrays are not
    // carried over; the clone keeps the empty ones its constructor made.
    NiAccumulator::CopyMembers(pkClone, kCloning);
    pkClone->m_bObserveNoSortHint = m_bObserveNoSortHint;
    pkClone->m_bSortByClosestPoint = m_bSortByClosestPoint;
}
