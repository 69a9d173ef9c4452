/*
 * Appends one time-stamped record to a text file named after the local day, opening and closing
 * the file on each call.
 */
#include "NetExceptLog.h"

#include <windows.h>

#include <cstdio>
#include <mutex>

namespace
{
std::mutex g_exceptLogLock;
}

void NetWriteExceptLog(const char* functionText, const char* sourceFile, int line)
{
    SYSTEMTIME t{};
    GetLocalTime(&t);
    char name[64];
    std::snprintf(name, sizeof name, "Except_%04u%02u%02u.txt", t.wYear, t.wMonth, t.wDay);
    char record[1024];
    const int length = std::snprintf(record, sizeof record, "%04u-%02u-%02u %02u:%02u:%02u %s\r\n  %s(%d)\r\n", t.wYear,
                                     t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, functionText ? functionText : "",
                                     sourceFile ? sourceFile : "", line);
    if (length <= 0)
        return;
    // Keeps seek and write together, so records from two threads cannot overlap.
    std::lock_guard<std::mutex> guard(g_exceptLogLock);
    HANDLE file =
        CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    // OPEN_ALWAYS starts at offset 0, so without this seek old records would be overwritten.
    SetFilePointer(file, 0, nullptr, FILE_END);
    DWORD written = 0;
    // snprintf returns the untruncated length: 1500 would mean 1023 stored characters.
    WriteFile(file, record, static_cast<DWORD>(length < static_cast<int>(sizeof record) ? length : sizeof record - 1),
              &written, nullptr);
    CloseHandle(file);
}
