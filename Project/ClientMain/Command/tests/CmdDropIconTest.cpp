// Icons dropped onto the quick-slot bar or off it: each pair of slot kinds reaches the bar's operation, and pairs
// without a rule, empty sources and a missing bar do nothing. The drop table of the other windows against the
// recording inventory and trade targets, and the shell's unlink byte for byte at a loopback peer.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppItemKind.h"
#include "CAppActionObjects.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDataRegistry.h"
#include "CAppInventorySystem.h"
#include "CAppItemFactory.h"
#include "CAppPetCommandBar.h"
#include "CAppPetSystem.h"
#include "CAppQuickSlotServicesStub.h"
#include "CAppQuickSlotSystem.h"
#include "CAppSkillServicesStub.h"
#include "CAppSkillWindow.h"
#include "CAppSocialActionSystem.h"
#include "CmdDropIcon.h"
#include "InventoryCommandTargetDouble.h"
#include "InventoryTestItems.h"
#include "ItemTableTree.h"
#include "LoginExchangeFixture.h"
#include "RegisterAllCommands.h"
#include "TestFolder.h"
#include "TradeCommandTargetDouble.h"
#include "UICommandTargetDouble.h"
#include "UIDragDropManager.h"
#include "UIDragIconInfo.h"

namespace
{
// One object serves both service interfaces, so sends to the server and the confirmation question
// land in a single log in the order they were made. That order is part of the expectation: moving
// an icon must read remove, remove, place.
struct DropRecorder : CAppQuickSlotServicesStub, CAppSkillServicesStub
{
    void SendPlace(uint8_t ucKind, uint16_t usID, uint16_t usSlot) override
    {
        // ucKind is a uint8_t; std::to_string promotes it to int, so kind 4 is logged as "4" and
        // not as a control character.
        m_kLog.push_back("place " + std::to_string(ucKind) + " " + std::to_string(usID) + " " + std::to_string(usSlot));
    }
    void SendRemove(uint16_t usSlot) override { m_kLog.push_back("remove " + std::to_string(usSlot)); }
    void ShowConfirmation(const char* pcKey, const char* pcCommand, const char* pcArgument) override
    {
        m_kLog.push_back(std::string("confirm ") + pcKey + " " + pcCommand + " " + pcArgument);
    }
    std::vector<std::string> m_kLog;
};

// Runs one drop from its text: source kind, source slot, target kind, target slot. "1,4,4,2" takes
// what lies in slot 4 of kind 1 to slot 2 of kind 4, the bar. A failed ASSERT_TRUE leaves this
// helper but not the calling test, so the caller goes on with its own checks.
void Drop(const char* pcArgument)
{
    CmdDropIcon kCommand;
    ASSERT_TRUE(kCommand.SetArgument(pcArgument));
    kCommand.Execute();
}
} // namespace

