// NiTOwningArray: an NiTArray of plain pointers that owns its elements. Emptying it (RemoveAll) and destroying it
// first delete every non-null element with delete, then empty the slots. Single elements taken out with RemoveAt
// pass to the caller. Used by game code for lists of objects it created with new.
#pragma once

#include "NiTArray.h"

template <class T> class NiTOwningArray : public NiTArray<T*>
{
public:
    explicit NiTOwningArray(std::uint16_t usMaxSize = 0, std::uint16_t usGrowBy = 1) : NiTArray<T*>(usMaxSize, usGrowBy)
    {
    }

    ~NiTOwningArray() override { RemoveAll(); }

    void RemoveAll()
    {
        for (std::uint16_t i = 0; i < this->m_uiSize; i++)
        {
            delete this->m_pBase[i];
            this->m_pBase[i] = nullptr;
        }
        NiTArray<T*>::RemoveAll();
    }
};
