// CAppFreeMarketMsgProtocolManager: family 28, the personal shops players set up (the free market): opening and
// closing one's own market with a name of at most 20 characters, putting items on sale and taking them back,
// looking at another player's market, the market list, buying and the notices that keep a market current. An
// item registration and a take-back each go out one at a time: a second one is refused (false, nothing sent)
// until the answer of the first arrives. A market change carries a version, applied only when newer than the
// kept one. The handlers reach the free-market system through CAppFreeMarketNetServices; without installed
// services a handler takes nothing (false). Main thread only.
#pragma once

#include <cstdint>

#include "CAppMsgProtocolManager.h"

class CAppFreeMarketNetServices;

class CAppFreeMarketMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 28;
    static constexpr std::uint32_t MAX_NAME_UNITS = 20;
    // The list's shops begin here.
    static constexpr std::uint32_t LIST_SHOPS_OFFSET = 18;
    static constexpr std::uint32_t MARKET_RECORD_OFFSET = 10;

    // The market an item goes into or comes from, and the item.
    struct MarketItem
    {
        std::uint32_t m_uiSecondID = 0;
        std::uint32_t m_uiObjectID = 0;
        std::uint8_t m_ucType = 0;
        std::uint16_t m_usIndex = 0;
        std::uint16_t m_usAmount = 0;
        std::uint32_t m_uiPrice = 0;
        std::uint8_t m_ucValue = 0;
        std::uint16_t m_usSerial = 0;
        std::uint8_t m_ucInvenIndex = 0;
        std::uint16_t m_usValue = 0;
    };
    // A purchase from a market.
    struct MarketBuy
    {
        std::uint32_t m_uiSecondID = 0;
        std::uint32_t m_uiObjectID = 0;
        std::uint16_t m_usVersion = 0;
        std::uint32_t m_uiOwner = 0;
        std::uint16_t m_usSerial = 0;
        std::uint8_t m_ucType = 0;
        std::uint16_t m_usIndex = 0;
        std::uint32_t m_uiPrice = 0;
        std::uint16_t m_usValue = 0;
        std::uint8_t m_ucAmount = 0;
    };

    CAppFreeMarketMsgProtocolManager();
    ~CAppFreeMarketMsgProtocolManager() override;
    static CAppFreeMarketMsgProtocolManager* Get();
    static void SetServices(CAppFreeMarketNetServices* pkServices);
    static CAppFreeMarketNetServices* GetServices();
    // The in-flight marks of a registration and a take-back.
    static bool IsRegistering() { return ms_bRegistering; }
    static bool IsTakingBack() { return ms_bTakingBack; }

    // (28, 0) / (28, 9): u32 second id, u32 object id.
    bool SendMarketShow(std::uint32_t uiSecondID, std::uint32_t uiObjectID);
    bool SendStopShopping(std::uint32_t uiSecondID, std::uint32_t uiObjectID);
    // (28, 4): u32 second id, u32 object id, u32 c, u16 a, u32 b.
    bool SendMarketListRequest(std::uint32_t uiSecondID, std::uint32_t uiObjectID, std::uint32_t uiC,
                               std::uint16_t usA, std::uint32_t uiB);
    // (28, 10): 20 bytes; refused while a registration is unanswered.
    bool SendMarketRegisterItem(const MarketItem& kItem);
    // (28, 20): 17 bytes; refused while a take-back is unanswered.
    bool SendMarketTakeBackItem(const MarketItem& kItem);
    // (28, 40): u32 a, u32 b, the name in 21 code units; a name over 20 characters shows
    // "TOOMUCHLONGMARKETNAME" and is not sent (false).
    bool SendMarketOpen(std::uint32_t uiA, std::uint32_t uiB, const char* pcName);
    // (28, 50): u32 second id, u32 object id, u16 and u32 market values.
    bool SendMarketClose(std::uint32_t uiSecondID, std::uint32_t uiObjectID, std::uint16_t usValue,
                         std::uint32_t uiValue);
    // (28, 60): 26 bytes.
    bool SendMarketBuy(const MarketBuy& kBuy);

    static bool RecvMarketContent(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMarketValue(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMarketList(const char* pMsg, std::uint32_t uiLength);
    static bool RecvRegisterItemResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTakeBackItemResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMarketOpenResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMarketSearch(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMarketCloseResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMarketRefresh(const char* pMsg, std::uint32_t uiLength);
    static bool RecvBuyResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvItemSold(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMarketState(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMarketRename(const char* pMsg, std::uint32_t uiLength);

private:
    static const CAppMsgHandlerEntry ms_akHandlers[];
    static inline bool ms_bRegistering = false;
    static inline bool ms_bTakingBack = false;
};
