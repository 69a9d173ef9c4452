// CAppFusionMsgProtocolManager: family 36, the fusion options of items. The fuse option window adds and deletes
// an option (subtypes 1 and 3, a 12-byte block sent unchanged) and the fusion extension window lengthens the
// options' period (8, an 8-byte block); the answers (2, 4, 9) name the acting player and the item, subtype 6
// refuses an attempt, subtype 7 rewrites one item's ten option slots and subtype 5 carries a list of 245-byte
// option entries applied to the inventory's items. Counts are checked against the payload before anything is
// applied; option counts above ten are taken as ten. The windows and the inventory are reached through
// CAppFusionServices. Main thread only.
#pragma once

#include <cstdint>

#include "CAppMsgProtocolManager.h"

class CAppItemBase;

class CAppFusionMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 36;
    static constexpr std::uint32_t REQUEST_BLOCK_SIZE = 12;
    static constexpr std::uint32_t EXTENSION_BLOCK_SIZE = 8;
    static constexpr std::uint32_t RESULT_SIZE = 34;
    static constexpr std::uint32_t UPDATE_SIZE = 246;
    static constexpr std::uint32_t ENTRY_SIZE = 245;
    static constexpr std::int32_t OPTION_SLOTS = 10;
    // The social actions of a failed attempt, one chosen at random.
    static constexpr std::int32_t FAIL_ACTIONS[3] = {9, 2, 5};

    CAppFusionMsgProtocolManager();

    static CAppFusionMsgProtocolManager* Get();

    // The blocks of the windows, sent unchanged: (36, 1) adding, (36, 3) deleting, (36, 8) the extension.
    bool SendFusionOptionCreate(const std::uint8_t (&aucBlock)[REQUEST_BLOCK_SIZE]);
    bool SendFusionOptionDelete(const std::uint8_t (&aucBlock)[REQUEST_BLOCK_SIZE]);
    bool SendFusionExtension(const std::uint8_t (&aucBlock)[EXTENSION_BLOCK_SIZE]);

    // The period message of an extension of that many minutes: the key's number and the string key of its unit
    // (days from 1441 minutes, hours from 61, minutes from 1); false below one minute.
    static bool GetPeriodText(std::int32_t iMinutes, std::int32_t& iNumber, const char*& pcUnitKey);

    // False for an item the inventory does not hold (2, 4, 7, 9) and for payloads shorter than their records.
    static bool RecvFusionOptionCreateResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvFusionOptionDeleteResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvFusionOptions(const char* pMsg, std::uint32_t uiLength);
    static bool RecvFusionOptionRefused(const char* pMsg, std::uint32_t uiLength);
    static bool RecvFusionOptionChanged(const char* pMsg, std::uint32_t uiLength);
    static bool RecvFusionExtensionResult(const char* pMsg, std::uint32_t uiLength);

private:
    static bool OnFuseResult(const char* pMsg, std::uint32_t uiLength, bool bDelete);
    // The worn or bag place of an item redrawn by its location (0 bag, 1 worn).
    static void RedrawPlace(CAppItemBase& kItem, std::uint8_t ucLocation, std::uint16_t usCell);

    static const CAppMsgHandlerEntry ms_akHandlers[];
};
