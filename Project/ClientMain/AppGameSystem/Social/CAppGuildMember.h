// CAppGuildMember: one member of the own guild as the member list holds it. The member id is also the server id
// of the member's character object. The second id and the object id address a party invitation and are -1 while
// the member is offline; the group value is -1 until a record or an online message sets it.
#pragma once

#include <cstdint>
#include <string>

struct CAppGuildMember
{
    // The member record on the wire (the member list of the character data and the guild family's new member).
    static constexpr std::uint32_t RECORD_SIZE = 81;

    std::uint32_t m_uiID = 0;
    std::int32_t m_iGrade = 0;
    std::string m_kName;
    std::uint8_t m_ucLandLevel = 0;
    std::uint8_t m_ucSeaLevel = 0;
    std::uint32_t m_uiClass = 0;
    std::uint8_t m_ucOnline = 0;
    std::int32_t m_iSecondID = -1;
    std::int32_t m_iObjectID = -1;
    std::int32_t m_iGroup = -1;

    // Reads one 81-byte record (names are UTF-16, 27 units); false when fewer bytes are left.
    static bool ReadRecord(const char* pRecord, std::uint32_t uiLength, CAppGuildMember& kOut);
    // The localized name of the member's grade.
    const char* GetGradeName() const;
    bool IsOnline() const { return m_ucOnline != 0; }
};
