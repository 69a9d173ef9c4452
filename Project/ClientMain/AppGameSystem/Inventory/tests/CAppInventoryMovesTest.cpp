/*
 * Drives one inventory system through the shared fixture and checks both its state and the text
 * lines its services record for messages and commands. Each test sets item table values first,
 * fills the bag, empties the recorded lines with Take, acts, and then compares what Take or With
 * returns. Because Take hands the lines over and clears them, a Take before the action keeps setup
 * traffic out of the comparison. Goods and ship rows are checked through the data registry, where
 * the inventory publishes them as lists of structs.
 */
#include <algorithm>
#include <ctime>
#include <gtest/gtest.h>

#include "CAppDataTableManager.h"
#include "CAppIconData.h"
#include "CAppScalarData.h"
#include "CAppShipData.h"
#include "CAppShipStatusWindow.h"
#include "CAppStructData.h"
#include "CmdMoveInvenTabItem.h"
#include "InventoryFlowFixture.h"

using Lines = std::vector<std::string>;

// Table and registry helpers shared by the tests. The ones that write tables use ASSERT_TRUE,
// which leaves only the helper on failure: the test is marked failed but goes on running.
class InventoryMovesTest : public InventoryFlowTest
{
protected:
    // Writes the largest stack size straight into the loaded item table, so it must run before the
    // step that depends on it.
    static void Stack(int32_t iKind, uint16_t usRow, int32_t iMax)
    {
        // The offset has to match the record type behind iKind. Every kind other than consume and
        // quest falls through to the ammo record, so a new kind needs its own branch unless it
        // shares that layout.
        const uint32_t uiOffset = iKind == item_tbl_consume ? offsetof(CAppConsumeItemRecord, m_iMaxStack)
                                  : iKind == item_tbl_quest ? offsetof(CAppQuestItemRecord, m_iMaxStack)
                                                            : offsetof(CAppAmmoItemRecord, m_iMaxStack);
        ASSERT_TRUE(ItemTableTree::PutItemI32(iKind, usRow, uiOffset, iMax));
    }
    // Sets whether an item may be dropped. Kinds other than quest use the consume layout.
    static void Droppable(int32_t iKind, uint16_t usRow, int32_t iFlag)
    {
        // A quest record holds the flag directly, while a consume record keeps it inside its
        // nested trade flags, so that offset is the sum of the member's offset and the flag's
        // offset within it.
        const uint32_t uiOffset = iKind == item_tbl_quest ? offsetof(CAppQuestItemRecord, m_iDiscardable)
                                                          : offsetof(CAppConsumeItemRecord, m_kTrade) +
                                                                offsetof(CAppItemTradeFlags, m_iDiscardable);
        ASSERT_TRUE(ItemTableTree::PutItemI32(iKind, usRow, uiOffset, iFlag));
    }
    // Returns null when the list is not registered or GetAt has no such row, which lets a test
    // check that a row is gone. The cast is unchecked: pcList must name a struct list.
    static const CAppStructData* Row(const char* pcList, uint32_t uiRow)
    {
        auto* pkList = static_cast<CAppStructListData*>(CAppDataRegistry::GetInstance()->Find(pcList));
        return pkList ? pkList->GetAt(uiRow) : nullptr;
    }
    // Reads a member as text without checking the row or the member's type, so the caller must
    // pass an existing row and the index of a string member.
    static std::string RowText(const CAppStructData* pkRow, uint32_t uiMember)
    {
        return static_cast<const CAppStringData*>(pkRow->GetMember(uiMember))->GetText();
    }
    static bool RowBool(const CAppStructData* pkRow, uint32_t uiMember)
    {
        return static_cast<const CAppBoolData*>(pkRow->GetMember(uiMember))->GetValue();
    }
};