TEST(CmdDropIconTest, DropsReachTheBarsOperationsByTheirSlotKinds)
{
    TestFolder kFolder;
    // The generated tables must be loaded before the registries are created and the bag item is
    // made from them.
    ItemTableTree kTables(kFolder.Path());
    ASSERT_TRUE(kTables.IsLoaded());
    CreateDataRegistries();
    DropRecorder kRecorder;
    // The recorder is registered twice, once for each interface it implements. It is a local of
    // this test, so both registrations are undone at the end, before it goes out of scope.
    CAppQuickSlotServices::Set(&kRecorder);
    kRecorder.Install();
    InventoryBagServices kBagServices;
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstance();
    // The 2 is the table index that the place call sends later, and the 4 is the bag slot the
    // cases drag from. Bag slot 7 stays empty, which is what "1,7,4,3" relies on.
    ASSERT_NE(AddBagItem(*pkInven, 30, item_tbl_consume, 2, 4, 3), nullptr);

    // Without a bar nothing happens.
    Drop("1,4,4,2");
    EXPECT_TRUE(kRecorder.m_kLog.empty());
    // Null is refused by SetArgument itself. A text with too few numbers is accepted instead and
    // does nothing when it is executed.
    EXPECT_FALSE(CmdDropIcon().SetArgument(nullptr));

    // From here on the command finds a bar; before this the same drop logged nothing. The object
    // made with new is ended by DestroyInstance below, so it must not be deleted through pkBar.
    CAppQuickSlotSystem* pkBar = new CAppQuickSlotSystem((kFolder.Path() + "/QuickSlot.ini").c_str());
    CAppSkillWindow::GetInstance();
    // The action list has to be built before a drop from kind 6 can find its action: "6,3,4,1"
    // links action 3, while 14 is expected to place nothing.
    CAppSocialActionSystem::GetInstance()->BuildActionList();
    CAppPetCommandBar::GetInstance()->BindUI();
    struct Case
    {
        const char* m_pcArgument;
        std::vector<std::string> m_kLog;
    };
    // The cases share one bar and must run in this order. The first puts table index 2 into slot
    // 2, the second moves it to slot 5, and the third takes it off again. For kind 36 the action
    // sent is 11 plus the slot, so "36,1,4,7" places action 12 in slot 7.
    const Case akCases[] = {
        // A bag consumable linked at position 2 (place kind 4 with its table index).
        {"1,4,4,2", {"place 4 2 2"}},
        // A bar icon onto another: both removed, the moved one placed.
        {"4,2,4,5", {"remove 2", "remove 5", "place 4 2 5"}},
        {"4,5,0,0", {"remove 5"}},
        // Empty sources and pairs without a rule.
        {"1,7,4,3", {}},
        {"2,0,4,3", {}},
        {"1,4,1,9", {}},
        {"5,40,4,3", {}},
        {"36,2,0,0", {"confirm ITEMDESTROY CID_SENDDROPPETSKILL 2"}},
        // A social action (link kind 2), a command bar action and a pet skill slot (its action 11-15, kind 3).
        {"6,3,4,1", {"place 2 3 1"}},
        {"6,14,4,1", {}},
        {"7,21,4,6", {"place 3 21 6"}},
        {"36,1,4,7", {"place 3 12 7"}},
        {"36,0,4,9", {"place 3 11 9"}},
        {"36,4,4,0", {"place 3 15 0"}},
        {"7,23,4,8", {}},
    };
    for (const Case& kCase : akCases)
    {
        // The log starts empty for each case, but the bar's contents carry over from one case to
        // the next.
        kRecorder.m_kLog.clear();
        Drop(kCase.m_pcArgument);
        EXPECT_EQ(kRecorder.m_kLog, kCase.m_kLog) << kCase.m_pcArgument;
    }
    // Slot 2 was left by the move and slot 5 by the drop onto kind 0, so both read as empty
    // although each held the icon for a while.
    EXPECT_EQ(pkBar->GetSlotObject(5), nullptr);
    EXPECT_EQ(pkBar->GetSlotObject(2), nullptr);
    // The link must lead to the very object the social system holds, hence the pointer comparison
    // through the common base class.
    EXPECT_EQ(pkBar->GetLinkedObject(pkBar->GetSlotObject(1)),
              static_cast<CAppGameObjectBase*>(CAppSocialActionSystem::GetInstance()->GetAction(3)));

    // The social system goes first, while the bar still exists, so that the check below can see
    // what happens to a slot whose linked action is gone.
    CAppSocialActionSystem::DestroyInstance();
    CAppPetCommandBar::DestroyInstance();
    CAppPetSystem::DestroyInstance();
    // Slot 1 held social action 3. With its system destroyed the slot must read as empty and not
    // hand out a dangling object.
    EXPECT_EQ(pkBar->GetSlotObject(1), nullptr);
    CAppSkillWindow::DestroyInstance();
    CAppQuickSlotSystem::DestroyInstance();
    CAppInventorySystem::DestroyInstance();
    CAppItemFactory::DestroyInstance();
    // The services are taken away after the systems that were using them have been destroyed.
    CAppSkillServicesStub::Uninstall();
    CAppQuickSlotServices::Set(nullptr);
    DestroyDataRegistries();
}

