/*
 * Two independent process-wide switches held in atomics. Relaxed order is enough because neither
 * one publishes other data: a reader just gets the old or the new value.
 */
#include "NiTextureDefaults.h"

#include <atomic>

namespace
{
std::atomic<bool> s_bMipmapByDefault{true};
std::atomic<bool> s_bDropPixelDataAfterUpload{false};
}

void NiSetMipmapByDefault(bool bMipmap)
{
    s_bMipmapByDefault.store(bMipmap, std::memory_order_relaxed);
}

bool NiGetMipmapByDefault()
{
    return s_bMipmapByDefault.load(std::memory_order_relaxed);
}

void NiSetDropPixelDataAfterUpload(bool bDrop)
{
    s_bDropPixelDataAfterUpload.store(bDrop, std::memory_order_relaxed);
}

bool NiGetDropPixelDataAfterUpload()
{
    return s_bDropPixelDataAfterUpload.load(std::memory_order_relaxed);
}
