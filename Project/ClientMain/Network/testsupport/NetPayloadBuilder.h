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
    // An ASCII text as UTF-16LE in a zero-filled field of the size in bytes.
    PayloadBuilder& Wide(const char* pc, std::size_t stField)
    {
        const std::size_t stStart = m_kBytes.size();
        m_kBytes.resize(stStart + stField, 0);
        for (std::size_t i = 0; pc[i] && 2 * i + 1 < stField; ++i)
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

// The position family's look messages: a player ship's (19: id, hull, info key, maximum HP, MP, HP, value C,
// guild grade and name, its flag, the values E and D, the guild value; 74 bytes), another player's (20: id, value
// A, class, value B, the looks words, values C and D, guild grade and name, its flag, the guild value, the
// character's name; 122 bytes) and a pet's (31: id, the pet's and the owner's name records; 112 bytes).
inline Bytes ShipLook(std::uint32_t uiID, std::uint16_t usHull, std::uint32_t uiGrade, const char* pcGuild,
                      std::uint32_t uiFlag)
{
    PayloadBuilder kLook;
    kLook.U32(uiID).U16(usHull).U16(3).U32(900).U32(40).U32(700).U8(2).U8(0).U32(uiGrade).Wide(pcGuild, 38);
    return kLook.U32(uiFlag).U8(8).U8(9).U32(77).Get();
}

inline Bytes PlayerLook(std::uint32_t uiID, const char* pcName, std::uint32_t uiGrade, const char* pcGuild,
                        std::uint32_t uiFlag)
{
    PayloadBuilder kLook;
    kLook.U32(uiID).U16(1).U8(2).U8(3).U32(0x04030201).U32(0x08070605).U8(4).U8(5).U32(uiGrade).Wide(pcGuild, 38);
    return kLook.U32(uiFlag).U32(66).Name(pcName).Get();
}

inline Bytes PetLook(std::uint32_t uiID, const char* pcPet, const char* pcOwner)
{
    return PayloadBuilder().U32(uiID).Wide(pcPet, 52).U16(1).Wide(pcOwner, 52).U16(2).Get();
}

inline Bytes Concat(std::initializer_list<Bytes> kParts)
{
    Bytes kAll;
    for (const Bytes& kPart : kParts)
        kAll.insert(kAll.end(), kPart.begin(), kPart.end());
    return kAll;
}
} // namespace nettest
