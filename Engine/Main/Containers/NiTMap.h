// NiTMap: the hash map whose entries come one by one from the engine heap (see NiTMapBase for the rules).
// Integer, pointer and float keys hash by value; for text keys use NiTStringMap.
#pragma once

#include "NiTMapBase.h"

template <class TKey, class TVal> class NiTMap : public NiTMapBase<TKey, TVal>
{
public:
    using Item = typename NiTMapBase<TKey, TVal>::Item;

    explicit NiTMap(std::uint32_t uiHashSize = NiTMapBase<TKey, TVal>::DEFAULT_HASH_SIZE)
        : NiTMapBase<TKey, TVal>(uiHashSize)
    {
    }

    ~NiTMap() override { this->RemoveAll(); }

protected:
    Item* NewEntry() override { return new Item; }
    void DeleteEntry(Item* pkItem) override { delete pkItem; }
};
