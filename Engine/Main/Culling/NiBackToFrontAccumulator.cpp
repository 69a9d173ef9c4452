/*
 * Gathers geometry pointers in a list while visible sets arrive, then at the end copies them into
 * two parallel arrays, pointers and depths, sorts both by ascending depth and draws from the
 * highest index down. m_uiNumItems is the filled part of the arrays and m_uiMaxItems their
 * capacity. EndAccumulation drives the whole sequence, and SortByDepth is the hook by which a
 * derived class changes the depth measure.
 */
#include "NiBackToFrontAccumulator.h"

#include "NiCamera.h"
#include "NiEngineAlloc.h"
#include "NiGeometry.h"
#include "NiRenderer.h"
#include "NiVisibleArray.h"

#include <utility>

NiBackToFrontAccumulator::NiBackToFrontAccumulator()
    : m_uiNumItems(0), m_uiMaxItems(0), m_ppkItems(nullptr), m_pfDepths(nullptr), m_uiCurrItem(0)
{
}

NiBackToFrontAccumulator::~NiBackToFrontAccumulator()
{
    m_kItems.RemoveAll();
    NiEngineFree(m_ppkItems);
    NiEngineFree(m_pfDepths);
}

bool NiBackToFrontAccumulator::EqualsObject(const NiObject* pkObject) const
{
    // Same class is enough: the lists are per frame.
    return NiObject::EqualsObject(pkObject);
}

void NiBackToFrontAccumulator::AddVisibleSet(NiVisibleArray* pkVisibleSet)
{
    if (!pkVisibleSet)
        return;
    const std::uint32_t uiCount = pkVisibleSet->GetCount();
    for (std::uint32_t i = 0; i < uiCount; i++)
        m_kItems.AddTail(pkVisibleSet->GetAt(i));
}

void NiBackToFrontAccumulator::EndAccumulation()
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer)
        return;

    // Leaves m_uiNumItems at 0 when the list is empty or the arrays could not be had, so the loop
    // below is then skipped.
    SortByDepth();
    // Farthest first; a null entry ends the pass.
    for (m_uiCurrItem = m_uiNumItems; m_uiCurrItem > 0; m_uiCurrItem--)
    {
        // The counter is one past the entry being drawn, which lets an unsigned value stop at 0:
        // with 3 items the indices are 2, 1, 0.
        NiGeometry* pkGeometry = m_ppkItems[m_uiCurrItem - 1];
        if (!pkGeometry)
            break;
        pkGeometry->DrawNow(pkRenderer);
    }
    m_uiNumItems = 0;
    m_kItems.RemoveAll();
    NiAccumulator::EndAccumulation();
}

void NiBackToFrontAccumulator::ReserveSortArrays(std::uint32_t uiCount)
{
    if (m_uiMaxItems >= uiCount)
        return;
    // The old contents need no copying, since SortListedByDepth refills both arrays from index 0.
    NiEngineFree(m_ppkItems);
    NiEngineFree(m_pfDepths);
    m_ppkItems = static_cast<NiGeometry**>(NiEngineAlloc(sizeof(NiGeometry*) * uiCount));
    m_pfDepths = static_cast<float*>(NiEngineAlloc(sizeof(float) * uiCount));
    if (!m_ppkItems || !m_pfDepths)
    {
        // Both arrays exist or neither does. The capacity of 0 tells the caller of the failure and
        // makes the next call try again.
        NiEngineFree(m_ppkItems);
        NiEngineFree(m_pfDepths);
        m_ppkItems = nullptr;
        m_pfDepths = nullptr;
        m_uiMaxItems = 0;
        return;
    }
    m_uiMaxItems = uiCount;
}

void NiBackToFrontAccumulator::SortByDepth()
{
    SortListedByDepth(false);
}

void NiBackToFrontAccumulator::SortListedByDepth(bool bNearestPoint)
{
    m_uiNumItems = m_kItems.GetCount();
    if (m_uiNumItems == 0)
        return;
    ReserveSortArrays(m_uiNumItems);
    if (m_uiMaxItems < m_uiNumItems)
    {
        // Without memory for the sort nothing is drawn this frame.
        m_uiNumItems = 0;
        return;
    }

    // Without a camera (an accumulation not begun) every depth is 0 and the list order is kept as it falls.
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
            m_pfDepths[i] = NiVector3::Dot(kViewDir, kBound.m_kCenter);
            if (bNearestPoint)
                m_pfDepths[i] -= kBound.m_fRadius;
        }
    }
    SortObjectsByDepth(0, static_cast<std::int32_t>(m_uiNumItems) - 1);
}

void NiBackToFrontAccumulator::SortObjectsByDepth(std::int32_t iFirst, std::int32_t iLast)
{
    while (iLast > iFirst)
    {
        // Median of the first, middle and last depths.
        const float fA = m_pfDepths[iFirst];
        const float fB = m_pfDepths[(iFirst + iLast) / 2];
        const float fC = m_pfDepths[iLast];
        float fPivot;
        // For depths 5, 1, 3 both fA < fB and fA < fC fail and fB < fC holds, so the pivot is fC,
        // 3.
        if (fA < fB)
            fPivot = fB < fC ? fB : (fA < fC ? fC : fA);
        else
            fPivot = fA < fC ? fA : (fB < fC ? fC : fB);

        // Hoare partition: [iFirst, j] holds depths <= pivot, [j + 1, iLast] depths >= pivot.
        std::int32_t i = iFirst - 1;
        std::int32_t j = iLast + 1;
        for (;;)
        {
            // Each scan moves before it tests, so both indices step past a pair just swapped. The
            // pivot is a depth from this range, which stops the first scans without a bounds
            // check.
            do
                j--;
            while (m_pfDepths[j] > fPivot);
            do
                i++;
            while (m_pfDepths[i] < fPivot);
            if (i >= j)
                break;
            std::swap(m_pfDepths[i], m_pfDepths[j]);
            std::swap(m_ppkItems[i], m_ppkItems[j]);
        }

        if (j == iLast)
        {
            iLast = j - 1;
        }
        else
        {
            // Recursion handles the lower part and the loop goes on with the upper one, which
            // saves a second recursive call.
            SortObjectsByDepth(iFirst, j);
            iFirst = j + 1;
        }
    }
}
