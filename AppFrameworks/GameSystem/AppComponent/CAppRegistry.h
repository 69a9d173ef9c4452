// CAppRegistry: reads and writes one text value of the registry (the login front end keeps the saved account
// name as "SAVEID" under "Software\Oskep\Taluvesta" of HKEY_LOCAL_MACHINE). No state; any thread.
// Failure is reported by the result only.
#pragma once

#include <cstddef>

#include "windef.h"

class CAppRegistry
{
public:
    // Reads the value into the buffer, always terminated within it (a longer value is cut to fit). False when
    // the key or the value is missing, the buffer is empty, or the read fails.
    static bool ReadValue(HKEY hRoot, const char* pcSubKey, const char* pcValueName, char* pcBuffer,
                          size_t uiBufferSize);
    // Creates the key when needed and writes the text with its terminating zero. True when the value was set.
    static bool WriteString(HKEY hRoot, const char* pcSubKey, const char* pcValueName, const char* pcText);
};
