// NiTPointerMap: the hash map whose entries come from the process-wide node pool (NiTNodePool), for maps that
// insert and remove often (see NiTMapBase for the rules).
#pragma once

#include "NiTMapBase.h"
#include "NiTNodePool.h"

#include <new>

template <class TKey, class TVal> class NiTPointerMap : public NiTMapBase<TKey, TVal>
{
public:
    using Item = typename NiTMapBase<TKey, TVal>::Item;
    static_assert(NiTNodePoolFits<Item>, "a pooled map entry must fit the pool's three-word node");

    explicit NiTPointerMap(std::uint32_t uiHashSize = NiTMapBase<TKey, TVal>::DEFAULT_HASH_SIZE)
        : NiTMapBase<TKey, TVal>(uiHashSize)
    {
    }

    ~NiTPointerMap() override { this->RemoveAll(); }

protected:
    Item* NewEntry() override
    {
        void* pvNode = NiTNodePool::Allocate();
        return pvNode ? ::new (pvNode) Item : nullptr;
    }

    void DeleteEntry(Item* pkItem) override
    {
        pkItem->~Item();
        NiTNodePool::Free(pkItem);
    }
};
