// Profile (INI) functions over ProfileDocument. A parsed file is kept while its size and modification time stay
// the same (other programs may edit settings files: a changed file is read afresh, at the latest 100 ms after the
// change), as the platform keeps its own cache of profile files; this process's writes and the flush call drop
// the kept copy. Writes replace the file through a
// temporary file in the same folder so that a crash never leaves half a file. One lock serialises the calls of
// this process.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <unordered_map>

#include "ProfileDocument.h"
#include "Win32Detail.h"
#include "Win32Internal.h"

namespace
{
std::mutex& ProfileLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

enum class ReadResult
{
    Ok,
    Missing,
    Failed,
};

ReadResult ReadWholeFile(const std::string& native, std::string& bytes)
{
    const int fd = open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    bytes.clear();
    char buffer[16384];
    for (;;)
    {
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got == 0)
            break;
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            close(fd);
            return ReadResult::Failed;
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    return ReadResult::Ok;
}

// A parsed file with the size and modification time it was read at. Used under the profile lock.
struct KeptDocument
{
    off_t size = 0;
    timespec modified = {};
    std::shared_ptr<const detail::ProfileDocument> document;
    int64_t checkedAt = 0; // monotonic milliseconds of the last comparison with the file
};
constexpr size_t kMaxKeptDocuments = 256;
constexpr time_t kSettledSeconds = 2;
// A kept file is compared with the disk at most this often: a burst of reads costs one look at the file.
constexpr int64_t kRecheckMilliseconds = 100;

int64_t NowMilliseconds()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

std::unordered_map<std::string, KeptDocument>& KeptDocuments()
{
    static auto* kept = new std::unordered_map<std::string, KeptDocument>;
    return *kept;
}

// The names files were asked for by, to the native paths they resolved to.
std::unordered_map<std::string, std::string>& KeptNames()
{
    static auto* names = new std::unordered_map<std::string, std::string>;
    return *names;
}

// The parsed file, from the kept copy while the file is unchanged; null with the last error set when it cannot be
// read. nativeOut receives the resolved path (also for a missing file).
std::shared_ptr<const detail::ProfileDocument> LoadShared(LPCSTR fileName, std::string* nativeOut = nullptr)
{
    std::unordered_map<std::string, KeptDocument>& kept = KeptDocuments();
    const int64_t nowMs = NowMilliseconds();
    // A file looked at a moment ago by the same name answers without touching the disk.
    std::unordered_map<std::string, std::string>& names = KeptNames();
    if (nativeOut == nullptr && fileName != nullptr)
    {
        const auto named = names.find(fileName);
        const auto recent = named != names.end() ? kept.find(named->second) : kept.end();
        if (recent != kept.end() && nowMs - recent->second.checkedAt < kRecheckMilliseconds)
            return recent->second.document;
    }
    std::string native;
    if (!detail::ResolvePath(fileName, native))
        return nullptr;
    if (nativeOut != nullptr)
        *nativeOut = native;
    struct stat before;
    const bool known = stat(native.c_str(), &before) == 0;
    if (known)
    {
        const auto found = kept.find(native);
        if (found != kept.end() && found->second.size == before.st_size &&
            found->second.modified.tv_sec == before.st_mtim.tv_sec &&
            found->second.modified.tv_nsec == before.st_mtim.tv_nsec)
        {
            found->second.checkedAt = nowMs;
            names[fileName] = native;
            return found->second.document;
        }
    }
    kept.erase(native);
    std::string bytes;
    const ReadResult result = ReadWholeFile(native, bytes);
    if (result != ReadResult::Ok)
    {
        SetLastError(result == ReadResult::Missing ? ERROR_FILE_NOT_FOUND : detail::ErrorFromErrno(errno));
        return nullptr;
    }
    auto document = std::make_shared<const detail::ProfileDocument>(bytes);
    // Kept only when the file did not change while it was read, and only once its time is older than the file
    // system's time steps can hide: a file rewritten with the same size within one step would look unchanged.
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    const bool settled = now.tv_sec - before.st_mtim.tv_sec >= kSettledSeconds;
    struct stat after;
    if (known && settled && stat(native.c_str(), &after) == 0 && after.st_size == before.st_size &&
        after.st_mtim.tv_sec == before.st_mtim.tv_sec && after.st_mtim.tv_nsec == before.st_mtim.tv_nsec &&
        static_cast<off_t>(bytes.size()) == before.st_size)
    {
        if (kept.size() >= kMaxKeptDocuments)
        {
            kept.clear();
            names.clear();
        }
        kept[native] = KeptDocument{before.st_size, before.st_mtim, document, nowMs};
        names[fileName] = native;
    }
    return document;
}

bool LoadDocument(LPCSTR fileName, detail::ProfileDocument& document, std::string* nativeOut = nullptr)
{
    const std::shared_ptr<const detail::ProfileDocument> shared = LoadShared(fileName, nativeOut);
    if (!shared)
        return false;
    document = *shared;
    return true;
}

bool WriteWholeFile(const std::string& native, const std::string& bytes)
{
    struct stat st;
    const bool exists = stat(native.c_str(), &st) == 0;
    if (exists && (S_ISDIR(st.st_mode) || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0))
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    std::string temporary = native + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
    {
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : detail::ErrorFromErrno(errno));
        return false;
    }
    bool ok = fchmod(fd, exists ? (st.st_mode & 07777) : 0644) == 0;
    for (size_t done = 0; ok && done < bytes.size();)
    {
        const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        ok = put > 0;
        if (ok)
            done += static_cast<size_t>(put);
    }
    ok = ok && fsync(fd) == 0;
    const int err = errno;
    ok = close(fd) == 0 && ok;
    if (ok && rename(temporary.c_str(), native.c_str()) == 0)
        return true;
    detail::SetLastErrorFromErrno(ok ? errno : err);
    unlink(temporary.c_str());
    return false;
}

