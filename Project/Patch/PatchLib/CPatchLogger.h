// CPatchLogger: the launcher's and the updater's log. Each line goes to the display callback (the dialog's status
// lines; not for LOG_TEST) and, once file logging is on, to the daily file "LogFile(<y>.<m>.<d>).txt" in the
// program's "LogFile" folder, opened and closed for every line.
// One instance per program, created on first use. Threads: any thread may log; the callback runs on the logging
// thread; file lines of two threads do not overlap.
// Failure: a line that cannot be written to the file is lost silently.
#pragma once

#include <atomic>
#include <string>

#include <winbase.h>

enum PatchLogLevel
{
    LOG_ERORR = 0,
    LOG_LOGIN = 1,
    LOG_LOGOUT = 2,
    LOG_WORK = 3,
    LOG_FILEDELETE = 4,
    LOG_PATCH = 5,
    LOG_DOWNLOAD = 6,
    LOG_UPLOAD = 7,
    LOG_TEST = 8
};

typedef void (*PatchLogCallback)(const char* pcLine);
typedef void (*PatchLogClock)(SYSTEMTIME* pkLocalTime);

class CPatchLogger
{
public:
    static CPatchLogger& GetInstance();

    // The level's name as written into every line ("LOG_ERORR" ... "LOG_TEST"); "" for an unknown level.
    static const char* GetLevelName(int iLevel);

    void SetFileLogging(bool bOn) { m_bFileLogging = bOn; }
    bool IsFileLogging() const { return m_bFileLogging; }
    // Set and cleared (null) by the window that shows the lines.
    void SetDisplayCallback(PatchLogCallback pfnCallback) { m_pfnDisplay = pfnCallback; }

    // The line "<level name> : <text>" to the callback; to the file with the local date and time.
    void Log(int iLevel, const std::string& kText);

    // The folder of the daily files: the program's folder + "LogFile" unless set here (tests, tools; "" restores).
    void SetLogFolder(const std::string& kFolder) { m_kLogFolder = kFolder; }
    std::string GetLogFolder() const;
    // The daily file of a local date.
    std::string GetLogFilePath(const SYSTEMTIME& kLocalTime) const;
    // Replaces the local clock (tests; null restores GetLocalTime).
    void SetClock(PatchLogClock pfnClock) { m_pfnClock = pfnClock; }

private:
    CPatchLogger() = default;
    void WriteFileLine(int iLevel, const std::string& kText);

    // Set by one thread while another logs (the patch thread and the window's): atomic.
    std::atomic<PatchLogCallback> m_pfnDisplay{nullptr};
    std::atomic<bool> m_bFileLogging{false};
    PatchLogClock m_pfnClock = nullptr;
    std::string m_kLogFolder;
};
