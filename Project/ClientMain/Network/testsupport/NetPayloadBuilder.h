// Little-endian payloads of the game's server messages, built field by field: the network tests' scripted
// replies and the seeds of the login and lobby fuzzer (loginlobbyseeds).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace nettest
{
using Bytes = std::vector<std::uint8_t>;

// Little-endian payload building.
class PayloadBuilder
{
public:
    PayloadBuilder& U8(std::uint8_t uc)
    {
        m_kBytes.push_back(uc);
        return *this;
    }
    PayloadBuilder& U16(std::uint16_t us)
    {
        U8(static_cast<std::uint8_t>(us));
        return U8(static_cast<std::uint8_t>(us >> 8));
    }
    PayloadBuilder& U32(std::uint32_t ui)
    {
        U16(static_cast<std::uint16_t>(ui));
        return U16(static_cast<std::uint16_t>(ui >> 16));
    }
    // The text in a zero-filled field of the size.
    PayloadBuilder& Text(const char* pc, std::size_t stField)
    {
        const std::size_t stStart = m_kBytes.size();
        m_kBytes.resize(stStart + stField, 0);
        std::memcpy(m_kBytes.data() + stStart, pc, std::min(std::strlen(pc), stField));
        return *this;
    }
    // An ASCII name as UTF-16LE in a 54-byte field.
    PayloadBuilder& Name(const char* pc)
    {
        const std::size_t stStart = m_kBytes.size();
        m_kBytes.resize(stStart + 54, 0);
        for (std::size_t i = 0; pc[i] && i < 27; ++i)
            m_kBytes[stStart + 2 * i] = static_cast<std::uint8_t>(pc[i]);
        return *this;
    }
    PayloadBuilder& Fill(std::size_t stCount, std::uint8_t uc = 0)
    {
        m_kBytes.insert(m_kBytes.end(), stCount, uc);
        return *this;
    }
    PayloadBuilder& Append(const Bytes& kBytes)
    {
        m_kBytes.insert(m_kBytes.end(), kBytes.begin(), kBytes.end());
        return *this;
    }
    Bytes Get() const { return m_kBytes; }

private:
    Bytes m_kBytes;
};

// A 339-byte character record.
inline Bytes CharacterRecord(std::uint8_t ucSlot, const char* pcName, std::uint32_t uiID)
{
    return PayloadBuilder().U8(ucSlot).Name(pcName).U32(uiID).Fill(280, ucSlot).Get();
}

inline Bytes Concat(std::initializer_list<Bytes> kParts)
{
    Bytes kAll;
    for (const Bytes& kPart : kParts)
        kAll.insert(kAll.end(), kPart.begin(), kPart.end());
    return kAll;
}
} // namespace nettest
