// CAppItemDateNotice: one open notice that an item's period is over: its id (the argument of its close command
// "CID_CLOSEITEMDATE_END"), the place of its window, and what it shows of the item (code, name and expiry time
// copied when it opened; empty when the inventory no longer held the item). Owned by CAppCashItemExpirySystem.
#pragma once

#include <cstdint>
#include <string>

class CAppItemDateNotice
{
public:
    std::int32_t m_iID = 0;
    std::int32_t m_iX = 0;
    std::int32_t m_iY = 0;
    std::int32_t m_iWidth = 0;
    std::int32_t m_iHeight = 0;
    bool m_bHasItem = false;
    std::int32_t m_iItemType = 0;
    std::uint16_t m_usItemIndex = 0;
    std::string m_kItemCode;
    std::string m_kItemName;
    std::int32_t m_iExpiryTime = 0;
    // The close button's command argument ("%d" of the id).
    std::string CloseArgument() const { return std::to_string(m_iID); }
};
