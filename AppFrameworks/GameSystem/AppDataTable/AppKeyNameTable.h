// The key-name table of the key bindings: key names ("A", "F1", "PAGE UP", "+", ...) to Windows virtual-key codes,
// as hot-key texts and the key table's entries name keys. Reentrant; any thread.
#pragma once

#include <cstdint>

// The code of the name (exact, case-sensitive comparison); a name not in the table gives its first character's
// value (0 for an empty or null text).
std::uint16_t KeyNameToVirtualKey(const char* pcName);
// The number of rows and one row (null name past the end), for the tests and the key list.
std::uint32_t GetKeyNameCount();
const char* GetKeyNameAt(std::uint32_t uiIndex, std::uint16_t& usCode);
