// CAppUseMsgProtocolManager: family 15, using items and the item services built on them: item use and its
// cool-downs, seal, upgrade, change, pet combine and reseal (their answers handed whole to their windows),
// renaming the character, a pet or a ship, and the class change. A rename request keeps the requested name until
// its answer; an answer without one is refused. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CAppMsgProtocolManager.h"

class CAppUseMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 15;
    static constexpr std::uint32_t MAX_NAME_UNITS = 14; // a new name must be shorter

    CAppUseMsgProtocolManager();

    static CAppUseMsgProtocolManager* Get();

    // Null or unusable item: "ITEMUSEMSG_WRONGPLACE" and false; otherwise the tutorial's event, then the request.
    bool SendUseItem(const std::uint8_t* pucInvenIndex, bool bUsable);
    bool SendItemSeal(const std::uint8_t (&aucRecord)[20]);
    bool SendItemUpgrade(const std::uint8_t (&aucRecord)[30]);
    bool SendUseCommand22(std::uint8_t ucA, std::uint16_t usB, std::uint32_t uiC);
    bool SendUseCommand30(std::uint16_t usA, std::uint8_t ucB);
    // Both check the name rule first (a message and false when it fails); the pet's needs a summoned pet.
    bool SendCharRename(std::uint8_t ucA, std::uint16_t usB, const char* pcName);
    bool SendPetRename(std::uint8_t ucA, std::uint16_t usB, const char* pcName);
    bool SendPetCombine(const std::uint8_t (&aucRecord)[6]);
    bool SendUseOnItem(std::uint32_t uiA, std::uint8_t ucB, std::uint16_t usC);
    bool SendItemReseal(const std::uint8_t (&aucRecord)[11]);
    bool SendUseCommand53(std::uint16_t usA, std::uint8_t ucB, std::uint32_t uiC);

    // The name a rename request waits with (empty: none).
    static const std::string& GetPendingName();
    // The name rule's message key for the name, or null when it passes.
    static const char* CheckNewName(const char* pcName);

    static bool RecvIgnored(const char* pMsg, std::uint32_t uiLength);
    static bool RecvUseCoolTime(const char* pMsg, std::uint32_t uiLength);
    static bool RecvCharRenameResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvObjectRename(const char* pMsg, std::uint32_t uiLength);
    static bool RecvPetRenameResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvShipRename(const char* pMsg, std::uint32_t uiLength);
    static bool RecvPetSkillSealResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvPetSkillUnseal(const char* pMsg, std::uint32_t uiLength);
    static bool RecvClassChange(const char* pMsg, std::uint32_t uiLength);
    static bool RecvUseError(const char* pMsg, std::uint32_t uiLength);

private:
    bool SendRename(std::uint8_t ucSubtype, std::uint8_t ucA, std::uint16_t usB, const char* pcName);

    static const CAppMsgHandlerEntry ms_akHandlers[];
};
