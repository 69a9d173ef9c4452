/*
 * Appends formatted lines to a text file that is opened and closed again for each line, and moves
 * on to a numbered name once the file has grown too large. Open or Reopen must come before Write,
 * since they set the name and the flags that Write tests; Close only clears a flag. The name,
 * counters and flags are shared under one lock, and the two name helpers rely on their caller
 * holding it.
 */
#include "CNetLogFile.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

CNetLogFile::CNetLogFile()
    : m_szFileName{}, m_dwLineCounter(0), m_dwEnabled(0), m_byLineNumbers(1), m_byDateTime(0), m_byFlag(0),
      m_nRotation(0), m_byOpen(0)
{
    InitializeCriticalSection(&m_kLock);
}

CNetLogFile::~CNetLogFile()
{
    DeleteCriticalSection(&m_kLock);
}

// A null name becomes an empty one, and a long name is cut to 127 characters. Without a backslash
// the whole name is cleaned, so "C:/a.log" becomes "C__a.log".
void CNetLogFile::StoreName(const char* name)
{
    std::snprintf(m_szFileName, sizeof m_szFileName, "%s", name ? name : "");
    char* part = std::strrchr(m_szFileName, '\\');
    for (char* p = part ? part + 1 : m_szFileName; *p; ++p)
    {
        if (*p == '/' || *p == ':')
            *p = '_';
    }
}

void CNetLogFile::Open(const char* name, DWORD enabled, BYTE flagValue, BYTE dateTime, BYTE lineNumbers)
{
    EnterCriticalSection(&m_kLock);
    StoreName(name);
    DeleteFileA(m_szFileName);
    m_dwEnabled = enabled;
    m_byFlag = flagValue;
    m_byDateTime = dateTime;
    m_byLineNumbers = lineNumbers;
    m_dwLineCounter = 0;
    m_nRotation = 0;
    m_byOpen = 1;
    LeaveCriticalSection(&m_kLock);
}

void CNetLogFile::Reopen(const char* name, DWORD enabled, BYTE flagValue, BYTE dateTime, BYTE lineNumbers)
{
    EnterCriticalSection(&m_kLock);
    StoreName(name);
    m_dwEnabled = enabled;
    m_byFlag = flagValue;
    m_byDateTime = dateTime;
    m_byLineNumbers = lineNumbers;
    m_dwLineCounter = 0;
    m_byOpen = 1;
    LeaveCriticalSection(&m_kLock);
}

void CNetLogFile::Close()
{
    EnterCriticalSection(&m_kLock);
    m_byOpen = 0;
    LeaveCriticalSection(&m_kLock);
}

// The first rotation puts "(0)" before the extension; each later one replaces the number in parentheses
// before the last '.' by the next one. A name without '.' stays as it is.
void CNetLogFile::RotateName()
{
    char* dot = std::strrchr(m_szFileName, '.');
    if (dot)
    {
        // Copied first, because the new text is written over the place where the extension stands:
        // "net.log" becomes "net(0).log", then "net(1).log".
        char extension[128];
        std::snprintf(extension, sizeof extension, "%s", dot);
        char* cut = dot;
        if (m_nRotation > 0)
        {
            // After Reopen the name may carry no number although the count is above 0. No "(" is
            // found then, the cut stays at the dot, and "net.log" with a count of 3 becomes
            // "net(3).log".
            char* open = dot;
            while (open > m_szFileName && *(open - 1) != '(')
                --open;
            int number = 0;
            if (open > m_szFileName && std::sscanf(open - 1, "(%d).", &number) == 1)
                cut = open - 1;
        }
        const size_t prefix = static_cast<size_t>(cut - m_szFileName);
        std::snprintf(cut, sizeof m_szFileName - prefix, "(%d)%s", m_nRotation, extension);
    }
    ++m_nRotation;
}

void CNetLogFile::Write(const char* format, ...)
{
    EnterCriticalSection(&m_kLock);
    if (!m_byOpen || !m_dwEnabled)
    {
        LeaveCriticalSection(&m_kLock);
        return;
    }
    char message[1280];
    va_list args;
    va_start(args, format);
    _vsnprintf(message, sizeof message, format, args);
    va_end(args);
    // This also ends the text when _vsnprintf filled the whole buffer and wrote no terminator.
    message[1023] = '\0'; // longer messages are cut when the line is formed

    char date[32] = "";
    char time[32] = "";
    if (m_byDateTime)
    {
        SYSTEMTIME t{};
        GetLocalTime(&t);
        std::snprintf(date, sizeof date, "%02u/%02u/%02u", t.wMonth, t.wDay, t.wYear % 100);
        std::snprintf(time, sizeof time, "%02u:%02u:%02u", t.wHour, t.wMinute, t.wSecond);
    }
    char line[1400];
    int length = 0;
    if (m_byLineNumbers && m_byDateTime)
        length = std::snprintf(line, sizeof line, "%u %s %s : %s\r\n", m_dwLineCounter++, date, time, message);
    else if (m_byLineNumbers)
        length = std::snprintf(line, sizeof line, "%u : %s\r\n", m_dwLineCounter++, message);
    else if (m_byDateTime)
        length = std::snprintf(line, sizeof line, "%s %s %s\r\n", date, time, message);
    else
        length = std::snprintf(line, sizeof line, "%s\r\n", message);
    // snprintf returns the length the full line would have had, which can be more than the buffer
    // holds.
    if (length > static_cast<int>(sizeof line) - 1)
        length = sizeof line - 1;

    HANDLE file = CreateFileA(m_szFileName, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
    {
        // Taken before the append, so a line that brings the file from 999,990 to 1,000,040 bytes
        // does not rotate yet; the next line still lands here and then changes the name.
        const DWORD sizeBefore = GetFileSize(file, nullptr);
        SetFilePointer(file, 0, nullptr, FILE_END);
        DWORD written = 0;
        WriteFile(file, line, static_cast<DWORD>(length), &written, nullptr);
        CloseHandle(file);
        if (sizeBefore != INVALID_FILE_SIZE && sizeBefore > kRotateSize)
            RotateName();
    }
    LeaveCriticalSection(&m_kLock);
}
