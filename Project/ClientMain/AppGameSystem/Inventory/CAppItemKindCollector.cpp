/*
 * Gathers bag items whose kind is in a small ordered set; kinds must be added before the visit,
 * because sorting never looks for items again.
 */
#include "CAppItemKindCollector.h"

#include <algorithm>

#include "CAppItemBase.h"

void CAppItemKindCollector::AddKind(int32_t iKind)
{
    if (std::find(m_kKinds.begin(), m_kKinds.end(), iKind) == m_kKinds.end())
        m_kKinds.push_back(iKind);
}

bool CAppItemKindCollector::Test(CAppItemBase* pkItem)
{
    if (pkItem && std::find(m_kKinds.begin(), m_kKinds.end(), pkItem->GetItemType()) != m_kKinds.end())
        m_kItems.push_back(pkItem);
    return false;
}

void CAppItemKindCollector::SortByKindOrder()
{
    std::vector<CAppItemBase*> kSorted;
    kSorted.reserve(m_kItems.size());
    // Kinds {7, 3} with visited items 3a, 7a, 3b give 7a, 3a, 3b.
    for (int32_t iKind : m_kKinds)
    {
        for (CAppItemBase* pkItem : m_kItems)
        {
            if (pkItem->GetItemType() == iKind)
                kSorted.push_back(pkItem);
        }
    }
    m_kItems.swap(kSorted);
}
