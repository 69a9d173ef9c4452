/*
 * Prepares the engine's shaders in three steps: it adds the program folders, runs the text parser
 * over the library folders, then loads binary and effect libraries from those same folders.
 * Parsing comes first because the binary loader reads what the parser writes. The engine calls
 * back into the static functions at the end, which forward to the matching parser or library. The
 * folder list is shared through members that are set only while Initialize runs.
 */
#include "CAppShaderSetup.h"

#include "AppLog.h"
#include "NSBShaderLib.h"
#include "NSFTextShaderParser.h"
#include "NiD3DShaderProgramFactory.h"
#include "NiD3DXEffectShaderLib.h"
#include "NiShaderRegistry.h"

#include <windows.h>

namespace
{
// A release build shows no debugger output, so the text also goes to the client's log.
void Report(const char* pcText)
{
    OutputDebugStringA(pcText);
    WriteLog(pcText);
}
} // namespace

bool CAppShaderSetup::Initialize(const char* const* ppcProgramFolders, std::uint32_t uiProgramFolderCount,
                                 const char* const* ppcLibraryFolders, std::uint32_t uiLibraryFolderCount)
{
    // The factory ignores an empty text and a folder it lists already.
    for (std::uint32_t ui = 0; ppcProgramFolders && ui < uiProgramFolderCount; ++ui)
        NiD3DShaderProgramFactory::AddProgramDirectory(ppcProgramFolders[ui]);
    // A null list counts as zero folders, whatever count was passed, so the parser loop does not
    // index it.
    m_uiLibraryFolderCount = ppcLibraryFolders ? uiLibraryFolderCount : 0;
    m_ppcLibraryFolders = ppcLibraryFolders;
    const bool bParsers = RunParsers();
    // Both results are stored before they are combined, so the libraries are registered whatever
    // the parsers return.
    const bool bLibraries = RegisterLibraries();
    // The array belongs to the caller, so the pointer to it is not kept after the call.
    m_uiLibraryFolderCount = 0;
    m_ppcLibraryFolders = nullptr;
    return bParsers && bLibraries;
}

bool CAppShaderSetup::RunParsers()
{
    NiShaderRegistry::SetRunParserFunction(&CAppShaderSetup::RunTextParser);
    for (std::uint32_t ui = 0; ui < m_uiLibraryFolderCount; ++ui)
    {
        // Only the files directly in the folder are parsed.
        if (NiShaderRegistry::RunShaderParser(nullptr, m_ppcLibraryFolders[ui], false) == 0)
            Report("NSF parser library failed to parse any shaders!");
    }
    // A folder that yields no shaders is reported but does not change the result.
    return true;
}

bool CAppShaderSetup::RegisterLibraries()
{
    const std::int32_t iCount = std::int32_t(m_uiLibraryFolderCount);
    // The create function set last serves the next load, so each must be set just before its own
    // call. The folders are searched twice, once for each kind of library.
    NiShaderRegistry::SetClassCreateFunction(&CAppShaderSetup::CreateBinaryLibrary);
    if (!NiShaderRegistry::LoadAndRegisterShaderLibrary(nullptr, iCount, m_ppcLibraryFolders, true))
        Report("NSB shader library failed to load any shaders!");
    NiShaderRegistry::SetClassCreateFunction(&CAppShaderSetup::CreateEffectLibrary);
    if (!NiShaderRegistry::LoadAndRegisterShaderLibrary(nullptr, iCount, m_ppcLibraryFolders, true))
        Report("FX shader library failed to load any shaders!");
    return true;
}

std::uint32_t CAppShaderSetup::RunTextParser(const char* pcLibraryName, NiRenderer* pkRenderer, const char* pcFolder,
                                             bool bRecurse)
{
    return NSFTextShaderParser::RunParserCallback(pcLibraryName, pkRenderer, pcFolder, bRecurse);
}

bool CAppShaderSetup::CreateBinaryLibrary(const char*, NiRenderer* pkRenderer, std::int32_t iFolderCount,
                                          const char* const* ppcFolders, bool bRecurse,
                                          NiShaderLibraryBase** ppkLibrary)
{
    // Cleared first, so the caller finds null if the creation fails without writing a library.
    if (ppkLibrary)
        *ppkLibrary = nullptr;
    return NSBShaderLib::CreateEntry(pkRenderer, iFolderCount, ppcFolders, bRecurse, ppkLibrary);
}

bool CAppShaderSetup::CreateEffectLibrary(const char*, NiRenderer* pkRenderer, std::int32_t iFolderCount,
                                          const char* const* ppcFolders, bool bRecurse,
                                          NiShaderLibraryBase** ppkLibrary)
{
    if (ppkLibrary)
        *ppkLibrary = nullptr;
    return NiD3DXEffectShaderLib::CreateEntry(pkRenderer, iFolderCount, ppcFolders, bRecurse, ppkLibrary);
}
