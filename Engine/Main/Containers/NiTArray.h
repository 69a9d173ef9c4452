// NiTArray: the engine's indexed array with 16-bit counts (see NiTArrayBase for the rules every operation
// keeps). Small enough for every node's child list and every interned-string bucket.
//   NiTArray<NiAVObject*>            plain pointers, never owned
//   NiTArray<NiRefPtr<NiAVObject>>   each stored object gains a reference, each emptied slot releases one
#pragma once

#include "NiTArrayBase.h"

template <class T> class NiTArray : public NiTArrayBase<T, std::uint16_t>
{
public:
    explicit NiTArray(std::uint16_t usMaxSize = 0, std::uint16_t usGrowBy = 1)
        : NiTArrayBase<T, std::uint16_t>(usMaxSize, usGrowBy)
    {
    }
};
