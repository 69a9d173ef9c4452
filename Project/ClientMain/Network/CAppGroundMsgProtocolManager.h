// CAppGroundMsgProtocolManager: family 12, items dropped on and picked up from the ground, and the sea state.
// The last pick-up request is kept so that the same ground item is asked for once until an answer comes; any
// pick-up answer resets it to (10, -1, -1). Main thread only.
#pragma once

#include <cstdint>

#include "CAppMsgProtocolManager.h"

struct CAppNetItem;

class CAppGroundMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 12;
    static constexpr std::uint16_t PICKUP_SOCIAL_ACTION = 80;

    CAppGroundMsgProtocolManager();

    static CAppGroundMsgProtocolManager* Get();

    // Drops the amount of the item (serial, type, index, storage and its amount from the item); nothing is sent
    // (false) for an amount of 0 or above the item's.
    bool SendDropItem(const CAppNetItem& kItem, std::uint16_t usAmount);
    bool SendGroundObjectInfo(std::uint32_t uiObjectID, std::uint32_t uiValue);
    // Sends (a, c, b) unless there is no avatar or the triple equals the last request; the avatar plays the
    // pick-up social action first.
    bool SendPickupItem(std::uint32_t uiA, std::uint32_t uiB, std::uint32_t uiC);

    // The last pick-up request (a, b, c) and the sea state.
    static void GetLastPickup(std::uint32_t& uiA, std::uint32_t& uiB, std::uint32_t& uiC);
    static void ResetLastPickup();
    static std::uint16_t GetSeaStateA();
    static std::uint8_t GetSeaStateB();

    static bool RecvRefused(const char* pMsg, std::uint32_t uiLength);
    static bool RecvSeaState(const char* pMsg, std::uint32_t uiLength);
    static bool RecvDropResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGroundObjectQuery(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGroundObjectValue(const char* pMsg, std::uint32_t uiLength);
    static bool RecvPickupResult(const char* pMsg, std::uint32_t uiLength);

private:
    static const CAppMsgHandlerEntry ms_akHandlers[];
};
