// Texts of the string table for screens that compose lines: a key's text copied at once (the table's own result
// stays valid only until its next lookup), a key's text formatted with values by its declared arguments, and
// printf-style formatting into a string. A missing key shows as the key. Main thread only.
#pragma once

#include <cstdio>
#include <string>

#include "CAppStringTable.h"

namespace AppStringText
{
// The string table's text of the key.
std::string Text(const char* pcKey);

// The string table's text of the key, the key itself without the table (which it never makes); valid until the
// table's next lookup.
inline const char* TextOrKey(const char* pcKey)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    const char* pcText = pkTable ? pkTable->GetString(pcKey) : nullptr;
    return pcText ? pcText : pcKey;
}

template <class... Args> std::string Format(const char* pcFormat, Args... args)
{
    char acBuffer[1024];
    std::snprintf(acBuffer, sizeof(acBuffer), pcFormat, args...);
    return acBuffer;
}

// The key's text formatted with the values by its declared arguments; the plain text for a key that takes none.
template <class... T> std::string FormatKey(const char* pcKey, const T&... kValues)
{
    const char* pcText = CAppStringTable::Get()->FormatString(pcKey, kValues...);
    if (pcText == pcKey)
        return Text(pcKey);
    return pcText != nullptr ? std::string(pcText) : std::string();
}
} // namespace AppStringText
