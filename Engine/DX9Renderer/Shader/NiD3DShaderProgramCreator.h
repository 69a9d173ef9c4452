// NiD3DShaderProgramCreator: makes vertex and pixel programs from program files or memory, one creator per kind
// of source; the assembly and compiled-object creators share these operations and differ in how they load code.
//
// Programs are made for the renderer and device the shader core is bound to (NiD3DShaderTools). Every failure
// is reported once through the shader factory's error report (code 1; the caller's error context becomes its
// recoverable flag, none for the two device messages) and answered with null or false. Program files are found
// by the program factory (an existing file as named, else in its program directories). Render thread.
#pragma once

#include <cstdint>

struct IDirect3DVertexDeclaration9;
class NiD3DPixelShader;
class NiD3DShaderProgramCreatorHLSL;
class NiD3DVertexShader;

class NiD3DShaderProgramCreator
{
public:
    static constexpr std::uint32_t MAX_PATH_LENGTH = 260;

    virtual ~NiD3DShaderProgramCreator();

    std::uint32_t GetCreatorFlags() const { return m_uiCreatorFlags; }
    void SetCreatorFlags(std::uint32_t uiFlags) { m_uiCreatorFlags = uiFlags; }

    // Entry point and shader target are accepted and ignored by the assembly and compiled-object creators.
    virtual NiD3DVertexShader* CreateVertexShaderFromFile(const char* pcFileName, const char* pcProgramName,
                                                          const char* pcEntryPoint, const char* pcShaderTarget,
                                                          IDirect3DVertexDeclaration9* pkDeclaration,
                                                          std::uint32_t uiUsage, bool bSoftwareVP,
                                                          std::uint32_t uiErrorContext);
    virtual NiD3DVertexShader* CreateVertexShaderFromBuffer(const void* pvBuffer, std::uint32_t uiSize,
                                                            const char* pcProgramName, const char* pcEntryPoint,
                                                            const char* pcShaderTarget,
                                                            IDirect3DVertexDeclaration9* pkDeclaration,
                                                            std::uint32_t uiUsage, bool bSoftwareVP,
                                                            std::uint32_t uiErrorContext);
    virtual NiD3DPixelShader* CreatePixelShaderFromFile(const char* pcFileName, const char* pcProgramName,
                                                        const char* pcEntryPoint, const char* pcShaderTarget,
                                                        std::uint32_t uiErrorContext);
    virtual NiD3DPixelShader* CreatePixelShaderFromBuffer(const void* pvBuffer, std::uint32_t uiSize,
                                                          const char* pcProgramName, const char* pcEntryPoint,
                                                          const char* pcShaderTarget, std::uint32_t uiErrorContext);
    // Makes the program's device object again from its kept code; false without code or when the device refuses.
    virtual bool RecreateVertexShader(NiD3DVertexShader* pkProgram);
    virtual bool RecreatePixelShader(NiD3DPixelShader* pkProgram);

    // The loading step: the program's byte code in a new engine buffer (the caller frees it). The two further
    // outputs are zeroed.
    // The HLSL creator's own operations (programs from compiled code); null for other creators.
    virtual NiD3DShaderProgramCreatorHLSL* AsHLSLCreator() { return nullptr; }

    virtual bool LoadProgramFile(const char* pcFileName, void*& pvCode, std::uint32_t& uiCodeSize, void*& pvExtra,
                                 std::uint32_t& uiExtra, std::uint32_t uiErrorContext) = 0;
    virtual bool LoadProgramBuffer(const void* pvBuffer, std::uint32_t uiSize, void*& pvCode, std::uint32_t& uiCodeSize,
                                   void*& pvExtra, std::uint32_t& uiExtra, std::uint32_t uiErrorContext) = 0;

protected:
    NiD3DShaderProgramCreator() = default;

    // Name checks and the file search shared by the loaders; reports the failure.
    static bool FindProgramFile(const char* pcFileName, char* pcFullPath, std::uint32_t uiErrorContext);

    std::uint32_t m_uiCreatorFlags = 0;
};