TEST_F(InventoryMovesTest, BagMovesApplyAtOnceAndReportEveryItemThatMoved)
{
    // The arguments are serial, item kind, table index, bag slot and, for stacks, the amount: here
    // serial 2 is a stack of 3 in slot 1.
    Bag(1, item_tbl_hat, 1, 0);
    Bag(2, item_tbl_consume, 1, 1, 3);
    Take();
    // Moving an item onto its own slot is refused too, and none of the three refusals may record a
    // line.
    EXPECT_FALSE(m_pkInven->MoveBagItem(0, 0));
    EXPECT_FALSE(m_pkInven->MoveBagItem(5, 6)) << "an empty source";
    EXPECT_FALSE(m_pkInven->MoveBagItem(0, 120)) << "outside the bag";
    EXPECT_TRUE(Take().empty());

    EXPECT_TRUE(m_pkInven->MoveBagItem(0, 4));
    // A 75 line carries storage, slot, kind, index and serial, so this reads bag slot 4, kind 0,
    // index 1, serial 1.
    EXPECT_EQ(m_kServices.With("75"), (Lines{"75 0,4,0,1,1"}));
    EXPECT_EQ(m_pkInven->GetBagItem(4)->GetSerial(), 1);
    EXPECT_EQ(m_pkInven->GetBagItem(0), nullptr);
    Take();
    EXPECT_TRUE(m_pkInven->MoveBagItem(4, 1));
    // A move onto an occupied slot swaps the two items, and each gets its own line: the hat now in
    // slot 1 and the consumable, kind 22, in slot 4.
    EXPECT_EQ(m_kServices.With("75"), (Lines{"75 0,1,0,1,1", "75 0,4,22,1,2"}));
    EXPECT_EQ(m_pkInven->GetBagItem(1)->GetSlot(), 1);
    EXPECT_EQ(m_pkInven->GetBagItem(4)->GetSerial(), 2);
    // Icons must follow the items: the slot that received one has an icon, and the slot emptied by
    // the first move has none.
    ASSERT_NE(m_pkInven->GetSlotIcon(0, 4), nullptr);
    EXPECT_EQ(m_pkInven->GetSlotIcon(0, 0), nullptr);

    // An item a service window holds stays where it is.
    m_pkInven->MarkInUse(1, 2);
    Take();
    EXPECT_FALSE(m_pkInven->MoveBagItem(1, 4));
    // The refusal shows a message but no 75 line, so the swap did not happen even in part.
    EXPECT_EQ(Take(), (Lines{"msg ITEM_IS_USING"}));
}

TEST_F(InventoryMovesTest, EqualStacksMergeOnTheServerAndShiftSplitsAStack)
{
    // A limit of 20 leaves room for both stacks, 2 + 5 = 7.
    Stack(item_tbl_consume, 1, 20);
    Bag(1, item_tbl_consume, 1, 0, 2);
    Bag(2, item_tbl_consume, 1, 1, 5);
    Bag(3, item_tbl_consume, 2, 2, 1);
    Take();
    EXPECT_TRUE(m_pkInven->MoveBagItem(0, 1));
    // The drag sends the two serials, 1 onto 2, and leaves both stacks alone until the server
    // answers.
    EXPECT_EQ(Take(), (Lines{"71 1,2"}));
    EXPECT_EQ(m_pkInven->GetBagItem(0)->GetAmount(), 2) << "nothing changes before the answer";

    m_kServices.m_bShift = true;
    // With Shift held the move only opens the amount calculator. Source slot 0, target slot 7 and
    // the amount 2 are kept as pending values for the command that the calculator runs later.
    EXPECT_TRUE(m_pkInven->MoveBagItem(0, 7));
    EXPECT_EQ(Take(), (Lines{"amount CALCULATE_MSG3,CID_SENDDIVIDEITEMTOINVEN,,CID_SET_ALL_INVEN_ITEM_AMOUNT_TO_"
                             "CALCULATOR,0,"}));
    EXPECT_EQ(m_pkInven->GetPendingSlot(), 0);
    EXPECT_EQ(m_pkInven->GetDivideTarget(), 7);
    EXPECT_EQ(m_pkInven->GetPendingAmount(), 2);
    // A single item moves even with Shift.
    EXPECT_TRUE(m_pkInven->MoveBagItem(2, 8));
    EXPECT_EQ(m_pkInven->GetBagItem(8)->GetSerial(), 3);

    // The merge command names bag slots and wants two consumables.
    Take();
    m_pkInven->MergeBagStacks(0, 1);
    m_pkInven->MergeBagStacks(0, 9);
    // Only the first call sends anything, and it carries slots 0 and 1 where the drag above
    // carried serials. Slot 9 is empty, so the second call sends nothing.
    EXPECT_EQ(Take(), (Lines{"71 0,1"}));
}

