// The program's own module name, the current and temporary folders and the long form of a path, spelled with '\'
// separators.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "Win32Detail.h"
#include "Win32Internal.h"

namespace
{
// Stands for the program itself (GetModuleHandleA(NULL)); any non-null value would do.
const HMODULE kProgramModule = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x400000));

// GetCurrentDirectoryA-style result: the length without terminator when it fits, else the size needed
// including the terminator (buffer untouched).
DWORD CopyFolderText(const std::string& text, DWORD nBufferLength, LPSTR lpBuffer)
{
    // The size needed is also the answer to a query with a null buffer. A text of 6 characters
    // returns 6 with a buffer of 7, but 7 with a buffer of 6, so a result not below the buffer
    // length means nothing was copied.
    if (lpBuffer == nullptr || nBufferLength < text.size() + 1)
        return static_cast<DWORD>(text.size() + 1);
    memcpy(lpBuffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

// On failure native is unchanged and errno still holds the reason from getcwd, which callers must
// read before making other calls.
bool CurrentFolder(std::string& native)
{
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof(buffer)) == nullptr)
        return false;
    native = buffer;
    return true;
}
} // namespace

extern "C" DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize)
{
    if (hModule != nullptr && hModule != kProgramModule)
    {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    char buffer[PATH_MAX];
    // readlink adds no terminator, so the text is taken by its returned length.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
    {
        detail::SetLastErrorFromErrno(errno);
        return 0;
    }
    const std::string path = detail::ToProgramPath(std::string_view(buffer, static_cast<size_t>(length)));
    // This check also keeps nSize - 1 below from wrapping around. A null buffer is an error here,
    // not a query for the size.
    if (lpFilename == nullptr || nSize == 0)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // The size is compared after conversion to the program's spelling. With nSize 5, a longer path
    // gives 4 characters, a terminator and the result 5; a path that fits returns at most nSize -
    // 1.
    if (path.size() + 1 > nSize)
    {
        // Truncated and terminated; the return value is nSize, as on the platform.
        memcpy(lpFilename, path.data(), nSize - 1);
        lpFilename[nSize - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    memcpy(lpFilename, path.c_str(), path.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}

// Only the null name is known; any name fails, even that of the program itself.
extern "C" HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName)
{
    if (lpModuleName == nullptr)
        return kProgramModule;
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

extern "C" DWORD WINAPI GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer)
{
    std::string native;
    if (!CurrentFolder(native))
    {
        detail::SetLastErrorFromErrno(errno);
        return 0;
    }
    return CopyFolderText(detail::ToProgramPath(native), nBufferLength, lpBuffer);
}

extern "C" DWORD WINAPI GetLongPathNameA(LPCSTR lpszShortPath, LPSTR lpszLongPath, DWORD cchBuffer)
{
    std::string native;
    if (!detail::ResolvePath(lpszShortPath, native))
        return 0;
    struct stat status;
    // The path must exist: stat serves only as that test, and the text returned is the resolved
    // path converted back.
    if (stat(native.c_str(), &status) != 0)
    {
        detail::SetLastErrorFromErrno(errno);
        return 0;
    }
    return CopyFolderText(detail::ToProgramPath(native), cchBuffer, lpszLongPath);
}

extern "C" BOOL WINAPI SetCurrentDirectoryA(LPCSTR lpPathName)
{
    std::string native;
    if (!detail::ResolvePath(lpPathName, native))
        return FALSE;
    // Changes the folder of the whole process, which GetCurrentDirectoryA and _getcwd then report.
    if (chdir(native.c_str()) != 0)
    {
        SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : detail::ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

extern "C" DWORD WINAPI GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer)
{
    const char* tmp = getenv("TMPDIR");
    // TMPDIR counts only when it is an absolute path; unset, empty or relative values fall back to
    // /tmp. The text is therefore never empty when back() is called. A separator is added if
    // missing: /var/x becomes /var/x/.
    std::string native = (tmp != nullptr && tmp[0] == '/') ? tmp : "/tmp";
    if (native.back() != '/')
        native += '/';
    return CopyFolderText(detail::ToProgramPath(native), nBufferLength, lpBuffer);
}

// Reports failure through errno and a null result, not through the last error.
extern "C" char* _getcwd(char* buffer, int maxlen)
{
    std::string native;
    if (!CurrentFolder(native))
        return nullptr;
    const std::string path = detail::ToProgramPath(native);
    if (buffer == nullptr)
    {
        // Without a buffer, one is allocated that the caller must free. It holds at least maxlen
        // bytes, or more if the path needs it: a 6-character path takes 100 bytes with maxlen 100
        // and 7 with maxlen 0.
        const size_t size = std::max(path.size() + 1, maxlen > 0 ? static_cast<size_t>(maxlen) : size_t{0});
        buffer = static_cast<char*>(malloc(size));
        if (buffer == nullptr)
        {
            errno = ENOMEM;
            return nullptr;
        }
    }
    else if (maxlen <= 0 || path.size() + 1 > static_cast<size_t>(maxlen))
    {
        errno = ERANGE;
        return nullptr;
    }
    memcpy(buffer, path.c_str(), path.size() + 1);
    return buffer;
}
