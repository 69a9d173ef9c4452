// winbase.h: kernel functions of the Win32 stand-in layer: last error, files, folders and find, threads and
// synchronisation, interlocked operations, time, profile (INI) files, module name and debug output.
//
// Purpose: the subset of the platform's kernel interface that the client, the launcher and the updater call,
//          with the platform's names, shapes and constant values, built on POSIX.
// Threads: every function may be called from any thread. The last-error code is per thread. Kernel objects
//          (files, threads, processes, events, semaphores, mutexes, find searches) are reference-counted and addressed
//          by HANDLE values that stay valid until CloseHandle (FindClose for searches); waits hold their own reference,
//          so closing a handle another thread waits on is safe.
// Failure: as on the platform: FALSE, NULL, INVALID_HANDLE_VALUE or a documented sentinel, with the reason in
//          GetLastError(). Nothing throws across the layer.
// Paths: both '\' and '/' separate components; a leading drive ("C:") is ignored because Linux has one root,
//          so "\data\x" and "C:\data\x" are the POSIX path "/data/x". A component that does not exist with its
//          exact name is matched case-insensitively (ASCII) against the folder's cached listing. Path texts are
//          in the process ANSI code page and are converted to the file system's UTF-8 at the boundary. Paths the
//          layer returns (GetModuleFileNameA, GetCurrentDirectoryA, _getcwd) use '\' separators, as the program's
//          own path composition expects.
// Layer principles (Platform/Win32): platform names and real constant values only; helpers of our own live in
//          namespace detail (Win32Detail.h); no calls upward.
#pragma once

#include "synchapi.h" // critical sections
#include "windef.h"
#include "winerror.h"

// Access, sharing and creation.
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define GENERIC_EXECUTE 0x20000000u
#define GENERIC_ALL 0x10000000u
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_DEVICE 0x00000040
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)

#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_OVERLAPPED 0x40000000
#define FILE_FLAG_NO_BUFFERING 0x20000000
#define FILE_FLAG_RANDOM_ACCESS 0x10000000
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)
#define INVALID_SET_FILE_POINTER ((DWORD)-1)

#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_COPY_ALLOWED 0x00000002
#define MOVEFILE_WRITE_THROUGH 0x00000008

#define REPLACEFILE_WRITE_THROUGH 0x00000001
#define REPLACEFILE_IGNORE_MERGE_ERRORS 0x00000002

// Process creation flags and start-up fields (accepted; a child never gets a console or window of its own).
#define CREATE_NO_WINDOW 0x08000000
#define DETACHED_PROCESS 0x00000008
#define STARTF_USESHOWWINDOW 0x00000001

// Waits and threads.
#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_ABANDONED_0 0x00000080u
#define WAIT_FAILED ((DWORD)0xFFFFFFFF)
#define MAXIMUM_WAIT_OBJECTS 64
#define STATUS_PENDING ((DWORD)0x00000103L)
#define STILL_ACTIVE STATUS_PENDING
#define CREATE_SUSPENDED 0x00000004
#define STACK_SIZE_PARAM_IS_A_RESERVATION 0x00010000

#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_ERROR_RETURN (0x7fffffff)
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_IDLE (-15)

