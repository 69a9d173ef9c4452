// CAppLinkMsgProtocolManager: family 16, items bound to the places that use them without moving them: the
// inventory's ammunition, bait, shell and consumable entries, quick-slot links, the inventory layout mode and
// appearance values of player actors. Main thread only.
#pragma once

#include <cstdint>

#include "CAppMsgProtocolManager.h"

class CAppLinkMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 16;
    static constexpr std::uint32_t SHELL_TYPE = 23;
    static constexpr std::uint32_t BULLET_TYPE = 24;
    static constexpr std::uint32_t BAIT_TYPE = 38;
    static constexpr std::uint8_t LINK_ENTRIES = 3;

    CAppLinkMsgProtocolManager();

    static CAppLinkMsgProtocolManager* Get();

    // u16 b, u32 c, u8 a.
    bool SendLinkItem(std::uint8_t ucA, std::uint16_t usB, std::uint32_t uiC);
    bool SendLinkSlot(std::uint8_t ucA, std::uint32_t uiB, std::uint16_t usC);
    bool SendLinkAct(std::uint32_t uiValue);
    bool SendQuickSlotLink(std::uint16_t usValue);
    bool SendLinkAppearance(std::uint32_t uiA, std::uint32_t uiB, std::uint8_t ucC);
    bool SendQuickSlotSet(std::uint8_t ucA, std::uint16_t usB, std::uint16_t usC);

    static bool RecvIgnored(const char* pMsg, std::uint32_t uiLength);
    static bool RecvLinkItem(const char* pMsg, std::uint32_t uiLength);
    static bool RecvLinkConsume(const char* pMsg, std::uint32_t uiLength);
    static bool RecvInvenMode(const char* pMsg, std::uint32_t uiLength);
    static bool RecvLinkAppearance(const char* pMsg, std::uint32_t uiLength);
    static bool RecvQuickSlotLinkResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvLinkPart(const char* pMsg, std::uint32_t uiLength);

private:
    static const CAppMsgHandlerEntry ms_akHandlers[];
};
