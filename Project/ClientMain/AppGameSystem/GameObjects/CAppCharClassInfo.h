// CAppCharClassInfo: a character's class block (24 bytes, six words): word 0 appearance (byte 0 eye colour,
// byte 1 hair style, byte 2 hair colour, byte 3 face), word 1, word 2 sex, word 3 class index (origin class),
// word 4 class code, word 5 (low byte 0 in a creation request). Plain data.
#pragma once

#include <cstdint>

struct CAppCharClassInfo
{
    std::uint32_t m_auiWords[6] = {};
};
