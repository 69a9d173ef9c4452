// The platform C run-time's path functions: _splitpath/_makepath and the POSIX-like calls through the layer's
// path resolution.
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Win32Detail.h"
#include "win32crt.h"
#include "winnls.h"

namespace
{
// Splits and joins platform-style paths as text, and runs the POSIX-like file calls on host files.
// A call that takes a name passes it through detail::ResolvePath and gives the native path to the
// host; a name that does not resolve ends in ENOENT before the host is asked. _fsopen instead
// leaves its name to detail::OpenFile, and calls on a descriptor or stream need no resolving.
// _splitpath cuts its input into four neighbouring ranges, and CopyPart skips those the caller
// passed null for.
void CopyPart(char* out, size_t capacity, const char* begin, const char* end)
{
    if (out == nullptr)
        return;
    size_t length = static_cast<size_t>(end - begin);
    // One byte is kept for the terminator, so a longer part is cut silently. capacity must be at
    // least 1, or the subtraction wraps.
    if (length > capacity - 1)
        length = capacity - 1;
    memcpy(out, begin, length);
    out[length] = '\0';
}
} // namespace

extern "C" void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext)
{
    if (path == nullptr)
    {
        errno = EINVAL;
        // The split still runs after the error, so each buffer the caller gave ends up terminated.
        path = "";
    }
    const char* cursor = path;
    if (cursor[0] != '\0' && cursor[1] == ':')
    {
        CopyPart(drive, _MAX_DRIVE, cursor, cursor + 2);
        cursor += 2;
    }
    else
    {
        CopyPart(drive, _MAX_DRIVE, cursor, cursor);
    }
    // Scan once, stepping over double-byte characters so a trail byte is never taken for '\' or '.'.
    const char* lastSeparator = nullptr;
    const char* lastDot = nullptr;
    const char* end = cursor;
    while (*end != '\0')
    {
        // A lead byte right before the terminator is stepped over alone; taking two bytes there
        // would run past the end of the string.
        if (IsDBCSLeadByte(static_cast<BYTE>(*end)) && end[1] != '\0')
        {
            end += 2;
            continue;
        }
        if (*end == '\\' || *end == '/')
            lastSeparator = end;
        else if (*end == '.')
            lastDot = end;
        ++end;
    }
    const char* nameBegin = lastSeparator != nullptr ? lastSeparator + 1 : cursor;
    CopyPart(dir, _MAX_DIR, cursor, nameBegin);
    // A dot before the last separator belongs to a folder: "C:\a.b\file" splits into "C:",
    // "\a.b\", "file" and no extension. Only the last dot counts, so "x.tar.gz" gives "x.tar" and
    // ".gz", and ".cfg" is all extension.
    const char* extBegin = (lastDot != nullptr && lastDot >= nameBegin) ? lastDot : end;
    CopyPart(fname, _MAX_FNAME, nameBegin, extBegin);
    CopyPart(ext, _MAX_EXT, extBegin, end);
}

extern "C" void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext)
{
    if (path == nullptr)
        return;
    // Joining in a separate string lets path be the same buffer as one of the inputs.
    std::string result;
    if (drive != nullptr && drive[0] != '\0')
    {
        // Only the first character counts, so "C" and "C:" give the same result.
        result += drive[0];
        result += ':';
    }
    if (dir != nullptr && dir[0] != '\0')
    {
        result += dir;
        if (result.back() != '\\' && result.back() != '/')
            result += '\\';
    }
    if (fname != nullptr)
        result += fname;
    if (ext != nullptr && ext[0] != '\0')
    {
        if (ext[0] != '.')
            result += '.';
        result += ext;
    }
    // Longer results are cut silently to _MAX_PATH - 1 characters plus the terminator.
    const size_t length = result.size() < _MAX_PATH - 1 ? result.size() : _MAX_PATH - 1;
    memcpy(path, result.data(), length);
    path[length] = '\0';
}

extern "C" int _chdir(const char* dirname)
{
    std::string native;
    if (!detail::ResolvePath(dirname, native))
    {
        errno = ENOENT;
        return -1;
    }
    return chdir(native.c_str());
}

extern "C" int _mkdir(const char* dirname)
{
    std::string native;
    if (!detail::ResolvePath(dirname, native))
    {
        errno = ENOENT;
        return -1;
    }
    // The process umask takes its bits away from 0777.
    return mkdir(native.c_str(), 0777);
}

extern "C" int _rmdir(const char* dirname)
{
    std::string native;
    if (!detail::ResolvePath(dirname, native))
    {
        errno = ENOENT;
        return -1;
    }
    return rmdir(native.c_str());
}

