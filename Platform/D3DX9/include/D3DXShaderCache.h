// D3DXShaderCache.h: the HLSL compile cache of the D3DX stand-in (our own; not a platform header).
//
// Purpose: D3DXCompileShader and D3DXCompileShaderFromFileA keep each successful compilation by its full input
//          (source text, defines, entry point, profile, flags), so the same program asked for again (a device
//          reset, another material with the same generated source) is not compiled again. Sources that include
//          other files are not kept. These calls count hits and empty the cache, for tests and benchmarks.
// Threads: any thread.
#pragma once

#include <cstddef>

namespace detail
{
size_t GetD3DXShaderCacheHits();
void ClearD3DXShaderCache();
} // namespace detail
