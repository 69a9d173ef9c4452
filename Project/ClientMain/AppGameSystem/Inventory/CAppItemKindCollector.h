// CAppItemKindCollector: a bag visitor (CAppInventorySystem::ForEachBagItem) that gathers the items of a set of
// item kinds, for the windows that list one family of items (the dock's ship parts). It never stops the visit.
// Main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "CAppInventoryVisitor.h"

class CAppItemKindCollector : public CAppInventoryVisitor
{
public:
    // Adds a kind to the set (once).
    void AddKind(int32_t iKind);
    // Appends the item when its kind is in the set; always false (visit everything).
    bool Test(CAppItemBase* pkItem) override;
    // Groups the gathered items by kind, in the set's order of kinds, keeping the visit order inside a kind.
    void SortByKindOrder();
    uint32_t GetCount() const { return static_cast<uint32_t>(m_kItems.size()); }
    // Null past the count.
    CAppItemBase* GetAt(uint32_t uiIndex) const { return uiIndex < m_kItems.size() ? m_kItems[uiIndex] : nullptr; }

private:
    std::vector<int32_t> m_kKinds;
    std::vector<CAppItemBase*> m_kItems;
};
