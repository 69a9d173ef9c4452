// SearchTreeForFile over the find functions, so that names resolve as every other file call resolves them.
#include <cstring>
#include <string>

#include "dbghelp.h"
#include "win32crt.h"
#include "winbase.h"

namespace
{
// Finds a file by name below a root folder and writes its path to the caller's buffer.
// SearchTreeForFile reduces the input to its last part and ends the root with a separator, which
// SearchFolder relies on when it appends names. Each folder's own files are tried before its
// subfolders, and the depth limit ends the recursion even where links form a loop.
constexpr int MAX_DEPTH = 32;

bool SearchFolder(const std::string& folder, const char* name, char* out, int depth)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    // Files of this folder first; the subfolders (kept as zero-separated names) after.
    bool found = false;
    std::size_t count = 0;
    std::string names;
    do
    {
        if (std::strcmp(data.cFileName, ".") == 0 || std::strcmp(data.cFileName, "..") == 0)
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            names.append(data.cFileName);
            names.push_back('\0');
            ++count;
        }
        else if (!found && _stricmp(data.cFileName, name) == 0)
        {
            const std::string path = folder + data.cFileName;
            // The terminator must fit in MAX_PATH too. A match with a longer path is passed over
            // and the search goes on.
            if (path.size() < MAX_PATH)
            {
                std::memcpy(out, path.c_str(), path.size() + 1);
                found = true;
            }
        }
    } while (FindNextFileA(find, &data));
    // Closing before the descent keeps one find handle open at a time, however deep the search
    // goes.
    FindClose(find);
    if (found)
        return true;
    if (depth >= MAX_DEPTH)
        return false;
    const char* sub = names.c_str();
    // Steps over each name and its zero: from "a" the next name is two bytes on.
    for (std::size_t i = 0; i < count; ++i, sub += std::strlen(sub) + 1)
    {
        if (SearchFolder(folder + sub + "\\", name, out, depth + 1))
            return true;
    }
    return false;
}
} // namespace

extern "C" BOOL WINAPI SearchTreeForFile(PCSTR RootPath, PCSTR InputPathName, PSTR OutputPathBuffer)
{
    if (!RootPath || !InputPathName || !OutputPathBuffer)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Only the last part of the input names the file.
    const char* name = InputPathName;
    for (const char* p = InputPathName; *p; ++p)
    {
        if (*p == '\\' || *p == '/')
            name = p + 1;
    }
    std::string root = RootPath;
    if (root.empty())
        root = ".\\";
    else if (root.back() != '\\' && root.back() != '/')
        root += '\\';
    if (*name && SearchFolder(root, name, OutputPathBuffer, 0))
    {
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
}
