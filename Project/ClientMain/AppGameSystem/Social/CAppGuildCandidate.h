// CAppGuildCandidate: one applicant to the own guild (a player whose join request is pending).
#pragma once

#include <cstdint>
#include <string>

struct CAppGuildCandidate
{
    // The applicant record on the wire (the applicant list of the character data and the guild family's new
    // applicant).
    static constexpr std::uint32_t RECORD_SIZE = 64;

    std::uint32_t m_uiID = 0;
    std::string m_kName;
    std::uint8_t m_ucLandLevel = 0;
    std::uint8_t m_ucSeaLevel = 0;
    std::uint32_t m_uiClass = 0;

    // Reads one 64-byte record; false when fewer bytes are left.
    static bool ReadRecord(const char* pRecord, std::uint32_t uiLength, CAppGuildCandidate& kOut);
};
