// The debug log's hot-path form for handlers that log fixed lines per message: WriteLogLiteral copies a string
// literal straight into the log writer's ring where it is called, its length known at compile time, with no call
// unless the line wraps the ring, the ring is full or the log is not open yet. The file gets the same bytes in
// the same order as through WriteLog. Main thread only, like WriteLog.
#pragma once

#include <atomic>
#include <cstddef>

#include "AppLog.h"
#include "CAppLogFile.h"
#include "CAppLogWriter.h"
#include "win32crt.h"

// A string literal and its length, taken at compile time: a buffer or a pointer does not convert, nor a text
// with a NUL inside or one longer than a log line.
struct AppLogLiteral
{
    template <std::size_t N>
    consteval AppLogLiteral(const char (&acText)[N]) : m_pcText(acText), m_stLength(N - 1)
    {
        for (std::size_t i = 0; i + 1 < N; ++i)
            if (acText[i] == '\0')
                throw "a log literal holds no NUL";
        if (N - 1 >= CAppLogFile::LINE_SIZE)
            throw "a log literal fits one line";
    }
    const char* m_pcText;
    std::size_t m_stLength;
};

namespace detail
{
// The debug log's writer once the first line has opened its file; null before that and when it could not open.
extern std::atomic<CAppLogWriter*> g_pkDebugLogWriter;
} // namespace detail

__forceinline void WriteLogLiteral(AppLogLiteral kLine)
{
    if (CAppLogWriter* pkWriter = detail::g_pkDebugLogWriter.load(std::memory_order_relaxed))
        pkWriter->WriteLine(kLine.m_pcText, kLine.m_stLength);
    else
        WriteLogLine(kLine.m_pcText, kLine.m_stLength);
}