TEST_F(InventoryMovesTest, DroppingAsksFirstAndOnlyForItemsThatMayBeDropped)
{
    Stack(item_tbl_consume, 1, 20);
    // The three rows cover the three outcomes: a droppable stack asks for an amount, a consumable
    // with flag 0 is refused, and a quest item with flag 0 is offered for destruction instead.
    Droppable(item_tbl_consume, 1, 1);
    Droppable(item_tbl_consume, 2, 0);
    Droppable(item_tbl_quest, 1, 0);
    Bag(1, item_tbl_consume, 2, 0);
    Bag(2, item_tbl_quest, 1, 1);
    Bag(3, item_tbl_consume, 1, 2, 5);
    Take();

    m_pkInven->DropOrDestroyItem(0);
    EXPECT_EQ(Take(), (Lines{"msg CANNOTDROPITEM"}));
    m_pkInven->DropOrDestroyItem(1);
    EXPECT_EQ(Take(), (Lines{"box 1,,ITEMDESTROY,CID_SENDDROPITEMFROMINVEN,1,"}));
    // DropOrDestroyItem only remembers the item and asks; the drop command leaves here, with
    // serial 2 and amount 1.
    EXPECT_TRUE(m_pkInven->SendDropPending(1));
    EXPECT_EQ(Take(), (Lines{"drop 2,1"}));
    m_pkInven->DropOrDestroyItem(2);
    EXPECT_EQ(Take(), (Lines{"amount CALCULATE_MSG1,CID_SENDDROPITEMFROMINVEN,,CID_SET_ALL_INVEN_ITEM_AMOUNT_TO_"
                             "CALCULATOR,5,5"}));
    // The pending amount must lie between 1 and the stack's 5. A refused 0 or 6 keeps the item
    // pending, so the valid 5 that follows still works.
    EXPECT_FALSE(m_pkInven->SendDropPending(0));
    EXPECT_FALSE(m_pkInven->SendDropPending(6));
    EXPECT_TRUE(m_pkInven->SendDropPending(5));
    EXPECT_EQ(Take(), (Lines{"drop 3,5"}));
}

TEST_F(InventoryMovesTest, ATabDropFillsTheFirstUsableCellOfAnOpenView)
{
    Bag(1, item_tbl_hat, 1, 3);
    Take();
    // The argument is drop kind, source slot and button name. Only one view is open before the bag
    // grows, so the second button answers with a message.
    m_pkInven->DropOnTabButton("1,3,UID_CHARINVEN2_CREATE_BT");
    EXPECT_EQ(Take(), (Lines{"centre BANK_MSG_CANT_DO"}));
    // With 26 slots the second view opens but has just two usable cells, 24 and 25.
    m_pkInven->ApplyBagSize(26);
    ASSERT_EQ(m_pkInven->GetOpenViewCount(), 2);
    // Slot 24 is taken beforehand, so the first free cell of the second view is 25.
    Bag(2, item_tbl_hat, 1, 24);
    Take();
    m_pkInven->DropOnTabButton("1,3,UID_CHARINVEN1_CREATE_BT");
    m_pkInven->DropOnTabButton("0,3,UID_CHARINVEN2_CREATE_BT");
    m_pkInven->DropOnTabButton("1,3,UID_NOSUCHBUTTON");
    EXPECT_TRUE(Take().empty()) << "its own view, another drop kind, another button";
    // The buttons' drop command carries the drop.
    CmdMoveInvenTabItem kDrop;
    ASSERT_TRUE(kDrop.SetArgument("1,3,UID_CHARINVEN2_CREATE_BT"));
    kDrop.Execute();
    EXPECT_EQ(m_pkInven->GetBagItem(25)->GetSerial(), 1);
    // The view's usable cells are full: the disabled cells beyond the bag's 26 slots take nothing.
    Bag(3, item_tbl_hat, 1, 4);
    m_pkInven->DropOnTabButton("1,4,UID_CHARINVEN2_CREATE_BT");
    EXPECT_EQ(m_pkInven->GetBagItem(4)->GetSerial(), 3);
    EXPECT_EQ(m_pkInven->GetBagItem(26), nullptr);
}

