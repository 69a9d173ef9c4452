// NiTLargeArray: the engine's indexed array with 32-bit counts, for collections that may pass 65534 elements
// (the scene file stream's object list). Same rules as NiTArray (see NiTArrayBase).
#pragma once

#include "NiTArrayBase.h"

template <class T> class NiTLargeArray : public NiTArrayBase<T, std::uint32_t>
{
public:
    explicit NiTLargeArray(std::uint32_t uiMaxSize = 0, std::uint32_t uiGrowBy = 1)
        : NiTArrayBase<T, std::uint32_t>(uiMaxSize, uiGrowBy)
    {
    }
};
