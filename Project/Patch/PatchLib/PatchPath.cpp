/*
 * Takes path text apart, checks names and does the folder operations that go with it.
 * GetFolderPart and GetFileNamePart look at the text alone and never ask the disk. The folder
 * functions build on them: CreateFolderChain takes its levels from SplitFolders, and
 * CopyFileEnsured calls CreateFolderChain only after a first copy failed. The program-path
 * functions share one override string behind a mutex; while it is empty, the path is asked from
 * the system on each call.
 */
#include "PatchPath.h"

#include <windows.h>

#include <mutex>

namespace
{
std::mutex& ProgramPathMutex()
{
    // Built on the first call, so it also exists when a static initialiser of another source file
    // asks for the program path.
    static std::mutex s_kMutex;
    return s_kMutex;
}

std::string& ProgramPathOverride()
{
    static std::string s_kOverride;
    return s_kOverride;
}

std::string ToForwardSlashes(std::string kPath)
{
    for (char& c : kPath)
    {
        if (c == '\\')
            c = '/';
    }
    return kPath;
}

// The running program's path with "/" separators.
std::string ProgramPath()
{
    {
        std::lock_guard<std::mutex> kLock(ProgramPathMutex());
        // The converted copy is made before the lock is released, so a concurrent
        // SetProgramPathOverride cannot change the text halfway.
        if (!ProgramPathOverride().empty())
            return ToForwardSlashes(ProgramPathOverride());
    }
    char acPath[MAX_PATH * 4] = {};
    const DWORD dwLength = GetModuleFileNameA(nullptr, acPath, sizeof(acPath));
    // A path that does not fit comes back cut, with the buffer size as its length; it counts as a
    // failure, like 0.
    if (dwLength == 0 || dwLength >= sizeof(acPath))
        return std::string();
    return ToForwardSlashes(std::string(acPath, dwLength));
}

bool IsExistingFolder(const std::string& kFolder)
{
    const DWORD dwAttributes = GetFileAttributesA(kFolder.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing path would
    // pass as a folder.
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
} // namespace

std::string GetFolderPart(const std::string& kPath)
{
    std::string kFolder = ToForwardSlashes(kPath);
    const size_t uiSlash = kFolder.rfind('/');
    if (uiSlash == std::string::npos)
        return std::string();
    const size_t uiDot = kFolder.rfind('.');
    // "Data/UI/a.dds" (slash 7, dot 9) is cut to "Data/UI"; "Data/v1.2/maps" (slash 9, dot 7)
    // stays whole.
    if (uiDot != std::string::npos && uiSlash < uiDot)
        kFolder.resize(uiSlash);
    // "/a.txt" was cut to empty text and becomes the root "/" here.
    if (kFolder.empty() || kFolder.back() != '/')
        kFolder += '/';
    return kFolder;
}

std::string GetFileNamePart(const std::string& kPath)
{
    if (kPath.find('.') == std::string::npos)
        return std::string();
    const std::string kText = ToForwardSlashes(kPath);
    const size_t uiSlash = kText.rfind('/');
    return uiSlash == std::string::npos ? kText : kText.substr(uiSlash + 1);
}

std::vector<std::string> SplitFolders(const std::string& kPath)
{
    std::vector<std::string> kParts;
    const std::string kFolder = GetFolderPart(kPath);
    size_t uiStart = 0;
    while (uiStart < kFolder.size())
    {
        size_t uiEnd = kFolder.find('/', uiStart);
        if (uiEnd == std::string::npos)
            uiEnd = kFolder.size();
        // Skips empty pieces: "/x//Data/" gives "x" and "Data". The leading "/" is lost, so a
        // caller needing the root must add it again.
        if (uiEnd > uiStart)
            kParts.push_back(kFolder.substr(uiStart, uiEnd - uiStart));
        uiStart = uiEnd + 1;
    }
    return kParts;
}

bool CreateFolderChain(const std::string& kPath)
{
    const std::string kFolder = GetFolderPart(kPath);
    // A path without a folder part also gives false, so false does not mean that a creation
    // failed.
    if (kFolder.empty() || IsExistingFolder(kFolder))
        return false;
    // An absolute path keeps its root: the parts are joined behind a leading "/".
    std::string kPartial = kFolder[0] == '/' ? "/" : "";
    bool bFirst = true;
    for (const std::string& kPart : SplitFolders(kPath))
    {
        if (!bFirst)
            kPartial += '/';
        kPartial += kPart;
        bFirst = false;
        // CreateDirectoryA makes one level only, so parents come first: "/x/Game/a.txt" tries
        // "/x", then "/x/Game".
        if (!IsExistingFolder(kPartial))
            CreateDirectoryA(kPartial.c_str(), nullptr);
    }
    return true;
}

bool CopyFileEnsured(const std::string& kSource, const std::string& kTarget)
{
    if (CopyFileA(kSource.c_str(), kTarget.c_str(), FALSE))
        return true;
    // The result is ignored because false can mean an existing folder; the second copy decides.
    CreateFolderChain(kTarget);
    return CopyFileA(kSource.c_str(), kTarget.c_str(), FALSE) != FALSE;
}

bool DeleteFolderTree(const std::string& kFolder)
{
    std::string kBase = kFolder;
    // Empty text has no back(), and with a separator added it would name the root.
    if (kBase.empty())
        return false;
    if (kBase.back() != '\\' && kBase.back() != '/')
        kBase += '\\';

    bool bSubfoldersDeleted = true;
    WIN32_FIND_DATAA kData;
    HANDLE hFind = FindFirstFileA((kBase + "*.*").c_str(), &kData);
    if (hFind != INVALID_HANDLE_VALUE)
    {
        do
        {
            const std::string kName = kData.cFileName;
            // Following these two entries would recurse into the same folder or climb to its
            // parent.
            if (kName == "." || kName == "..")
                continue;
            const std::string kChild = kBase + kName;
            if (kData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            {
                // The call stands in front of "&&", so an earlier failure does not keep this
                // subfolder from being tried.
                bSubfoldersDeleted = DeleteFolderTree(kChild) && bSubfoldersDeleted;
            }
            else if (!DeleteFileA(kChild.c_str()))
            {
                FindClose(hFind);
                return false;
            }
        } while (FindNextFileA(hFind, &kData));
        // Closed before the removal, since an open search can keep the folder in use.
        FindClose(hFind);
    }
    return RemoveDirectoryA(kFolder.c_str()) != FALSE && bSubfoldersDeleted;
}

bool FileExists(const std::string& kPath)
{
    WIN32_FIND_DATAA kData;
    HANDLE hFind = FindFirstFileA(kPath.c_str(), &kData);
    if (hFind == INVALID_HANDLE_VALUE)
        return false;
    FindClose(hFind);
    return true;
}

std::string GetProgramFolder()
{
    const std::string kPath = ProgramPath();
    const size_t uiSlash = kPath.rfind('/');
    // GetFolderPart does not fit here: without a "." it would take "/x/Game/Bin/patchlauncher" as
    // a folder.
    return uiSlash == std::string::npos ? std::string() : kPath.substr(0, uiSlash + 1);
}

std::string GetProgramFileName()
{
    const std::string kPath = ProgramPath();
    const size_t uiSlash = kPath.rfind('/');
    return uiSlash == std::string::npos ? kPath : kPath.substr(uiSlash + 1);
}

void SetProgramPathOverride(const std::string& kProgramPath)
{
    std::lock_guard<std::mutex> kLock(ProgramPathMutex());
    ProgramPathOverride() = kProgramPath;
}

bool IsSafeListName(const std::string& kName)
{
    if (kName.empty() || kName.size() >= MAX_PATH)
        return false;
    size_t uiStart = 0;
    for (;;)
    {
        size_t uiEnd = kName.find('/', uiStart);
        if (uiEnd == std::string::npos)
            uiEnd = kName.size();
        const std::string_view kPart(kName.data() + uiStart, uiEnd - uiStart);
        // A leading, doubled or trailing "/" ends up here as an empty part: for "Data/" the second
        // round starts at 5, the end of the text.
        if (kPart.empty() || kPart == "." || kPart == "..")
            return false;
        for (char c : kPart)
        {
            // Without the cast, bytes from 0x80 up would be negative where char is signed and be
            // refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == ':' || c == '\\' || c == '|')
                return false;
        }
        if (uiEnd == kName.size())
            return true;
        uiStart = uiEnd + 1;
    }
}
