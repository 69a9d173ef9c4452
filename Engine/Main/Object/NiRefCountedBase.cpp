/*
 * Drops references and destroys the object when the last one goes.
 */
#include "NiRefCountedBase.h"

#include <cassert>

NiRefCountedBase::~NiRefCountedBase() = default;

void NiRefCountedBase::DestroySelf()
{
    delete this;
}

void NiRefCountedBase::Release()
{
    // Acquire-release ordering makes other threads' earlier writes visible before destruction.
    const std::uint32_t uiOld = m_uiRefCount.fetch_sub(1, std::memory_order_acq_rel);
    assert(uiOld != 0 && "Release without a reference");
    if (uiOld == 1)
        DestroySelf();
}
