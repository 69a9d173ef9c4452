// NiRefCountedBase: the root of every reference-counted engine object.
//
// An object starts with a count of 0; whoever keeps it (normally an NiRefPtr) calls AddRef, and the Release that
// brings the count from 1 to 0 destroys it through the virtual DestroySelf. The count changes only with atomic
// (interlocked) operations, so objects may be shared and released from any thread; the rest of an object's state
// is not protected by the count. Memory comes from the engine allocator (NiHeapObject).
#pragma once

#include "NiHeapObject.h"

#include <atomic>
#include <cstdint>

class NiRefCountedBase : public NiHeapObject
{
public:
    NiRefCountedBase() = default;
    virtual ~NiRefCountedBase();

    // A reference count belongs to one object: copies start afresh and assignment leaves both counts alone.
    NiRefCountedBase(const NiRefCountedBase&) : m_uiRefCount(0) {}
    NiRefCountedBase& operator=(const NiRefCountedBase&) { return *this; }

    // Deletes the object; called by Release when the last reference goes.
    virtual void DestroySelf();

    void AddRef() { m_uiRefCount.fetch_add(1, std::memory_order_relaxed); }

    // Drops one reference; the object is destroyed when this was the last one.
    void Release();

    std::uint32_t GetRefCount() const { return m_uiRefCount.load(std::memory_order_relaxed); }

private:
    std::atomic<std::uint32_t> m_uiRefCount{0};
};
