// win32crt.h: the platform C run-time's extra names (underscore functions, path splitting, aligned memory) and
// its rand() sequence, for the Win32 stand-in layer.
//
// Purpose: the program calls the platform C run-time's own functions next to the standard ones; they are
//          declared here with the platform's names and behaviour.
// Threads: any thread. rand()/srand() keep their state per thread, as the platform's run-time does.
// Failure: as on the platform: -1 or NULL with errno set (EINVAL, ENOMEM, ERANGE). _vsnprintf and _snprintf return
//          -1 when the text does not fit and then leave the buffer WITHOUT a terminator (exactly count bytes are
//          written); callers that need a terminated result use the engine's bounded formatter.
// rand: the library defines rand() and srand() with the platform run-time's sequence (state = state * 214013 +
//          2531011, result = (state >> 16) & 0x7FFF, initial seed 1), which take precedence over the C library's
//          in every program linked with this layer. RAND_MAX is redefined to the platform's 0x7FFF accordingly.
// Layer principles (Platform/Win32): platform names and values only; no exceptions.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "windef.h"

#undef RAND_MAX
#define RAND_MAX 0x7fff

// Compiler words of the platform's compiler that the program's code uses.
#ifndef __int64
#define __int64 long long
#endif
#ifndef __forceinline
#define __forceinline inline __attribute__((always_inline))
#endif
#ifndef _countof
#define _countof(a) (sizeof(a) / sizeof((a)[0]))
#endif

// Sharing flags of _fsopen.
#define _SH_DENYRW 0x10
#define _SH_DENYWR 0x20
#define _SH_DENYRD 0x30
#define _SH_DENYNO 0x40

#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

// Open flags of _open and the permission bits of its pmode, with the platform's values.
#define _O_RDONLY 0x0000
#define _O_WRONLY 0x0001
#define _O_RDWR 0x0002
#define _O_APPEND 0x0008
#define _O_CREAT 0x0100
#define _O_TRUNC 0x0200
#define _O_EXCL 0x0400
#define _O_TEXT 0x4000
#define _O_BINARY 0x8000
#define _S_IREAD 0x0100
#define _S_IWRITE 0x0080
// This layer's addition for _chmod: the platform starts any program file; here a program file that was copied or
// unpacked needs the execute permission, which _S_IEXEC adds.
#define _S_IEXEC 0x0040

// File type bits of _stat64::st_mode, with the platform's values.
#define _S_IFMT 0xF000
#define _S_IFDIR 0x4000
#define _S_IFCHR 0x2000
#define _S_IFREG 0x8000

// Status of an open file of the run-time. Only the members the program reads are offered.
struct _stat64
{
    unsigned short st_mode; // _S_IF* type bits
    long long st_size;      // bytes, for a regular file
};

extern "C"
{

    // Comparisons fold ASCII letters only.
    int _stricmp(const char* a, const char* b);
    int _strnicmp(const char* a, const char* b, size_t count);
    char* _strdup(const char* s);
    char* _strlwr(char* s);
    char* _strupr(char* s);
    char* _itoa(int value, char* buffer, int radix);
    char* _ltoa(long value, char* buffer, int radix);
    char* _ultoa(unsigned long value, char* buffer, int radix);
    char* _i64toa(long long value, char* buffer, int radix);
    long long _atoi64(const char* s);

    // Formatting with the platform's return values: the length when it fits (terminated; when the length equals
    // count the text fills the buffer without a terminator), -1 when it does not (count bytes written, no
    // terminator). _vscprintf returns the length a text would need.
    int _vsnprintf(char* buffer, size_t count, const char* format, va_list args) __attribute__((format(printf, 3, 0)));
    int _snprintf(char* buffer, size_t count, const char* format, ...) __attribute__((format(printf, 3, 4)));
    int _vscprintf(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
    int _scprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Splits a path into drive ("C:"), folder (with its trailing separator), file name and extension (from the last
    // '.', with the dot). Any output may be NULL; outputs are sized _MAX_DRIVE, _MAX_DIR, _MAX_FNAME, _MAX_EXT
    // and longer parts are cut to fit.
    // The local time as "hh:mm:ss" (24-hour clock) into a buffer of at least 9 bytes; returns the buffer.
    char* _strtime(char* buffer);

    void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
    void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext);

    // Aligned memory: alignment must be a power of two (else NULL with errno EINVAL). _aligned_realloc keeps the
    // contents up to the smaller size; size 0 frees and returns NULL. _aligned_free(NULL) does nothing.
    void* _aligned_malloc(size_t size, size_t alignment);
    void* _aligned_realloc(void* memblock, size_t size, size_t alignment);
    void _aligned_free(void* memblock);
    size_t _aligned_msize(void* memblock, size_t alignment, size_t offset);

    // Folders and files through the layer's path resolution. _getcwd returns '\' separators; with a NULL buffer it
    // allocates at least maxlen bytes (free with free()).
    char* _getcwd(char* buffer, int maxlen);
    int _chdir(const char* dirname);
    int _mkdir(const char* dirname);
    int _rmdir(const char* dirname);
    int _access(const char* path, int mode);
    int _unlink(const char* filename);
    // _S_IWRITE gives the owner write permission, without it the file becomes read-only; _S_IEXEC adds the
    // execute permission (without it the execute permission stays as it is). 0, or -1 with errno set.
    int _chmod(const char* filename, int pmode);
    // Opens a stream by a program path (code page, '\\' or '/', drive, names matched ignoring case where the exact
    // name is missing, as every file function of the layer): fopen()'s modes and results, NULL with errno set on
    // failure. The sharing flag is accepted and ignored: files are never locked against other openers.
    FILE* _fsopen(const char* filename, const char* mode, int shflag);
    // Low-level files of the run-time: _open takes a program path as _fsopen does and _O_* flags (text and binary
    // are the same; pmode _S_IREAD/_S_IWRITE when it creates), answering a descriptor or -1 with errno set.
    // _write writes all count bytes unless an error stops it (the count written, or -1 with errno set) and, like
    // _close, only calls the system: both may be used where a fault left locks taken, on a descriptor opened
    // before.
    int _open(const char* filename, int oflag, ...);
    int _write(int fd, const void* buffer, unsigned int count);
    int _close(int fd);
    // The descriptor of an open stream (-1 with EINVAL for NULL) and the status of an open descriptor.
    int _fileno(FILE* stream);
    int _fstat64(int fd, struct _stat64* buffer);

    // Threads of the platform's run-time: a thin shell over CreateThread; the result is the thread HANDLE (close it
    // with CloseHandle), 0 on failure.
    uintptr_t _beginthreadex(void* security, unsigned stack_size, unsigned(WINAPI* start_address)(void*), void* arglist,
                             unsigned initflag, unsigned* thrdaddr);

} // extern "C"

#define stricmp _stricmp
#define strnicmp _strnicmp
#define strcmpi _stricmp
#define _strcmpi _stricmp
