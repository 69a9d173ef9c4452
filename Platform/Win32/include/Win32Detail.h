// Win32Detail.h: the POSIX helpers beneath the Win32 stand-in layer, for other platform layers.
//
// Purpose: the Windows-shaped functions are thin shells over these helpers, so the behaviour of a path, a code
//          page or a lock is written once. Other Platform/ layers (and the engine's file layer) call them to open
//          files by Windows-style names, to convert text, and to replace the debug-output and message-box hooks.
//          Nothing in here has a platform name; code above Platform/ should not need it except for the hooks and
//          the code-page setter at start-up.
// Threads: every function may be called from any thread.
// Failure: bool or empty results, with errno-derived Win32 codes through SetLastError where noted; no exceptions.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "windef.h"

namespace detail
{

// ---- Paths ----

// Turns a path of the program (ANSI code page, '\' or '/' separators, optional drive) into the native path:
// UTF-8, '/' separators, the drive dropped, each component that does not exist with its exact name replaced by
// the existing entry of the same name ignoring ASCII case. Components that do not exist at all are kept as
// given, so the result names the file to create. Returns false (ERROR_PATH_NOT_FOUND / ERROR_INVALID_NAME set)
// for a NULL or empty path.
bool ResolvePath(const char* path, std::string& native);
// The path with only its spelling made native (code page, separators, drive), nothing looked up: what ResolvePath
// answers for a path that exists exactly as written. False for a NULL or empty path, with no error set.
bool PathAsWritten(const char* path, std::string& native);

// The native path (UTF-8, '/') as the program spells paths: ANSI code page, '\' separators.
std::string ToProgramPath(std::string_view native);

// fopen() through ResolvePath, for stdio-style file layers. Returns NULL with errno set on failure.
FILE* OpenFile(const char* path, const char* mode);

// Forgets the cached folder listings (after the program changed folders behind the layer's back).
void ClearPathCache();
// Debug read-back for tests: how many times the path layer has read a folder's listing.
size_t GetPathListingReads();

// What tells one version of a file from another: device, file number, size and last write (nanoseconds).
struct FileIdentity
{
    uint64_t m_uiDevice = 0;
    uint64_t m_uiFileNumber = 0;
    uint64_t m_uiSize = 0;
    uint64_t m_uiLastWrite = 0;
    bool operator==(const FileIdentity&) const = default;
};
// The identity of an open file handle; false for a bad handle or anything but a regular file.
bool GetFileIdentity(HANDLE file, FileIdentity& identity);
// The identity of the regular file at a native path (as ResolvePath answers it; nothing is looked up), in one
// status call: a cheap check that a file opened earlier is still the one at that path. False when missing.
bool GetFileIdentityOfPath(const char* native, FileIdentity& identity);

// Positioned reads of a file opened for reading, from any thread at once, without the handle table: the reader
// keeps the file open while it lives (closing the handle does not end it). A bad handle gives a closed reader.
class FileReader
{
public:
    FileReader() = default;
    explicit FileReader(HANDLE file);
    bool IsOpen() const { return m_spFile != nullptr; }
    // Reads exactly size bytes at an offset; false on a short read, an error or a closed reader.
    bool ReadAt(void* buffer, uint64_t size, uint64_t offset) const;

private:
    std::shared_ptr<void> m_spFile;
    int m_iDescriptor = -1;
};

// Maps an errno value to the platform's error code (ENOENT -> ERROR_FILE_NOT_FOUND, EACCES -> ERROR_ACCESS_DENIED
// ...).
DWORD ErrorFromErrno(int err);

// ---- Code pages ----

// The process ANSI code page (CP_ACP, GetACP). Default 949. Returns false for a code page the layer cannot
// convert (the setting is then unchanged).
bool SetProcessCodePage(UINT codePage);
UINT GetProcessCodePage();

// Whole-string conversions between a code page (CP_ACP allowed) and UTF-8. Invalid input is replaced (U+FFFD
// to UTF-8, '?' to the code page). Return false only for an unknown code page.
bool ToUtf8(UINT codePage, std::string_view text, std::string& utf8);
bool FromUtf8(UINT codePage, std::string_view utf8, std::string& text);

// ---- Text ----

// Registers a synthetic face for layout tests, selected by its name like any face: the cell is |height| pixels
// high (16 for 0); a printable single-byte character is a filled box half the cell wide ('W' two cells wide, for
// glyphs wider than their cell), a space an empty one, a double-byte character a filled box the cell wide, and
// control characters (NUL included) have no width.
void RegisterBoxFace(const char* faceName);

// ---- Cursors ----

// A cursor from the bytes of a ".cur" or ".ani" file (NULL when they are none), and a cursor's image read back:
// its size, hot spot and 0xAARRGGBB pixels, top row first. For tests and fuzzing.
HCURSOR LoadCursorFromMemory(const uint8_t* data, size_t size);
bool GetCursorPixels(HCURSOR cursor, int& width, int& height, POINT& hotSpot, std::vector<uint32_t>& pixels);

// ---- Named objects ----

// The per-user folder holding the lock files of named objects: $XDG_RUNTIME_DIR/taluvesta when that is set,
// else /tmp/taluvesta-<uid>. Created with mode 0700 on first use and rejected when it is not a folder owned by
// the user. Empty when no usable folder exists.
std::string RuntimeFolder();

// The lock file name for an object name: every byte outside [A-Za-z0-9-] is written as "_xx" (hex), so no
// name can reach outside the folder; very long names are shortened with a hash.
std::string LockFileNameFor(std::string_view objectName);

// ---- Registry ----

// The profile file that holds the registry (RegOpenKeyExA and friends); empty restores the default,
// "Setting\Registry.ini" in the program's folder.
void SetRegistryFile(const std::string& file);

// ---- Clocks ----

uint64_t MonotonicNanoseconds();
// The clock of QueryPerformanceCounter, GetTickCount, timeGetTime and the window messages' times and timers: the
// monotonic clock's nanoseconds, read from the processor's invariant time-stamp counter where it has one
// (CounterClock.h).
uint64_t ProgramClockNanoseconds();
// Debug read-back: whether the program clock reads the time-stamp counter (false once it fell back).
bool ProgramClockUsesCounter();
// Test seam: while set, QueryPerformanceCounter answers *value (frequency unchanged, 10,000,000 per second);
// NULL restores the clock. The pointed-to value is read at each call, so a test advances it in place.
void SetPerformanceCounterOverride(const int64_t* value);

// ---- Hooks ----

using OutputDebugStringHook = void (*)(const char* text);
using MessageBoxHook = int (*)(HWND hWnd, const char* text, const char* caption, UINT type);

// Install a replacement (NULL restores the default); return the previous hook.
OutputDebugStringHook SetOutputDebugStringHook(OutputDebugStringHook hook);
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

} // namespace detail
