// Fuzzes shader assembly text (".vsh"/".psh") through D3DXAssembleShader: an error must come back as text, and
// code that assembles must pass the byte-code checks and be usable (shader creation, constant table, semantics).
#include <cstddef>
#include <cstdint>
#include <string>

#include "D3D9ByteCode.h"
#include "ShaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    if (uiSize == 0 || uiSize > (1u << 16))
        return 0;
    const std::string kSource(reinterpret_cast<const char*>(pucData), uiSize);
    ID3DXBuffer* pkCode = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    const HRESULT hr =
        D3DXAssembleShader(kSource.data(), static_cast<UINT>(kSource.size()), nullptr, nullptr, 0, &pkCode, &pkErrors);
    if (FAILED(hr) && (pkCode || !pkErrors))
        std::abort(); // a failure gives no code and says why
    if (pkErrors)
        pkErrors->Release();
    if (!pkCode)
        return 0;
    const auto* puiCode = static_cast<const DWORD*>(pkCode->GetBufferPointer());
    const size_t stBytes = pkCode->GetBufferSize();
    if (detail::D3D9ByteCodeBytes(puiCode, stBytes) != stBytes)
        std::abort(); // the assembler's output passed the same checks
    shader_fuzz::Use(puiCode, stBytes);
    pkCode->Release();
    return 0;
}