namespace
{
class CmdDropTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The manager must exist before the commands are registered with it. The buy test below
        // looks up a command id by name, so it needs the full registration.
        CAppCommandManager::Create();
        RegisterAllCommands();
        // The inventory and trade doubles write into the UI double's list through pointers. With a
        // single list, a case sees the calls of all three targets in the order they were made.
        m_kInventory.m_pkDropLog = &m_kUI.m_kCalls;
        m_kTrade.m_pkLog = &m_kUI.m_kCalls;
        InventoryCommandTarget::Set(&m_kInventory);
        TradeCommandTarget::Set(&m_kTrade);
        UICommandTarget::Set(&m_kUI);
    }
    void TearDown() override
    {
        // The targets are raw pointers to members of this fixture, so they are cleared before
        // those members are destroyed.
        UICommandTarget::Set(nullptr);
        TradeCommandTarget::Set(nullptr);
        InventoryCommandTarget::Set(nullptr);
        CAppCommandQueue::DestroyInstance();
        CAppCommandManager::DestroyInstance();
    }
    // Hands over the calls made so far and leaves the list empty, so that each comparison covers
    // just what happened since the last one. A call nobody reads shows up in the next comparison.
    Lines Calls()
    {
        Lines kAll;
        kAll.swap(m_kUI.m_kCalls);
        return kAll;
    }

    // Answers the queries with fixed values: weapon mode 0, no equipment slot filled, no money.
    // SetWeaponMode records nothing, so a change of mode does not appear among the expected calls.
    class Inventory : public InventoryCommandTargetDouble
    {
    public:
        std::int32_t GetWeaponMode() override { return 0; }
        bool IsEquipSlotFilled(std::int32_t) override { return false; }
        void SetWeaponMode(std::int32_t) override {}
        double GetMoney() override { return 0.0; }
    };
    // Declared before the other doubles and therefore destroyed after them: it owns the list they
    // point to.
    UIDouble m_kUI;
    Inventory m_kInventory;
    TradeCommandTargetDouble m_kTrade;
};

