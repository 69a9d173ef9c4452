// CAppCharacterCreation: the creation screen's choices that travel with a character creation request (family 3).
#pragma once

#include <cstdint>

struct CAppCharacterCreation
{
    std::uint8_t m_ucEyeColor = 0;
    std::uint8_t m_ucHair = 0;
    std::uint8_t m_ucHairColor = 0;
    std::uint8_t m_ucFace = 0;
    std::uint32_t m_uiSex = 0;
    std::uint32_t m_uiClassValue = 0; // from the creation screen's class table
};
