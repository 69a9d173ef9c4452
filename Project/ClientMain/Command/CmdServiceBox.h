// The message boxes of the NPC item service commands: the string-table text of a key (the key itself when the
// table has no such entry), and a box shown through the UI target whose OK button runs a named command without
// argument. Main thread only.
#pragma once

#include <cstdint>

// The string table's text of the key, or the key.
const char* ServiceBoxText(const char* pcKey);

// Shows a box (position 1); with a command name its OK button runs that command. False without a UI target.
bool ShowServiceBox(const char* pcTitle, const char* pcText, std::int32_t iKind, bool bModal,
                    const char* pcOkCommand = nullptr);
