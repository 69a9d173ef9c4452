// NiD3DXEffectShaderLib: the effect shader library: the techniques of the effect files below the folders it was
// created over (".fxo" first, then ".fx", then ".fxl", extensions in any case, sub-folders when asked), served
// by shader name through the shader registry as NiD3DXEffectShader objects. When two files define one shader
// name, the one loaded later wins.
//
// Holds a reference to each effect file it loaded; a library that loaded no file is not created. Reference counted,
// released by the registry. Main thread; the load step holds the renderer's lock.
#pragma once

#include "NiD3DShaderLibraryBase.h"
#include "NiD3DXEffectFile.h"
#include "NiD3DXEffectTechniqueSet.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class NiRenderer;

class NiD3DXEffectShaderLib : public NiD3DShaderLibraryBase
{
public:
    ~NiD3DXEffectShaderLib() override;

    // The library over the folders for the renderer; null for a null renderer or when no file loaded.
    static NiD3DXEffectShaderLib* Create(NiRenderer* pkRenderer, std::int32_t iFolderCount,
                                         const char* const* ppcFolders, bool bRecurse);
    // The registry's create callback: the result of Create in ppkLibrary; whether there is one.
    static bool CreateEntry(NiRenderer* pkRenderer, std::int32_t iFolderCount, const char* const* ppcFolders,
                            bool bRecurse, NiShaderLibraryBase** ppkLibrary);

    NiShader* GetShader(NiRenderer* pkRenderer, const char* pcName, std::uint32_t uiImplementation) override;
    bool ReleaseShader(NiShader* pkShader) override;
    bool ReleaseShader(const char* pcName, std::uint32_t uiImplementation) override;
    void SetRenderer(NiRenderer* pkRenderer) override;

    // Appends the file and serves its technique sets by name; false for null or a path already listed.
    bool AddEffectFile(NiD3DXEffectFile* pkFile);
    NiD3DXEffectTechniqueSet* FindTechniqueSet(const char* pcName) const;
    std::uint32_t GetFileCount() const { return std::uint32_t(m_kFiles.size()); }

    // Registers the library's start-up and shut-down with the engine once.
    static void Register();
    static bool IsStarted() { return ms_bStarted; }

private:
    NiD3DXEffectShaderLib();

    std::vector<NiD3DXEffectFilePtr> m_kFiles; // load order
    std::map<std::string, NiD3DXEffectTechniqueSetPtr> m_kSets;

    static std::uint32_t ms_uiRegistrations;
    static bool ms_bStarted;
};

// Finds the folder's effect files (".FXO", ".FX", then ".FXL") into the list, then loads them into the library
// under the renderer's lock. Always true.
bool LoadD3DXEffectFiles(std::vector<std::string>& kFound, NiD3DXEffectShaderLib& kLibrary, const char* pcFolder,
                         bool bRecurse);
