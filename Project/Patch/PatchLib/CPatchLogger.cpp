/*
 * Formats log lines and hands them to a display callback and, when switched on, to a file per day.
 * Log runs on the caller's thread and makes both outputs itself; WriteFileLine takes the time once
 * and uses it for the line and for the file name, so both agree at midnight.
 */
#include "CPatchLogger.h"

#include <windows.h>

#include <cstdio>
#include <mutex>

#include "PatchPath.h"

namespace
{
std::mutex& LogFileMutex()
{
    static std::mutex s_kMutex;
    return s_kMutex;
}
} // namespace

CPatchLogger& CPatchLogger::GetInstance()
{
    static CPatchLogger s_kInstance;
    return s_kInstance;
}

const char* CPatchLogger::GetLevelName(int iLevel)
{
    static const char* const s_apcNames[] = {"LOG_ERORR", "LOG_LOGIN",    "LOG_LOGOUT", "LOG_WORK", "LOG_FILEDELETE",
                                             "LOG_PATCH", "LOG_DOWNLOAD", "LOG_UPLOAD", "LOG_TEST"};
    // The level is used as an array index, so the names must stay in the order of PatchLogLevel.
    if (iLevel < LOG_ERORR || iLevel > LOG_TEST)
        return "";
    return s_apcNames[iLevel];
}

std::string CPatchLogger::GetLogFolder() const
{
    return m_kLogFolder.empty() ? GetProgramFolder() + "LogFile" : m_kLogFolder;
}

std::string CPatchLogger::GetLogFilePath(const SYSTEMTIME& kLocalTime) const
{
    char acName[64];
    std::snprintf(acName, sizeof(acName), "\\LogFile(%d.%d.%d).txt", kLocalTime.wYear, kLocalTime.wMonth,
                  kLocalTime.wDay);
    return GetLogFolder() + acName;
}

void CPatchLogger::Log(int iLevel, const std::string& kText)
{
    // Read once into a local: another thread may clear the callback between the test and the call.
    PatchLogCallback pfnDisplay = m_pfnDisplay;
    if (pfnDisplay && iLevel != LOG_TEST)
    {
        const std::string kLine = std::string(GetLevelName(iLevel)) + " : " + kText;
        pfnDisplay(kLine.c_str());
    }
    if (m_bFileLogging)
        WriteFileLine(iLevel, kText);
}

void CPatchLogger::WriteFileLine(int iLevel, const std::string& kText)
{
    SYSTEMTIME kNow;
    if (m_pfnClock)
        m_pfnClock(&kNow);
    else
        GetLocalTime(&kNow);

    char acTime[64];
    std::snprintf(acTime, sizeof(acTime), "\t%d:h %d:m %d.%d:s\t", kNow.wHour, kNow.wMinute, kNow.wSecond,
                  kNow.wMilliseconds);
    const std::string kLine = std::string(GetLevelName(iLevel)) + acTime + "content :" + kText + "\r\n";

    // Held until the file is closed. The file is opened without write sharing, so a second
    // thread's open would fail meanwhile and its line would be lost.
    std::lock_guard<std::mutex> kLock(LogFileMutex());
    const std::string kFolder = GetLogFolder();
    if (GetFileAttributesA(kFolder.c_str()) == INVALID_FILE_ATTRIBUTES)
        CreateDirectoryA(kFolder.c_str(), nullptr);
    HANDLE hFile = CreateFileA(GetLogFilePath(kNow).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return;
    DWORD dwWritten = 0;
    // INVALID_SET_FILE_POINTER can also be the low half of a real position; only GetLastError
    // tells the two apart.
    if (SetFilePointer(hFile, 0, nullptr, FILE_END) != INVALID_SET_FILE_POINTER || GetLastError() == NO_ERROR)
        WriteFile(hFile, kLine.data(), DWORD(kLine.size()), &dwWritten, nullptr);
    CloseHandle(hFile);
}
