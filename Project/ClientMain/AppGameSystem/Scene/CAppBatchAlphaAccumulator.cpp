/*
 * Draws the accumulated geometry in batches that share a texturing property. EndAccumulation sorts
 * the items by depth, has FinishAccumulating group and draw them, and then empties the list.
 * Grouping walks the sorted array from its end, and each group goes through the shared m_kRun
 * array to RenderList, which submits it as one renderer batch.
 */
#include "CAppBatchAlphaAccumulator.h"

#include "NiGeometry.h"
#include "NiProperty.h"
#include "NiRenderer.h"
#include "NiTimeController.h"
#include "NiTriShape.h"
#include "NiTriStrips.h"

#include <cstring>

namespace
{
// Morph controllers come with the animation library; they are known here by their class name.
bool HasMorphController(const NiGeometry* pkGeometry)
{
    for (const NiTimeController* pkController = pkGeometry->GetControllers(); pkController;
         pkController = pkController->GetNext())
    {
        // Walks up the base types as well, so a controller derived from the named class also
        // counts.
        for (const NiTypeRecord* pkType = pkController->GetTypeRecord(); pkType; pkType = pkType->GetBaseRecord())
        {
            if (std::strcmp(pkType->GetName(), "NiGeomMorpherController") == 0)
                return true;
        }
    }
    return false;
}
} // namespace

CAppBatchAlphaAccumulator::CAppBatchAlphaAccumulator() : m_kRun(1024, 1024) {}

CAppBatchAlphaAccumulator::~CAppBatchAlphaAccumulator() = default;

void CAppBatchAlphaAccumulator::EndAccumulation()
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer)
        return;
    SortByDepth();
    FinishAccumulating(pkRenderer);
    m_uiNumItems = 0;
    m_kItems.RemoveAll();
    NiAccumulator::EndAccumulation();
}

void CAppBatchAlphaAccumulator::FinishAccumulating(NiRenderer* pkRenderer)
{
    if (!pkRenderer || m_uiNumItems == 0)
        return;
    for (std::int32_t p = static_cast<std::int32_t>(m_uiNumItems) - 1; p >= 0; p--)
    {
        NiGeometry* pkFirst = m_ppkItems[p];
        if (!pkFirst)
            continue;
        // A cleared slot marks an item as taken, so the outer loop skips it and nothing is drawn
        // twice.
        m_ppkItems[p] = nullptr;
        m_kRun.RemoveAll();
        m_kRun.Add(pkFirst);
        // Geometry with a morph controller is drawn in a run of its own when it is the first item.
        if (!HasMorphController(pkFirst))
        {
            const NiProperty* pkTexturing = pkFirst->FindProperty(NiProperty::TEXTURING);
            for (std::int32_t q = p - 1; pkTexturing && q >= 0; q--)
            {
                NiGeometry* pkOther = m_ppkItems[q];
                // Compares pointers, so two separate properties with equal contents do not share a
                // batch.
                if (pkOther && pkOther->FindProperty(NiProperty::TEXTURING) == pkTexturing)
                {
                    m_kRun.Add(pkOther);
                    m_ppkItems[q] = nullptr;
                }
            }
        }
        RenderList(pkRenderer, m_kRun);
    }
    m_kRun.RemoveAll();
}

void CAppBatchAlphaAccumulator::RenderList(NiRenderer* pkRenderer, NiVisibleArray& kList)
{
    if (!pkRenderer || kList.GetCount() == 0 || !pkRenderer->IsDrawingAllowed())
        return;
    // The first item decides for the whole list: its type selects the strip or shape call, and its
    // property and effect state apply to the batch.
    NiGeometry* pkFirst = kList.GetAt(0);
    const bool bStrips = NiIsKindOf(NiTriStrips::ms_kTypeRecord, pkFirst);
    const bool bShape = NiIsKindOf(NiTriShape::ms_kTypeRecord, pkFirst);
    if (!bStrips && !bShape)
        return;
    pkRenderer->BeginBatch(pkFirst->GetPropertyState(), pkFirst->GetEffectState());
    for (std::uint32_t i = 0; i < kList.GetCount(); i++)
    {
        NiGeometry* pkGeometry = kList.GetAt(i);
        if (bStrips)
        {
            if (NiTriStrips* pkStrips = NiCastTo<NiTriStrips>(pkGeometry))
                pkRenderer->BatchRenderStrips(pkStrips);
        }
        else if (NiTriShape* pkShape = NiCastTo<NiTriShape>(pkGeometry))
        {
            pkRenderer->BatchRenderShape(pkShape);
        }
    }
    pkRenderer->EndBatch();
}
