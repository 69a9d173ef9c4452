#include "NiFrontToBackAccumulator.h"

#include "NiCamera.h"
#include "NiGeometry.h"

#include <utility>

NiFrontToBackAccumulator::NiFrontToBackAccumulator() = default;

NiFrontToBackAccumulator::~NiFrontToBackAccumulator() = default;

NiObject* NiFrontToBackAccumulator::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiFrontToBackAccumulator;
    NiAccumulator::CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiFrontToBackAccumulator::SortByDepth()
{
    m_uiNumItems = m_kItems.GetCount();
    if (m_uiNumItems == 0)
        return;
    ReserveSortArrays(m_uiNumItems);
    if (m_uiMaxItems < m_uiNumItems)
    {
        m_uiNumItems = 0;
        return;
    }

    const NiVector3 kViewDir = m_pkCamera ? m_pkCamera->GetWorldDirection() : NiVector3::ZERO;
    std::uint32_t i = 0;
    for (NiTPointerList<NiGeometry*>::Pos kPos = m_kItems.GetHeadPos(); kPos; i++)
    {
        NiGeometry* pkGeometry = m_kItems.GetNext(kPos);
        m_ppkItems[i] = pkGeometry;
        m_pfDepths[i] = pkGeometry ? NiVector3::Dot(kViewDir, pkGeometry->GetWorldBound().m_kCenter) : 0.0f;
    }
    SortDescending(0, static_cast<std::int32_t>(m_uiNumItems) - 1);
}

void NiFrontToBackAccumulator::SortDescending(std::int32_t iFirst, std::int32_t iLast)
{
    float* pfDepths = m_pfDepths;
    NiGeometry** ppkItems = m_ppkItems;
    while (iLast > iFirst)
    {
        const float fA = pfDepths[iFirst];
        const float fB = pfDepths[(iFirst + iLast) / 2];
        const float fC = pfDepths[iLast];
        float fPivot;
        if (fA < fB)
            fPivot = fB < fC ? fB : (fA < fC ? fC : fA);
        else
            fPivot = fA < fC ? fA : (fB < fC ? fC : fB);

        // Hoare partition: [iFirst, j] holds depths >= pivot, [j + 1, iLast] depths <= pivot.
        std::int32_t i = iFirst - 1;
        std::int32_t j = iLast + 1;
        for (;;)
        {
            do
                j--;
            while (pfDepths[j] < fPivot);
            do
                i++;
            while (pfDepths[i] > fPivot);
            if (i >= j)
                break;
            std::swap(pfDepths[i], pfDepths[j]);
            std::swap(ppkItems[i], ppkItems[j]);
        }

        if (j == iLast)
        {
            iLast = j - 1;
        }
        else
        {
            SortDescending(iFirst, j);
            iFirst = j + 1;
        }
    }
}
