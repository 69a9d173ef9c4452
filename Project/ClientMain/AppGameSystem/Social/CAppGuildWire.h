// CAppGuildWire: reading the guild records of the server's messages. Every read stays inside the bytes it is
// given: a field that does not fit fails the read. Names and texts are UTF-16 fields, apostrophes sent as U+FEFE,
// converted to the system code page. Main thread only (the code-page conversion shares its buffers).
#pragma once

#include <cstdint>
#include <string>

class CAppGuildWire
{
public:
    CAppGuildWire(const char* pData, std::uint32_t uiLength) : m_pData(pData), m_uiLength(pData ? uiLength : 0) {}

    bool U8(std::uint32_t uiOffset, std::uint8_t& ucOut) const;
    bool U16(std::uint32_t uiOffset, std::uint16_t& usOut) const;
    bool U32(std::uint32_t uiOffset, std::uint32_t& uiOut) const;
    bool I32(std::uint32_t uiOffset, std::int32_t& iOut) const;
    // A text field of uiUnits code units, read up to its first zero unit.
    bool Text(std::uint32_t uiOffset, std::uint32_t uiUnits, std::string& kOut) const;
    // Whether uiCount records of uiSize bytes fit from the offset on.
    bool Holds(std::uint32_t uiOffset, std::uint32_t uiCount, std::uint32_t uiSize) const;
    const char* At(std::uint32_t uiOffset) const { return m_pData + uiOffset; }
    std::uint32_t GetLength() const { return m_uiLength; }

    // The UTF-16 units of a text (apostrophes escaped), without the terminator.
    static std::u16string ToUnits(const std::string& kText);

private:
    bool Fits(std::uint32_t uiOffset, std::uint32_t uiSize) const
    {
        return uiOffset <= m_uiLength && uiSize <= m_uiLength - uiOffset;
    }

    const char* m_pData;
    std::uint32_t m_uiLength;
};
