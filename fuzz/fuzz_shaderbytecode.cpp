// Fuzzes Direct3D shader byte code (".vso"/".pso" files) as the devices take it: the token walk bounded by the
// input's size, then, for code it accepts, shader creation (translation to GLSL), the constant table and the
// input semantics. Seeds are the assembler's output for the assembly seeds (tools/shaderasm).
#include <cstddef>
#include <cstdint>

#include "D3D9ByteCode.h"
#include "ShaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    // Tokens are whole words; the copy is aligned for them.
    std::vector<DWORD> kTokens(uiSize / sizeof(DWORD));
    if (kTokens.empty())
        return 0;
    std::memcpy(kTokens.data(), pucData, kTokens.size() * sizeof(DWORD));
    const size_t stBytes = detail::D3D9ByteCodeBytes(kTokens.data(), kTokens.size() * sizeof(DWORD));
    if (stBytes == 0)
        return 0;
    if (stBytes > kTokens.size() * sizeof(DWORD) || stBytes % sizeof(DWORD) != 0)
        std::abort();
    // The code ends where the walk says: what follows is not code.
    kTokens.resize(stBytes / sizeof(DWORD));
    shader_fuzz::Use(kTokens.data(), stBytes);
    return 0;
}
