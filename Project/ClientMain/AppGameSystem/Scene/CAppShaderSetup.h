// CAppShaderSetup: turns the shader files of the data folder into named shaders once, at start-up, right after
// the renderer exists: the program folders go to the shader program factory, the text shader parser stores binary
// copies of the text shaders of each library folder (that folder only), and the shader registry loads the binary
// and the effect shader libraries over the library folders, sub-folders included.
//
// A folder or library that yields nothing is written to the debugger output and the client's log, and start-up
// goes on. The folder arrays are borrowed for the duration of Initialize. Main thread only.
#pragma once

#include <cstdint>

class NiRenderer;
class NiShaderLibraryBase;

class CAppShaderSetup
{
public:
    CAppShaderSetup() = default;

    // Always true: no failure here stops start-up.
    bool Initialize(const char* const* ppcProgramFolders, std::uint32_t uiProgramFolderCount,
                    const char* const* ppcLibraryFolders, std::uint32_t uiLibraryFolderCount);

    // The registry's callbacks: the text shader parser over one folder, and the creation of the binary and the
    // effect shader libraries.
    static std::uint32_t RunTextParser(const char* pcLibraryName, NiRenderer* pkRenderer, const char* pcFolder,
                                       bool bRecurse);
    static bool CreateBinaryLibrary(const char* pcLibraryName, NiRenderer* pkRenderer, std::int32_t iFolderCount,
                                    const char* const* ppcFolders, bool bRecurse, NiShaderLibraryBase** ppkLibrary);
    static bool CreateEffectLibrary(const char* pcLibraryName, NiRenderer* pkRenderer, std::int32_t iFolderCount,
                                    const char* const* ppcFolders, bool bRecurse, NiShaderLibraryBase** ppkLibrary);

private:
    bool RunParsers();
    bool RegisterLibraries();

    std::uint32_t m_uiLibraryFolderCount = 0;
    const char* const* m_ppcLibraryFolders = nullptr;
};