TEST_F(InventoryMovesTest, ServerItemsAreRefusedForAHeldSerialOrATakenPlaceAndCutToTheirOptionSlots)
{
    Bag(1, item_tbl_hat, 1, 0);
    const uint32_t uiCount = m_pkInven->GetItemCount();
    // Serial 1 is already held, so this record is refused even though slot 5 is free.
    EXPECT_EQ(m_pkInven->CreateItemFromServer(Record(1, item_tbl_hat, 2, 0, 5)), nullptr);
    EXPECT_EQ(m_pkInven->CreateItemFromServer(Record(2, item_tbl_hat, 2, 0, 0)), nullptr) << "slot taken";
    EXPECT_EQ(m_pkInven->CreateItemFromServer(Record(3, item_tbl_hat, 2, 0, 130)), nullptr);
    EXPECT_EQ(m_pkInven->CreateItemFromServer(Record(4, item_tbl_hat, 2, 7, 0)), nullptr) << "no such storage";
    EXPECT_EQ(m_pkInven->CreateItemFromServer(Record(5, item_tbl_hat, 2, 2, 0)), nullptr) << "no goods";
    // Refused records must leave no trace: the count is unchanged and slot 0 still holds the hat
    // with index 1.
    EXPECT_EQ(m_pkInven->GetItemCount(), uiCount);
    EXPECT_EQ(m_pkInven->GetBagItem(0)->GetItemIndex(), 1);

    // Slot -1 asks the inventory to choose a place. Slot 0 is occupied, so the item goes to slot
    // 1.
    CAppServerItemRecord kRecord = Record(6, item_tbl_hat, 2, 0, -1);
    // Both counts exceed what an item can hold and are cut, 9 to 5 and 40 to 10. The value at
    // index 9 sits in the last fusion slot that remains, so it must survive the cut.
    kRecord.m_iSealCount = 9;
    kRecord.m_iFusionCount = 40;
    kRecord.m_aiFusionExtra[9] = 77;
    Take();
    const CAppItemBase* pkItem = m_pkInven->CreateItemFromServer(kRecord);
    ASSERT_NE(pkItem, nullptr);
    EXPECT_EQ(pkItem->GetSealOptionCount(), 5);
    EXPECT_EQ(pkItem->GetFusionOptionCount(), 10);
    EXPECT_EQ(pkItem->GetFusionOptionValue(9), 77);
    EXPECT_EQ(pkItem->GetSlot(), 1) << "the first free slot";
    EXPECT_EQ(Take(), (Lines{"75 0,1,0,2,6"})) << "a place the server left open is reported";
}