TEST_F(CmdDropTableTest, EveryListedPairReachesItsOperationWithItsSlots)
{
    struct Case
    {
        const char* m_pcArgument;
        Lines m_kCalls;
    };
    // The target slot reaches the operation where it matters: "28,50,1,9" gives "bank 50 to bag
    // 9", while "1,7,10,2" gives "sell to shop 7" and leaves the 2 out. An empty list means that
    // no target was called, not even with a message. "17,3,1,8" returns its goods, but slot 20 of
    // the same kind does nothing.
    const Case akCases[] = {
        // The bag.
        {"1,7,0,0", {"ask drop 7"}},
        {"1,7,1,9", {"move bag 7 9"}},
        {"1,7,2,4", {"equip 7 4"}},
        {"1,7,3,0", {"equip 7 0"}},
        {"1,7,10,2", {"sell to shop 7"}},
        {"1,7,11,2", {"to trade 7"}},
        {"1,7,17,2", {"to own shop 7"}},
        {"1,7,20,0", {"into service 20 7 0"}},
        {"1,7,21,1", {"into service 21 7 1"}},
        {"1,7,22,2", {"into service 22 7 2"}},
        {"1,7,23,0", {"into service 23 7 0"}},
        {"1,7,28,40", {"to bank 7 40"}},
        {"1,7,33,1", {"into service 33 7 1"}},
        {"1,7,34,0", {"into service 34 7 0"}},
        {"1,7,35,2", {"into service 35 7 2"}},
        {"1,7,9,2", {}},
        {"1,7,36,2", {}},
        // The equipment; onto the services the refusal names the service.
        {"2,4,1,12", {"unequip 4 12"}},
        {"2,4,2,6", {"swap equip 4 6"}},
        {"2,4,21,0", {"tell WEAR_ITEM_CANT_UPGRADE with ITEMUPGRADESYSTEM"}},
        {"2,4,22,0", {"tell WEAR_ITEM_CANT_UPGRADE with ITEMSEAL"}},
        {"2,4,23,0", {"tell WEAR_ITEM_CANT_UPGRADE with RESEAL"}},
        {"2,4,33,0", {"tell WEAR_ITEM_CANT_UPGRADE with FUSION_SYSTEM"}},
        {"2,4,34,0", {"tell WEAR_ITEM_CANT_UPGRADE with OPTION_FUSION_TIME_RESET_MSG1"}},
        {"2,4,35,0", {"tell WEAR_ITEM_CANT_UPGRADE with PET_COMBINE"}},
        {"2,4,20,0", {}},
        {"2,4,0,0", {}},
        // The NPC shop, its basket and the player trade.
        {"9,5,10,0", {"to basket 5"}},
        {"30,5,31,0", {"to basket 5"}},
        {"9,5,1,0", {}},
        {"10,3,1,0", {"off basket 3"}},
        {"10,3,0,0", {"off basket 3"}},
        {"10,3,10,0", {}},
        {"11,2,0,0", {"off trade 2"}},
        {"11,2,11,0", {}},
        // The own shop's goods come back only from a closed own shop window.
        {"17,3,1,8", {"return 3 to 8"}},
        {"17,20,1,8", {}},
        {"17,3,0,8", {}},
        // The item services' slots back out.
        {"20,0,1,5", {"out of service 20 0"}},
        {"21,1,0,5", {"out of service 21 1"}},
        {"22,2,1,5", {"out of service 22 2"}},
        {"23,0,1,5", {"out of service 23 0"}},
        {"33,1,1,5", {"out of service 33 1"}},
        {"34,0,0,5", {"out of service 34 0"}},
        {"35,2,1,5", {"out of service 35 2"}},
        {"21,1,21,5", {}},
        // The cash lists, the bank and the commerce slots.
        {"24,3,1,9", {"cash 3 to 9"}},
        {"25,1,1,9", {"cash 1 to 9"}},
        {"24,3,0,9", {}},
        {"28,50,1,9", {"bank 50 to bag 9"}},
        {"28,50,28,51", {"bank move 50 51"}},
        {"28,50,0,0", {}},
        {"29,4,0,0", {"ask drop 4"}},
        {"29,4,31,0", {"sell goods 4"}},
        {"29,4,1,0", {}},
        // No rule for source kind 14, and none for kinds nothing names.
        {"14,1,13,2", {}},
        {"14,1,0,0", {}},
        {"8,1,1,0", {}},
        {"12,1,1,0", {}},
        {"99,1,1,0", {}},
        // Fewer than four numbers say nothing.
        {"1,7,1", {}},
        {"1,7", {}},
        {"", {}},
        {"x,y,z,w", {}},
    };
    for (const Case& kCase : akCases)
    {
        CmdDropIcon kCommand;
        ASSERT_TRUE(kCommand.SetArgument(kCase.m_pcArgument));
        // Execute returns 0 whether or not a rule matched, so the recorded calls are what tells
        // the cases apart.
        EXPECT_EQ(kCommand.Execute(), 0);
        EXPECT_EQ(Calls(), kCase.m_kCalls) << kCase.m_pcArgument;
    }

    // The own shop's state refuses the return.
    m_kTrade.m_iShopState = 1;
    CmdDropIcon kOpen;
    kOpen.SetArgument("17,3,1,8");
    kOpen.Execute();
    EXPECT_EQ(Calls(), Lines({"tell CANNOTMOVE_MARKETITEM2"}));
    m_kTrade.m_iShopState = 2;
    m_kTrade.m_iWindowMode = 1;
    // The same command runs again without a new argument: its slots are kept from SetArgument,
    // while the shop's state is looked up on each run.
    kOpen.Execute();
    EXPECT_EQ(Calls(), Lines({"tell CANNOTMOVE_MARKETITEM3"}));

    // Without the targets nothing happens.
    InventoryCommandTarget::Set(nullptr);
    TradeCommandTarget::Set(nullptr);
    for (const char* pcArgument : {"1,7,1,9", "2,4,21,0", "28,50,1,9", "17,3,1,8"})
    {
        CmdDropIcon kCommand;
        kCommand.SetArgument(pcArgument);
        kCommand.Execute();
    }
    EXPECT_TRUE(Calls().empty());
}

