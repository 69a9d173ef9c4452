/*
 * Turns a label and a value into one text line by allocating the label's length plus the most its
 * format can add, then printing into that block. The wrappers differ only in the format and the
 * extra byte count they hand to the shared template, so those two must change together.
 */
#include "NiDebugLines.h"

#include "NiEngineAlloc.h"
#include "NiSafeFormat.h"
#include "NiTArray.h"

#include <cstring>

namespace
{
// Allocates label length + uiExtra bytes and formats into them.
template <class... TArgs>
char* FormatDebugLine(const char* pcLabel, std::size_t uiExtra, const char* pcFormat, TArgs... args)
{
    const std::size_t uiSize = std::strlen(pcLabel) + uiExtra;
    char* pcLine = static_cast<char*>(NiEngineAlloc(uiSize));
    if (pcLine)
        NiSafeFormat(pcLine, uiSize, pcFormat, pcLabel, args...);
    // Null when the allocation failed, so a caller that appends the result directly can put a null
    // entry in its list.
    return pcLine;
}
} // namespace

char* NiDebugHeaderLine(const char* pcClassName)
{
    // Two four-character borders and the terminator make 9.
    return FormatDebugLine(pcClassName, 9, "--- %s ---");
}

char* NiDebugBoolLine(const char* pcLabel, bool bValue)
{
    return FormatDebugLine(pcLabel, 9, bValue ? "%s = true" : "%s = false");
}

char* NiDebugByteLine(const char* pcLabel, std::uint8_t ucValue)
{
    return FormatDebugLine(pcLabel, 7, "%s = %u", static_cast<unsigned int>(ucValue));
}

char* NiDebugShortLine(const char* pcLabel, std::int16_t sValue)
{
    // The longest value, -32768, has 6 characters; with " = " and the terminator that is 10.
    return FormatDebugLine(pcLabel, 10, "%s = %hd", static_cast<short>(sValue));
}

char* NiDebugUShortLine(const char* pcLabel, std::uint16_t usValue)
{
    return FormatDebugLine(pcLabel, 9, "%s = %hu", static_cast<unsigned short>(usValue));
}

char* NiDebugIntLine(const char* pcLabel, std::int32_t iValue)
{
    // -2147483648 has 11 characters, so 3 + 11 + 1 = 15.
    return FormatDebugLine(pcLabel, 15, "%s = %d", static_cast<int>(iValue));
}

char* NiDebugUIntLine(const char* pcLabel, std::uint32_t uiValue)
{
    return FormatDebugLine(pcLabel, 14, "%s = %u", static_cast<unsigned int>(uiValue));
}

char* NiDebugFloatLine(const char* pcLabel, float fValue)
{
    return FormatDebugLine(pcLabel, 20, "%s = %g", static_cast<double>(fValue));
}

char* NiDebugPointerLine(const char* pcLabel, const void* pvValue)
{
    // " = " and a 64-bit address of up to 18 characters ("0x" and 16 digits) and the terminator.
    return FormatDebugLine(pcLabel, 22, "%s = %p", pvValue);
}

char* NiDebugTextLine(const char* pcLabel, const char* pcText)
{
    if (!pcText)
        return FormatDebugLine(pcLabel, 8, "%s = NULL");
    // The 4 covers " = " and the terminator.
    return FormatDebugLine(pcLabel, std::strlen(pcText) + 4, "%s = %s", pcText);
}

void NiFreeDebugLines(NiDebugLineList& kLines)
{
    for (std::uint16_t i = 0; i < kLines.GetSize(); i++)
        NiEngineFree(kLines.GetAt(i));
    kLines.RemoveAll();
}