TEST_F(InventoryMovesTest, RemovingTheLastStackReleasesItsLinkAndAnotherStackKeepsIt)
{
    AmmoLetter(item_tbl_bullet, 1, "P");
    Bag(1, item_tbl_bullet, 1, 0, 10);
    Bag(2, item_tbl_bullet, 1, 1, 10);
    Bag(3, item_tbl_shell, 2, 2, 10);
    Bag(4, item_tbl_shell, 3, 3, 10);
    Bag(5, item_tbl_consume, 1, 4, 10);
    // Link slot 2 points at bullet index 1, which serials 1 and 2 both supply; the shell link
    // points at index 2, which only serial 3 supplies.
    m_pkInven->SetAmmoLink(2, item_tbl_bullet, 1);
    m_pkInven->SetShellLink(2);
    m_pkInven->SetCrewItem(3);
    Take();
    EXPECT_TRUE(m_pkInven->RemoveItem(1));
    EXPECT_TRUE(Take().empty()) << "one of two stacks";
    EXPECT_TRUE(m_pkInven->RemoveItem(2));
    // The last bullet stack is gone, so link slot 2 is reported with 65535, the same value as the
    // 0xFFFF that stands for no link, and with the kind 24.
    EXPECT_EQ(Take(), (Lines{"link 2,65535,24"}));
    EXPECT_TRUE(m_pkInven->RemoveItem(4));
    EXPECT_EQ(m_pkInven->GetShellLink(), 2) << "the last shell of another index";
    EXPECT_TRUE(m_pkInven->RemoveItem(5));
    EXPECT_EQ(m_pkInven->GetCrewItem(), 3) << "not the crew item";
    EXPECT_TRUE(m_pkInven->RemoveItem(3));
    // Only link lines are compared here, so other lines recorded by this removal do not matter.
    EXPECT_EQ(m_kServices.With("link"), (Lines{"link 0,65535,23"}));
    EXPECT_EQ(m_pkInven->GetShellLink(), 0xFFFF);
    // The serial is already gone, so a second removal reports failure and changes nothing.
    EXPECT_FALSE(m_pkInven->RemoveItem(3));
    EXPECT_EQ(m_pkInven->GetItemCount(), 0u);
}

TEST_F(InventoryMovesTest, MoveResultsPlaceTheItemAndClearItsOldPlace)
{
    // ApplyMoveResult takes the target storage, the item's serial and the target slot. The same
    // object is moved rather than recreated, which is why pkHat is compared by pointer afterwards.
    CAppItemBase* pkHat = Bag(1, item_tbl_hat, 1, 2);
    Take();
    EXPECT_FALSE(m_pkInven->ApplyMoveResult(1, 9, 0)) << "an unknown serial";
    EXPECT_FALSE(m_pkInven->ApplyMoveResult(3, 1, 0)) << "another storage";
    EXPECT_TRUE(m_pkInven->ApplyMoveResult(1, 1, 0));
    EXPECT_EQ(m_pkInven->GetEquipItem(0), pkHat);
    EXPECT_EQ(m_pkInven->GetBagItem(2), nullptr);
    EXPECT_EQ(m_pkInven->GetSlotIcon(0, 2), nullptr);
    ASSERT_NE(m_pkInven->GetSlotIcon(1, 0), nullptr);
    // Slot -1 again means the first free one. The hat lands in slot 0, not in slot 2 where it
    // started.
    EXPECT_TRUE(m_pkInven->ApplyMoveResult(0, 1, -1));
    EXPECT_EQ(m_pkInven->GetBagItem(0), pkHat);
    EXPECT_EQ(m_pkInven->GetEquipItem(0), nullptr);
    EXPECT_EQ(m_pkInven->GetSlotIcon(1, 0), nullptr);
    EXPECT_EQ(Take(), (Lines{"75 1,0,0,1,1", "75 0,0,0,1,1"}));

    // Goods the server moves into the bag leave their commerce slot.
    m_pkInven->SetGoodsSlotCount(2);
    CAppItemBase* pkGoods = m_pkInven->CreateItemFromServer(Record(2, item_tbl_commerce, 1, 2, 0));
    ASSERT_NE(pkGoods, nullptr);
    EXPECT_TRUE(m_pkInven->ApplyMoveResult(0, 2, 3));
    EXPECT_EQ(m_pkInven->GetGoodsItem(0), nullptr);
    EXPECT_EQ(m_pkInven->GetBagItem(3), pkGoods);
}

