// winnls.h: code pages and multi-byte <-> UTF-16 conversion of the Win32 stand-in layer.
//
// Purpose: the game's texts are multi-byte text in one process-wide ANSI code page (default 949, set with
//          detail::SetProcessCodePage); wide text is UTF-16 in WCHAR (char16_t). Conversions go through iconv
//          for 949, 932, 936, 950, 1252 and CP_UTF8; CP_ACP means the process code page.
// Threads: every function may be called from any thread; converters are cached per code page and direction.
// Failure: 0 with GetLastError() = ERROR_INVALID_PARAMETER (bad arguments or unknown code page),
//          ERROR_INSUFFICIENT_BUFFER (output too small; the output holds a prefix) or
//          ERROR_NO_UNICODE_TRANSLATION (invalid input with MB_ERR_INVALID_CHARS / WC_ERR_INVALID_CHARS).
//          Without those flags invalid input becomes U+FFFD (to wide) or the default character (to multi-byte).
// Layer principles (Platform/Win32): platform names and real constant values only; no exceptions.
#pragma once

#include "windef.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_UTF7 65000
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_COMPOSITE 0x00000002
#define MB_USEGLYPHCHARS 0x00000004
#define MB_ERR_INVALID_CHARS 0x00000008

#define WC_COMPOSITECHECK 0x00000200
#define WC_DISCARDNS 0x00000010
#define WC_SEPCHARS 0x00000020
#define WC_DEFAULTCHAR 0x00000040
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_NO_BEST_FIT_CHARS 0x00000400

#define MAX_LEADBYTES 12
#define MAX_DEFAULTCHAR 2

typedef struct _cpinfo
{
    UINT MaxCharSize;
    BYTE DefaultChar[MAX_DEFAULTCHAR];
    BYTE LeadByte[MAX_LEADBYTES];
} CPINFO, *LPCPINFO;

extern "C"
{

    UINT WINAPI GetACP(void);
    UINT WINAPI GetOEMCP(void);
    BOOL WINAPI IsValidCodePage(UINT CodePage);
    BOOL WINAPI GetCPInfo(UINT CodePage, LPCPINFO lpCPInfo);
    BOOL WINAPI IsDBCSLeadByte(BYTE TestChar);
    BOOL WINAPI IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar);

    // cbMultiByte / cchWideChar of -1 converts up to and including the terminator; an output size of 0 returns the
    // size needed in output units.
    int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                                   LPWSTR lpWideCharStr, int cchWideChar);
    int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                                   LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                                   LPBOOL lpUsedDefaultChar);

} // extern "C"
