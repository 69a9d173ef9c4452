// The NPC shop's commands: opening the shop and the sale at the targeted merchant, the store tree, the basket
// (add, amount, remove, empty, send), closing, and the trade goods and price board at ports. Each works on
// CAppNPCShopSystem, made on first use; the integer argument (slot, section, amount, line, area or level) is the
// command's argument text read as a decimal number (a missing or malformed one is -1 and does nothing where a
// number is needed). Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"
#include "CmdUISelChangeList.h"
#include "NiRefString.h"

// The argument keeper the shop commands share.
class CmdShopCommand : public CAppCommandBase
{
    NiDeclareTypeRecord(CmdShopCommand, CAppCommandBase)

public:
    bool SetArgument(const char* pcArgument) override
    {
        m_kArgument = pcArgument ? pcArgument : "";
        return true;
    }
    const char* GetArgument() const override { return m_kArgument.GetText(); }

protected:
    // The argument as a decimal number; -1 when it is missing or not a number.
    std::int32_t ArgInt() const;

private:
    NiRefString m_kArgument;
};

#define SHOP_COMMAND(classname)                                                                                        \
    class classname : public CmdShopCommand                                                                            \
    {                                                                                                                  \
        AppDeclareCommand(classname, CmdShopCommand) public : std::int32_t Execute() override;                         \
    };

// "CID_STARTNPCSTORE": "NPC second id,NPC object id,shop id" (all three numbers, else refused); shop id -1 (or
// a refused text) takes the targeted merchant's store. Opens the store with the territory tax.
class CmdStartNPCStore : public CmdShopCommand
{
    AppDeclareCommand(CmdStartNPCStore, CmdShopCommand) public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    std::int32_t m_iSecondID = -1;
    std::uint32_t m_uiObjectID = 0;
    std::int32_t m_iShopID = -1;
};
// "CID_CLOSENPCSTORE", "CID_CLOSENPSBUYSTORE": closes what the window state names; the second also hides the
// inventory shown beside the store and closes the NPC's portrait dialog.
SHOP_COMMAND(CmdCloseNPCStore)
SHOP_COMMAND(CmdCloseNPCBuyStore)
// "CID_NPCSTORE_SELECTNPCBUYSTORELISTITEM": the section of the argument.
SHOP_COMMAND(CmdSelectNPCBuyStoreListItem)
// "CID_ADDITEMTOBASKET": the shop cell (trade-goods row) of the argument into the basket.
SHOP_COMMAND(CmdAddBuyItemToBasket)
// "CID_ADDOVERLAPITEMTOBASKET": the amount dialog's amount.
SHOP_COMMAND(CmdAddOverlapItemToBasket)
// "CID_SET_ALL_BUY_ITEM_AMOUNT_TO_CALCULATOR": the amount dialog's "all": the pending shop item's stack limit
// when it is above 1.
SHOP_COMMAND(CmdSetAllBuyItemAmountToCalculator)
// "CID_REMOVEITEMFROMBASKET", "CID_EMPTYBASKET", "CID_PROCESSNPCTRADE".
SHOP_COMMAND(CmdRemoveItemFromBasket)
SHOP_COMMAND(CmdEmptyBasket)
SHOP_COMMAND(CmdSendProcessNpcTrade)
// "CID_STARTSALE", "CID_ENDSALE": the sale at the targeted merchant, and its end.
SHOP_COMMAND(CmdStartSale)
SHOP_COMMAND(CmdEndSale)
// "CID_COMMERCE_SYSTEM_STARTSTORE", "..._STARTSALE", "..._STARTPRICE": ask the port's prices, then buy, sell or
// show the price board.
SHOP_COMMAND(CmdOpenCommerceBuy)
SHOP_COMMAND(CmdOpenCommerceSell)
SHOP_COMMAND(CmdOpenCommercePriceTable)
// "UID_COMMERCEPRICE_CLOSEFORM", "CID_COMMERCEPRICE_AREALIST", "CID_COMMERCEPRICE_PAY", "..._PAY_OK".
SHOP_COMMAND(CmdCloseCommercePriceTable)
// The area list's selection: its row, as a list control fires it ("row" or "row,DBCLICK").
class CmdCommercePriceCurComboList : public CmdUISelChangeList
{
    AppDeclareCommand(CmdCommercePriceCurComboList, CmdUISelChangeList) public : std::int32_t Execute() override;
};
SHOP_COMMAND(CmdCommercePricePay)
SHOP_COMMAND(CmdCommercePricePayOK)

#undef SHOP_COMMAND
