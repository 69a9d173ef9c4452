/*
 * Keeps one process-wide folder text, normalised when it is set and handed out as a plain pointer
 * into the stored string.
 */
#include "NiGeneratedShaderFolder.h"

#include <string>

#include "winbase.h"

namespace
{
// MAX_PATH (260) less the terminating null.
constexpr size_t MAX_FOLDER_LENGTH = 259;

// The string is created on first use and never destroyed, so it is usable during static
// initialisation and exit.
std::string& Folder()
{
    static std::string* s_pkFolder = new std::string;
    return *s_pkFolder;
}

bool IsAbsolute(const std::string& kPath)
{
    return (!kPath.empty() && kPath[0] == '\\') || (kPath.size() > 1 && kPath[1] == ':');
}
} // namespace

bool SetGeneratedShaderFolder(const char* pcFolder)
{
    // Clearing first means every failure below leaves no folder set.
    std::string& kFolder = Folder();
    kFolder.clear();
    if (pcFolder == nullptr || *pcFolder == '\0')
        return true;
    std::string kPath(pcFolder);
    for (char& c : kPath)
    {
        if (c == '/')
            c = '\\';
    }
    // Runs after the slash conversion because IsAbsolute looks only for backslashes. With current
    // directory "C:\game", "gen/vs" becomes "C:\game\gen\vs".
    if (!IsAbsolute(kPath))
    {
        char acCurrent[MAX_PATH];
        // A result of at least the buffer size is the length needed, not a written path.
        const DWORD uiLength = GetCurrentDirectoryA(sizeof(acCurrent), acCurrent);
        if (uiLength == 0 || uiLength >= sizeof(acCurrent))
            return false;
        std::string kBase(acCurrent, uiLength);
        if (kBase.back() != '\\')
            kBase += '\\';
        kPath = kBase + kPath;
    }
    if (kPath.size() > MAX_FOLDER_LENGTH)
        return false;
    kFolder = kPath;
    return true;
}

const char* GetGeneratedShaderFolder()
{
    return Folder().empty() ? nullptr : Folder().c_str();
}
