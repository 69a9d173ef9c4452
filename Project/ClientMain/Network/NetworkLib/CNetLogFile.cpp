#include "CNetLogFile.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

CNetLogFile::CNetLogFile()
    : fileName{}, lineCounter(0), isEnabled(0), withLineNumbers(1), withDateTime(0), flag(0), rotation(0), isOpen(0)
{
    InitializeCriticalSection(&lock);
}

CNetLogFile::~CNetLogFile()
{
    DeleteCriticalSection(&lock);
}

void CNetLogFile::StoreName(const char* name)
{
    std::snprintf(fileName, sizeof fileName, "%s", name ? name : "");
    char* part = std::strrchr(fileName, '\\');
    for (char* p = part ? part + 1 : fileName; *p; ++p)
    {
        if (*p == '/' || *p == ':')
            *p = '_';
    }
}

void CNetLogFile::Open(const char* name, DWORD enabled, BYTE flagValue, BYTE dateTime, BYTE lineNumbers)
{
    EnterCriticalSection(&lock);
    StoreName(name);
    DeleteFileA(fileName);
    isEnabled = enabled;
    flag = flagValue;
    withDateTime = dateTime;
    withLineNumbers = lineNumbers;
    lineCounter = 0;
    rotation = 0;
    isOpen = 1;
    LeaveCriticalSection(&lock);
}

void CNetLogFile::Reopen(const char* name, DWORD enabled, BYTE flagValue, BYTE dateTime, BYTE lineNumbers)
{
    EnterCriticalSection(&lock);
    StoreName(name);
    isEnabled = enabled;
    flag = flagValue;
    withDateTime = dateTime;
    withLineNumbers = lineNumbers;
    lineCounter = 0;
    isOpen = 1;
    LeaveCriticalSection(&lock);
}

void CNetLogFile::Close()
{
    EnterCriticalSection(&lock);
    isOpen = 0;
    LeaveCriticalSection(&lock);
}

// The first rotation puts "(0)" before the extension; each later one replaces the number in parentheses
// before the last '.' by the next one. A name without '.' stays as it is.
void CNetLogFile::RotateName()
{
    char* dot = std::strrchr(fileName, '.');
    if (dot)
    {
        char extension[128];
        std::snprintf(extension, sizeof extension, "%s", dot);
        char* cut = dot;
        if (rotation > 0)
        {
            char* open = dot;
            while (open > fileName && *(open - 1) != '(')
                --open;
            int number = 0;
            if (open > fileName && std::sscanf(open - 1, "(%d).", &number) == 1)
                cut = open - 1;
        }
        const size_t prefix = static_cast<size_t>(cut - fileName);
        std::snprintf(cut, sizeof fileName - prefix, "(%d)%s", rotation, extension);
    }
    ++rotation;
}

void CNetLogFile::Write(const char* format, ...)
{
    EnterCriticalSection(&lock);
    if (!isOpen || !isEnabled)
    {
        LeaveCriticalSection(&lock);
        return;
    }
    char message[1280];
    va_list args;
    va_start(args, format);
    _vsnprintf(message, sizeof message, format, args);
    va_end(args);
    message[1023] = '\0'; // longer messages are cut when the line is formed

    char date[32] = "";
    char time[32] = "";
    if (withDateTime)
    {
        SYSTEMTIME t{};
        GetLocalTime(&t);
        std::snprintf(date, sizeof date, "%02u/%02u/%02u", t.wMonth, t.wDay, t.wYear % 100);
        std::snprintf(time, sizeof time, "%02u:%02u:%02u", t.wHour, t.wMinute, t.wSecond);
    }
    char line[1400];
    int length = 0;
    if (withLineNumbers && withDateTime)
        length = std::snprintf(line, sizeof line, "%u %s %s : %s\r\n", lineCounter++, date, time, message);
    else if (withLineNumbers)
        length = std::snprintf(line, sizeof line, "%u : %s\r\n", lineCounter++, message);
    else if (withDateTime)
        length = std::snprintf(line, sizeof line, "%s %s %s\r\n", date, time, message);
    else
        length = std::snprintf(line, sizeof line, "%s\r\n", message);
    if (length > static_cast<int>(sizeof line) - 1)
        length = sizeof line - 1;

    HANDLE file = CreateFileA(fileName, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
    {
        const DWORD sizeBefore = GetFileSize(file, nullptr);
        SetFilePointer(file, 0, nullptr, FILE_END);
        DWORD written = 0;
        WriteFile(file, line, static_cast<DWORD>(length), &written, nullptr);
        CloseHandle(file);
        if (sizeBefore != INVALID_FILE_SIZE && sizeBefore > kRotateSize)
            RotateName();
    }
    LeaveCriticalSection(&lock);
}