typedef struct _SECURITY_ATTRIBUTES
{
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

// Asynchronous I/O is not offered. ReadFile takes the structure for a positional read: Offset and OffsetHigh
// give the position, InternalHigh receives the number of bytes read.
typedef struct _OVERLAPPED
{
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;

typedef struct _BY_HANDLE_FILE_INFORMATION
{
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD dwVolumeSerialNumber;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD nNumberOfLinks;
    DWORD nFileIndexHigh;
    DWORD nFileIndexLow;
} BY_HANDLE_FILE_INFORMATION, *PBY_HANDLE_FILE_INFORMATION, *LPBY_HANDLE_FILE_INFORMATION;

// The kinds of GetFileInformationByName; this layer answers FileStatBasicByNameInfo only.
typedef enum _FILE_INFO_BY_NAME_CLASS
{
    FileStatByNameInfo,
    FileStatLxByNameInfo,
    FileCaseSensitiveByNameInfo,
    FileStatBasicByNameInfo,
    MaximumFileInfoByNameClass
} FILE_INFO_BY_NAME_CLASS, *PFILE_INFO_BY_NAME_CLASS;

typedef struct _FILE_ID_128
{
    BYTE Identifier[16];
} FILE_ID_128, *PFILE_ID_128;

// Times are FILETIME values (100 ns since 1601) as LARGE_INTEGERs; FileId and VolumeSerialNumber hold what
// GetFileInformationByHandle answers as the file index and the volume serial number of the same file.
typedef struct _FILE_STAT_BASIC_INFORMATION
{
    LARGE_INTEGER FileId;
    LARGE_INTEGER CreationTime;
    LARGE_INTEGER LastAccessTime;
    LARGE_INTEGER LastWriteTime;
    LARGE_INTEGER ChangeTime;
    LARGE_INTEGER AllocationSize;
    LARGE_INTEGER EndOfFile;
    ULONG FileAttributes;
    ULONG ReparseTag;
    ULONG NumberOfLinks;
    ULONG DeviceType;
    ULONG DeviceCharacteristics;
    ULONG Reserved;
    LARGE_INTEGER VolumeSerialNumber;
    FILE_ID_128 FileId128;
} FILE_STAT_BASIC_INFORMATION, *PFILE_STAT_BASIC_INFORMATION;

typedef struct _STARTUPINFOA
{
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
} STARTUPINFOA, *LPSTARTUPINFOA;
typedef STARTUPINFOA STARTUPINFO;
typedef LPSTARTUPINFOA LPSTARTUPINFO;

typedef struct _PROCESS_INFORMATION
{
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
} PROCESS_INFORMATION, *PPROCESS_INFORMATION, *LPPROCESS_INFORMATION;

typedef struct _WIN32_FIND_DATAA
{
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
} WIN32_FIND_DATAA, *PWIN32_FIND_DATAA, *LPWIN32_FIND_DATAA;
typedef WIN32_FIND_DATAA WIN32_FIND_DATA;
typedef LPWIN32_FIND_DATAA LPWIN32_FIND_DATA;

typedef struct _SYSTEMTIME
{
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
} SYSTEMTIME, *PSYSTEMTIME, *LPSYSTEMTIME;

typedef DWORD(WINAPI* PTHREAD_START_ROUTINE)(LPVOID lpThreadParameter);
typedef PTHREAD_START_ROUTINE LPTHREAD_START_ROUTINE;

extern "C"
{

    // Last error (per thread).
    DWORD WINAPI GetLastError(void);
    void WINAPI SetLastError(DWORD dwErrCode);

    // Handles.
    BOOL WINAPI CloseHandle(HANDLE hObject);
    BOOL WINAPI DuplicateHandle(HANDLE hSourceProcessHandle, HANDLE hSourceHandle, HANDLE hTargetProcessHandle,
                                LPHANDLE lpTargetHandle, DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwOptions);
#define DUPLICATE_CLOSE_SOURCE 0x00000001
#define DUPLICATE_SAME_ACCESS 0x00000002

    // Files. Sharing modes are accepted and not enforced. Overlapped (asynchronous) I/O is not offered: ReadFile with
    // an OVERLAPPED reads synchronously at the offset it gives, without moving the file pointer, so several threads
    // may read one handle at once; WriteFile takes no OVERLAPPED.
    HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                              LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                              DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
    BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                         LPOVERLAPPED lpOverlapped);
    BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
                          LPOVERLAPPED lpOverlapped);
    DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod);
    BOOL WINAPI SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                                 DWORD dwMoveMethod);
    BOOL WINAPI SetEndOfFile(HANDLE hFile);
    DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh);
    BOOL WINAPI GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize);
    BOOL WINAPI FlushFileBuffers(HANDLE hFile);
    BOOL WINAPI GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                            LPFILETIME lpLastWriteTime);
    // Volume serial number and file index identify the file (the same pair for every name and handle of it);
    // anything but a regular file or a folder reads FILE_ATTRIBUTE_DEVICE.
    BOOL WINAPI GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION lpFileInformation);
    // The same facts of the file a name leads to, without opening it (one status call once the name is
    // resolved): a cheap check that a file opened earlier is still the one at that name. FileStatBasicByNameInfo
    // only (ERROR_INVALID_PARAMETER otherwise, or for a buffer that is too small).
    BOOL WINAPI GetFileInformationByName(PCWSTR FileName, FILE_INFO_BY_NAME_CLASS FileInformationClass,
                                         PVOID FileInfoBuffer, ULONG FileInfoBufferSize);
    BOOL WINAPI CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
    BOOL WINAPI RemoveDirectoryA(LPCSTR lpPathName);
    DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName);
    BOOL WINAPI SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes);
    BOOL WINAPI DeleteFileA(LPCSTR lpFileName);
    BOOL WINAPI MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName);
    // MOVEFILE_WRITE_THROUGH returns once the move is on disk (the folders are flushed).
    BOOL WINAPI MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags);
    // Replaces a file with another in one step; the replacement takes the replaced file's attributes and access
    // rights and the change is on disk when the call returns. Backups and the exclude/reserved arguments are not
    // offered (lpBackupFileName and the reserved pointers must be NULL).
    BOOL WINAPI ReplaceFileA(LPCSTR lpReplacedFileName, LPCSTR lpReplacementFileName, LPCSTR lpBackupFileName,
                             DWORD dwReplaceFlags, LPVOID lpExclude, LPVOID lpReserved);
    BOOL WINAPI CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists);
    HANDLE WINAPI FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData);
    BOOL WINAPI FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData);
    BOOL WINAPI FindClose(HANDLE hFindFile);
    // The existing spelling of a path: each folder and name as it is on disk, whatever the letter case written, with
    // '\' separators. The file must exist (0 with ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND otherwise). Returns
    // the length without terminator when it fits, else the size needed including the terminator.
    DWORD WINAPI GetLongPathNameA(LPCSTR lpszShortPath, LPSTR lpszLongPath, DWORD cchBuffer);
    DWORD WINAPI GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);
    BOOL WINAPI SetCurrentDirectoryA(LPCSTR lpPathName);
    DWORD WINAPI GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer);

    // Module. hModule must be NULL (the program itself).
    DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
    HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName);

    // Profile (INI) files. A file name without a folder is looked up in the current directory (the platform uses
    // its Windows folder, which does not exist here).
    DWORD WINAPI GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                                          DWORD nSize, LPCSTR lpFileName);
    UINT WINAPI GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName);
    BOOL WINAPI WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName);
    DWORD WINAPI GetPrivateProfileSectionA(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName);
    DWORD WINAPI GetPrivateProfileSectionNamesA(LPSTR lpszReturnBuffer, DWORD nSize, LPCSTR lpFileName);

    // Threads.
    HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                               LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter, DWORD dwCreationFlags,
                               LPDWORD lpThreadId);
    DWORD WINAPI ResumeThread(HANDLE hThread);
    // Counts only: a thread that has already started is not stopped; a suspended thread does not start until its
    // count is back at zero.
    DWORD WINAPI SuspendThread(HANDLE hThread);
    BOOL WINAPI GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);
    BOOL WINAPI SetThreadPriority(HANDLE hThread, int nPriority);
    int WINAPI GetThreadPriority(HANDLE hThread);
    DWORD_PTR WINAPI SetThreadAffinityMask(HANDLE hThread, DWORD_PTR dwThreadAffinityMask);
    DWORD WINAPI GetThreadId(HANDLE Thread);
    DWORD WINAPI GetCurrentThreadId(void);
    HANDLE WINAPI GetCurrentThread(void);
    DWORD WINAPI GetCurrentProcessId(void);
    HANDLE WINAPI GetCurrentProcess(void);
    // Starts a program, never through a shell. The command line is split into arguments by the platform's rules
    // (blanks separate, double quotes group, backslashes escape only before a quote). The program is
    // lpApplicationName when given, else the first argument, looked up in the search path when it names no folder.
    // The child shares the caller's standard streams and environment; other handles are not inherited, and
    // environment blocks and start-up handles are not offered (NULL). hThread comes back NULL (there is no separate
    // thread object); the caller closes hProcess.
    BOOL WINAPI CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES lpProcessAttributes,
                               LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles, DWORD dwCreationFlags,
                               LPVOID lpEnvironment, LPCSTR lpCurrentDirectory, LPSTARTUPINFOA lpStartupInfo,
                               LPPROCESS_INFORMATION lpProcessInformation);
    // Sets a variable of the program's environment, which the programs it starts inherit; a NULL value removes it.
    BOOL WINAPI SetEnvironmentVariableA(LPCSTR lpName, LPCSTR lpValue);
    // Process handles come from CreateProcessA and the layers that start programs (ShellExecuteExA). The exit code
    // reads STILL_ACTIVE while the process runs; a process handle is signalled for the waits once it has ended.
    BOOL WINAPI GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);
    void WINAPI Sleep(DWORD dwMilliseconds);
    BOOL WINAPI SwitchToThread(void);

    // Waits, events, semaphores, mutexes. Named objects are shared within the process by name and made visible to
    // other processes of the same user through a lock file (see CreateMutexA).
    DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
    DWORD WINAPI WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds);
    HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState,
                               LPCSTR lpName);
    BOOL WINAPI SetEvent(HANDLE hEvent);
    BOOL WINAPI ResetEvent(HANDLE hEvent);
    HANDLE WINAPI CreateSemaphoreA(LPSECURITY_ATTRIBUTES lpSemaphoreAttributes, LONG lInitialCount, LONG lMaximumCount,
                                   LPCSTR lpName);
    BOOL WINAPI ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount);
    // A named mutex is also a single-instance lock between processes: the first creator holds a lock file under the
    // run-time folder; a later create of the same name, in this or another process, succeeds and sets
    // ERROR_ALREADY_EXISTS. Ownership and waits act within the process only.
    HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCSTR lpName);
    BOOL WINAPI ReleaseMutex(HANDLE hMutex);

    // Time. GetTickCount counts milliseconds of the monotonic clock and wraps after 49.7 days as on the platform;
    // the performance counter ticks at 10 MHz.
    DWORD WINAPI GetTickCount(void);
    ULONGLONG WINAPI GetTickCount64(void);
    BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount);
    BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency);
    void WINAPI GetLocalTime(LPSYSTEMTIME lpSystemTime);
    void WINAPI GetSystemTime(LPSYSTEMTIME lpSystemTime);
    void WINAPI GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime);

    // Debug output (text in the process code page): goes to the hook installed with
    // detail::SetOutputDebugStringHook (by default to stderr, converted to UTF-8).
    void WINAPI OutputDebugStringA(LPCSTR lpOutputString);

} // extern "C"

