// Debug output and message boxes as replaceable hooks. The defaults write to stderr and never block. The text
// arrives in the process code page, as the ...A functions take it; the terminal gets UTF-8, so that Korean lines
// read the same whether the program kept them as code-page text or not (ASCII passes unchanged).
#include <atomic>
#include <cstdio>
#include <string>

#include "Win32Detail.h"
#include "winbase.h"
#include "winnls.h"
#include "winuser.h"

namespace
{
std::string ForTerminal(const char* text)
{
    std::string utf8;
    if (!detail::ToUtf8(CP_ACP, text, utf8))
        return text;
    return utf8;
}

void DefaultOutputDebugString(const char* text)
{
    fputs(ForTerminal(text).c_str(), stderr);
}

int DefaultMessageBox(HWND, const char* text, const char* caption, UINT)
{
    fprintf(stderr, "[%s] %s\n", ForTerminal(caption).c_str(), ForTerminal(text).c_str());
    return IDOK;
}

std::atomic<detail::OutputDebugStringHook> g_outputDebugString{DefaultOutputDebugString};
std::atomic<detail::MessageBoxHook> g_messageBox{DefaultMessageBox};
} // namespace

namespace detail
{
OutputDebugStringHook SetOutputDebugStringHook(OutputDebugStringHook hook)
{
    return g_outputDebugString.exchange(hook != nullptr ? hook : DefaultOutputDebugString);
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook)
{
    return g_messageBox.exchange(hook != nullptr ? hook : DefaultMessageBox);
}
} // namespace detail

extern "C" void WINAPI OutputDebugStringA(LPCSTR lpOutputString)
{
    g_outputDebugString.load()(lpOutputString != nullptr ? lpOutputString : "");
}

extern "C" int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    return g_messageBox.load()(hWnd, lpText != nullptr ? lpText : "", lpCaption != nullptr ? lpCaption : "Error",
                               uType);
}
