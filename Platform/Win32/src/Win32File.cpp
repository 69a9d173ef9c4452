// Files and folders: CreateFileA and the handle-based I/O, attributes, delete, move, copy.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "KernelObject.h"
#include "Win32Detail.h"
#include "Win32Internal.h"
#include "winnls.h"

namespace
{
using detail::ObjectKind;

// Implements Win32 file calls on top of POSIX descriptors. CreateFileA resolves a path, opens it
// and wraps the descriptor in a FileObject; the handle-based calls turn the handle back into a
// shared_ptr through LookupFile, and holding that pointer keeps the descriptor open while the call
// runs. The descriptor's own position serves as the file pointer for plain reads, writes, seeks
// and SetEndOfFile, while reads with an OVERLAPPED leave it alone. Path-based calls work on
// resolved names without a handle. Failures travel through errno, which has to be saved or mapped
// before another system call changes it.
class FileObject : public detail::KernelObject
{
public:
    FileObject(int fd, bool canRead, bool canWrite)
        : KernelObject(ObjectKind::File), m_iFd(fd), m_bRead(canRead), m_bWrite(canWrite)
    {
    }
    // Runs when the last shared_ptr goes, which can be later than the removal of the handle if
    // another thread is still inside a call or a FileReader holds the object.
    ~FileObject() override
    {
        close(m_iFd);
        if (!m_kDeleteOnClose.empty())
            unlink(m_kDeleteOnClose.c_str());
    }

