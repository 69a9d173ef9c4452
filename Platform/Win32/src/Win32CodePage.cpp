// Code-page functions: the process ANSI code page, lead bytes, and the two conversion functions.
#include <cstring>

#include "CodePageConverter.h"
#include "Win32Detail.h"
#include "winbase.h"
#include "winnls.h"

using detail::CodePageConverter;

namespace
{
// Fills a platform-style buffer: a size query (capacity 0) returns the size; a buffer too small holds a prefix
// and the call fails with ERROR_INSUFFICIENT_BUFFER.
template <class Char> int CopyOut(const Char* data, size_t size, Char* buffer, int capacity)
{
    // The size is returned as an int, and anything larger would turn negative in the cast.
    if (size > 0x7FFFFFFF)
    {
        SetLastError(ERROR_ARITHMETIC_OVERFLOW);
        return 0;
    }
    // Answered before the copy, so the buffer may be null in a size query.
    if (capacity == 0)
        return static_cast<int>(size);
    // With size 5 and capacity 3, three characters are copied and the call returns 0. No
    // terminator is added here: the output has one only if the converted data includes it.
    const size_t copied = size < static_cast<size_t>(capacity) ? size : static_cast<size_t>(capacity);
    memcpy(buffer, data, copied * sizeof(Char));
    if (size > static_cast<size_t>(capacity))
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    return static_cast<int>(size);
}
} // namespace

extern "C" UINT WINAPI GetACP(void)
{
    return detail::GetProcessCodePage();
}

// There is no separate OEM code page: this gives the same answer as GetACP.
extern "C" UINT WINAPI GetOEMCP(void)
{
    return detail::GetProcessCodePage();
}

extern "C" BOOL WINAPI IsValidCodePage(UINT CodePage)
{
    // CP_ACP and CP_OEMCP are placeholders for a configured page, not pages themselves, so they
    // are refused before IsSupported is asked.
    return CodePage != CP_ACP && CodePage != CP_OEMCP && CodePageConverter::IsSupported(CodePage);
}

// The switch works on the page that Effective returns, not on the number passed. UTF-8 falls to
// the default: its multi-byte sequences are not double-byte characters, so no byte counts as a
// lead byte.
extern "C" BOOL WINAPI IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar)
{
    switch (CodePageConverter::Effective(CodePage))
    {
    case 949:
    case 936:
    case 950:
        return TestChar >= 0x81 && TestChar <= 0xFE;
    case 932:
        // The gap between the two ranges holds the single-byte half-width katakana, which must not
        // swallow the byte after them.
        return (TestChar >= 0x81 && TestChar <= 0x9F) || (TestChar >= 0xE0 && TestChar <= 0xFC);
    default:
        return FALSE;
    }
}

extern "C" BOOL WINAPI IsDBCSLeadByte(BYTE TestChar)
{
    return IsDBCSLeadByteEx(CP_ACP, TestChar);
}

extern "C" BOOL WINAPI GetCPInfo(UINT CodePage, LPCPINFO lpCPInfo)
{
    const UINT cp = CodePageConverter::Effective(CodePage);
    if (lpCPInfo == nullptr || !CodePageConverter::IsSupported(cp))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Zeroing also ends the LeadByte list, which is read as pairs up to a pair of zeros. The pairs
    // set below must match the ranges in IsDBCSLeadByteEx.
    memset(lpCPInfo, 0, sizeof(*lpCPInfo));
    lpCPInfo->DefaultChar[0] = '?';
    switch (cp)
    {
    case 949:
    case 936:
    case 950:
        lpCPInfo->MaxCharSize = 2;
        lpCPInfo->LeadByte[0] = 0x81;
        lpCPInfo->LeadByte[1] = 0xFE;
        break;
    case 932:
        lpCPInfo->MaxCharSize = 2;
        lpCPInfo->LeadByte[0] = 0x81;
        lpCPInfo->LeadByte[1] = 0x9F;
        lpCPInfo->LeadByte[2] = 0xE0;
        lpCPInfo->LeadByte[3] = 0xFC;
        break;
    case CP_UTF8:
        lpCPInfo->MaxCharSize = 4;
        break;
    default:
        lpCPInfo->MaxCharSize = 1;
        break;
    }
    return TRUE;
}

extern "C" int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                                          LPWSTR lpWideCharStr, int cchWideChar)
{
    if (lpMultiByteStr == nullptr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
        (cchWideChar > 0 && lpWideCharStr == nullptr))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A length of -1 counts the terminator, so it is converted as well: "abc" has length 4 with
    // -1, but an explicit 3 gives output without a terminator.
    const size_t length = cbMultiByte == -1 ? strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
    std::u16string wide;
    bool invalid = false;
    const bool strict = (dwFlags & MB_ERR_INVALID_CHARS) != 0;
    if (!CodePageConverter::Decode(CodePage, std::string_view(lpMultiByteStr, length), strict, wide, invalid))
    {
        // 'invalid' separates input that cannot be converted from other failures, which are
        // reported as a bad parameter.
        SetLastError(invalid ? ERROR_NO_UNICODE_TRANSLATION : ERROR_INVALID_PARAMETER);
        return 0;
    }
    return CopyOut(wide.data(), wide.size(), lpWideCharStr, cchWideChar);
}

extern "C" int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                                          LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                                          LPBOOL lpUsedDefaultChar)
{
    // Resolved before the checks because default-character arguments are refused for UTF-8, and
    // that depends on the effective page.
    const UINT cp = CodePageConverter::Effective(CodePage);
    if (lpWideCharStr == nullptr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
        (cbMultiByte > 0 && lpMultiByteStr == nullptr) ||
        (cp == CP_UTF8 && (lpDefaultChar != nullptr || lpUsedDefaultChar != nullptr)))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // For -1 this cast gives a huge number, which the block below replaces with the counted length
    // including the terminator.
    size_t length = static_cast<size_t>(cchWideChar);
    if (cchWideChar == -1)
    {
        length = 0;
        while (lpWideCharStr[length] != 0)
            ++length;
        ++length;
    }
    std::string_view defaultChar = "?";
    // The second byte is read only when the first is not zero. A default character may thus have
    // one or two bytes, and an empty one leaves "?" in force.
    if (lpDefaultChar != nullptr && lpDefaultChar[0] != '\0')
        defaultChar = std::string_view(lpDefaultChar, lpDefaultChar[1] != '\0' ? 2 : 1);
    std::string text;
    bool invalid = false;
    bool usedDefault = false;
    // The flag takes effect only for UTF-8; with other pages it is ignored, not rejected.
    const bool strict = (dwFlags & WC_ERR_INVALID_CHARS) != 0 && cp == CP_UTF8;
    if (!CodePageConverter::Encode(CodePage, std::u16string_view(lpWideCharStr, length), strict, defaultChar, text,
                                   invalid, usedDefault))
    {
        SetLastError(invalid ? ERROR_NO_UNICODE_TRANSLATION : ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Set before CopyOut, so the caller learns it even from a size query or when the buffer is too
    // small. A failed conversion returns earlier and leaves it untouched.
    if (lpUsedDefaultChar != nullptr)
        *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
    return CopyOut(text.data(), text.size(), lpMultiByteStr, cbMultiByte);
}