TEST_F(CmdDropTableTest, AnotherPlayersGoodsDroppedIntoTheBagAskToBuyThem)
{
    // A sell slot of another player's shop: chosen with the bag slot, then the buy question for the whole stack.
    m_kTrade.m_kGoods.m_iAmount = 6;
    CmdDropIcon kCommand;
    kCommand.SetArgument("18,4,1,12");
    kCommand.Execute();
    EXPECT_EQ(Calls(), Lines({"buy slot 4 to 12"}));
    CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
    // Execute only chose the goods; the question waits in the queue. Swap makes the queued
    // commands ready to run and ExecuteLane0 runs them.
    pkQueue->Swap();
    pkQueue->ExecuteLane0();
    // Command ids are given out at registration, so the expected text is built from a lookup. An
    // id below 0 would mean that the command is not registered.
    const std::int32_t iBuy = CAppCommandManager::GetInstance()->GetCommandID("CID_SEND_BUYAMOUNTITEM");
    ASSERT_GE(iBuy, 0);
    EXPECT_EQ(Calls(), Lines({"close all boxes", "box 1179864391  |FREEMARKET_BUY_MSG1|1|1|modeless",
                              "link box 1179864391 left " + std::to_string(iBuy) + "|6"}));

    // The sale list: the row under the mouse is the slot; a slot past 19 asks nothing.
    UIDoubleObject* pkList = m_kUI.Add(40, UIDoubleObject::LIST, "UID_FREEMARKET_SELLITEM_LISTCONROL");
    // Kind 19 takes the slot from the hovered row and not from the text: "19,0,1,12" with row 2
    // chooses slot 2.
    pkList->m_iHoverRow = 2;
    kCommand.SetArgument("19,0,1,12");
    kCommand.Execute();
    pkList->m_iHoverRow = -1;
    kCommand.Execute();
    kCommand.SetArgument("18,20,1,12");
    kCommand.Execute();
    // Three drops ran and one is recorded: neither row -1 nor slot 20 leaves a call. The queue is
    // not run again here, so no box appears in the list.
    EXPECT_EQ(Calls(), Lines({"buy slot 2 to 12"}));
}

TEST_F(CmdDropTableTest, TheDragNoticesKeepTheDraggedIconAndDoNothing)
{
    UIDragDropManager* pkDrags = UIDragDropManager::GetInstance();
    CmdDragOver kOver;
    // With nothing being dragged the notice still accepts its argument and reports slot 0.
    EXPECT_TRUE(kOver.SetArgument(nullptr));
    EXPECT_EQ(kOver.GetSlot(), 0);
    auto* pkIcon = new UIDragIconInfo;
    // The fraction is cut off and not rounded: 17.75 must come back as slot 17.
    pkIcon->SetValue(17.75);
    pkIcon->SetSetType(28);
    pkDrags->SetDrag(pkIcon, UIDragDropManager::DRAG_ICON);
    // An initializer_list hands out const elements, from which a unique_ptr could not be moved.
    // The notices therefore travel as raw pointers, and the loop body takes ownership of each one
    // again.
    for (CmdDragNotice* pkNotice : std::initializer_list<CmdDragNotice*>{
             std::make_unique<CmdDragEnter>().release(), std::make_unique<CmdDragOver>().release(),
             std::make_unique<CmdDragLeave>().release(), std::make_unique<CmdDragDrop>().release()})
    {
        std::unique_ptr<CmdDragNotice> spNotice(pkNotice);
        // The text has no influence: slot and source value come from the icon being dragged, which
        // is read during SetArgument.
        EXPECT_TRUE(spNotice->SetArgument("anything"));
        EXPECT_EQ(spNotice->GetSlot(), 17);
        EXPECT_EQ(spNotice->GetSourceValue(), 28);
        EXPECT_EQ(spNotice->Execute(), 0);
    }
    // A slot outside 0-65535 is kept as 0.
    pkIcon->SetValue(-3.0);
    EXPECT_TRUE(kOver.SetArgument(nullptr));
    EXPECT_EQ(kOver.GetSlot(), 0);
    EXPECT_TRUE(Calls().empty());
    UIDragDropManager::DestroyInstance();
}

// Starts from a finished connection to the login server, because the unlink is checked as bytes on
// the wire. If the connection fails, the fatal assertion in SetUp keeps the test body from
// running.
class CmdDropShellTest : public LoginExchangeFixture
{
protected:
    void SetUp() override
    {
        LoginExchangeFixture::SetUp();
        ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
        WaitState(2);
    }
};

TEST_F(CmdDropShellTest, TheShellDroppedOffItsSlotIsUnlinked)
{
    // The shell is source kind 3. Dropped outside or into the bag it sends the same seven bytes;
    // bag slot 5 in the second text does not change them.
    for (const char* pcArgument : {"3,0,0,0", "3,0,1,5"})
    {
        CmdDropIcon kCommand;
        kCommand.SetArgument(pcArgument);
        kCommand.Execute();
        Expect(0, 16, 1, nettest::Bytes{0xFF, 0xFF, 0x17, 0x00, 0x00, 0x00, 0x00});
    }
}
} // namespace