// Interlocked operations on 32-bit values: full barriers, as on the platform.
inline LONG InterlockedIncrement(LONG volatile* Addend)
{
    return __atomic_add_fetch(Addend, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedDecrement(LONG volatile* Addend)
{
    return __atomic_sub_fetch(Addend, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchange(LONG volatile* Target, LONG Value)
{
    return __atomic_exchange_n(Target, Value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchangeAdd(LONG volatile* Addend, LONG Value)
{
    return __atomic_fetch_add(Addend, Value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedCompareExchange(LONG volatile* Destination, LONG Exchange, LONG Comparand)
{
    __atomic_compare_exchange_n(Destination, &Comparand, Exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return Comparand;
}
inline PVOID InterlockedExchangePointer(PVOID volatile* Target, PVOID Value)
{
    return __atomic_exchange_n(Target, Value, __ATOMIC_SEQ_CST);
}
inline PVOID InterlockedCompareExchangePointer(PVOID volatile* Destination, PVOID Exchange, PVOID Comparand)
{
    __atomic_compare_exchange_n(Destination, &Comparand, Exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return Comparand;
}

// The program is an ANSI program: the generic names are the A functions, as references rather than macros, so a
// member of the program's own classes with the same name (a class's GetClassName, say) stays what it is.
inline constexpr auto& CreateFile = CreateFileA;
inline constexpr auto& CreateDirectory = CreateDirectoryA;
inline constexpr auto& RemoveDirectory = RemoveDirectoryA;
inline constexpr auto& GetFileAttributes = GetFileAttributesA;
inline constexpr auto& SetFileAttributes = SetFileAttributesA;
inline constexpr auto& DeleteFile = DeleteFileA;
inline constexpr auto& MoveFile = MoveFileA;
inline constexpr auto& MoveFileEx = MoveFileExA;
inline constexpr auto& ReplaceFile = ReplaceFileA;
inline constexpr auto& CreateProcess = CreateProcessA;
inline constexpr auto& SetEnvironmentVariable = SetEnvironmentVariableA;
inline constexpr auto& CopyFile = CopyFileA;
inline constexpr auto& FindFirstFile = FindFirstFileA;
inline constexpr auto& FindNextFile = FindNextFileA;
inline constexpr auto& GetCurrentDirectory = GetCurrentDirectoryA;
inline constexpr auto& SetCurrentDirectory = SetCurrentDirectoryA;
inline constexpr auto& GetTempPath = GetTempPathA;
inline constexpr auto& GetModuleFileName = GetModuleFileNameA;
inline constexpr auto& GetModuleHandle = GetModuleHandleA;
inline constexpr auto& GetPrivateProfileString = GetPrivateProfileStringA;
inline constexpr auto& GetPrivateProfileInt = GetPrivateProfileIntA;
inline constexpr auto& WritePrivateProfileString = WritePrivateProfileStringA;
inline constexpr auto& GetPrivateProfileSection = GetPrivateProfileSectionA;
inline constexpr auto& GetPrivateProfileSectionNames = GetPrivateProfileSectionNamesA;
inline constexpr auto& CreateEvent = CreateEventA;
inline constexpr auto& CreateSemaphore = CreateSemaphoreA;
inline constexpr auto& CreateMutex = CreateMutexA;
inline constexpr auto& OutputDebugString = OutputDebugStringA;
