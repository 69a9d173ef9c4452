// Formatters of the viewer strings (debug text lines) that objects append in AddDebugStrings.
//
// Each returns a new NUL-terminated line from NiEngineAlloc, or null when there is no memory; the owner of the
// list frees the lines (NiFreeDebugLines frees and removes them all). Any thread may call them.
#pragma once

#include <cstdint>

template <class T> class NiTArray;

// The list objects append their lines to.
using NiDebugLineList = NiTArray<char*>;

char* NiDebugHeaderLine(const char* pcClassName);                 // "--- %s ---"
char* NiDebugBoolLine(const char* pcLabel, bool bValue);          // "%s = true" / "%s = false"
char* NiDebugByteLine(const char* pcLabel, std::uint8_t ucValue); // "%s = %u"
char* NiDebugShortLine(const char* pcLabel, std::int16_t sValue);
char* NiDebugUShortLine(const char* pcLabel, std::uint16_t usValue);
char* NiDebugIntLine(const char* pcLabel, std::int32_t iValue);
char* NiDebugUIntLine(const char* pcLabel, std::uint32_t uiValue);
char* NiDebugFloatLine(const char* pcLabel, float fValue);          // "%s = %g"
char* NiDebugPointerLine(const char* pcLabel, const void* pvValue); // "%s = %p"
char* NiDebugTextLine(const char* pcLabel, const char* pcText);     // "%s = %s", "%s = NULL" for null

// Frees every line of the list and empties it.
void NiFreeDebugLines(NiDebugLineList& kLines);