TEST_F(InventoryMovesTest, AmountChangesTellThePlayerOfPickupsByReason)
{
    Stack(item_tbl_consume, 1, 50);
    CAppItemBase* pkPotion = Bag(1, item_tbl_consume, 1, 3, 4);
    Bag(2, item_tbl_hat, 1, 4);
    const std::string kName = pkPotion->GetName();
    Take();
    // Each case starts from the amount the one before left, 4, 9, 12, 13 and then 2, so reordering
    // the cases changes the expected text.
    struct Case
    {
        int32_t m_iReason;
        uint16_t m_usAmount;
        bool m_bLooting;
        Lines m_kLines;
    };
    // The first message shows the gain, 9 - 4 = 5, not the new amount. The same reason while not
    // looting says nothing, reason 37 names the item without a count, and a fall from 13 to 2 is
    // silent.
    const Case akCases[] = {{10, 9, true, {"msg ITEMPICKUP_MSG2," + kName + ",5"}},
                            {10, 12, false, {}},
                            {37, 13, true, {"msg ITEMPICKUP_MSG3," + kName}},
                            {5, 2, true, {}}};
    for (const Case& kCase : akCases)
    {
        // The looting state is read from the services, so it has to be set before the amount
        // changes.
        m_kServices.m_bLooting = kCase.m_bLooting;
        EXPECT_TRUE(m_pkInven->SetItemAmount(kCase.m_iReason, 3, kCase.m_usAmount));
        EXPECT_EQ(pkPotion->GetAmount(), kCase.m_usAmount);
        EXPECT_EQ(Take(), kCase.m_kLines) << kCase.m_iReason;
    }
    // Slot 4 holds the hat and slot 9 is empty; both calls must fail.
    EXPECT_FALSE(m_pkInven->SetItemAmount(10, 4, 3)) << "a hat does not stack";
    EXPECT_FALSE(m_pkInven->SetItemAmount(10, 9, 3)) << "no such index";
}