// Copies one string with the platform's truncation: at most nSize - 1 characters and a terminator.
DWORD CopyString(std::string_view text, LPSTR buffer, DWORD nSize)
{
    const size_t length = text.size() < nSize - 1 ? text.size() : nSize - 1;
    memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<DWORD>(length);
}

// Copies a list as "a\0b\0\0". When it does not fit, the last string is cut, two terminators end the buffer and
// the result is nSize - 2.
DWORD CopyList(const std::vector<std::string>& items, LPSTR buffer, DWORD nSize)
{
    std::string joined;
    for (const std::string& item : items)
        joined.append(item).push_back('\0');
    if (joined.size() + 1 <= nSize)
    {
        memcpy(buffer, joined.data(), joined.size());
        buffer[joined.size()] = '\0';
        return static_cast<DWORD>(joined.size());
    }
    if (nSize < 2)
    {
        buffer[0] = '\0';
        return 0;
    }
    memcpy(buffer, joined.data(), nSize - 2);
    buffer[nSize - 2] = '\0';
    buffer[nSize - 1] = '\0';
    return nSize - 2;
}

bool HasLineBreak(LPCSTR text)
{
    return text != nullptr && strpbrk(text, "\r\n") != nullptr;
}
} // namespace

extern "C" DWORD WINAPI GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                                 LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName)
{
    if (lpReturnedString == nullptr || nSize == 0)
        return 0;
    std::string_view fallback = lpDefault != nullptr ? lpDefault : "";
    while (!fallback.empty() && fallback.back() == ' ')
        fallback.remove_suffix(1);

    std::lock_guard<std::mutex> guard(ProfileLock());
    const std::shared_ptr<const detail::ProfileDocument> document = LoadShared(lpFileName);
    if (lpAppName == nullptr)
        return CopyList(document ? document->SectionNames() : std::vector<std::string>(), lpReturnedString, nSize);
    if (lpKeyName == nullptr)
    {
        std::vector<std::string> keys;
        if (document)
            document->KeyNames(lpAppName, keys);
        return CopyList(keys, lpReturnedString, nSize);
    }
    std::string value;
    if (document && document->FindValue(lpAppName, lpKeyName, value))
        return CopyString(value, lpReturnedString, nSize);
    return CopyString(fallback, lpReturnedString, nSize);
}

// Optional sign and the leading decimal digits; 0 when there are none; default when the key is absent or empty.
extern "C" UINT WINAPI GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName)
{
    if (lpAppName == nullptr || lpKeyName == nullptr)
        return static_cast<UINT>(nDefault);
    std::string value;
    {
        std::lock_guard<std::mutex> guard(ProfileLock());
        const std::shared_ptr<const detail::ProfileDocument> document = LoadShared(lpFileName);
        if (!document || !document->FindValue(lpAppName, lpKeyName, value) || value.empty())
            return static_cast<UINT>(nDefault);
    }
    size_t i = 0;
    const bool negative = value[0] == '-';
    if (value[0] == '-' || value[0] == '+')
        ++i;
    uint32_t result = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        result = result * 10u + static_cast<uint32_t>(value[i] - '0'); // wraps at 32 bits like the platform
    return negative ? 0u - result : result;
}

extern "C" DWORD WINAPI GetPrivateProfileSectionA(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize,
                                                  LPCSTR lpFileName)
{
    if (lpReturnedString == nullptr || nSize == 0)
        return 0;
    std::vector<std::string> entries;
    if (lpAppName != nullptr)
    {
        std::lock_guard<std::mutex> guard(ProfileLock());
        if (const std::shared_ptr<const detail::ProfileDocument> document = LoadShared(lpFileName))
            document->SectionEntries(lpAppName, entries);
    }
    return CopyList(entries, lpReturnedString, nSize);
}

extern "C" DWORD WINAPI GetPrivateProfileSectionNamesA(LPSTR lpszReturnBuffer, DWORD nSize, LPCSTR lpFileName)
{
    return GetPrivateProfileStringA(nullptr, nullptr, nullptr, lpszReturnBuffer, nSize, lpFileName);
}

extern "C" BOOL WINAPI WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString,
                                                  LPCSTR lpFileName)
{
    if (lpAppName == nullptr)
    {
        // All NULL asks the platform to flush its cache.
        if (lpKeyName == nullptr && lpString == nullptr)
        {
            std::lock_guard<std::mutex> guard(ProfileLock());
            KeptDocuments().clear();
            KeptNames().clear();
            return TRUE;
        }
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A line break inside a name or value would add lines of its own to the file (other keys or sections).
    if (HasLineBreak(lpAppName) || HasLineBreak(lpKeyName) || HasLineBreak(lpString) ||
        strchr(lpAppName, ']') != nullptr || (lpKeyName != nullptr && strchr(lpKeyName, '=') != nullptr))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(ProfileLock());
    detail::ProfileDocument document;
    std::string native;
    if (!LoadDocument(lpFileName, document, &native))
    {
        if (native.empty() || GetLastError() != ERROR_FILE_NOT_FOUND)
            return FALSE;
        document = detail::ProfileDocument();
    }
    if (lpKeyName == nullptr)
    {
        if (!document.DeleteSection(lpAppName))
            return TRUE;
    }
    else if (lpString == nullptr)
    {
        if (!document.DeleteKey(lpAppName, lpKeyName))
            return TRUE;
    }
    else
    {
        document.SetValue(lpAppName, lpKeyName, lpString);
    }
    // Our own write drops the kept copy: a write within the clock's resolution may keep size and time.
    KeptDocuments().erase(native);
    return WriteWholeFile(native, document.Text()) ? TRUE : FALSE;
}
