/*
 * Searches folders through the Win32 find calls, collects the paths of matching files and loads
 * them into a shader library. FindFiles appends to the path list, so several folders can be
 * gathered by successive calls before LoadShaders walks the list. LoadShaders leaves the list as
 * it is, and files whose base name the library already knows are passed over.
 */
#include "NSBFileList.h"

#include "NSBShaderLib.h"
#include "NiPathUtil.h"
#include "NiShaderDebugLog.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <win32crt.h>

namespace
{
// The size includes the terminating zero, which leaves 259 characters for a path.
constexpr std::size_t PATH_BUFFER = 260;

// The extension of a path (from the last dot of its file name on), or "".
const char* ExtensionOf(const char* pcPath)
{
    const char* pcName = pcPath;
    for (const char* pc = pcPath; *pc; ++pc)
    {
        if (*pc == '\\' || *pc == '/')
            pcName = pc + 1;
    }
    // Only the part after the last separator is searched, so the dot in "v1.2\readme" is not taken
    // for an extension. The result includes its dot, so the extension compared with it must have
    // one too.
    const char* pcDot = std::strrchr(pcName, '.');
    return pcDot ? pcDot : "";
}

// The file name without folder and extension.
std::string BaseNameOf(const std::string& kPath)
{
    const std::size_t stSeparator = kPath.find_last_of("\\/");
    std::string kName = stSeparator == std::string::npos ? kPath : kPath.substr(stSeparator + 1);
    const std::size_t stDot = kName.find_last_of('.');
    if (stDot != std::string::npos)
        kName.resize(stDot);
    return kName;
}
} // namespace

std::uint32_t NSBFileList::FindFiles(const char* pcFolder, const char* pcExtension, bool bRecurse)
{
    if (!pcFolder || !*pcFolder || !pcExtension || !*pcExtension)
        return 0;
    // Paths are built within their 260-byte buffers; what would not fit is refused, never cut.
    const std::size_t stLength = std::strlen(pcFolder);
    const bool bSeparator = pcFolder[stLength - 1] == '\\' || pcFolder[stLength - 1] == '/';
    char acFolder[PATH_BUFFER];
    const int iFolder = std::snprintf(acFolder, sizeof(acFolder), "%s%s", pcFolder, bSeparator ? "" : "\\");
    // One character is kept free for the "*" of the pattern: a folder of 258 characters passes,
    // one of 259 is refused.
    if (iFolder < 0 || std::size_t(iFolder) + 1 >= sizeof(acFolder))
        return 0;
    NiPathUtil::NormalizeSeparators(acFolder);
    char acPattern[PATH_BUFFER + 1];
    std::snprintf(acPattern, sizeof(acPattern), "%s*", acFolder);
    NiPathUtil::NormalizeSeparators(acPattern);

    WIN32_FIND_DATAA kData;
    HANDLE hFind = FindFirstFileA(acPattern, &kData);
    if (hFind == INVALID_HANDLE_VALUE)
        return 0;
    std::uint32_t uiCount = 0;
    do
    {
        char acPath[PATH_BUFFER];
        const int iPath = std::snprintf(acPath, sizeof(acPath), "%s%s", acFolder, kData.cFileName);
        // In a do-while loop, continue jumps to the condition, so FindNextFileA still moves on to
        // the next file.
        if (iPath < 0 || std::size_t(iPath) >= sizeof(acPath))
            continue;
        const DWORD dwAttributes = GetFileAttributesA(acPath);
        // INVALID_FILE_ATTRIBUTES has all its bits set, so it must be ruled out before the
        // directory bit is tested.
        if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY))
        {
            // Following "." or ".." would search the same folders again and again.
            if (!bRecurse || std::strcmp(kData.cFileName, ".") == 0 || std::strcmp(kData.cFileName, "..") == 0)
                continue;
            // Room is needed for the added separator and the terminating zero: 257 characters
            // still fit, 258 do not.
            if (std::size_t(iPath) + 2 >= sizeof(acPath))
                continue;
            std::strcat(acPath, "\\");
            NiShaderDebugLog("    Recurse directory %s\n", acPath);
            // The nested call has its own find handle but adds to the same list, so its count is
            // simply summed up.
            uiCount += FindFiles(acPath, pcExtension, bRecurse);
            continue;
        }
        if (_stricmp(ExtensionOf(acPath), pcExtension) == 0)
        {
            NiShaderDebugLog("        Found %s File %s\n", pcExtension, acPath);
            m_kFiles.emplace_back(acPath);
            ++uiCount;
        }
    } while (FindNextFileA(hFind, &kData));
    FindClose(hFind);
    return uiCount;
}

bool NSBFileList::LoadShaders(NSBShaderLib& kLibrary)
{
    bool bLoaded = false;
    bool bFailed = false;
    for (const std::string& kPath : m_kFiles)
    {
        const std::string kBase = BaseNameOf(kPath);
        if (kBase.size() >= PATH_BUFFER)
            continue;
        // Only the base name counts here, not folder or extension. A file skipped this way changes
        // neither flag.
        if (kLibrary.GetNSBShader(kBase.c_str()))
        {
            NiShaderDebugLog("%s (%s) already loaded?\n", kBase.c_str(), kPath.c_str());
            continue;
        }
        NiShaderDebugLog("Attempting to load %s\n", kPath.c_str());
        NSBShaderPtr spShader = new NSBShader;
        if (!spShader->Load(kPath.c_str()))
        {
            NiShaderDebugLog("Failed to load %s\n", kPath.c_str());
            bFailed = true;
            continue;
        }
        NiShaderDebugLog("Loaded %s\n", kPath.c_str());
        // A shader the library refuses (its name is taken) is released here with the last reference.
        kLibrary.InsertShader(spShader);
        bLoaded = true;
    }
    // An empty list or one of known shaders only gives true, as does one success among failures;
    // only failures without a success give false.
    return bLoaded || !bFailed;
}