    int m_iFd;
    // The access asked for in CreateFileA, not what the descriptor allows: a handle opened with
    // neither read nor write access still has an O_RDONLY descriptor, and ReadFile refuses it
    // because of this flag.
    bool m_bRead;
    bool m_bWrite;
    // Native path to unlink after closing; empty for a file that stays.
    std::string m_kDeleteOnClose;
};

// A file counts as read-only when all three of these bits are clear: 0444 is read-only, 0644 and
// 0464 are not.
constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;

// Gives null for a handle that does not lead to a file object. Callers keep the result in a local
// for the whole call, since the descriptor is closed with the last reference.
std::shared_ptr<FileObject> LookupFile(HANDLE handle)
{
    return detail::LookupHandleAs<FileObject>(handle, ObjectKind::File);
}

// ENOENT means "file not found" when the folder exists and "path not found" when it does not.
DWORD MissingError(const std::string& native)
{
    const size_t slash = native.find_last_of('/');
    // Without a slash the folder is the current one, and with the only slash in front it is the
    // root; neither needs a check, so just the file can be missing.
    if (slash == std::string::npos || slash == 0)
        return ERROR_FILE_NOT_FOUND;
    struct stat st;
    const std::string folder = native.substr(0, slash);
    // For "/data/x/a.txt" this asks about "/data/x": a folder there means that only the file is
    // missing; anything else, also a plain file in its place, means that the path is.
    return (stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

// A signal can interrupt open before it has done anything, so EINTR starts it again instead of
// reaching the caller as a failure. Any other errno is left in place for the caller to map.
int OpenRetrying(const std::string& native, int flags, mode_t mode)
{
    int fd;
    do
        fd = open(native.c_str(), flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Use this instead of SetLastErrorFromErrno where the path is known, so that ENOENT is split into
// file or path not found. The errno comes in as a value because the stat in MissingError may
// change the global one.
DWORD FailWithErrno(int err, const std::string& native)
{
    const DWORD code = err == ENOENT ? MissingError(native) : detail::ErrorFromErrno(err);
    SetLastError(code);
    return code;
}

// Copies from the current position of one descriptor to that of the other until the end of the
// input. On false, errno still belongs to the failed read or write, and CopyNative saves it before
// closing anything.
bool CopyContents(int from, int to)
{
    char buffer[65536];
    for (;;)
    {
        const ssize_t got = read(from, buffer, sizeof(buffer));
        if (got == 0)
            return true;
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write may take less than it was given. With 65536 bytes read and 40000 written, the
        // next turn writes the remaining 25536 from buffer + 40000; reading on at once would lose
        // them.
        for (ssize_t done = 0; done < got;)
        {
            const ssize_t put = write(to, buffer + done, static_cast<size_t>(got - done));
            if (put < 0)
            {
                if (errno == EINTR)
                    continue;
                return false;
            }
            done += put;
        }
    }
}

// Makes a change of a folder's entries (a rename, a new file) durable.
void FlushFolderOf(const std::string& native)
{
    const size_t slash = native.find_last_of('/');
    // "a.txt" gives ".", "/a.txt" gives "/" and "/d/a.txt" gives "/d". The root needs its own case
    // because the part before its slash is empty.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : native.substr(0, slash);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the change of the entry has already happened, so a folder that cannot be opened
    // or synced is not reported to the caller.
    if (fd >= 0)
    {
        fsync(fd);
        close(fd);
    }
}

// Reads up to count bytes at an offset without moving the file pointer, into total; stops early only at the end
// of the file. The errno of a failed read, else 0.
int ReadDescriptorAt(int fd, char* buffer, uint64_t count, uint64_t offset, uint64_t& total)
{
    total = 0;
    while (total < count)
    {
        // Each request is capped at 1 GiB, as one system call transfers only a limited amount. A
        // count of 2.5 GiB is read as 1, 1 and 0.5 GiB, if no call comes back short.
        const size_t chunk = static_cast<size_t>(std::min<uint64_t>(count - total, uint64_t(1) << 30));
        // pread takes the offset as an argument, so several threads can read through one
        // descriptor without disturbing each other or the file pointer.
        const ssize_t got = pread(fd, buffer + total, chunk, static_cast<off_t>(offset + total));
        if (got == 0)
            return 0;
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return errno;
        }
        total += static_cast<uint64_t>(got);
    }
    return 0;
}

// Reads at an offset without moving the file pointer; stops early only at the end of the file.
BOOL ReadFileAt(const FileObject& file, char* buffer, DWORD count, LPDWORD read, LPOVERLAPPED at)
{
    // The two halves form one 64-bit offset: OffsetHigh 1 and Offset 16 give 4294967312. Values
    // above INT64_MAX are refused below because off_t is signed and would turn them negative.
    const uint64_t offset = (static_cast<uint64_t>(at->OffsetHigh) << 32) | at->Offset;
    if (offset > static_cast<uint64_t>(INT64_MAX))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    uint64_t read64 = 0;
    const int error = ReadDescriptorAt(file.m_iFd, buffer, count, offset, read64);
    // Cannot lose bits: the total never exceeds count, which is a DWORD.
    const DWORD total = static_cast<DWORD>(read64);
    const bool failed = error != 0;
    if (failed)
        detail::SetLastErrorFromErrno(error);
    at->Internal = 0;
    // The byte count is stored before the result is decided, so a read that fails midway still
    // tells how much of the buffer was filled.
    at->InternalHigh = total;
    if (read != nullptr)
        *read = total;
    if (failed)
        return FALSE;
    // In a file of 100 bytes, a read of 20 at offset 90 succeeds with 10 bytes, while one at
    // offset 100 gets none and fails. A request for 0 bytes succeeds at any accepted offset.
    if (total == 0 && count != 0)
    {
        // As on the platform for a synchronous handle: a read that starts at or past the end fails.
        SetLastError(ERROR_HANDLE_EOF);
        return FALSE;
    }
    return TRUE;
}

// Copies contents and permission bits, and sets the last error itself on failure, so callers only
// pass the result on. Shared by CopyFileA and by MoveFileExA for moves between file systems.
bool CopyNative(const std::string& from, const std::string& to, bool failIfExists)
{
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
    {
        FailWithErrno(errno, from);
        return false;
    }
    struct stat st;
    fstat(in, &st);
    // Opening a folder with O_RDONLY succeeds on POSIX, so it has to be turned away here, before
    // the target is created or truncated.
    if (S_ISDIR(st.st_mode))
    {
        close(in);
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    struct stat target;
    // Checked by hand because the superuser could open a read-only target for writing. With
    // failIfExists set the check is left out: O_EXCL below refuses an existing target whatever its
    // mode, and with the more fitting ERROR_FILE_EXISTS.
    if (stat(to.c_str(), &target) == 0 && !failIfExists && (target.st_mode & kAnyWrite) == 0)
    {
        close(in);
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // O_EXCL makes the check for an existing file and the creation one atomic step. The source's
    // permission bits apply only to a newly created target and are reduced by the umask; an
    // existing one keeps its own.
    const int out =
        open(to.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC), st.st_mode & 0777);
    if (out < 0)
    {
        // Saved first, as the close that follows may change errno.
        const int err = errno;
        close(in);
        if (err == EEXIST)
            SetLastError(ERROR_FILE_EXISTS);
        else
            FailWithErrno(err, to);
        return false;
    }
    const bool copied = CopyContents(in, out);
    const int err = errno;
    close(in);
    // close(out) stands first so that it runs whether or not the copy succeeded. It can also
    // report a delayed write error, which makes the copy a failure.
    if (close(out) != 0 || !copied)
    {
        // If the contents were copied, the error is that of close(out) and still in errno;
        // otherwise it is the one saved right after CopyContents. The mapping comes before unlink,
        // which may change errno, and the incomplete target is then removed.
        SetLastError(detail::ErrorFromErrno(copied ? errno : err));
        unlink(to.c_str());
        return false;
    }
    return true;
}
} // namespace

namespace detail
{
// Lends the raw descriptor to other code of the layer. fd stays valid only as long as the caller
// holds the returned pointer and must not be closed by the caller; without a file the result is
// null, fd is -1 and canWrite is false.
std::shared_ptr<void> PinFileDescriptor(HANDLE handle, int& fd, bool& canWrite)
{
    std::shared_ptr<FileObject> file = LookupFile(handle);
    fd = file ? file->m_iFd : -1;
    canWrite = file && file->m_bWrite;
    return file;
}

// Device and inode number together name a file, whatever path led to it; size and last write time
// reveal a change of its contents. Folders, pipes and devices have no identity here.
static bool FileIdentityFromStat(const struct stat& st, FileIdentity& identity)
{
    if (!S_ISREG(st.st_mode))
        return false;
    identity.m_uiDevice = static_cast<uint64_t>(st.st_dev);
    identity.m_uiFileNumber = static_cast<uint64_t>(st.st_ino);
    identity.m_uiSize = static_cast<uint64_t>(st.st_size);
    // Seconds and nanoseconds become one count of nanoseconds: 2 s and 5 ns give 2000000005.
    identity.m_uiLastWrite =
        static_cast<uint64_t>(st.st_mtim.tv_sec) * 1000000000u + static_cast<uint64_t>(st.st_mtim.tv_nsec);
    return true;
}

// The checks run from left to right: the descriptor is used only if the lookup gave a file, and st
// is read only if fstat filled it. On false, identity is not written.
bool GetFileIdentity(HANDLE handle, FileIdentity& identity)
{
    std::shared_ptr<FileObject> file = LookupFile(handle);
    struct stat st;
    return file && fstat(file->m_iFd, &st) == 0 && FileIdentityFromStat(st, identity);
}

// Takes a share in the file object, so the reader goes on working after the handle is closed. A
// handle that is not a file or was opened without read access leaves the reader empty, and ReadAt
// then returns false.
FileReader::FileReader(HANDLE file)
{
    std::shared_ptr<FileObject> object = LookupFile(file);
    if (object && object->m_bRead)
    {
        // Read before the move, which leaves object empty.
        m_iDescriptor = object->m_iFd;
        m_spFile = std::move(object);
    }
}

// All or nothing: a range that reaches past the end of the file returns false, although the bytes
// before the end may already be in the buffer. It neither uses nor moves the file pointer.
bool FileReader::ReadAt(void* buffer, uint64_t size, uint64_t offset) const
{
    if (!m_spFile || offset > static_cast<uint64_t>(INT64_MAX) - size)
        return false;
    uint64_t total = 0;
    return ReadDescriptorAt(m_iDescriptor, static_cast<char*>(buffer), size, offset, total) == 0 && total == size;
}

// Follows symbolic links, so a link and its target give the same identity, equal to the one
// GetFileIdentity reports for an open handle of that file.
bool GetFileIdentityOfPath(const char* native, FileIdentity& identity)
{
    struct stat st;
    return native != nullptr && stat(native, &st) == 0 && FileIdentityFromStat(st, identity);
}

// Maps and stores in one step. Call it straight after the failed system call, while errno still
// belongs to that call.
DWORD SetLastErrorFromErrno(int err)
{
    const DWORD code = ErrorFromErrno(err);
    SetLastError(code);
    return code;
}

// Derives the attributes from the mode bits and the last component of the path. Callers without a
// name pass an empty one and never get the hidden attribute.
DWORD AttributesFromMode(unsigned mode, std::string_view name)
{
    DWORD attributes = S_ISDIR(mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    // Folders are never reported as read-only, which matches SetFileAttributesA leaving their mode
    // alone.
    if (!S_ISDIR(mode) && (mode & kAnyWrite) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    // ".cfg" is hidden, while "." and ".." are not: the size test excludes the first and the
    // comparison the second.
    if (name.size() > 1 && name[0] == '.' && name != "..")
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes;
}
} // namespace detail

// Opens or creates a file, or opens a folder for a caller that passes FILE_FLAG_BACKUP_SEMANTICS.
// The share mode, security attributes and template handle are ignored. When it succeeds, the last
// error still carries information: whether CREATE_ALWAYS or OPEN_ALWAYS met an existing file.
extern "C" HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD, LPSECURITY_ATTRIBUTES,
                                     DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE)
{
    const bool canRead = (dwDesiredAccess & (GENERIC_READ | GENERIC_ALL | 0x0001u /*FILE_READ_DATA*/)) != 0;
    const bool canWrite =
        (dwDesiredAccess & (GENERIC_WRITE | GENERIC_ALL | 0x0002u /*FILE_WRITE_DATA*/ | 0x0004u /*APPEND*/)) != 0;

    // An existing file opened to read is tried as written first and then asked what it is: one path walk where
    // resolving, checking and opening take three (the pack archive opens its file at every read from it). Only
    // a name that is not there as written takes the case-insensitive resolution.
    std::string native;
    struct stat st;
    // Stays -1 unless the read-only OPEN_EXISTING branch opens the file; the common open further
    // down runs only while it is negative.
    int fd = -1;
    bool exists;
    if (dwCreationDisposition == OPEN_EXISTING && !canWrite)
    {
        if (detail::PathAsWritten(lpFileName, native))
            fd = OpenRetrying(native, O_RDONLY | O_CLOEXEC, 0);
        if (fd < 0)
        {
            if (!detail::ResolvePath(lpFileName, native))
                return INVALID_HANDLE_VALUE;
            fd = OpenRetrying(native, O_RDONLY | O_CLOEXEC, 0);
        }
        if (fd < 0)
        {
            FailWithErrno(errno, native);
            return INVALID_HANDLE_VALUE;
        }
        // Asks the open descriptor and not the path, so the answer is about the very file that was
        // opened, even if the name has been given to another one since.
        exists = fstat(fd, &st) == 0;
    }
    else
    {
        if (!detail::ResolvePath(lpFileName, native))
            return INVALID_HANDLE_VALUE;
        exists = stat(native.c_str(), &st) == 0;
    }
    int flags = O_CLOEXEC;
    switch (dwCreationDisposition)
    {
    case CREATE_NEW:
        if (exists)
        {
            SetLastError(ERROR_FILE_EXISTS);
            return INVALID_HANDLE_VALUE;
        }
        // stat above only gives an early answer. Another process can create the file in between,
        // and O_EXCL then makes open fail with EEXIST, which is reported as the same
        // ERROR_FILE_EXISTS.
        flags |= O_CREAT | O_EXCL;
        break;
    case CREATE_ALWAYS:
        flags |= O_CREAT | O_TRUNC;
        break;
    case OPEN_EXISTING:
        break;
    case OPEN_ALWAYS:
        flags |= O_CREAT;
        break;
    case TRUNCATE_EXISTING:
        // Truncation changes the file, so it requires write access.
        if (!canWrite)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
        }
        flags |= O_TRUNC;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // A folder opens on POSIX like a file, so it is told apart by its mode. Without the backup
    // flag, or with write access, it is refused, and a descriptor opened by the early branch is
    // closed first.
    if (exists && S_ISDIR(st.st_mode))
    {
        if ((dwFlagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) == 0 || canWrite)
        {
            if (fd >= 0)
                close(fd);
            SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
        // Replaces the flags gathered so far, so O_CREAT and O_TRUNC never reach a folder.
        flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    }
    else
    {
        // A read-only file refuses writing and truncation, also for a process that the file system would let
        // through (the superuser).
        if (exists && (st.st_mode & kAnyWrite) == 0 && (canWrite || (flags & O_TRUNC) != 0))
        {
            // No descriptor is open here: the early branch opens only without write access and
            // adds no O_TRUNC, so this condition cannot hold after it.
            SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
        // POSIX has no open mode without any access, so a handle that asks for neither reading nor
        // writing gets O_RDONLY, and m_bRead keeps ReadFile from using it.
        flags |= canWrite ? (canRead ? O_RDWR : O_WRONLY) : O_RDONLY;
    }
    // Matters only when open creates the file, and is reduced by the umask. A new file with mode
    // 0444 can still be written through this descriptor, since the mode limits later opens only.
    const mode_t mode = (dwFlagsAndAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
    if (fd < 0)
        fd = OpenRetrying(native, flags, mode);
    if (fd < 0)
    {
        if (errno == EEXIST)
            SetLastError(ERROR_FILE_EXISTS);
        else
            FailWithErrno(errno, native);
        return INVALID_HANDLE_VALUE;
    }
    auto file = std::make_shared<FileObject>(fd, canRead, canWrite);
    // The resolved path is stored, because the destructor unlinks by native name.
    if ((dwFlagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) != 0)
        file->m_kDeleteOnClose = native;
    HANDLE handle = detail::InsertHandle(std::move(file));
    const bool reportsExisting = dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS;
    // Set last, so that nothing done while the handle is made can overwrite it. A CREATE_ALWAYS
    // over an existing file succeeds with ERROR_ALREADY_EXISTS; OPEN_EXISTING leaves
    // ERROR_SUCCESS.
    SetLastError(exists && reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

// Reads until the count is reached or the file ends. Without an OVERLAPPED, a read at the end of
// the file succeeds with 0 bytes, which is how callers notice the end; with one, ReadFileAt fails
// with ERROR_HANDLE_EOF instead.
extern "C" BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                                LPOVERLAPPED lpOverlapped)
{
    // Cleared before any check, so that every early failure reports 0 bytes.
    if (lpNumberOfBytesRead != nullptr)
        *lpNumberOfBytesRead = 0;
    auto file = LookupFile(hFile);
    if (!file)
        return FALSE;
    if (lpBuffer == nullptr && nNumberOfBytesToRead != 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!file->m_bRead)
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (lpOverlapped != nullptr)
        return ReadFileAt(*file, static_cast<char*>(lpBuffer), nNumberOfBytesToRead, lpNumberOfBytesRead, lpOverlapped);
    DWORD total = 0;
    while (total < nNumberOfBytesToRead)
    {
        // One read may return less than asked, for example from a pipe, so the loop asks for the
        // rest: 100 wanted and 60 received leads to a request for 40 at lpBuffer + 60.
        const ssize_t got = read(file->m_iFd, static_cast<char*>(lpBuffer) + total, nNumberOfBytesToRead - total);
        if (got == 0)
            break;
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            // Bytes read before the error have already moved the file pointer, so their number is
            // reported even though the call fails.
            if (lpNumberOfBytesRead != nullptr)
                *lpNumberOfBytesRead = total;
            detail::SetLastErrorFromErrno(errno);
            return FALSE;
        }
        total += static_cast<DWORD>(got);
    }
    if (lpNumberOfBytesRead != nullptr)
        *lpNumberOfBytesRead = total;
    return TRUE;
}

// Writes at the file pointer and repeats until all bytes are taken, as a single write may accept
// only a part. Unlike ReadFile it has no positioned form: an OVERLAPPED is refused as an invalid
// parameter.
extern "C" BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                                 LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped)
{
    if (lpNumberOfBytesWritten != nullptr)
        *lpNumberOfBytesWritten = 0;
    auto file = LookupFile(hFile);
    if (!file)
        return FALSE;
    if (lpOverlapped != nullptr || (lpBuffer == nullptr && nNumberOfBytesToWrite != 0))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!file->m_bWrite)
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    DWORD total = 0;
    while (total < nNumberOfBytesToWrite)
    {
        const ssize_t put =
            write(file->m_iFd, static_cast<const char*>(lpBuffer) + total, nNumberOfBytesToWrite - total);
        if (put < 0)
        {
            if (errno == EINTR)
                continue;
            // A disk that fills up midway leaves the first part written; the count tells the
            // caller how much.
            if (lpNumberOfBytesWritten != nullptr)
                *lpNumberOfBytesWritten = total;
            detail::SetLastErrorFromErrno(errno);
            return FALSE;
        }
        total += static_cast<DWORD>(put);
    }
    if (lpNumberOfBytesWritten != nullptr)
        *lpNumberOfBytesWritten = total;
    return TRUE;
}

// Moves the descriptor's own position, the one plain ReadFile and WriteFile continue from. A
// position past the end is allowed and does not change the size of the file by itself.
extern "C" BOOL WINAPI SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                                        DWORD dwMoveMethod)
{
    auto file = LookupFile(hFile);
    if (!file)
        return FALSE;
    int whence;
    switch (dwMoveMethod)
    {
    case FILE_BEGIN:
        whence = SEEK_SET;
        break;
    case FILE_CURRENT:
        whence = SEEK_CUR;
        break;
    case FILE_END:
        whence = SEEK_END;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const off_t position = lseek(file->m_iFd, static_cast<off_t>(liDistanceToMove.QuadPart), whence);
    if (position < 0)
    {
        // The method was checked above, so EINVAL from lseek is read as a target before the start
        // of the file, such as -1 from FILE_BEGIN.
        SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : detail::ErrorFromErrno(errno));
        return FALSE;
    }
    if (lpNewFilePointer != nullptr)
        lpNewFilePointer->QuadPart = position;
    return TRUE;
}

// The 32-bit form of SetFilePointerEx. The high half goes in and comes back through
// lpDistanceToMoveHigh; a null pointer there selects a signed 32-bit distance.
extern "C" DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh,
                                       DWORD dwMoveMethod)
{
    LARGE_INTEGER distance;
    // With a high half the low one is unsigned: high 1 and low 0 give 4294967296, high -1 and low
    // -10 give -10. The cast to uint32_t prevents sign extension, which would overwrite the high
    // half. Without it the plain assignment extends the sign, so -10 stays -10.
    if (lpDistanceToMoveHigh != nullptr)
        distance.QuadPart =
            static_cast<LONGLONG>((static_cast<uint64_t>(static_cast<uint32_t>(*lpDistanceToMoveHigh)) << 32) |
                                  static_cast<uint32_t>(lDistanceToMove));
    else
        distance.QuadPart = lDistanceToMove;
    LARGE_INTEGER position;
    if (!SetFilePointerEx(hFile, distance, &position, dwMoveMethod))
        return INVALID_SET_FILE_POINTER;
    // Without a place for the high half, a position above 0xFFFFFFFF could not be returned whole,
    // so it is reported as an error instead of being cut off.
    if (lpDistanceToMoveHigh != nullptr)
        *lpDistanceToMoveHigh = position.HighPart;
    else if (position.QuadPart > 0xFFFFFFFFll)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    SetLastError(NO_ERROR); // INVALID_SET_FILE_POINTER can be a valid position; callers check the last error
    return position.LowPart;
}

// Makes the file end at the current file pointer. A pointer past the old end extends the file, and
// the added range reads as zeros.
extern "C" BOOL WINAPI SetEndOfFile(HANDLE hFile)
{
    auto file = LookupFile(hFile);
    if (!file)
        return FALSE;
    if (!file->m_bWrite)
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    const off_t position = lseek(file->m_iFd, 0, SEEK_CUR);
    if (position < 0 || ftruncate(file->m_iFd, position) != 0)
    {
        detail::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL WINAPI GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize)
{
    auto file = LookupFile(hFile);
    if (!file)
        return FALSE;
    struct stat st;
    if (lpFileSize == nullptr || fstat(file->m_iFd, &st) != 0)
    {
        // The null test comes first in the condition above, so fstat was called, and errno is its
        // own, only if the pointer is valid.
        SetLastError(lpFileSize == nullptr ? ERROR_INVALID_PARAMETER : detail::ErrorFromErrno(errno));
        return FALSE;
    }
    lpFileSize->QuadPart = st.st_size;
    return TRUE;
}

// The low half alone is ambiguous: a file of 4294967295 bytes returns the same value as
// INVALID_FILE_SIZE. For that reason success clears the last error, and callers have to check it.
extern "C" DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(hFile, &size))
        return INVALID_FILE_SIZE;
    if (lpFileSizeHigh != nullptr)
        *lpFileSizeHigh = static_cast<DWORD>(size.HighPart);
    SetLastError(NO_ERROR);
    return size.LowPart;
}

extern "C" BOOL WINAPI FlushFileBuffers(HANDLE hFile)
{
    auto file = LookupFile(hFile);
    if (!file)
        return FALSE;
    // fsync answers EINVAL for descriptors that cannot be synced, such as pipes; there is nothing
    // to flush then, so this counts as success.
    if (fsync(file->m_iFd) != 0 && errno != EINVAL)
    {
        detail::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL WINAPI GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                                   LPFILETIME lpLastWriteTime)
{
    auto file = LookupFile(hFile);
    if (!file)
        return FALSE;
    struct stat st;
    if (fstat(file->m_iFd, &st) != 0)
    {
        detail::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    // Each output may be null if the caller does not want it. struct stat has no creation time, so
    // the time of the last status change, st_ctim, is given in its place.
    if (lpCreationTime != nullptr)
        *lpCreationTime = detail::FileTimeFromTimespec(st.st_ctim);
    if (lpLastAccessTime != nullptr)
        *lpLastAccessTime = detail::FileTimeFromTimespec(st.st_atim);
    if (lpLastWriteTime != nullptr)
        *lpLastWriteTime = detail::FileTimeFromTimespec(st.st_mtim);
    return TRUE;
}

// Fills a local structure and copies it out at the end, so a failed call leaves the caller's
// buffer untouched.
extern "C" BOOL WINAPI GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION lpFileInformation)
{
    auto file = LookupFile(hFile);
    if (!file)
        return FALSE;
    if (lpFileInformation == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct stat st;
    if (fstat(file->m_iFd, &st) != 0)
    {
        detail::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    BY_HANDLE_FILE_INFORMATION info = {};
    // The handle brings no name along, so the hidden attribute is never set here.
    info.dwFileAttributes = detail::AttributesFromMode(st.st_mode, std::string_view());
    // AttributesFromMode marks everything that is not a folder as an archive file; for pipes,
    // sockets and devices that mark is exchanged for the device attribute.
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode))
        info.dwFileAttributes =
            (info.dwFileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE)) | FILE_ATTRIBUTE_DEVICE;
    info.ftCreationTime = detail::FileTimeFromTimespec(st.st_ctim);
    info.ftLastAccessTime = detail::FileTimeFromTimespec(st.st_atim);
    info.ftLastWriteTime = detail::FileTimeFromTimespec(st.st_mtim);
    const uint64_t device = static_cast<uint64_t>(st.st_dev);
    // Folds the 64-bit device number into 32 bits so that both halves count: 0x100000005 gives 5 ^
    // 1 = 4. GetFileInformationByName uses the same formula, so the serial numbers of both calls
    // can be compared.
    info.dwVolumeSerialNumber = static_cast<DWORD>(device ^ (device >> 32));
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    info.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    info.nFileSizeLow = static_cast<DWORD>(size);
    info.nNumberOfLinks = static_cast<DWORD>(st.st_nlink);
    const uint64_t index = static_cast<uint64_t>(st.st_ino);
    info.nFileIndexHigh = static_cast<DWORD>(index >> 32);
    info.nFileIndexLow = static_cast<DWORD>(index);
    *lpFileInformation = info;
    return TRUE;
}

// Gives the basic facts about a file by name, without opening it. Only the FileStatBasicByNameInfo
// class is supported, and the buffer must hold the whole structure.
extern "C" BOOL WINAPI GetFileInformationByName(PCWSTR FileName, FILE_INFO_BY_NAME_CLASS FileInformationClass,
                                                PVOID FileInfoBuffer, ULONG FileInfoBufferSize)
{
    if (FileName == nullptr || FileInformationClass != FileStatBasicByNameInfo || FileInfoBuffer == nullptr ||
        FileInfoBufferSize < sizeof(FILE_STAT_BASIC_INFORMATION))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The name in the program's code page, as every other file function of the layer takes it; plain ASCII is
    // copied as it is.
    char acName[4 * MAX_PATH];
    size_t stLength = 0;
    bool bPlain = true; // ASCII with '/' separators and no drive
    // Copies while the characters are ASCII and a place for the terminator remains. It stops at
    // the end of the name, at the first other character or when the buffer is full; only the first
    // case leaves a finished copy.
    while (FileName[stLength] != 0 && stLength + 1 < sizeof(acName) && FileName[stLength] < 0x80)
    {
        acName[stLength] = char(FileName[stLength]);
        bPlain = bPlain && acName[stLength] != '\\';
        ++stLength;
    }
    if (FileName[stLength] == 0)
        acName[stLength] = '\0';
    else if (WideCharToMultiByte(CP_ACP, 0, FileName, -1, acName, int(sizeof(acName)), nullptr, nullptr) <= 0)
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    else
        bPlain = false;
    // A plain name that exists as written is the file the resolution would find; anything else is resolved.
    struct stat st;
    // Spares the resolution in the common case. The test for an empty name comes first, because
    // acName[1] has not been written for one; a colon in second place marks a drive, which only
    // the resolution can handle.
    const bool bAsWritten = bPlain && acName[0] != '\0' && acName[1] != ':' && stat(acName, &st) == 0;
    std::string native;
    if (!bAsWritten && (!detail::ResolvePath(acName, native) || stat(native.c_str(), &st) != 0))
    {
        SetLastError(native.empty() || errno == ENOENT ? ERROR_FILE_NOT_FOUND : detail::ErrorFromErrno(errno));
        return FALSE;
    }
    // Joins the two halves of a FILETIME into the single 64-bit value that this structure uses.
    const auto Time = [](const struct timespec& ts)
    {
        const FILETIME ft = detail::FileTimeFromTimespec(ts);
        LARGE_INTEGER value;
        value.QuadPart = static_cast<LONGLONG>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
        return value;
    };
    FILE_STAT_BASIC_INFORMATION info = {};
    info.FileId.QuadPart = static_cast<LONGLONG>(st.st_ino);
    info.CreationTime = Time(st.st_ctim);
    info.LastAccessTime = Time(st.st_atim);
    info.LastWriteTime = Time(st.st_mtim);
    info.ChangeTime = Time(st.st_ctim);
    // st_blocks counts units of 512 bytes whatever the block size of the file system, so a sparse
    // file can show less allocated than its size.
    info.AllocationSize.QuadPart = static_cast<LONGLONG>(st.st_blocks) * 512;
    info.EndOfFile.QuadPart = static_cast<LONGLONG>(st.st_size);
    info.FileAttributes = detail::AttributesFromMode(st.st_mode, std::string_view());
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode))
        info.FileAttributes =
            (info.FileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE)) | FILE_ATTRIBUTE_DEVICE;
    info.NumberOfLinks = static_cast<ULONG>(st.st_nlink);
    const uint64_t device = static_cast<uint64_t>(st.st_dev);
    info.VolumeSerialNumber.QuadPart = static_cast<LONGLONG>(static_cast<DWORD>(device ^ (device >> 32)));
    const uint64_t index = static_cast<uint64_t>(st.st_ino);
    // The inode number fills the first 8 bytes of the identifier; the rest stay zero from the
    // initialisation of info.
    std::memcpy(info.FileId128.Identifier, &index, sizeof(index));
    // Copied as bytes, so the caller's buffer needs no particular alignment.
    std::memcpy(FileInfoBuffer, &info, sizeof(info));
    return TRUE;
}

