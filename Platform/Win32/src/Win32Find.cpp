// FindFirstFileA / FindNextFileA / FindClose: a snapshot of the folder's matching entries, taken at the first
// call and sorted by name ignoring case, as the program's data scans expect a stable order.
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

#include "KernelObject.h"
#include "Win32Detail.h"
#include "Win32Internal.h"
#include "win32crt.h"
#include "winnls.h"

namespace
{
// Holds the state of one search between calls. FindFirstFileA fills and sorts the entries and
// hands out the first, FindNextFileA walks through the rest, and FindClose drops the handle. Files
// created or deleted after the first call do not change what the search returns.
class FindObject : public detail::KernelObject
{
public:
    FindObject() : KernelObject(detail::ObjectKind::Find) {}
    std::vector<WIN32_FIND_DATAA> m_kEntries;
    // Index of the entry the next FindNextFileA call returns; equal to the entry count once the
    // search is used up.
    size_t m_uiNext = 0;
};

bool LessNoCase(const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b)
{
    const int order = _stricmp(a.cFileName, b.cFileName);
    // Names that differ only in case can share a folder on a case-sensitive file system. The exact
    // comparison gives them a fixed order, which std::sort alone does not promise for equal
    // elements.
    return order != 0 ? order < 0 : strcmp(a.cFileName, b.cFileName) < 0;
}

// Returns false to leave the entry out of the listing; one unreadable or overlong name does not
// end the search. The folder must end in a slash, since the name is appended directly.
bool FillEntry(const std::string& folder, const std::string& name, WIN32_FIND_DATAA& data)
{
    const std::string programName = detail::ToProgramPath(name);
    // MAX_PATH counts the terminating zero, so a name of 259 characters is the longest that the
    // copy into cFileName can take.
    if (programName.size() >= MAX_PATH)
        return false;
    struct stat st;
    // stat follows symbolic links and fails on a dangling one; lstat then describes the link
    // itself, so it still gets listed.
    if (stat((folder + name).c_str(), &st) != 0 && lstat((folder + name).c_str(), &st) != 0)
        return false;
    memset(&data, 0, sizeof(data));
    data.dwFileAttributes = detail::AttributesFromMode(st.st_mode, name);
    data.ftCreationTime = detail::FileTimeFromTimespec(st.st_ctim);
    data.ftLastAccessTime = detail::FileTimeFromTimespec(st.st_atim);
    data.ftLastWriteTime = detail::FileTimeFromTimespec(st.st_mtim);
    // Directories keep the size of zero left by the memset. A 5 GiB file is split into high 1 and
    // low 0x40000000.
    if (!S_ISDIR(st.st_mode))
    {
        const uint64_t size = static_cast<uint64_t>(st.st_size);
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(size);
    }
    memcpy(data.cFileName, programName.c_str(), programName.size() + 1);
    return true;
}
} // namespace

extern "C" HANDLE WINAPI FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData)
{
    if (lpFileName == nullptr || lpFindFileData == nullptr || lpFileName[0] == '\0')
    {
        SetLastError(lpFileName != nullptr && lpFindFileData != nullptr ? ERROR_FILE_NOT_FOUND
                                                                        : ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::string_view text(lpFileName);
    // Either kind of slash separates folder and mask: "data\*.txt" becomes the folder text "data\"
    // and the mask "*.txt". Without a separator the current folder is searched.
    const size_t separator = text.find_last_of("\\/");
    std::string folder = ".";
    std::string mask(text);
    if (separator != std::string_view::npos)
    {
        mask = std::string(text.substr(separator + 1));
        const std::string folderText(text.substr(0, separator + 1));
        if (!detail::ResolvePath(folderText.c_str(), folder))
            return INVALID_HANDLE_VALUE;
    }
    // A pattern that ends in a separator names no entry, so it fails here rather than listing the
    // folder.
    if (mask.empty())
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    if (mask == "*.*")
        mask = "*"; // the platform matches names without an extension too
    std::string maskUtf8;
    // Directory names are compared as UTF-8. If the conversion fails, the mask bytes are used
    // unchanged.
    if (!detail::ToUtf8(CP_ACP, mask, maskUtf8))
        maskUtf8 = mask;
    if (folder.back() != '/')
        folder += '/';

    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
    {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto find = std::make_shared<FindObject>();
    while (const dirent* entry = readdir(dir))
    {
        const std::string name(entry->d_name);
        WIN32_FIND_DATAA data;
        // The mask is tested first, so stat runs only for names that match. The entries "." and
        // ".." get no special treatment in this loop.
        if (detail::WildcardMatch(maskUtf8, name) && FillEntry(folder, name, data))
            find->m_kEntries.push_back(data);
    }
    closedir(dir);
    if (find->m_kEntries.empty())
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::sort(find->m_kEntries.begin(), find->m_kEntries.end(), LessNoCase);
    *lpFindFileData = find->m_kEntries[0];
    // Entry 0 has just been handed out, so the next call starts at 1.
    find->m_uiNext = 1;
    SetLastError(ERROR_SUCCESS);
    return detail::InsertHandle(std::move(find));
}

extern "C" BOOL WINAPI FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData)
{
    auto find = detail::LookupHandleAs<FindObject>(hFindFile, detail::ObjectKind::Find);
    if (!find)
        return FALSE;
    if (lpFindFileData == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // With three entries, two calls succeed and the third finds 3 >= 3. Further calls keep failing
    // the same way and leave the caller's buffer untouched.
    if (find->m_uiNext >= find->m_kEntries.size())
    {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *lpFindFileData = find->m_kEntries[find->m_uiNext++];
    return TRUE;
}

extern "C" BOOL WINAPI FindClose(HANDLE hFindFile)
{
    // The lookup asks for a Find object before anything is removed, so a failed lookup leaves the
    // handle table alone.
    auto find = detail::LookupHandleAs<FindObject>(hFindFile, detail::ObjectKind::Find);
    if (!find)
        return FALSE;
    detail::RemoveHandle(hFindFile);
    return TRUE;
}
