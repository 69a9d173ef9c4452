// D3DXHLSLCompiler.h: HLSL to our shader code (D3D9ShaderCode.h): glslang's HLSL front end in its Direct3D 9
// compatibility mode makes SPIR-V, SPIRV-Cross makes GLSL 4.50 of it. Constants get Direct3D 9 registers
// (explicit register(cN)/register(bN)/register(sN) bindings honoured, the rest allocated in declaration order,
// first fit), and the GLSL reads them from one uniform block per stage laid out as the register files.
//
// Threads: any thread; compilations are serialised.
// Failure: Compile answers false with "file(line): error: message" lines in kErrors.
// Cache: successful compilations are kept by their full input (source, defines, entry point, profile, flags);
//        sources that opened include files are not kept, as the included text is not part of the key.
#pragma once

#include <string>
#include <vector>

#include "d3dx9shader.h"

namespace detail
{
struct D3DXCompileInput
{
    const char* pcSource = nullptr;
    size_t stLength = 0;
    std::string kSourceName; // for messages
    const D3DXMACRO* pkDefines = nullptr;
    ID3DXInclude* pkInclude = nullptr;
    std::string kIncludeFolder; // folder of the source file for "" includes without an include handler
    bool bFileIncludes = false;
    const char* pcEntry = nullptr;
    const char* pcProfile = nullptr;
    DWORD uiFlags = 0;
};

class D3DXHLSLCompiler
{
public:
    static bool Compile(const D3DXCompileInput& kIn, std::vector<DWORD>& kCode, std::string& kErrors);
    // Cache statistics and reset, for tests and benchmarks.
    static size_t CacheHits();
    static void ClearCache();
};
} // namespace detail
