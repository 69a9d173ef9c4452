// Debug output and message boxes as replaceable hooks. The defaults write to stderr and never block.
#include <atomic>
#include <cstdio>

#include "Win32Detail.h"
#include "winbase.h"
#include "winuser.h"

namespace
{
void DefaultOutputDebugString(const char* text)
{
    fputs(text, stderr);
}

int DefaultMessageBox(HWND, const char* text, const char* caption, UINT)
{
    fprintf(stderr, "[%s] %s\n", caption, text);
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
