/*
 * Formats a message on the stack and passes it to one replaceable process-wide callback.
 */
#include "NiShaderDebugLog.h"

#include <cstdarg>
#include <cstdio>

namespace
{
NiShaderDebugLogSink s_pfnSink = nullptr;
} // namespace

void NiShaderDebugLog(const char* pcFormat, ...)
{
    if (!s_pfnSink || !pcFormat)
        return;
    char acText[1024];
    va_list kArgs;
    va_start(kArgs, pcFormat);
    std::vsnprintf(acText, sizeof(acText), pcFormat, kArgs);
    va_end(kArgs);
    // The text lives in this stack frame; a sink that keeps it must copy it.
    s_pfnSink(acText);
}

NiShaderDebugLogSink NiSetShaderDebugLogSink(NiShaderDebugLogSink pfnSink)
{
    NiShaderDebugLogSink pfnOld = s_pfnSink;
    s_pfnSink = pfnSink;
    return pfnOld;
}
