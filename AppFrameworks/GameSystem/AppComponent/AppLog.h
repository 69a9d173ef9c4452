// The client's plain-text logs: the dated exception log the guards append to, text appended to files, the debug
// log "Logs\Log.txt" and the reset of the developer CSV files under "LogFile". Nothing here shows anything to
// the user and nothing reports failure except by skipping the write.
//
// Threads: WriteExceptLog from any thread (stack buffers; open, write, close per entry, no allocation);
// WriteLog and ResetLogFile from the main thread; FlushLog from any thread.
#pragma once

#include <cstdint>
#include <cstring>

#include "CrashReport.h"
#include "winbase.h"

// Appends one entry for the exception to the dated log built from pcLogFileName ("Except.txt" gives
// "Except_<yyyymmdd>.txt" in the current folder) and returns EXCEPTION_EXECUTE_HANDLER, so a guard's filter can
// return it. Never faults itself.
LONG WriteExceptLog(const char* pcLogFileName, const char* pcSourceFile, int32_t iLine, PEXCEPTION_POINTERS pkPointers,
                    const char* pcFunction);

// The name of an exception code as the log writes it ("EXCEPTION_ACCESS_VIOLATION", else "NO EXCEPT CODE").
const char* GetExceptCodeName(DWORD uiCode);

// The dated name of a log file: the name up to its first '.', '_', yyyymmdd, '.', the rest after that dot.
void MakeDatedLogFileName(char* pcOut, size_t stOutSize, const char* pcLogFileName, const SYSTEMTIME& kTime);

// Formats (at most 8,000 bytes) and appends the text to the file; an unopenable file is skipped.
void AppendFormatToFile(const char* pcPath, const char* pcFormat, ...) __attribute__((format(printf, 2, 3)));
// Appends the text to the file (text mode "a"); an unopenable file is skipped.
void AppendTextToFile(const char* pcPath, const char* pcText);

// Appends stLength bytes of text (cut at 8,191) as one line to "Logs\Log.txt" under the current folder (the file
// is new each run). The line is queued and written by the log's writer thread within about a millisecond, in
// order; a fault that ends the process writes what is queued first.
void WriteLogLine(const char* pcText, size_t stLength);
// The same for a C string (null logs an empty line); inline, so a literal's length is known where it is logged.
inline void WriteLog(const char* pcText)
{
    if (pcText)
        WriteLogLine(pcText, strlen(pcText));
    else
        WriteLogLine("", 0);
}
// Returns once every line given to WriteLog so far is in "Logs\Log.txt".
void FlushLog();

// Appends one formatted line to "Logs\UIError.txt" under the current folder (the file is new each run): the log of
// UI layout and data-binding faults.
void WriteUIErrorLog(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));

// Makes the "LogFile" folder beside the executable and deletes the named file in it.
void ResetLogFile(const char* pcFileName);

// Test seam: the clock the exception log reads the local time from (null restores GetLocalTime).
using AppLocalTimeSource = void (*)(SYSTEMTIME* pkTime);
void SetExceptLogTimeSource(AppLocalTimeSource pfnSource);

// Runs body() guarded: a fault or a C++ exception leaving it appends an exception-log entry ("Except.txt") with
// the function text, source file and line, and the call returns false at once.
template <class Body> bool AppGuardedCall(const char* pcFunction, const char* pcSourceFile, int32_t iLine, Body&& body)
{
    return CrashGuarded(body,
                        [&](PEXCEPTION_POINTERS pkPointers) -> LONG
                        { return WriteExceptLog("Except.txt", pcSourceFile, iLine, pkPointers, pcFunction); });
}