extern "C" BOOL WINAPI CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES)
{
    std::string native;
    if (!detail::ResolvePath(lpPathName, native))
        return FALSE;
    if (mkdir(native.c_str(), 0777) != 0)
    {
        // mkdir does not need the name itself to exist, so ENOENT means a missing parent folder,
        // and the general mapping to "file not found" would mislead.
        if (errno == ENOENT)
            SetLastError(ERROR_PATH_NOT_FOUND);
        else
            detail::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL WINAPI RemoveDirectoryA(LPCSTR lpPathName)
{
    std::string native;
    if (!detail::ResolvePath(lpPathName, native))
        return FALSE;
    if (rmdir(native.c_str()) != 0)
    {
        // The general mapping would say "path not found" here; ERROR_DIRECTORY tells the caller
        // that the name is not a folder.
        if (errno == ENOTDIR)
            SetLastError(ERROR_DIRECTORY);
        else
            FailWithErrno(errno, native);
        return FALSE;
    }
    return TRUE;
}

extern "C" DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName)
{
    std::string native;
    if (!detail::ResolvePath(lpFileName, native))
        return INVALID_FILE_ATTRIBUTES;
    struct stat st;
    if (stat(native.c_str(), &st) != 0)
    {
        FailWithErrno(errno, native);
        return INVALID_FILE_ATTRIBUTES;
    }
    const size_t slash = native.find_last_of('/');
    // Only the last component decides about the hidden attribute: "/home/a/.cfg" passes ".cfg".
    // The temporary string lives until the end of the full expression, so the string_view made
    // from it is valid during the call.
    return detail::AttributesFromMode(st.st_mode, slash == std::string::npos ? native : native.substr(slash + 1));
}

// Only FILE_ATTRIBUTE_READONLY has an effect: it clears every write bit of a file; without it the owner may write.
extern "C" BOOL WINAPI SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes)
{
    std::string native;
    if (!detail::ResolvePath(lpFileName, native))
        return FALSE;
    struct stat st;
    if (stat(native.c_str(), &st) != 0)
    {
        FailWithErrno(errno, native);
        return FALSE;
    }
    // A folder succeeds unchanged, as clearing its write bits would stop files from being created
    // or deleted in it.
    if (S_ISDIR(st.st_mode))
        return TRUE;
    // Setting read-only turns 0664 into 0444; clearing it gives 0644, since only the owner's write
    // bit comes back. The mask 07777 removes the file type bits, which chmod does not take.
    const mode_t mode = (dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? (st.st_mode & 07777 & ~kAnyWrite)
                                                                          : ((st.st_mode & 07777) | S_IWUSR);
    if (chmod(native.c_str(), mode) != 0)
    {
        detail::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL WINAPI DeleteFileA(LPCSTR lpFileName)
{
    std::string native;
    if (!detail::ResolvePath(lpFileName, native))
        return FALSE;
    struct stat st;
    // lstat looks at a symbolic link itself, so a link is deleted and not followed, even if its
    // target is gone or is a folder.
    if (lstat(native.c_str(), &st) != 0)
    {
        FailWithErrno(errno, native);
        return FALSE;
    }
    // On POSIX, unlink asks for write access to the folder, not to the file, so the refusal to
    // delete a read-only file has to be made here. A link's own mode says nothing about its target
    // and is not tested.
    if (S_ISDIR(st.st_mode) || (!S_ISLNK(st.st_mode) && (st.st_mode & kAnyWrite) == 0))
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (unlink(native.c_str()) != 0)
    {
        FailWithErrno(errno, native);
        return FALSE;
    }
    return TRUE;
}

// Renames where possible and falls back to a copy between file systems if MOVEFILE_COPY_ALLOWED is
// given. The steps hand their outcome on through result and errno, so a call placed between them
// must not disturb errno.
extern "C" BOOL WINAPI MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags)
{
    std::string from;
    std::string to;
    if (!detail::ResolvePath(lpExistingFileName, from) || !detail::ResolvePath(lpNewFileName, to))
        return FALSE;
    struct stat st;
    if (lstat(from.c_str(), &st) != 0)
    {
        FailWithErrno(errno, from);
        return FALSE;
    }
    const bool replace = (dwFlags & MOVEFILE_REPLACE_EXISTING) != 0;
    // rename silently replaces an existing target. RENAME_NOREPLACE lets the kernel refuse that in
    // the same step, without a gap between check and move.
    int result = replace ? rename(from.c_str(), to.c_str())
                         : renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (result != 0 && !replace && (errno == EINVAL || errno == ENOSYS))
    {
        // File systems without RENAME_NOREPLACE: check, then rename.
        struct stat target;
        if (lstat(to.c_str(), &target) == 0)
            errno = EEXIST;
        else
            result = rename(from.c_str(), to.c_str());
    }
    // EXDEV means that the two names lie on different file systems. Only a regular file is copied;
    // a folder or a link keeps the error, which maps to ERROR_NOT_SUPPORTED.
    if (result != 0 && errno == EXDEV && (dwFlags & MOVEFILE_COPY_ALLOWED) != 0 && S_ISREG(st.st_mode))
    {
        if (!CopyNative(from, to, !replace))
            return FALSE;
        // The source goes only after CopyNative has succeeded, so a failed copy leaves it in
        // place.
        unlink(from.c_str());
        return TRUE;
    }
    if (result != 0)
    {
        if (errno == EEXIST || errno == ENOTEMPTY)
            SetLastError(ERROR_ALREADY_EXISTS);
        else if (errno == ENOENT)
            SetLastError(ERROR_PATH_NOT_FOUND);
        else
            detail::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    if ((dwFlags & MOVEFILE_WRITE_THROUGH) != 0)
    {
        // The folder with the new name comes first, so that the new entry is asked to be durable
        // before the removal of the old one.
        FlushFolderOf(to);
        FlushFolderOf(from);
    }
    return TRUE;
}

// Puts the replacement in the place of an existing file by rename, so anyone opening the name
// finds either the old or the new file. Backups are not supported and are refused; the flags are
// ignored.
extern "C" BOOL WINAPI ReplaceFileA(LPCSTR lpReplacedFileName, LPCSTR lpReplacementFileName, LPCSTR lpBackupFileName,
                                    DWORD, LPVOID lpExclude, LPVOID lpReserved)
{
    if (lpBackupFileName != nullptr || lpExclude != nullptr || lpReserved != nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string replaced;
    std::string replacement;
    if (!detail::ResolvePath(lpReplacedFileName, replaced) || !detail::ResolvePath(lpReplacementFileName, replacement))
        return FALSE;
    struct stat target;
    if (stat(replaced.c_str(), &target) != 0)
    {
        FailWithErrno(errno, replaced);
        return FALSE;
    }
    struct stat source;
    // lstat, unlike the stat for the target, does not follow a link, so a symbolic link as
    // replacement fails the test for a regular file below.
    if (lstat(replacement.c_str(), &source) != 0)
    {
        FailWithErrno(errno, replacement);
        return FALSE;
    }
    if (!S_ISREG(target.st_mode) || !S_ISREG(source.st_mode))
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // The replacement keeps the replaced file's access rights (and with them its read-only attribute).
    if (chmod(replacement.c_str(), target.st_mode & 07777) != 0 || rename(replacement.c_str(), replaced.c_str()) != 0)
    {
        detail::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    // Makes the rename itself durable; the contents of the replacement are not synced here.
    FlushFolderOf(replaced);
    return TRUE;
}

// Passes no replace flag, so an existing target fails with ERROR_ALREADY_EXISTS, or with
// ERROR_FILE_EXISTS if the move has to copy.
extern "C" BOOL WINAPI MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName)
{
    return MoveFileExA(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

extern "C" BOOL WINAPI CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists)
{
    std::string from;
    std::string to;
    if (!detail::ResolvePath(lpExistingFileName, from) || !detail::ResolvePath(lpNewFileName, to))
        return FALSE;
    // Any nonzero BOOL counts as true, hence the comparison with FALSE.
    return CopyNative(from, to, bFailIfExists != FALSE) ? TRUE : FALSE;
}
