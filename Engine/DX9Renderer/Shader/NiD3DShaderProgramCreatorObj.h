// NiD3DShaderProgramCreatorObj: the program creator for compiled shader tokens ("vso", "pso"), read as they
// are. A file is read whole into a buffer with four zero bytes after its end (files over MAX_FILE_SIZE are
// refused). Render thread.
#pragma once

#include "NiD3DShaderProgramCreator.h"

class NiD3DShaderProgramCreatorObj : public NiD3DShaderProgramCreator
{
public:
    static constexpr std::uint32_t MAX_FILE_SIZE = 16u * 1024u * 1024u;

    NiD3DShaderProgramCreatorObj() = default;
    ~NiD3DShaderProgramCreatorObj() override;

    bool LoadProgramFile(const char* pcFileName, void*& pvCode, std::uint32_t& uiCodeSize, void*& pvExtra,
                         std::uint32_t& uiExtra, std::uint32_t uiErrorContext) override;
    bool LoadProgramBuffer(const void* pvBuffer, std::uint32_t uiSize, void*& pvCode, std::uint32_t& uiCodeSize,
                           void*& pvExtra, std::uint32_t& uiExtra, std::uint32_t uiErrorContext) override;
};
