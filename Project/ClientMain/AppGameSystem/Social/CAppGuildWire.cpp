/*
 * Decodes little-endian fields at caller-given offsets from a byte range it does not own, so the
 * bytes must outlive the reader. The numeric and text reads check their range through Fits before
 * touching memory and leave the output unchanged when they return false. ToUnits goes the other
 * way, from code-page text to UTF-16 units.
 */
#include "CAppGuildWire.h"

#include <vector>

#include "AppTextUtil.h"

bool CAppGuildWire::U8(std::uint32_t uiOffset, std::uint8_t& ucOut) const
{
    if (!Fits(uiOffset, 1))
        return false;
    ucOut = static_cast<std::uint8_t>(m_pData[uiOffset]);
    return true;
}

bool CAppGuildWire::U16(std::uint32_t uiOffset, std::uint16_t& usOut) const
{
    if (!Fits(uiOffset, 2))
        return false;
    // Joining single bytes works at odd offsets and on any host byte order: 34 12 reads as 0x1234.
    const auto* puc = reinterpret_cast<const std::uint8_t*>(m_pData + uiOffset);
    usOut = static_cast<std::uint16_t>(puc[0] | (puc[1] << 8));
    return true;
}

bool CAppGuildWire::U32(std::uint32_t uiOffset, std::uint32_t& uiOut) const
{
    if (!Fits(uiOffset, 4))
        return false;
    const auto* puc = reinterpret_cast<const std::uint8_t*>(m_pData + uiOffset);
    uiOut = static_cast<std::uint32_t>(puc[0]) | (static_cast<std::uint32_t>(puc[1]) << 8) |
            (static_cast<std::uint32_t>(puc[2]) << 16) | (static_cast<std::uint32_t>(puc[3]) << 24);
    return true;
}

bool CAppGuildWire::I32(std::uint32_t uiOffset, std::int32_t& iOut) const
{
    std::uint32_t uiValue = 0;
    if (!U32(uiOffset, uiValue))
        return false;
    iOut = static_cast<std::int32_t>(uiValue);
    return true;
}

bool CAppGuildWire::Text(std::uint32_t uiOffset, std::uint32_t uiUnits, std::string& kOut) const
{
    // The limit keeps one unit free for the zero appended below, which the conversion needs when
    // the field is full and has no terminator.
    if (uiUnits > CONVERT_BUFFER_SIZE - 1 || !Fits(uiOffset, 2 * uiUnits))
        return false;
    std::vector<WCHAR> kUnits;
    const auto* puc = reinterpret_cast<const std::uint8_t*>(m_pData + uiOffset);
    for (std::uint32_t i = 0; i < uiUnits; ++i)
    {
        const auto wc = static_cast<WCHAR>(puc[2 * i] | (puc[2 * i + 1] << 8));
        if (wc == 0)
            break;
        kUnits.push_back(wc);
    }
    kUnits.push_back(0);
    const char* pc = ConvertToMultiByte(kUnits.data(), true);
    kOut = pc ? pc : "";
    return true;
}

bool CAppGuildWire::Holds(std::uint32_t uiOffset, std::uint32_t uiCount, std::uint32_t uiSize) const
{
    // Fits with size 0 runs first so that the subtraction cannot wrap. The product is 64-bit
    // because 0x40000000 records of 4 bytes would come to 0 in 32 bits and pass.
    return Fits(uiOffset, 0) && static_cast<std::uint64_t>(uiCount) * uiSize <= m_uiLength - uiOffset;
}

std::u16string CAppGuildWire::ToUnits(const std::string& kText)
{
    std::u16string kUnits;
    // A failed conversion gives null and so an empty result.
    if (const WCHAR* pwc = ConvertToWide(kText.c_str(), true))
        for (; *pwc; ++pwc)
            kUnits.push_back(static_cast<char16_t>(*pwc));
    return kUnits;
}