TEST_F(InventoryMovesTest, GoodsListShowsAtLeastThreeRowsAndPortPricesRounded)
{
    // The group tables and the category codes must be in place before prices are refreshed, since
    // they decide which rate applies to an item.
    ASSERT_TRUE(CAppDataTableManager::GetInstance()->LoadCommerceGroupTables());
    ASSERT_TRUE(ItemTableTree::PutItemText(item_tbl_commerce, 1, offsetof(CAppCommerceItemRecord, m_acCategoryCode),
                                           "gg0001", 12));
    ASSERT_TRUE(
        ItemTableTree::PutItemFloat(item_tbl_commerce, 1, offsetof(CAppCommerceItemRecord, m_fBaseUnitPrice), 5.0f));
    ASSERT_TRUE(
        ItemTableTree::PutItemText(item_tbl_commerce, 2, offsetof(CAppCommerceItemRecord, m_acCategoryCode), "xx", 12));
    m_pkInven->SetGoodsSlotCount(2);
    // Two slots still give the list control three rows, while the published data has only as many
    // rows as there are slots.
    EXPECT_EQ(m_kServices.With("rows"), (Lines{"rows UID_COMMERCEITEMLIST,3"}));
    EXPECT_EQ(m_pkInven->GetGoodsListRows(), 3);
    ASSERT_NE(Row("DID_COMMERCEITEMLIST", 1), nullptr);
    EXPECT_TRUE(RowBool(Row("DID_COMMERCEITEMLIST", 1), 0));
    // Growing to three and shrinking back checks that the surplus row is really removed from the
    // data.
    m_pkInven->SetGoodsSlotCount(3);
    m_pkInven->SetGoodsSlotCount(2);
    EXPECT_EQ(Row("DID_COMMERCEITEMLIST", 2), nullptr);

    ASSERT_NE(m_pkInven->CreateItemFromServer(Record(1, item_tbl_commerce, 1, 2, 0, 7)), nullptr);
    // Slot -1 takes the first free goods slot, which is 1 because the record before filled slot 0.
    ASSERT_NE(m_pkInven->CreateItemFromServer(Record(2, item_tbl_commerce, 2, 2, -1, 7)), nullptr);
    EXPECT_EQ(RowText(Row("DID_COMMERCEITEMLIST", 0), 1), m_pkInven->GetGoodsItem(0)->GetName());
    const float afRates[] = {1.0f, 2.5f, 1.0f};
    m_pkInven->RefreshGoodsPrices(afRates, 3);
    // The base price 5.0 times the rate 2.5 at index 1 is 12.5. The row shows it rounded as 13,
    // but the item keeps the exact 12.5.
    EXPECT_EQ(RowText(Row("DID_COMMERCEITEMLIST", 0), 2), "13 GELT");
    EXPECT_FLOAT_EQ(static_cast<CAppItemCommerce*>(m_pkInven->GetGoodsItem(0))->GetSalePrice(), 12.5f);
    EXPECT_EQ(RowText(Row("DID_COMMERCEITEMLIST", 1), 2), "") << "a group without a rate";

    // Its amount changes and it leaves.
    EXPECT_TRUE(m_pkInven->SetGoodsAmount(0, 3));
    EXPECT_EQ(m_pkInven->GetGoodsItem(0)->GetAmount(), 3);
    EXPECT_TRUE(m_pkInven->RemoveItem(1));
    // The row stays with an empty name because rows belong to slots, not to items. The goods in
    // slot 1 are untouched, so one slot counts as used.
    EXPECT_EQ(RowText(Row("DID_COMMERCEITEMLIST", 0), 1), "");
    EXPECT_EQ(m_pkInven->CountUsedGoodsSlots(), 1);
}

TEST_F(InventoryMovesTest, ShipRowsShowTheHullAndItsLevelInRedWhenTheCharacterLacksIt)
{
    // The hull row must carry its level before the list is rebuilt, because the row text is made
    // from it.
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_ship_body, 1, offsetof(CAppShipItemRecord, m_iSeaLevel), 30));
    ASSERT_TRUE(ItemTableTree::PutItemText(item_tbl_ship_body, 1, offsetof(CAppShipItemRecord, m_acClass), "A", 12));
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    // Two slots with a ship only in slot 1, so the list has one filled and one empty row to
    // compare.
    pkFleet->ResetSlots(2);
    pkFleet->GetOrCreateShip(1)->SetPartItem(0, 1);
    pkFleet->ShowShip(1);
    pkFleet->SelectShip(1);
    m_pkInven->RebuildShipList();
    const CAppStructData* pkRow = Row("DID_AVATAR_HAVESHIPLIST", 1);
    ASSERT_NE(pkRow, nullptr);
    EXPECT_TRUE(RowBool(pkRow, 0));
    EXPECT_FALSE(RowBool(Row("DID_AVATAR_HAVESHIPLIST", 0), 0)) << "an empty slot";
    EXPECT_EQ(RowText(pkRow, 4), "NEEDLV:30");
    const NiColorA& kColor = static_cast<const CAppStringData*>(pkRow->GetMember(4))->m_kColor;
    EXPECT_EQ(kColor.r, 1.0f);
    EXPECT_EQ(kColor.g, 0.0f) << "the naval level does not reach 30: red";
    // Member 6 marks the selected row: it is set for ship 1 and cleared once row 0 is selected.
    EXPECT_TRUE(RowBool(pkRow, 6));
    m_pkInven->SelectShipRow(0);
    EXPECT_FALSE(RowBool(Row("DID_AVATAR_HAVESHIPLIST", 1), 6));
    // The fleet is a singleton and would carry its ships into later tests if it were left alive.
    CAppShipStatusWindow::DestroyInstance();
}

