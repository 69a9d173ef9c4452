// CAppTradeMsgProtocolManager: family 10, NPC shops, the trade-goods price board, payments the server books, the
// return-stone save and the trade between two players. The sends check what the family refuses locally (a
// basket of more than 35 lines goes out empty, a sale of 0 or more than 35 lines and a trade amount above
// 2000000000 or above the player's money are not sent). The handlers reach the shop, the trade and the money
// through CAppTradeNetServices; without installed services a handler takes nothing (false). Counts are checked
// against the payload before records are read; a price board of more than 50 entries is dropped, and a trade item
// report announcing more than 5 seal records (the record holds five) is refused. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "CAppMsgProtocolManager.h"

class CAppTradeNetServices;
struct CAppShopBuyLine;
struct CAppShopSellLine;

class CAppTradeMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 10;
    static constexpr std::uint32_t MAX_SHOP_LINES = 35;
    static constexpr std::uint32_t MAX_BOARD_ENTRIES = 50;
    static constexpr double MAX_TRADE_MONEY = 2000000000.0;

    CAppTradeMsgProtocolManager();
    static CAppTradeMsgProtocolManager* Get();
    // The client's services (not owned; null removes them).
    static void SetServices(CAppTradeNetServices* pkServices);
    static CAppTradeNetServices* GetServices();

    // (10, 30): u32 NPC second id, u32 NPC object id, u8 count, count lines of 13 bytes; more than 35 lines go
    // out as an empty list.
    bool SendShopBuy(std::uint32_t uiSecondID, std::uint32_t uiObjectID, const std::vector<CAppShopBuyLine>& kLines);
    // (10, 50): as the purchase with lines of 12 bytes; 0 or more than 35 lines send nothing (false).
    bool SendShopSell(std::uint32_t uiSecondID, std::uint32_t uiObjectID,
                      const std::vector<CAppShopSellLine>& kLines);
    // (10, 61): u32 a, u32 b.
    bool SendSaveReturnStone(std::uint32_t uiA, std::uint32_t uiB);
    // (10, 70): u16 value, u8 index, u8 kind (closing the board sends 0xFFFF, 255, 3).
    bool SendPriceBoardRequest(std::uint16_t usValue, std::uint8_t ucIndex, std::uint8_t ucKind);
    // (10, 100): u32 second id, u32 object id of the asked player.
    bool SendTradeRequest(std::uint32_t uiSecondID, std::uint32_t uiObjectID);
    // (10, 103): u32 a, u32 b of the request, u8 answer (0 yes, 1 no, 2 expired).
    bool SendTradeAnswer(std::uint32_t uiA, std::uint32_t uiB, std::uint8_t ucAnswer);
    // (10, 120): u16 serial, u8 trade cell, u16 value C, u16 value D.
    bool SendTradeAddItem(std::uint16_t usSerial, std::uint8_t ucCell, std::uint16_t usC, std::uint16_t usD);
    // (10, 123): u16 serial.
    bool SendTradeRemoveItem(std::uint16_t usSerial);
    // (10, 126): f64 amount. Above 2000000000 "MAXIMUMGELT_MSG1", above the player's money "GELTOVER_MSG1", and
    // nothing is sent; a player who had set ready takes it back first (10, 150 with 0).
    bool SendTradeMoney(double dAmount);
    // (10, 140): only in trade state 3 while ready; the state becomes 4. False when refused.
    bool SendTradeConfirm();
    // (10, 150): u8 ready flag.
    bool SendTradeReady(std::uint8_t ucFlag);
    // (10, 161): only while a trade state is set.
    bool SendTradeCancel();

    static bool RecvIgnored(const char* pMsg, std::uint32_t uiLength);
    static bool RecvShopBuyResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvShopSellResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvSaveReturnStoneResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvPriceBoardState(const char* pMsg, std::uint32_t uiLength);
    static bool RecvPriceBoard(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTradeRequestResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTradeRequest(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTradeAnswerResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTradeAnswered(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTradeStart(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTradeAddItemResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTradeItemAdded(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTradeRemoveItemResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTradeItemRemoved(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTradeMoneyResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTradeMoneyChanged(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTradeConfirmed(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTradeReadyResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTradeReadyChanged(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTradeEnd(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTradeCancelled(const char* pMsg, std::uint32_t uiLength);
    static bool RecvCommercePay(const char* pMsg, std::uint32_t uiLength);

private:
    static const CAppMsgHandlerEntry ms_akHandlers[];
};
