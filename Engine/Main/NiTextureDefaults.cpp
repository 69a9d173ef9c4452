/*
 * Keeps one process-wide mipmap default, initially true; relaxed atomics suffice because it orders
 * no other data.
 */
#include "NiTextureDefaults.h"

#include <atomic>

namespace
{
std::atomic<bool> s_bMipmapByDefault{true};
}

void NiSetMipmapByDefault(bool bMipmap)
{
    s_bMipmapByDefault.store(bMipmap, std::memory_order_relaxed);
}

bool NiGetMipmapByDefault()
{
    return s_bMipmapByDefault.load(std::memory_order_relaxed);
}
