// CAppCharClassInfo: a character's class block (24 bytes, six words): word 0 appearance (byte 0 eye colour,
// byte 1 hair style, byte 2 hair colour, byte 3 face), word 1 a second looks value, word 2 sex, word 3 the player
// character table record (the root class), word 4 the class index (class code), word 5 (low byte 0 in a creation
// request). Plain data.
#pragma once

#include <cstdint>

struct CAppCharClassInfo
{
    std::uint32_t m_auiWords[6] = {};

    std::int32_t GetRootClass() const { return static_cast<std::int32_t>(m_auiWords[3]); }
    std::int32_t GetClassCode() const { return static_cast<std::int32_t>(m_auiWords[4]); }
    std::int32_t GetSex() const { return static_cast<std::int32_t>(m_auiWords[2]); }
};
