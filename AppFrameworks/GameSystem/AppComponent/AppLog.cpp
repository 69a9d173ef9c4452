/*
 * Writes the client's text logs along separate paths. Exception entries are formatted on the stack
 * and appended directly, while debug lines are queued to a writer thread that is started by the
 * first line. Once its file is open, that writer is published through an atomic pointer for
 * FlushLog and registered with the crash reporter, so queued lines survive a fault. UI errors go
 * through a log file object of their own, and the remaining functions append to or delete files by
 * name.
 */
#include "AppLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "AppLog.inl"
#include "CAppLogFile.h"
#include "CAppLogWriter.h"
#include "Win32Detail.h"
#include "win32crt.h"

namespace
{
AppLocalTimeSource s_pfnTimeSource = nullptr;

struct ExceptCodeName
{
    DWORD uiCode;
    const char* pcName;
};

// A code not listed here, such as EXCEPTION_STACK_OVERFLOW, is logged with the fallback text; its
// number still appears in the entry.
const ExceptCodeName s_akExceptCodeNames[] = {
    {EXCEPTION_DATATYPE_MISALIGNMENT, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {EXCEPTION_BREAKPOINT, "EXCEPTION_BREAKPOINT"},
    {EXCEPTION_SINGLE_STEP, "EXCEPTION_SINGLE_STEP"},
    {EXCEPTION_ACCESS_VIOLATION, "EXCEPTION_ACCESS_VIOLATION"},
    {EXCEPTION_NONCONTINUABLE_EXCEPTION, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {EXCEPTION_ARRAY_BOUNDS_EXCEEDED, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {EXCEPTION_FLT_DENORMAL_OPERAND, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {EXCEPTION_FLT_DIVIDE_BY_ZERO, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {EXCEPTION_FLT_INEXACT_RESULT, "EXCEPTION_FLT_INEXACT_RESULT"},
    {EXCEPTION_FLT_INVALID_OPERATION, "EXCEPTION_FLT_INVALID_OPERATION"},
    {EXCEPTION_FLT_OVERFLOW, "EXCEPTION_FLT_OVERFLOW"},
    {EXCEPTION_FLT_STACK_CHECK, "EXCEPTION_FLT_STACK_CHECK"},
    {EXCEPTION_FLT_UNDERFLOW, "EXCEPTION_FLT_UNDERFLOW"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {EXCEPTION_INT_OVERFLOW, "EXCEPTION_INT_OVERFLOW"},
    {EXCEPTION_PRIV_INSTRUCTION, "EXCEPTION_PRIV_INSTRUCTION"},
};

// Appends formatted text; bSignalSafe writes with open/write/close only (the exception log, which may run right
// after a fault that left C library locks taken).
void AppendFormatV(const char* pcPath, bool bSignalSafe, const char* pcFormat, va_list kArgs)
{
    if (!pcPath || !pcFormat)
        return;
    char acText[8000];
    const int iLength = vsnprintf(acText, sizeof(acText), pcFormat, kArgs);
    if (iLength < 0)
        return;
    // vsnprintf returns the length the whole text would have had, not what it stored. A text of
    // 9,000 characters is therefore written as the 7,999 that fit before the terminator.
    const size_t stLength =
        static_cast<size_t>(iLength) < sizeof(acText) ? static_cast<size_t>(iLength) : sizeof(acText) - 1;
    if (bSignalSafe)
        AppendToFileSignalSafe(pcPath, acText, stLength);
    else
        AppendTextToFile(pcPath, acText);
}

// Declared apart from the definition because GCC does not accept the trailing format attribute on
// a function definition. The attribute makes the compiler check the arguments against the format.
void AppendFormatSignalSafe(const char* pcPath, const char* pcFormat, ...) __attribute__((format(printf, 2, 3)));
void AppendFormatSignalSafe(const char* pcPath, const char* pcFormat, ...)
{
    va_list kArgs;
    va_start(kArgs, pcFormat);
    AppendFormatV(pcPath, true, pcFormat, kArgs);
    va_end(kArgs);
}
} // namespace

void SetExceptLogTimeSource(AppLocalTimeSource pfnSource)
{
    s_pfnTimeSource = pfnSource;
}

const char* GetExceptCodeName(DWORD uiCode)
{
    for (const ExceptCodeName& kEntry : s_akExceptCodeNames)
        if (kEntry.uiCode == uiCode)
            return kEntry.pcName;
    return "NO EXCEPT CODE";
}

// Only the first dot splits the name: "Log.old.txt" becomes "Log_<yyyymmdd>.old.txt". A name
// without a dot still gets the final dot, with nothing after it, and a null name is treated as
// empty.
void MakeDatedLogFileName(char* pcOut, size_t stOutSize, const char* pcLogFileName, const SYSTEMTIME& kTime)
{
    if (!pcOut || stOutSize == 0)
        return;
    const char* pcName = pcLogFileName ? pcLogFileName : "";
    const char* pcDot = strchr(pcName, '.');
    char acBase[260];
    const size_t stBase = pcDot ? static_cast<size_t>(pcDot - pcName) : strlen(pcName);
    // A base longer than 259 characters is cut to leave room for the terminator.
    const size_t stCopy = stBase < sizeof(acBase) - 1 ? stBase : sizeof(acBase) - 1;
    memcpy(acBase, pcName, stCopy);
    acBase[stCopy] = '\0';
    snprintf(pcOut, stOutSize, "%s_%4d%02d%02d.%s", acBase, kTime.wYear, kTime.wMonth, kTime.wDay,
             pcDot ? pcDot + 1 : "");
}

LONG WriteExceptLog(const char* pcLogFileName, const char* pcSourceFile, int32_t iLine, PEXCEPTION_POINTERS pkPointers,
                    const char* pcFunction)
{
    SYSTEMTIME kTime{};
    if (s_pfnTimeSource)
        s_pfnTimeSource(&kTime);
    else
        GetLocalTime(&kTime);

    // Missing exception pointers are replaced by a zeroed record, so the entry is still written,
    // with address 0, code 0 and "NO EXCEPT CODE".
    EXCEPTION_RECORD kEmpty{};
    const EXCEPTION_RECORD& kRecord = pkPointers && pkPointers->ExceptionRecord ? *pkPointers->ExceptionRecord : kEmpty;

    char acFileName[300];
    MakeDatedLogFileName(acFileName, sizeof(acFileName), pcLogFileName, kTime);

    // Addresses and information words are pointer-sized here: at least 8 digits, more when the value needs them.
    const ULONG_PTR* puiWords = kRecord.ExceptionInformation;
    // All fifteen information words are printed whatever the record's parameter count says, which
    // keeps the layout of every entry the same. The casts to unsigned long long match the %llx
    // conversions.
    AppendFormatSignalSafe(
        acFileName,
        "%4d.%02d.%02d %02d:%02d:%02d\t%s\n\tFile : %s(%d)\n\tAddress : 0x%08llx\n\tExceptCode : 0x%08x [ %s ]\n"
        "\tInformation : %08llx %08llx %08llx %08llx %08llx %08llx %08llx %08llx %08llx %08llx %08llx %08llx "
        "%08llx %08llx %08llx\n",
        kTime.wYear, kTime.wMonth, kTime.wDay, kTime.wHour, kTime.wMinute, kTime.wSecond, pcFunction ? pcFunction : "",
        pcSourceFile ? pcSourceFile : "", static_cast<int>(iLine),
        static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(kRecord.ExceptionAddress)),
        static_cast<unsigned>(kRecord.ExceptionCode), GetExceptCodeName(kRecord.ExceptionCode),
        static_cast<unsigned long long>(puiWords[0]), static_cast<unsigned long long>(puiWords[1]),
        static_cast<unsigned long long>(puiWords[2]), static_cast<unsigned long long>(puiWords[3]),
        static_cast<unsigned long long>(puiWords[4]), static_cast<unsigned long long>(puiWords[5]),
        static_cast<unsigned long long>(puiWords[6]), static_cast<unsigned long long>(puiWords[7]),
        static_cast<unsigned long long>(puiWords[8]), static_cast<unsigned long long>(puiWords[9]),
        static_cast<unsigned long long>(puiWords[10]), static_cast<unsigned long long>(puiWords[11]),
        static_cast<unsigned long long>(puiWords[12]), static_cast<unsigned long long>(puiWords[13]),
        static_cast<unsigned long long>(puiWords[14]));
    return EXCEPTION_EXECUTE_HANDLER;
}

void AppendFormatToFile(const char* pcPath, const char* pcFormat, ...)
{
    va_list kArgs;
    va_start(kArgs, pcFormat);
    AppendFormatV(pcPath, false, pcFormat, kArgs);
    va_end(kArgs);
}

void AppendTextToFile(const char* pcPath, const char* pcText)
{
    if (!pcPath || !pcText)
        return;
    // _SH_DENYNO lets other handles read or write the file while it is open here. Closing it after
    // each text hands the buffered output to the system before the call returns.
    FILE* pkFile = _fsopen(pcPath, "a", _SH_DENYNO);
    if (!pkFile)
        return;
    fputs(pcText, pkFile);
    fclose(pkFile);
}

// Read by WriteLogLiteral on the main thread and by FlushLog from any thread.
std::atomic<CAppLogWriter*> detail::g_pkDebugLogWriter{nullptr};

namespace
{
// The debug log: its lines go to the file through a writer thread, so that logging costs a copy on hot paths.
// A fault that ends the process writes what is still queued first.
struct DebugLog
{
    ~DebugLog()
    {
        // Both routes to the writer are withdrawn in the destructor body, which runs before
        // m_kWriter is destroyed; otherwise a crash or a FlushLog call could reach a dead writer.
        CrashReportSetLastWords(nullptr, nullptr);
        detail::g_pkDebugLogWriter.store(nullptr);
    }
    CAppLogWriter m_kWriter;
    bool m_bOpened = false;
};

// Fits WriteQueuedForCrash to the callback type of CrashReportSetLastWords; the pointer must be
// the CAppLogWriter registered with it.
void DebugLogLastWords(void* pvWriter)
{
    static_cast<CAppLogWriter*>(pvWriter)->WriteQueuedForCrash();
}

// Opened once per run: the older file deleted, the folder made, the file kept open by the writer.
__attribute__((noinline)) void OpenDebugLog(DebugLog& kLog)
{
    // Set before the attempt, so a file that cannot be opened is not tried again with every line.
    kLog.m_bOpened = true;
    CAppLogFile kFile;
    kFile.Open("Logs", "Log.txt");
    if (!kLog.m_kWriter.Open(kFile.GetFullPath()))
        return;
    // Reached only after a successful open. If the open failed, the shared pointer stays null and
    // FlushLog returns at once.
    CrashReportSetLastWords(&DebugLogLastWords, &kLog.m_kWriter);
    detail::g_pkDebugLogWriter.store(&kLog.m_kWriter);
}
} // namespace

void WriteLogLine(const char* pcText, size_t stLength)
{
    // Built by the first logged line and destroyed at normal program exit, which is when the
    // destructor withdraws the writer.
    static DebugLog s_kLog;
    if (!s_kLog.m_bOpened)
        OpenDebugLog(s_kLog);
    // Lines are cut where the log file's formatting buffer ends.
    constexpr size_t LINE_LIMIT = CAppLogFile::LINE_SIZE - 1;
    s_kLog.m_kWriter.WriteLine(pcText, stLength < LINE_LIMIT ? stLength : LINE_LIMIT);
}

void FlushLog()
{
    // The pointer is loaded once, so the null test and the call use the same value. Before the
    // first line is logged there is no writer and nothing to wait for.
    if (CAppLogWriter* pkWriter = detail::g_pkDebugLogWriter.load())
        pkWriter->Flush();
}

void WriteUIErrorLog(const char* pcFormat, ...)
{
    static CAppLogFile s_kLog;
    if (!pcFormat)
        return;
    // Unlike the debug log, a failed open is tried again on the next call.
    if (!s_kLog.IsOpen())
        s_kLog.Open("Logs", "UIError.txt");
    char acLine[1024];
    va_list kArgs;
    va_start(kArgs, pcFormat);
    vsnprintf(acLine, sizeof(acLine), pcFormat, kArgs);
    va_end(kArgs);
    // The finished line is passed as an argument, not as the format, because it may contain
    // percent signs that would be read as conversions. It was already cut to 1,023 characters by
    // the buffer above.
    s_kLog.Write("%s", acLine);
}

void ResetLogFile(const char* pcFileName)
{
    static char s_acFolder[1100] = "";
    // The empty folder text doubles as the "not made yet" mark, so the path is worked out once per
    // run. For "C:\Game\Client.exe" the drive "C:" and directory "\Game\" give "C:\Game\LogFile".
    if (!s_acFolder[0])
    {
        char acModule[1024] = "";
        GetModuleFileNameA(nullptr, acModule, sizeof(acModule));
        char acDrive[8] = "";
        char acDir[1024] = "";
        _splitpath(acModule, acDrive, acDir, nullptr, nullptr);
        snprintf(s_acFolder, sizeof(s_acFolder), "%s%sLogFile", acDrive, acDir);
        CreateDirectoryA(s_acFolder, nullptr);
    }
    // Checked after the folder step, so a null name still makes the folder.
    if (!pcFileName)
        return;
    char acPath[1400];
    const int iLength = snprintf(acPath, sizeof(acPath), "%s\\%s", s_acFolder, pcFileName);
    // A path that did not fit is skipped, since its cut form could name a different file. A file
    // that does not exist needs no handling, as the result of the delete is ignored.
    if (iLength > 0 && static_cast<size_t>(iLength) < sizeof(acPath))
        DeleteFileA(acPath);
}
