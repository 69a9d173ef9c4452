// What the demo server's families share when they read a request's payload or write a reply: the little-endian
// readers and writers, the ids and amounts more than one family names, and the pet record the pet item data
// (7, 190) carries.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "NetPayloadBuilder.h"

// The town's scripted sailor, Marin, in every family that names her.
constexpr std::uint32_t DEMO_MARIN_ID = 6101;
// The party the walker leads (the party views and the party battle).
constexpr std::uint32_t DEMO_PARTY_ID = 77;
// The download's gelt of every demo character.
constexpr std::uint32_t DEMO_CHARACTER_GELT = 12345;

// Little-endian values at the bytes (the caller has checked the payload's size).
inline std::uint16_t DemoU16At(const std::uint8_t* puc)
{
    return static_cast<std::uint16_t>(puc[0] | (puc[1] << 8));
}

inline std::uint32_t DemoU32At(const std::uint8_t* puc)
{
    return std::uint32_t(puc[0]) | std::uint32_t(puc[1]) << 8 | std::uint32_t(puc[2]) << 16 |
           std::uint32_t(puc[3]) << 24;
}

inline std::int32_t DemoI32At(const std::uint8_t* puc)
{
    return static_cast<std::int32_t>(DemoU32At(puc));
}

inline float DemoF32At(const std::uint8_t* puc)
{
    return std::bit_cast<float>(DemoU32At(puc));
}

// A float and a double by their bits, little-endian.
inline nettest::PayloadBuilder& DemoF32(nettest::PayloadBuilder& kBuilder, float f)
{
    return kBuilder.U32(std::bit_cast<std::uint32_t>(f));
}

inline nettest::PayloadBuilder& DemoF64(nettest::PayloadBuilder& kBuilder, double d)
{
    const auto ullBits = std::bit_cast<std::uint64_t>(d);
    return kBuilder.U32(static_cast<std::uint32_t>(ullBits)).U32(static_cast<std::uint32_t>(ullBits >> 32));
}

// The 516-byte item obtained record (7, 80): the reason, the item's kind and index, no upgrade, the amount, the
// expiry (0: none), the bag (storage 0) with the place, the serial and the inventory index; the rest zero.
constexpr std::size_t ITEM_OBTAINED_SIZE = 516;

inline nettest::Bytes DemoItemObtained(std::uint32_t uiReason, std::uint8_t ucKind, std::uint16_t usIndex,
                                       std::uint16_t usAmount, std::uint32_t uiExpiry, std::uint16_t usPlace,
                                       std::uint16_t usSerial, std::uint8_t ucInventoryIndex)
{
    nettest::PayloadBuilder kRecord;
    kRecord.U32(uiReason).U8(ucKind).U16(usIndex).U16(0).U16(usAmount).U32(uiExpiry).U8(0).U16(usPlace);
    nettest::Bytes kBytes = kRecord.U16(usSerial).U8(ucInventoryIndex).Get();
    kBytes.resize(ITEM_OBTAINED_SIZE, 0);
    return kBytes;
}

// A pet's values in its record.
struct DemoPetValues
{
    std::uint8_t m_ucLevel = 1;
    double m_dExp = 0.0;
    std::int32_t m_iGrade = 0;
    std::int32_t m_aiTraits[3] = {};
    std::int32_t m_aiTraitGrades[3] = {};
    std::int32_t m_iHP = 0;
    std::int32_t m_iMP = 0;
};

// The 208-byte pet record: level 54, experience 56, obedience 76 (1), form 80 (2: combat), attack kind 84 and
// condition 88 (0: not summoned), grade 96, traits 100, trait grades 112, HP 124, MP 128, the five empty skill
// slots 152 (0xFFFF each).
constexpr std::size_t DEMO_PET_RECORD_SIZE = 208;

inline nettest::Bytes DemoPetRecord(const DemoPetValues& kPet)
{
    nettest::Bytes kRecord(DEMO_PET_RECORD_SIZE, 0);
    const auto Put = [&kRecord](std::size_t stAt, const auto& kValue)
    { std::memcpy(kRecord.data() + stAt, &kValue, sizeof kValue); };
    Put(54, kPet.m_ucLevel);
    Put(56, kPet.m_dExp);
    Put(76, std::int32_t(1));
    Put(80, std::int32_t(2));
    Put(96, kPet.m_iGrade);
    for (std::size_t i = 0; i < 3; ++i)
    {
        Put(100 + 4 * i, kPet.m_aiTraits[i]);
        Put(112 + 4 * i, kPet.m_aiTraitGrades[i]);
    }
    Put(124, kPet.m_iHP);
    Put(128, kPet.m_iMP);
    std::memset(kRecord.data() + 152, 0xFF, 10);
    return kRecord;
}
