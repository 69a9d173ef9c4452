// CAppPartyMemberServices: what a party member's mini view asks of the game data: the type of a map (3 is a sea
// map), the face picture of a class and face and, for a buff, its group text (the skill-action record's text at byte
// 60) and its icon set. Answered by the client's party link (Project/ClientMain/Links/); tests install a fake. Not
// owned; main thread only.
#pragma once

#include <cstdint>
#include <string>

class CAppPartyMemberServices
{
public:
    virtual ~CAppPartyMemberServices() = default;

    // The map-information table's type of "map_" + code; -1 when the table has no such record.
    virtual std::int32_t GetMapType(const std::string& kMapCode) = 0;
    // The buff's group text and icon set from its skill-action and resource records; false when either record is
    // missing.
    virtual bool GetBuffInfo(std::uint8_t ucActType, std::uint16_t usIndex, std::string& kGroup,
                             std::string& kIconSet) = 0;
    // The face picture of a class and face index ("logout_" form while logged off); empty when the tables name
    // none.
    virtual std::string GetFaceFile(std::uint8_t ucClass, std::uint8_t ucFace, bool bLoggedOff) = 0;
};
