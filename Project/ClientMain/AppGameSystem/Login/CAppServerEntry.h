// CAppServerEntry: one entry of the login server's world list: a server group or one of its worlds (the screens
// call them channels). Built by CAppLoginSystem from the world-list answer and owned by it. Main thread only.
#pragma once

#include <cstdint>

class CAppServerEntry
{
public:
    // A server's name fills up to 36 bytes of its entry (35 characters), a group's up to 34; the longer fits both.
    static constexpr std::uint32_t NAME_SIZE = 36;

    // The display name: the server-list file's name for the key as sent, else the name as sent; zero-terminated.
    char m_acName[NAME_SIZE] = {};
    std::uint16_t m_usWorldCount = 0; // groups only
    std::uint8_t m_ucOpen = 0;        // worlds
    std::uint8_t m_ucAvailable = 0;   // worlds
    std::uint32_t m_uiLoad = 0;       // worlds
    // A group's index among the groups, or a world's index among the worlds (the number the server knows).
    std::uint32_t m_uiIndex = 0;
};
