// NiD3DShaderProgramCreatorHLSL: the program creator for HLSL source ("hlsl"): compiles a file or source in
// memory through D3DX with the creator flags (entry point "main" and the device's highest profile unless given),
// or takes compiled code (the GPU program cache), and makes NiD3DHLSLVertexShader and NiD3DHLSLPixelShader
// programs with their constant tables. Failures are reported like the other creators' and answered with null.
// Render thread.
#pragma once

#include "NiD3DShaderProgramCreator.h"

struct ID3DXBuffer;

class NiD3DShaderProgramCreatorHLSL : public NiD3DShaderProgramCreator
{
public:
    NiD3DShaderProgramCreatorHLSL() = default;
    ~NiD3DShaderProgramCreatorHLSL() override;

    NiD3DVertexShader* CreateVertexShaderFromFile(const char* pcFileName, const char* pcProgramName,
                                                  const char* pcEntryPoint, const char* pcShaderTarget,
                                                  IDirect3DVertexDeclaration9* pkDeclaration, std::uint32_t uiUsage,
                                                  bool bSoftwareVP, std::uint32_t uiErrorContext) override;
    NiD3DVertexShader* CreateVertexShaderFromBuffer(const void* pvBuffer, std::uint32_t uiSize,
                                                    const char* pcProgramName, const char* pcEntryPoint,
                                                    const char* pcShaderTarget,
                                                    IDirect3DVertexDeclaration9* pkDeclaration, std::uint32_t uiUsage,
                                                    bool bSoftwareVP, std::uint32_t uiErrorContext) override;
    NiD3DPixelShader* CreatePixelShaderFromFile(const char* pcFileName, const char* pcProgramName,
                                                const char* pcEntryPoint, const char* pcShaderTarget,
                                                std::uint32_t uiErrorContext) override;
    NiD3DPixelShader* CreatePixelShaderFromBuffer(const void* pvBuffer, std::uint32_t uiSize, const char* pcProgramName,
                                                  const char* pcEntryPoint, const char* pcShaderTarget,
                                                  std::uint32_t uiErrorContext) override;
    // From compiled code (uiCodeSize bytes of the buffer): the constant table comes from the code.
    virtual NiD3DVertexShader* CreateVertexShaderFromCompiled(ID3DXBuffer* pkCode, std::uint32_t uiCodeSize,
                                                              const char* pcProgramName, const char* pcEntryPoint,
                                                              const char* pcShaderTarget,
                                                              IDirect3DVertexDeclaration9* pkDeclaration,
                                                              std::uint32_t uiUsage, bool bSoftwareVP,
                                                              std::uint32_t uiErrorContext);
    virtual NiD3DPixelShader* CreatePixelShaderFromCompiled(ID3DXBuffer* pkCode, std::uint32_t uiCodeSize,
                                                            const char* pcProgramName, const char* pcEntryPoint,
                                                            const char* pcShaderTarget, std::uint32_t uiErrorContext);
    NiD3DShaderProgramCreatorHLSL* AsHLSLCreator() override { return this; }
    // The device object again from the kept code, and a fresh constant table from it.
    bool RecreateVertexShader(NiD3DVertexShader* pkProgram) override;
    bool RecreatePixelShader(NiD3DPixelShader* pkProgram) override;

    // HLSL needs an entry point and a target: these loaders are not used and answer false.
    bool LoadProgramFile(const char* pcFileName, void*& pvCode, std::uint32_t& uiCodeSize, void*& pvExtra,
                         std::uint32_t& uiExtra, std::uint32_t uiErrorContext) override;
    bool LoadProgramBuffer(const void* pvBuffer, std::uint32_t uiSize, void*& pvCode, std::uint32_t& uiCodeSize,
                           void*& pvExtra, std::uint32_t& uiExtra, std::uint32_t uiErrorContext) override;
};
