/*
 * Supplies the default file, directory and message-box functions and the one table that holds
 * them, which is filled on first use. The small helpers fetch their function from the table on
 * each call, so a replaced entry takes effect at once. The recursive folder creation builds on
 * these helpers and so follows replacements too.
 */
#include "NiEngineFileSystem.h"

#include <cstring>
#include <new>

#include <win32crt.h>
#include <winbase.h>
#include <winuser.h>

#include "CAppPakArchive.h"
#include "NiEngineFile.h"
#include "NiPathUtil.h"

NiEngineFileSystem& NiEngineFileSystem::GetTable()
{
    static NiEngineFileSystem s_kTable = GetDefaults();
    return s_kTable;
}

NiEngineFileSystem NiEngineFileSystem::GetDefaults()
{
    return NiEngineFileSystem{&DefaultCreateFile, &DefaultFileExists, &DefaultCreateDirectory, &DefaultDirectoryExists,
                              &DefaultMessageBox};
}

NiEngineFile* NiEngineFileSystem::DefaultCreateFile(const char* pcPath, uint32_t uiMode, uint32_t uiBufferSize)
{
    return new NiEngineFile(pcPath, uiMode, uiBufferSize);
}

bool NiEngineFileSystem::DefaultFileExists(const char* pcPath)
{
    if (!pcPath || pcPath[0] == '\0')
        return false;
    if (NiEngineFile::GetPakMode())
    {
        CAppPakArchive kArchive;
        if (kArchive.ContainsFile(pcPath))
            return true;
    }
    // Mode 0 asks only whether the name exists, so a folder passes too.
    return _access(pcPath, 0) == 0;
}

bool NiEngineFileSystem::DefaultCreateDirectory(const char* pcPath)
{
    // CreateDirectoryA makes a single level and also fails when the folder already exists, so
    // NiCreateDirectoryRecursive tests for existence first.
    return pcPath && CreateDirectoryA(pcPath, nullptr) != FALSE;
}

bool NiEngineFileSystem::DefaultDirectoryExists(const char* pcPath)
{
    if (!pcPath)
        return false;
    DWORD uiAttributes = GetFileAttributesA(pcPath);
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
    // count as a directory.
    return uiAttributes != INVALID_FILE_ATTRIBUTES && (uiAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int NiEngineFileSystem::DefaultMessageBox(const char* pcText, const char* pcCaption)
{
    MessageBoxA(nullptr, pcText, pcCaption, MB_OK | MB_TOPMOST);
    return 0;
}

bool NiCreateDirectory(const char* pcPath)
{
    return NiEngineFileSystem::GetTable().m_pfnCreateDirectory(pcPath);
}

bool NiDirectoryExists(const char* pcPath)
{
    return NiEngineFileSystem::GetTable().m_pfnDirectoryExists(pcPath);
}

int NiMessageBox(const char* pcText, const char* pcCaption)
{
    return NiEngineFileSystem::GetTable().m_pfnMessageBox(pcText, pcCaption);
}

bool NiCreateDirectoryRecursive(const char* pcPath)
{
    if (!pcPath || pcPath[0] == '\0')
        return false;
    if (NiDirectoryExists(pcPath))
        return true;
    if (std::strlen(pcPath) >= 261)
        return false;

    char acPath[260];
    std::strncpy(acPath, pcPath, sizeof(acPath) - 1);
    acPath[sizeof(acPath) - 1] = '\0';
    NiPathUtil::NormalizeSeparators(acPath);

    // A drive prefix and the root separators cannot be created, so the walk starts at the first
    // folder name.
    char* pc = acPath;
    if (((pc[0] >= 'A' && pc[0] <= 'Z') || (pc[0] >= 'a' && pc[0] <= 'z')) && pc[1] == ':')
        pc += 2;
    while (*pc == '\\')
        ++pc;

    for (; *pc != '\0'; ++pc)
    {
        if (*pc != '\\')
            continue;
        *pc = '\0';
        // The string is cut at this separator: "C:\a\b" tries "C:\a" here and the full path after
        // the loop.
        bool bMade = NiDirectoryExists(acPath) || NiCreateDirectory(acPath);
        *pc = '\\';
        if (!bMade)
            return false;
    }
    return NiDirectoryExists(acPath) || NiCreateDirectory(acPath);
}
