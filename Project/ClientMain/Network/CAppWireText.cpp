/*
 * Converts between fixed-size wire fields of little-endian 16-bit units and the program's
 * multi-byte strings. A sender passes the result of ToWireUnits to WriteWireUnits, and
 * ReadWireText is the way back.
 */
#include "CAppWireText.h"

#include <cstring>
#include <vector>

#include "AppTextUtil.h"

std::string ReadWireText(const char* pcField, std::uint32_t uiUnits)
{
    if (!pcField || uiUnits == 0)
        return {};
    std::vector<WCHAR> kUnits;
    kUnits.reserve(uiUnits + 1);
    // The last unit of a field is its terminator, whatever it holds.
    for (std::uint32_t i = 0; i + 1 < uiUnits; ++i)
    {
        // Unsigned bytes keep a low byte of 0x80 or more from sign-extending over the high one: E9
        // 00 gives 0x00E9.
        const auto* pucUnit = reinterpret_cast<const std::uint8_t*>(pcField + 2 * i);
        const WCHAR wcUnit = static_cast<WCHAR>(pucUnit[0] | (pucUnit[1] << 8));
        if (wcUnit == 0)
            break;
        kUnits.push_back(wcUnit);
    }
    kUnits.push_back(0);
    return ConvertToMultiByte(kUnits.data(), true);
}

std::u16string ToWireUnits(const char* pcText)
{
    if (!pcText || !*pcText)
        return {};
    return std::u16string(ConvertToWide(pcText, true));
}

void WriteWireUnits(std::uint8_t* pucField, std::uint32_t uiUnits, const std::u16string& kUnits)
{
    if (!pucField || uiUnits == 0)
        return;
    std::memset(pucField, 0, 2 * std::size_t(uiUnits));
    // A field of 4 units takes at most 3, so bytes 6 and 7 keep the zeros of the memset.
    for (std::uint32_t i = 0; i + 1 < uiUnits && i < kUnits.size(); ++i)
    {
        pucField[2 * i] = static_cast<std::uint8_t>(kUnits[i]);
        pucField[2 * i + 1] = static_cast<std::uint8_t>(kUnits[i] >> 8);
    }
}
