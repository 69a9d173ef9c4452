// Conversions between a code page and UTF-16 through iconv, with one cached descriptor per code page and
// direction (each used under its own lock, as an iconv descriptor holds conversion state).
#pragma once

#include <string>
#include <string_view>

#include "windef.h"

namespace detail
{

class CodePageConverter
{
public:
    // CP_ACP, CP_OEMCP and CP_THREAD_ACP become the process code page.
    static UINT Effective(UINT codePage);
    static bool IsSupported(UINT codePage);

    // Both return false only for an unsupported code page or, with 'strict', invalid input ('invalid' is then
    // true). Without 'strict' invalid input becomes U+FFFD (decoding) or the default character (encoding; for
    // UTF-8 a lone surrogate becomes U+FFFD) and 'invalid' / 'usedDefault' report it.
    static bool Decode(UINT codePage, std::string_view text, bool strict, std::u16string& wide, bool& invalid);
    static bool Encode(UINT codePage, std::u16string_view wide, bool strict, std::string_view defaultChar,
                       std::string& text, bool& invalid, bool& usedDefault);
};

} // namespace detail
