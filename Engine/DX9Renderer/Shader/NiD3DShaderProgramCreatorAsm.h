// NiD3DShaderProgramCreatorAsm: the program creator for shader assembly text ("vsh", "psh"), assembled through
// D3DX with the creator flags' two lowest bits. Render thread.
#pragma once

#include "NiD3DShaderProgramCreator.h"

class NiD3DShaderProgramCreatorAsm : public NiD3DShaderProgramCreator
{
public:
    NiD3DShaderProgramCreatorAsm() = default;
    ~NiD3DShaderProgramCreatorAsm() override;

    bool LoadProgramFile(const char* pcFileName, void*& pvCode, std::uint32_t& uiCodeSize, void*& pvExtra,
                         std::uint32_t& uiExtra, std::uint32_t uiErrorContext) override;
    bool LoadProgramBuffer(const void* pvBuffer, std::uint32_t uiSize, void*& pvCode, std::uint32_t& uiCodeSize,
                           void*& pvExtra, std::uint32_t& uiExtra, std::uint32_t uiErrorContext) override;
};
