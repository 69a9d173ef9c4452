/*
 * Packs skill requests into small byte payloads and passes them to the network manager under a
 * two-byte header of family and subtype. Each public method lays out its own payload in a local
 * buffer and ends in SendFamily, the one place that touches the network manager. Multi-byte values
 * are copied in the machine's own byte order, and the field offsets are part of the message
 * format.
 */
#include "CAppClientSkillNetLinks.h"

#include "CAppNetworkManager.h"

#include <cstring>

namespace
{
// False means either that there is no network manager or that its Send refused; callers cannot
// tell the two apart.
bool SendFamily(uint8_t ucFamily, uint8_t ucSubtype, const uint8_t* pucPayload, uint16_t usLength)
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    if (!pkNetwork)
        return false;
    const BYTE aucHeader[2] = {ucFamily, ucSubtype};
    return pkNetwork->Send(0, 0, aucHeader, pucPayload, usLength);
}
} // namespace

bool CAppClientSkillNetLinks::SendLevelUp(uint8_t ucSlot, uint8_t ucActType, uint16_t usRow)
{
    uint8_t aucPayload[4] = {ucSlot, ucActType, 0, 0};
    // The row takes bytes 2 and 3, low byte first on Windows: row 300 (0x012C) goes out as 2C 01.
    std::memcpy(aucPayload + 2, &usRow, sizeof usRow);
    return SendFamily(8, 41, aucPayload, sizeof aucPayload);
}

bool CAppClientSkillNetLinks::SendSkillReset(uint8_t ucSide)
{
    return SendFamily(8, 36, &ucSide, 1);
}

bool CAppClientSkillNetLinks::SendCastCancel()
{
    const uint8_t ucZero = 0;
    return SendFamily(6, 6, &ucZero, 1);
}

bool CAppClientSkillNetLinks::SendToggleOff(uint8_t ucSlot)
{
    return SendFamily(6, 45, &ucSlot, 1);
}

// Payload is the answered value, the count, then that many faces. Three faces make 5 bytes; a
// count of 0 is allowed even with a null pointer and makes 2.
bool CAppClientSkillNetLinks::SendBonusAnswers(uint8_t ucAnswered, const uint8_t* pucFaces, uint32_t uiCount)
{
    uint8_t aucPayload[2 + 6] = {ucAnswered, 0};
    // Has to come before the copy, as the buffer has room for 6 faces only.
    if (uiCount > 6 || (uiCount && !pucFaces))
        return false;
    aucPayload[1] = uint8_t(uiCount);
    if (uiCount)
        std::memcpy(aucPayload + 2, pucFaces, uiCount);
    return SendFamily(6, 78, aucPayload, uint16_t(2 + uiCount));
}

bool CAppClientSkillNetLinks::SendBonusCancel()
{
    const uint8_t ucZero = 0;
    return SendFamily(6, 80, &ucZero, 1);
}

bool CAppClientSkillNetLinks::SendPetSkillOnTarget(uint32_t uiSecondID, uint8_t ucPosition)
{
    // Filled by offset because a struct of these two fields would normally be padded to 8 bytes
    // instead of 5.
    uint8_t aucPayload[5];
    std::memcpy(aucPayload, &uiSecondID, 4);
    aucPayload[4] = ucPosition;
    return SendFamily(6, 120, aucPayload, sizeof aucPayload);
}

bool CAppClientSkillNetLinks::SendPetSkillAtPosition(float fX, float fY, float fZ, uint8_t ucPosition)
{
    // Three 4-byte floats at offsets 0, 4 and 8, then the skill position at 12. Unlike
    // SendDropPetSkill, which sends two bytes, the position here is one byte.
    uint8_t aucPayload[13];
    std::memcpy(aucPayload, &fX, 4);
    std::memcpy(aucPayload + 4, &fY, 4);
    std::memcpy(aucPayload + 8, &fZ, 4);
    aucPayload[12] = ucPosition;
    return SendFamily(6, 121, aucPayload, sizeof aucPayload);
}

bool CAppClientSkillNetLinks::SendDropPetSkill(uint8_t ucSlot, uint16_t usPosition)
{
    uint8_t aucPayload[3] = {ucSlot, 0, 0};
    std::memcpy(aucPayload + 1, &usPosition, sizeof usPosition);
    return SendFamily(8, 46, aucPayload, sizeof aucPayload);
}
