// NiD3DPool: the block pool behind the passes, texture stages, stage state sets and render-state sets.
//
// Objects are made a block at a time (the block size doubles after each block) and handed out from a free list;
// an object given back goes on the free list again, once however often it is given back. Destroying the pool
// deletes its blocks, unless objects are still handed out: then the blocks are kept (nothing they point into is
// freed) and the pool says so on the debug output. T provides `bool m_bOnFreeList`; the static helpers below, for
// classes keeping their pool in a static pointer, also `bool m_bPooled`. Render thread only.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <winbase.h>

template <class T> class NiD3DPool
{
public:
    explicit NiD3DPool(std::uint32_t uiBlockSize) : m_uiBlockSize(uiBlockSize ? uiBlockSize : 1) {}
    ~NiD3DPool()
    {
        if (GetHandedOut() != 0)
        {
            OutputDebugStringA("NiD3DPool: destroyed with objects still in use; their blocks are kept\n");
            return;
        }
        for (T* pkBlock : m_kBlocks)
            delete[] pkBlock;
    }
    NiD3DPool(const NiD3DPool&) = delete;
    NiD3DPool& operator=(const NiD3DPool&) = delete;

    // A free object (a new block when none is free); null when memory runs out.
    T* Acquire()
    {
        if (m_kFree.empty())
        {
            T* pkBlock = new T[m_uiBlockSize];
            m_kBlocks.push_back(pkBlock);
            m_uiTotal += m_uiBlockSize;
            for (std::uint32_t ui = 0; ui < m_uiBlockSize; ++ui)
            {
                pkBlock[ui].m_bOnFreeList = true;
                m_kFree.push_back(&pkBlock[ui]);
            }
            m_uiBlockSize *= 2;
        }
        T* pkObject = m_kFree.front();
        m_kFree.front() = m_kFree.back();
        m_kFree.pop_back();
        pkObject->m_bOnFreeList = false;
        return pkObject;
    }

    void Release(T* pkObject)
    {
        if (!pkObject || pkObject->m_bOnFreeList)
            return;
        pkObject->m_bOnFreeList = true;
        // The object given back last is handed out first.
        m_kFree.push_back(pkObject);
        std::swap(m_kFree.front(), m_kFree.back());
    }

    // The pool of a class's static pointer: made once, first block of uiBlockSize objects; Destroy deletes it.
    static void Create(NiD3DPool*& pkPool, std::uint32_t uiBlockSize)
    {
        if (!pkPool)
            pkPool = new NiD3DPool(uiBlockSize);
    }
    static void Destroy(NiD3DPool*& pkPool)
    {
        delete pkPool;
        pkPool = nullptr;
    }
    // An object of the pool, marked pooled, or a new object of its own when there is no pool.
    static T* AcquireFrom(NiD3DPool* pkPool)
    {
        if (!pkPool)
            return new T;
        T* pkObject = pkPool->Acquire();
        pkObject->m_bPooled = true;
        return pkObject;
    }
    // Gives an object back: one not from a pool is deleted (true); a pooled one is first cleared by fnReset and
    // then returned to the pool, when there still is one (false).
    template <class TReset> static bool ReleaseTo(NiD3DPool* pkPool, T* pkObject, TReset&& fnReset)
    {
        if (!pkObject->m_bPooled)
        {
            delete pkObject;
            return true;
        }
        fnReset(*pkObject);
        if (pkPool)
            pkPool->Release(pkObject);
        return false;
    }

    std::uint32_t GetFreeCount() const { return static_cast<std::uint32_t>(m_kFree.size()); }
    std::uint32_t GetHandedOut() const { return m_uiTotal - GetFreeCount(); }
    std::uint32_t GetNextBlockSize() const { return m_uiBlockSize; }

private:
    std::uint32_t m_uiBlockSize;
    std::uint32_t m_uiTotal = 0;
    std::vector<T*> m_kFree;
    std::vector<T*> m_kBlocks;
};
