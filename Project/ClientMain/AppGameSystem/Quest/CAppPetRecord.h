// CAppPetRecord: the values of a pet item's pet record, the 208 bytes the server sends with the pet item and the
// pet system keeps up to date (little-endian, at the offsets below; bytes not named are kept as received). The
// pet system and the item tooltip read a record through Read, so both see the same fields. Plain data; any thread.
#pragma once

#include <cstdint>

struct CAppPetRecord
{
    static constexpr std::uint32_t SIZE = 208;
    static constexpr std::uint32_t LEVEL = 54;         // u8
    static constexpr std::uint32_t EXPERIENCE = 56;    // f64, combat experience
    static constexpr std::uint32_t OBEDIENCE = 76;     // i32, 0: the pet refuses AI changes
    static constexpr std::uint32_t FORM = 80;          // i32: 0 soul, 1 auto looting, 2 combat
    static constexpr std::uint32_t ATTACK_KIND = 84;   // i32: 0-2
    static constexpr std::uint32_t CONDITION = 88;     // i32: 0 not summoned, 1 summoned, 2 dead, 3 sealed
    static constexpr std::uint32_t GRADE = 96;         // i32: 0-4
    static constexpr std::uint32_t TRAITS = 100;       // 3 x i32: the trait values, 0-10000
    static constexpr std::uint32_t TRAIT_GRADES = 112; // 3 x i32: 0 S, 1 A, 2 B, 3 C, 4 none
    static constexpr std::uint32_t TERM_END = 148;     // u32: end time of a time-limited pet; 0 or 0xFFFFFFFF none
    static constexpr std::uint32_t SKILL_SLOTS = 152;  // 5 x i16: pet skill positions, -1 empty
    static constexpr std::uint32_t SKILL_VALUES = 164; // 5 x i32
    static constexpr std::uint32_t SKILL_VALUES2 = 184; // 5 x i32
    static constexpr std::int32_t SKILL_SLOT_CNT = 5;
    static constexpr std::int32_t CONDITION_SUMMONED = 1;

    std::uint8_t m_ucLevel = 0;
    double m_dExperience = 0.0;
    std::int32_t m_iForm = 0;
    std::int32_t m_iCondition = 0;
    std::int32_t m_iGrade = 0;
    std::int32_t m_aiTraits[3] = {};
    std::int32_t m_aiTraitGrades[3] = {};
    std::uint32_t m_uiTermEnd = 0;
    std::uint16_t m_ausSkillSlots[SKILL_SLOT_CNT] = {};

    // The values of a record of SIZE bytes.
    static CAppPetRecord Read(const std::uint8_t* pucRecord);
};