TEST_F(InventoryMovesTest, AServerItemWithItsTimeRunningLearnsItsExpiryWhereItIsPlaced)
{
    Take();
    CAppServerItemRecord kTimed = Record(1, item_tbl_hat, 1, 0, 3);
    // The expiry is an absolute time in seconds, so it is built from the current clock to be still
    // ahead when the item is created.
    kTimed.m_iExpiry = static_cast<std::int32_t>(std::time(nullptr) + 601);
    ASSERT_NE(m_pkInven->CreateItemFromServer(kTimed), nullptr);
    // Without a time, or with none (-1), or past its time, nothing is learnt.
    CAppServerItemRecord kEndless = Record(2, item_tbl_hat, 1, 0, 4);
    kEndless.m_iExpiry = -1;
    ASSERT_NE(m_pkInven->CreateItemFromServer(kEndless), nullptr);
    ASSERT_NE(m_pkInven->CreateItemFromServer(Record(3, item_tbl_hat, 1, 0, 5)), nullptr);
    CAppServerItemRecord kOver = Record(4, item_tbl_hat, 1, 0, 6);
    kOver.m_iExpiry = static_cast<std::int32_t>(std::time(nullptr) - 10);
    ASSERT_NE(m_pkInven->CreateItemFromServer(kOver), nullptr);
    const std::vector<std::string> kLines = Take();
    // The line names storage 0 and slot 3, the place of the timed item, and must appear exactly
    // once.
    EXPECT_EQ(std::count(kLines.begin(), kLines.end(), "learn 0,3"), 1);
    // Creating the items may record other lines as well. Those pass, but a line beginning with
    // learn must be the one for slot 3, which rules out the items in slots 4, 5 and 6.
    for (const std::string& kLine : kLines)
        EXPECT_TRUE(kLine.rfind("learn ", 0) != 0 || kLine == "learn 0,3") << kLine;
}

// Beside the shop, the player trade, the own market or the bank, using a bag item hands it to that window through
// the inventory's own hand-over, exactly as the window's own drop would.
TEST_F(InventoryMovesTest, UsingABagItemBesideATradeWindowHandsItOverThroughTheInventory)
{
    m_kServices.m_iMarketState = 1;
    const struct
    {
        // The service flag that marks the window as open, paired with the inventory method that
        // window uses.
        int32_t m_iService;
        bool (CAppInventorySystem::*m_pfnHandOver)(uint16_t);
    } akCases[] = {{0, &CAppInventorySystem::SellBagItem},
                   {1, &CAppInventorySystem::AddBagItemToTrade},
                   {2, &CAppInventorySystem::AddBagItemToMarket},
                   {7, &CAppInventorySystem::DepositBagItem}};
    for (const auto& kCase : akCases)
    {
        Bag(1, item_tbl_hat, 1, 0);
        m_pkInven->SetServiceFlag(kCase.m_iService, 1);
        Take();
        EXPECT_TRUE(m_pkInven->ActivateBagItem(0)) << kCase.m_iService;
        // The lines from using the item are kept, then the hand-over is called directly on the
        // same slot. The item must still be in slot 0 after the first call, or the second could
        // not record the same lines.
        const Lines kUsed = Take();
        (m_pkInven->*kCase.m_pfnHandOver)(0);
        // Without this check two empty recordings would compare equal and the case would prove
        // nothing.
        EXPECT_FALSE(kUsed.empty()) << kCase.m_iService;
        EXPECT_EQ(kUsed, Take()) << kCase.m_iService;
        // Closing the service keeps one window open per case, and clearing the bag frees serial 1
        // and slot 0 for the next hat.
        m_pkInven->SetServiceFlag(kCase.m_iService, 0);
        m_pkInven->ClearAll();
    }
}
