// NSBShaderLib: the binary shader library: the shaders of the ".NSB" files below the folders it was created
// over, available to the renderer by name through the shader registry.
//
// Holds one NSBShader per loaded file (one reference each, in load order, names unique and compared with case)
// and builds an NiBinaryShader from one on request. CreateEntry is the class-create function the client's
// shader set-up installs in the registry; a library that loaded no shader is not created. Reference-counted,
// released by the registry at shut-down. Main thread only.
#pragma once

#include "NSBShader.h"
#include "NiD3DShaderLibraryBase.h"

#include <cstdint>
#include <vector>

class NSBFileList;
class NiRenderer;

class NSBShaderLib : public NiD3DShaderLibraryBase
{
public:
    ~NSBShaderLib() override;

    // The library over the folders (searched in the given order), given the renderer; null when no shader loaded.
    static bool CreateEntry(NiRenderer* pkRenderer, std::int32_t iFolderCount, const char* const* ppcFolders,
                            bool bRecurse, NiShaderLibraryBase** ppkLibrary);
    static NSBShaderLib* Create(std::int32_t iFolderCount, const char* const* ppcFolders, bool bRecurse);

    // Takes a reference to the shader and adds its description; false for null or a name already in the list
    // (then the caller still owns the shader).
    bool InsertShader(NSBShader* pkShader);
    // The first shader whose name equals the text exactly.
    NSBShader* GetNSBShader(const char* pcName) const;
    std::uint32_t GetShaderCount() const { return std::uint32_t(m_kShaders.size()); }

    // The renderer shader of that shader's implementation (0xFFFFFFFF: the best for the hardware), or null.
    NiShader* GetShader(NiRenderer* pkRenderer, const char* pcName, std::uint32_t uiImplementation) override;
    bool ReleaseShader(const char* pcName, std::uint32_t uiImplementation) override;
    bool ReleaseShader(NiShader* pkShader) override;

    // Registers the library's start-up and shut-down pair with the engine once; they set and clear IsStarted.
    static void Register();
    static bool IsStarted() { return ms_bStarted; }

private:
    NSBShaderLib();

    std::vector<NSBShaderPtr> m_kShaders;

    static std::uint32_t ms_uiRegistrations;
    static bool ms_bStarted;
};

// Finds the folder's ".NSB" files and loads them into the library (see NSBFileList::LoadShaders).
bool LoadNSBShaders(NSBFileList& kFiles, NSBShaderLib& kLibrary, const char* pcFolder, bool bRecurse);