// mode 0: exists, 2: writable, 4: readable, 6: both. "Writable" means the file has a write bit, so a read-only
// file reports EACCES also to the superuser, as on the platform.
extern "C" int _access(const char* path, int mode)
{
    std::string native;
    if (!detail::ResolvePath(path, native))
    {
        errno = ENOENT;
        return -1;
    }
    struct stat st;
    if (stat(native.c_str(), &st) != 0)
        return -1;
    // Modes 0 and 4 ask only that stat succeeds. Folders skip the write-bit test, so a folder
    // without write bits still counts as writable.
    if ((mode & 2) != 0 && !S_ISDIR(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    {
        errno = EACCES;
        return -1;
    }
    return 0;
}

extern "C" int _unlink(const char* filename)
{
    std::string native;
    if (!detail::ResolvePath(filename, native))
    {
        errno = ENOENT;
        return -1;
    }
    return unlink(native.c_str());
}

extern "C" int _chmod(const char* filename, int pmode)
{
    std::string native;
    if (!detail::ResolvePath(filename, native))
    {
        errno = ENOENT;
        return -1;
    }
    struct stat st;
    if (stat(native.c_str(), &st) != 0)
        return -1;
    mode_t mode = st.st_mode & 07777;
    // Clearing takes the write bit from everyone, setting returns it to the owner alone: 0664
    // becomes 0444 and then 0644. The other permission bits are kept.
    mode = (pmode & _S_IWRITE) != 0 ? mode | S_IWUSR : mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH);
    if ((pmode & _S_IEXEC) != 0)
        mode |= S_IXUSR | S_IXGRP | S_IXOTH;
    return chmod(native.c_str(), mode);
}

extern "C" FILE* _fsopen(const char* filename, const char* mode, int /*shflag*/)
{
    return detail::OpenFile(filename, mode);
}

extern "C" int _open(const char* filename, int oflag, ...)
{
    if (filename == nullptr)
    {
        errno = EINVAL;
        return -1;
    }
    int iMode = 0;
    // The third argument may be read only with _O_CREAT; without it the caller need not pass one,
    // and va_arg would be undefined.
    if (oflag & _O_CREAT)
    {
        va_list kArgs;
        va_start(kArgs, oflag);
        iMode = va_arg(kArgs, int);
        va_end(kArgs);
    }
    std::string native;
    if (!detail::ResolvePath(filename, native))
    {
        errno = ENOENT;
        return -1;
    }
    // The descriptor is closed on exec, so programs started from this process do not inherit it.
    int iFlags = O_CLOEXEC;
    switch (oflag & (_O_WRONLY | _O_RDWR))
    {
    case _O_WRONLY:
        iFlags |= O_WRONLY;
        break;
    case _O_RDWR:
        iFlags |= O_RDWR;
        break;
    default:
        iFlags |= O_RDONLY;
        break;
    }
    if (oflag & _O_APPEND)
        iFlags |= O_APPEND;
    if (oflag & _O_CREAT)
        iFlags |= O_CREAT;
    if (oflag & _O_TRUNC)
        iFlags |= O_TRUNC;
    if (oflag & _O_EXCL)
        iFlags |= O_EXCL;
    // The platform's read-only file is one without the write permission; everything else is readable.
    const mode_t uiMode = (iMode & _S_IWRITE) ? 0644 : 0444;
    return open(native.c_str(), iFlags, uiMode);
}

extern "C" int _write(int fd, const void* buffer, unsigned int count)
{
    if (buffer == nullptr && count > 0)
    {
        errno = EINVAL;
        return -1;
    }
    const char* pcData = static_cast<const char*>(buffer);
    unsigned int uiDone = 0;
    while (uiDone < count)
    {
        // The host may take fewer bytes than asked: if 4 of 10 are written, the next round sends 6
        // from offset 4. An interrupted call is simply repeated.
        const ssize_t iWritten = write(fd, pcData + uiDone, count - uiDone);
        if (iWritten < 0 && errno == EINTR)
            continue;
        // A failure after some progress reports the bytes already written; -1 means that nothing
        // was.
        if (iWritten <= 0)
            return uiDone > 0 ? static_cast<int>(uiDone) : -1;
        uiDone += static_cast<unsigned int>(iWritten);
    }
    return static_cast<int>(uiDone);
}

extern "C" int _close(int fd)
{
    return close(fd);
}

extern "C" int _fileno(FILE* stream)
{
    if (stream == nullptr)
    {
        errno = EINVAL;
        return -1;
    }
    return fileno(stream);
}

extern "C" int _fstat64(int fd, struct _stat64* buffer)
{
    struct stat st;
    if (buffer == nullptr)
    {
        errno = EINVAL;
        return -1;
    }
    if (fstat(fd, &st) != 0)
        return -1;
    // Only the file type is stored, without permission bits; pipes, sockets and other kinds give
    // 0.
    buffer->st_mode = S_ISREG(st.st_mode)   ? _S_IFREG
                      : S_ISDIR(st.st_mode) ? _S_IFDIR
                      : S_ISCHR(st.st_mode) ? _S_IFCHR
                                            : 0;
    buffer->st_size = static_cast<long long>(st.st_size);
    return 0;
}
