// The free market's commands: the personal shop list and the own shop window, selling a bag item at a price of
// one's own and taking it back, and buying from another player's shop through the amount dialog and the buy
// box. They drive the market through TradeCommandTarget and show their boxes through UICommandTarget; without
// the trade target they do nothing. Messages named below are told through the game message dispatcher.
//
// Argument forms: a whole number (an amount or a sell-slot number; a text that reads 0 without holding "0" or
// "-" is no number and keeps the preset), a 64-bit price (no digits read 0), the amount text of the expiry
// warning, and the list selection of CmdUISelChangeList. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CAppCommandBase.h"
#include "CmdUISelChangeList.h"

// A command whose argument is one whole number, preset before every argument call.
class CmdMarketNumberCommand : public CAppCommandBase
{
    NiDeclareTypeRecord(CmdMarketNumberCommand, CAppCommandBase)

public:
    bool SetArgument(const char* pcArgument) override;
    const char* GetArgument() const override { return m_kText.c_str(); }
    std::int32_t GetNumber() const { return m_iNumber; }

protected:
    explicit CmdMarketNumberCommand(std::int32_t iPreset) : m_iPreset(iPreset), m_iNumber(iPreset) {}

private:
    std::int32_t m_iPreset;
    std::int32_t m_iNumber;
    std::string m_kText;
};

#define MARKET_NUMBER_COMMAND(classname, preset)                                                                       \
    class classname : public CmdMarketNumberCommand                                                                    \
    {                                                                                                                  \
        AppDeclareCommand(classname, CmdMarketNumberCommand) public : classname() : CmdMarketNumberCommand(preset) {}  \
        std::int32_t Execute() override;                                                                               \
    };

#define MARKET_COMMAND(classname)                                                                                      \
    class classname : public CAppCommandBase                                                                           \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase) public : bool SetArgument(const char*) override { return true; } \
        std::int32_t Execute() override;                                                                               \
    };

// "CID_SHOW_FREEMARKETLIST", "CID_STOPSHOPPING" (also closes the amount dialog): the shop list.
MARKET_COMMAND(CmdShowFreeMarketList)
MARKET_COMMAND(CmdStopShopping)
// "CID_SHOW_MYSHOPUI", "CID_CLOSE_AVATARMARKETUI" (also closes the amount dialog),
// "CID_TOGGLEVISIBLE_SELFMARKETUI": the own shop window.
MARKET_COMMAND(CmdShowMyShopUI)
MARKET_COMMAND(CmdCloseAvatarMarketUI)
MARKET_COMMAND(CmdToggleVisibleSelfMarketUI)
// "CID_SEND_MARKETOPEN", "CID_SEND_MARKETCLOSE": the own shop opens for business or closes.
MARKET_COMMAND(CmdSendMarketOpen)
MARKET_COMMAND(CmdSendMarketClose)
// "CID_CHANGE_PAGE", "CID_SERCHMARKET_TITLE", "CID_SHOW_ALLLIST": the shop list's rows.
MARKET_COMMAND(CmdChangeMarketListPage)
MARKET_COMMAND(CmdSerchMarketTitle)
MARKET_COMMAND(CmdShowAllList)
// "CID_SHOW_ICONDATAFORM", "CID_SHOW_LISTDATAFORM": the viewed shop's goods as icons or as rows.
MARKET_COMMAND(CmdShowIconDataForm)
MARKET_COMMAND(CmdShowListDataForm)
// "CID_DELETECURSERINVENITEM": the price dialog's cancel forgets the item waiting for its price.
MARKET_COMMAND(CmdDeleteCurSelInvenItem)
// "CID_USESELECTMARKETLISTITEM_TOINVEN": buys the row under the mouse in "UID_FREEMARKET_SELLITEM_LISTCONROL".
MARKET_COMMAND(CmdUseSelectMarketListItemToInven)
// "CID_SET_ALLBUYITEMAMOUNT_FROMOTHERSELLITEM": the amount dialog's "all" writes the chosen goods' amount.
MARKET_COMMAND(CmdSetAllBuyitemAmountFromUserSellItem)

// "CID_SETCURSELECTMARKET", "CID_SETCURSELECTMARKETITEM": a row of the shop list, of the viewed shop's goods.
class CmdSetCurSelectMarket : public CmdUISelChangeList
{
    AppDeclareCommand(CmdSetCurSelectMarket, CmdUISelChangeList) public : std::int32_t Execute() override;
};
class CmdSetCurSelectMarketItem : public CmdUISelChangeList
{
    AppDeclareCommand(CmdSetCurSelectMarketItem, CmdUISelChangeList) public : std::int32_t Execute() override;
};

// "CID_FREEMARKETADDITEM": checks the amount of a consumable of the current bag slot ("COUNTOVER_ERR_MSG" above
// its amount and stops; "COUNTRECORD_ERR_MSG" for 0 and goes on), then opens the price dialog.
MARKET_NUMBER_COMMAND(CmdFreeMarketAddItem, 0)
// "CID_MARKET_INSERTAMOUNT": the amount to sell of the current bag slot's item, then the price dialog.
MARKET_NUMBER_COMMAND(CmdMarketInsertAmount, 0)
// "CID_USEPCMARKETITEM_TOINVEN": takes an own sell slot back while the own shop window shows a closed shop.
MARKET_NUMBER_COMMAND(CmdUsePCMarketItemToInven, -1)
// "CID_USEUSERPCMARKETITEM_TOINVEN": starts buying that sell slot of the viewed shop.
MARKET_NUMBER_COMMAND(CmdUseUserMarketItemToInven, -1)
// "CID_SHOW_BUYMESSAGEBOX": the buy question (box id 1179864391) for the amount (0: the whole stack).
MARKET_NUMBER_COMMAND(CmdShowBuyMessageBox, -1)
// "CID_SEND_BUYAMOUNTITEM": buys the amount of the chosen goods.
MARKET_NUMBER_COMMAND(CmdSendBuyAmountItem, -1)
// "CID_SEND_MOVEMARKET_TOINVEN": tells "COUNTRECORD_ERR_MSG" when no number was given; else nothing.
MARKET_NUMBER_COMMAND(CmdSendMoveMarketToInven, -1)

// "CID_SENDINVENITEMTOMARKET": the price dialog's OK with the unit price typed: the checks, then the sale.
class CmdSendInvenItemToMarket : public CAppCommandBase
{
    AppDeclareCommand(CmdSendInvenItemToMarket, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    const char* GetArgument() const override { return m_kText.c_str(); }
    std::int32_t Execute() override;
    std::int64_t GetPrice() const { return m_llPrice; }

private:
    std::int64_t m_llPrice = 0;
    std::string m_kText;
};

// "CID_USESELECTMARKETLISTITEM_TOINVEN_EXCUTE": the second question for goods with a time limit.
class CmdUseSelectMarketListItemConfirm : public CAppCommandBase
{
    AppDeclareCommand(CmdUseSelectMarketListItemConfirm, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    const char* GetArgument() const override { return m_kAmount.c_str(); }
    std::int32_t Execute() override;

private:
    std::string m_kAmount;
};

// The buy question's fixed box id: the characters F, S, M, G as one 32-bit number.
constexpr std::int32_t FREE_MARKET_BUY_BOX_ID = 1179864391;
