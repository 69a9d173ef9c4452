// Last-error code per thread and the errno mapping every file function uses.
#include <cerrno>

#include "Win32Detail.h"
#include "winbase.h"

namespace
{
// Keeps the last-error code in a thread-local variable, so a failure on one thread cannot
// overwrite the code another thread is about to read, and translates errno values into Win32
// codes. ErrorFromErrno is a pure mapping: storing its result takes a separate SetLastError call.
thread_local DWORD t_lastError = ERROR_SUCCESS;
} // namespace

extern "C" DWORD WINAPI GetLastError(void)
{
    return t_lastError;
}

extern "C" void WINAPI SetLastError(DWORD dwErrCode)
{
    t_lastError = dwErrCode;
}

namespace detail
{

DWORD ErrorFromErrno(int err)
{
    switch (err)
    {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        // ENOENT alone does not tell a missing file from a missing folder; a caller that holds the
        // path can refine it.
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EBUSY:
    case ETXTBSY:
        return ERROR_SHARING_VIOLATION;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ESPIPE:
        return ERROR_SEEK;
    case EFBIG:
    case EOVERFLOW:
        return ERROR_ARITHMETIC_OVERFLOW;
    case EXDEV:
        return ERROR_NOT_SUPPORTED;
    case EAGAIN:
        return ERROR_BUSY;
    case EPIPE:
        return ERROR_BROKEN_PIPE;
    case EIO:
        return ERROR_GEN_FAILURE;
    // An errno without a case of its own, such as EINTR, ends as a general failure, so only errno
    // 0 yields ERROR_SUCCESS.
    default:
        return ERROR_GEN_FAILURE;
    }
}

} // namespace detail
