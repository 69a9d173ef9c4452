// NiD3DShaderProgramFactory: the registry of program creators (one per kind of program source, chosen by the file
// extension) and the program factory: the directories program files are searched in and the vertex and pixel
// programs already made, by program name, so that a program is made once and shared.
//
// The creator registry lives from the renderer library's start-up to its shut-down and does not own the
// creators. The factory (one object, reference counted) is made when the shader core is bound to a renderer and
// destroyed when that renderer goes; its name maps do not hold the programs, which take themselves out when they
// are destroyed. Lookups answer null or false and report through the shader factory's error report (code 1).
// Main thread.
#pragma once

#include <cstdint>

#include "NiRefCountedBase.h"
#include "NiTStringMap.h"

struct IDirect3DDevice9;
struct IDirect3DVertexDeclaration9;
class NiD3DPixelShader;
class NiD3DShaderProgramCreator;
class NiD3DVertexShader;
class NiDX9DeviceStateCache;
class NiDX9Renderer;

class NiD3DShaderProgramFactory : public NiRefCountedBase
{
public:
    static constexpr std::uint32_t MAX_EXTENSION_LENGTH = 255;
    static constexpr std::uint32_t MAX_PATH_LENGTH = 260;
    static constexpr std::uint32_t CREATOR_HASH_SIZE = 37;
    static constexpr std::uint32_t PROGRAM_HASH_SIZE = 59;

    ~NiD3DShaderProgramFactory() override;

    // Creator registry. Register refuses a null extension and one with a dot (false); the extension is filed in
    // lower case, replacing an earlier creator. Unregister removes every extension of that creator.
    static bool RegisterProgramCreator(const char* pcExtension, NiD3DShaderProgramCreator* pkCreator);
    static void UnregisterProgramCreator(NiD3DShaderProgramCreator* pkCreator);
    // The creator for the file name's extension (the whole name when it has none); null without one.
    static NiD3DShaderProgramCreator* FindProgramCreator(const char* pcFileName);
    static void CreateCreatorRegistry();
    static void DestroyCreatorRegistry();

    // The one factory; Create makes it when missing (false when it cannot), Destroy lets it go.
    static NiD3DShaderProgramFactory* GetInstance() { return ms_pkFactory; }
    static bool CreateProgramFactory();
    static void DestroyProgramFactory();

    // Keeps the renderer, its device (one reference) and its device-state cache; null lets go of them.
    static void SetRenderer(NiDX9Renderer* pkRenderer);
    static NiDX9Renderer* GetRenderer() { return ms_pkRenderer; }
    static IDirect3DDevice9* GetD3DDevice() { return ms_pkDevice; }

    // Program directories: '/' becomes '\\'; paths are compared without regard to case; the one added last is
    // searched first. Without a factory nothing happens.
    static void AddProgramDirectory(const char* pcDirectory);
    static void RemoveProgramDirectory(const char* pcDirectory);
    static void RemoveAllProgramDirectories();
    // The walk from the head; the position is opaque, null when done.
    static const char* GetFirstProgramDirectory(void*& pvPosition);
    static const char* GetNextProgramDirectory(void*& pvPosition);
    std::uint32_t GetProgramDirectoryCount() const { return m_uiDirectoryCount; }

    // A file that exists is used as named; otherwise each directory is tried with the name's base name and
    // extension. The path (at most uiBufferSize - 1 characters; longer ones are not found) goes into the buffer.
    static bool ResolveProgramFile(const char* pcFileName, char* pcBuffer, std::uint32_t uiBufferSize);

    // A program already filed under the program name is returned; otherwise the creator of the file name's
    // extension makes it and it is filed under its own name. Null without factory, name or creator.
    static NiD3DVertexShader* CreateVertexShaderFromFile(const char* pcFileName, const char* pcProgramName,
                                                         const char* pcEntryPoint, const char* pcShaderTarget,
                                                         IDirect3DVertexDeclaration9* pkDeclaration,
                                                         std::uint32_t uiUsage, bool bSoftwareVP,
                                                         std::uint32_t uiErrorContext);
    static NiD3DVertexShader* CreateVertexShaderFromBuffer(const void* pvBuffer, std::uint32_t uiSize,
                                                           const char* pcFileName, const char* pcProgramName,
                                                           const char* pcEntryPoint, const char* pcShaderTarget,
                                                           IDirect3DVertexDeclaration9* pkDeclaration,
                                                           std::uint32_t uiUsage, bool bSoftwareVP,
                                                           std::uint32_t uiErrorContext);
    static NiD3DPixelShader* CreatePixelShaderFromFile(const char* pcFileName, const char* pcProgramName,
                                                       const char* pcEntryPoint, const char* pcShaderTarget,
                                                       std::uint32_t uiErrorContext);
    static NiD3DPixelShader* CreatePixelShaderFromBuffer(const void* pvBuffer, std::uint32_t uiSize,
                                                         const char* pcFileName, const char* pcProgramName,
                                                         const char* pcEntryPoint, const char* pcShaderTarget,
                                                         std::uint32_t uiErrorContext);

    // The programs filed under a name (null when none); Register files a program made elsewhere (the program
    // cache's compiled code) under its own name, replacing nothing already filed.
    static NiD3DVertexShader* FindVertexShader(const char* pcProgramName);
    static NiD3DPixelShader* FindPixelShader(const char* pcProgramName);
    static void RegisterVertexShader(NiD3DVertexShader* pkProgram);
    static void RegisterPixelShader(NiD3DPixelShader* pkProgram);
    // Takes the program's name out of its map when the map files this program under it.
    static void RemoveVertexShader(NiD3DVertexShader* pkProgram);
    static void RemovePixelShader(NiD3DPixelShader* pkProgram);
    // True when the program still has its device object, else its creator makes it again.
    static bool RecreateVertexShader(NiD3DVertexShader* pkProgram);
    static bool RecreatePixelShader(NiD3DPixelShader* pkProgram);

private:
    struct Directory
    {
        char* pcPath;
        Directory* pkNext;
    };

    NiD3DShaderProgramFactory();
    // The normalised form of a directory; false when it is empty or too long.
    static bool NormaliseDirectory(const char* pcDirectory, char (&acPath)[MAX_PATH_LENGTH]);

    Directory* m_pkDirectories = nullptr;
    std::uint32_t m_uiDirectoryCount = 0;
    NiTStringMap<NiD3DVertexShader*> m_kVertexPrograms;
    NiTStringMap<NiD3DPixelShader*> m_kPixelPrograms;

    static NiD3DShaderProgramFactory* ms_pkFactory;
    static NiTStringMap<NiD3DShaderProgramCreator*>* ms_pkCreators;
    static NiDX9Renderer* ms_pkRenderer;
    static IDirect3DDevice9* ms_pkDevice;
    static NiDX9DeviceStateCache* ms_pkDeviceState;
};
