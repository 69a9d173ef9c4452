// The item, link, item-use and download families reach the inventory and the fleet through the client's links:
// items are made, moved, counted and removed, the bag grows, links and cooldowns are kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AppGameAccessors.h"
#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppActorBuff.h"
#include "CAppBankSystem.h"
#include "CAppCashItemExpirySystem.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppClientDownLinks.h"
#include "CAppClientExplainLinks.h"
#include "CAppClientItemDateLinks.h"
#include "CAppClientItemNetLinks.h"
#include "CAppClientNetGameLinks.h"
#include "CAppClientObjectEquipmentLinks.h"
#include "CAppClientObjectPetLinks.h"
#include "CAppClientObjectReservationLinks.h"
#include "CAppClientPetLinks.h"
#include "CAppClientPetWindowLinks.h"
#include "CAppClientQuestCommandLinks.h"
#include "CAppClientShipGameLinks.h"
#include "CAppClientSkillLinks.h"
#include "CAppClientWorldLinks.h"
#include "CAppCombatServices.h"
#include "CAppCommandQueue.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppDataTableSkeleton.h"
#include "CAppEffectManager.h"
#include "CAppFreeMarketSystem.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppGameMessageOutput.h"
#include "CAppIconData.h"
#include "CAppInventoryServices.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemDateWarningTimer.h"
#include "CAppItemFactory.h"
#include "CAppLevelTrialSystem.h"
#include "CAppNPCShopSystem.h"
#include "CAppObjectBase.h"
#include "CAppObjectEquipmentServices.h"
#include "CAppObjectPetServices.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectResourceServices.h"
#include "CAppPCTradeSystem.h"
#include "CAppParamMsgProtocolManager.h"
#include "CAppPathManager.h"
#include "CAppPetActor.h"
#include "CAppPetCommandBar.h"
#include "CAppPetSystem.h"
#include "CAppQuickSlotSystem.h"
#include "CAppReservedTarget.h"
#include "CAppScalarData.h"
#include "CAppServerItemRecord.h"
#include "CAppShipData.h"
#include "CAppShipStatusWindow.h"
#include "CAppSkillObjectBase.h"
#include "CAppSkillWindow.h"
#include "CAppStageManager.h"
#include "CAppStructData.h"
#include "CAppUnansweredServices.h"
#include "CAppUserActor.h"
#include "CTimerCommandMgr.h"
#include "DemoSkillTables.h"
#include "EquipCommandTarget.h"
#include "ItemTableTree.h"
#include "NetPayloadBuilder.h"
#include "NetPayloadWriters.h"
#include "NetworkTestFixture.h"
#include "TestFolder.h"

namespace invlinks
{
// An obtained-item answer (family 7 subtype 80) of a bag or equipment item.
nettest::Bytes Obtained(std::uint8_t ucType, std::uint16_t usIndex, std::uint16_t usAmount, std::uint8_t ucStorage,
                        std::uint16_t usPosition, std::uint16_t usSerial)
{
    nettest::Bytes kBytes = nettest::PayloadBuilder()
                                .U32(0)
                                .U8(ucType)
                                .U16(usIndex)
                                .U16(0)
                                .U16(usAmount)
                                .U32(0)
                                .U8(ucStorage)
                                .U16(usPosition)
                                .U16(usSerial)
                                .U8(static_cast<std::uint8_t>(usPosition))
                                .Get();
    kBytes.resize(516, 0);
    return kBytes;
}

// The chat lines the game message dispatcher hands out.
class RecordingChatOutput : public CAppGameMessageOutput
{
public:
    void AddChatLine(int32_t, const char* pcText) override { m_kLines.push_back(pcText); }
    void AddCenterMessage(const char*) override {}
    bool IsTalking() const override { return false; }
    void SetPortraitScript(const char*) override {}
    void ShowMessageBox(const char*, const char*, int32_t, int32_t, bool) override {}
    std::vector<std::string> m_kLines;
};
} // namespace invlinks

class ClientInventoryLinksTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        ASSERT_TRUE(m_kTables.IsLoaded());
        CAppClientItemNetLinks::Install();
        CAppClientDownLinks::Install();
        m_pkInven = CAppInventorySystem::GetInstance();
    }
    void TearDown() override
    {
        CAppClientDownLinks::Uninstall();
        CAppClientItemNetLinks::Uninstall();
        CAppSkillWindow::DestroyInstance();
        CAppInventorySystem::DestroyInstance();
        CAppShipStatusWindow::DestroyInstance();
        CAppCharacterStatusWindow::DestroyInstance();
        CAppItemFactory::DestroyInstance();
        CAppLevelTrialSystem::DestroyInstance();
        NetworkFixture::TearDown();
    }

    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    CAppInventorySystem* m_pkInven = nullptr;
};

TEST_F(ClientInventoryLinksTest, ItemAnswersMakeMoveCountAndRemoveInventoryItems)
{
    using invlinks::Obtained;
    ASSERT_TRUE(Dispatch(7, 80, Obtained(item_tbl_consume, 1, 5, 0, 3, 40)));
    ASSERT_TRUE(Dispatch(7, 80, Obtained(item_tbl_consume, 1, 2, 0, 0xFFFF, 41)));
    ASSERT_TRUE(Dispatch(7, 80, Obtained(item_tbl_hat, 1, 1, 1, 0, 42)));
    // A known serial and a taken slot are refused.
    EXPECT_FALSE(Dispatch(7, 80, Obtained(item_tbl_consume, 1, 1, 0, 7, 40)));
    EXPECT_FALSE(Dispatch(7, 80, Obtained(item_tbl_consume, 1, 1, 0, 3, 43)));
    EXPECT_EQ(m_pkInven->GetItemCount(), 3u);
    EXPECT_EQ(m_pkInven->GetBagItem(3)->GetSerial(), 40);
    EXPECT_EQ(m_pkInven->GetBagItem(0)->GetSerial(), 41) << "no slot: the first free one";
    EXPECT_EQ(m_pkInven->GetEquipItem(0)->GetSerial(), 42);
    EXPECT_EQ(m_pkInven->CountBagConsumable(item_tbl_consume, 1), 7);
    ASSERT_NE(m_pkInven->GetSlotIcon(0, 3), nullptr);

    // Swap of the two bag stacks, then one moved to an empty slot.
    ASSERT_TRUE(Dispatch(7, 63, nettest::PayloadBuilder().U16(40).U8(3).U16(41).U8(0).Get()));
    EXPECT_EQ(m_pkInven->GetBagItem(0)->GetSerial(), 40);
    EXPECT_EQ(m_pkInven->GetBagItem(3)->GetSerial(), 41);
    ASSERT_TRUE(Dispatch(7, 63, nettest::PayloadBuilder().U16(41).U8(3).U16(999).U8(9).Get()));
    EXPECT_EQ(m_pkInven->GetBagItem(3), nullptr);
    EXPECT_EQ(m_pkInven->GetBagItem(9)->GetSerial(), 41);

    ASSERT_TRUE(Dispatch(7, 110, nettest::PayloadBuilder().U32(0).U16(40).U16(9).U8(0).Get()));
    EXPECT_EQ(m_pkInven->CountBagConsumable(item_tbl_consume, 1), 11);
    ASSERT_TRUE(Dispatch(7, 90, nettest::PayloadBuilder().U32(0).U16(41).Get()));
    EXPECT_EQ(m_pkInven->FindItemBySerial(41), nullptr);
    EXPECT_EQ(m_pkInven->GetBagItem(9), nullptr);
    EXPECT_EQ(m_pkInven->GetSlotIcon(0, 9), nullptr);
}

// An obtained item keeps the seal and fusion options of its wire record; a count beyond the record's entries keeps
// only those the record holds.
TEST_F(ClientInventoryLinksTest, ObtainedItemsKeepTheirSealAndFusionOptions)
{
    nettest::Bytes kRecord = invlinks::Obtained(item_tbl_hat, 1, 1, 0, 2, 50);
    kRecord[25] = 2;
    for (std::uint8_t i = 0; i < 8; ++i)
    {
        kRecord[26 + i] = std::uint8_t(0x10 + i);
        kRecord[34 + i] = std::uint8_t(0x20 + i);
    }
    kRecord[66] = 200;
    const auto PutI32 = [&](std::size_t stAt, std::int32_t iValue)
    {
        for (std::size_t i = 0; i < 4; ++i)
            kRecord[stAt + i] = std::uint8_t(std::uint32_t(iValue) >> (8 * i));
    };
    for (std::int32_t i = 0; i < 10; ++i)
    {
        PutI32(67 + 8 * i, 100 + i);
        PutI32(71 + 8 * i, -(200 + i));
        PutI32(147 + 4 * i, 300 + i);
        PutI32(187 + 4 * i, 400 + i);
        PutI32(227 + 4 * i, 500 + i);
        PutI32(267 + 4 * i, 600 + i);
    }
    ASSERT_TRUE(Dispatch(7, 80, kRecord));
    const CAppItemBase* pkItem = m_pkInven->FindItemBySerial(50);
    ASSERT_NE(pkItem, nullptr);
    ASSERT_EQ(pkItem->GetSealOptionCount(), 2);
    EXPECT_EQ(pkItem->GetSealOption(0)[0], 0x10);
    EXPECT_EQ(pkItem->GetSealOption(1)[7], 0x27);
    EXPECT_EQ(pkItem->GetFusionOptionCount(), 10);
    for (std::int32_t i : {0, 9})
    {
        std::int32_t iFirst = 0, iSecond = 0, iValue1 = 0, iValue2 = 0;
        std::uint32_t uiValue3 = 0;
        ASSERT_TRUE(pkItem->GetFusionOption(i, iFirst, iSecond, iValue1, iValue2, uiValue3));
        EXPECT_EQ(iFirst, 100 + i);
        EXPECT_EQ(iSecond, -(200 + i));
        EXPECT_EQ(iValue1, 300 + i);
        EXPECT_EQ(iValue2, 400 + i);
        EXPECT_EQ(uiValue3, std::uint32_t(500 + i));
        EXPECT_EQ(pkItem->GetFusionOptionValue(i), 600 + i);
    }
}

// An obtained pet item takes the pet record of its wire record's pet block (name, level, condition as the server
// sent them); any other item carrying the same bytes keeps none.
TEST_F(ClientInventoryLinksTest, AnObtainedPetItemKeepsThePetRecordOfItsBlock)
{
    const auto WithBlock = [](std::uint8_t ucType, std::uint16_t usSlot, std::uint16_t usSerial)
    {
        nettest::Bytes kRecord = invlinks::Obtained(ucType, 1, 1, 0, usSlot, usSerial);
        for (std::size_t i = 0; i < CAppItemBase::PET_RECORD_SIZE; ++i)
            kRecord[307 + i] = std::uint8_t(i * 7 + 1);
        kRecord[307 + 54] = 12; // the pet's level
        kRecord[307 + 88] = 3;  // condition: sealed
        return kRecord;
    };
    const nettest::Bytes kPet = WithBlock(item_tbl_pet, 4, 60);
    ASSERT_TRUE(Dispatch(7, 80, kPet));
    const CAppItemBase* pkPet = m_pkInven->FindItemBySerial(60);
    ASSERT_NE(pkPet, nullptr);
    const std::uint8_t* pucRecord = pkPet->GetPetRecord();
    ASSERT_NE(pucRecord, nullptr);
    EXPECT_EQ(pucRecord[54], 12);
    EXPECT_EQ(pucRecord[88], 3);
    EXPECT_EQ(std::memcmp(pucRecord, kPet.data() + 307, CAppItemBase::PET_RECORD_SIZE), 0);
    EXPECT_EQ(kPet[515], 0) << "the info byte after the block is not part of it";

    ASSERT_TRUE(Dispatch(7, 80, WithBlock(item_tbl_hat, 5, 61)));
    const CAppItemBase* pkHat = m_pkInven->FindItemBySerial(61);
    ASSERT_NE(pkHat, nullptr);
    EXPECT_EQ(pkHat->GetPetRecord(), nullptr);
}

TEST_F(ClientInventoryLinksTest, MoveAnswersPlaceTheItemAndEmptyItsOldSlot)
{
    using invlinks::Obtained;
    ASSERT_TRUE(Dispatch(7, 80, Obtained(item_tbl_hat, 1, 1, 0, 2, 50)));
    // {u16 serial, u32 storage, u16 slot}: worn in slot 0, then back to the first free bag slot.
    ASSERT_TRUE(Dispatch(7, 100, nettest::PayloadBuilder().U16(50).U32(1).U16(0).Get()));
    ASSERT_NE(m_pkInven->GetEquipItem(0), nullptr);
    EXPECT_EQ(m_pkInven->GetEquipItem(0)->GetSerial(), 50);
    EXPECT_EQ(m_pkInven->GetBagItem(2), nullptr);
    ASSERT_TRUE(Dispatch(7, 100, nettest::PayloadBuilder().U16(50).U32(0).U16(0xFFFF).Get()));
    EXPECT_EQ(m_pkInven->GetEquipItem(0), nullptr);
    ASSERT_NE(m_pkInven->GetBagItem(0), nullptr);
    EXPECT_EQ(m_pkInven->GetBagItem(0)->GetSerial(), 50);
    // An unknown serial changes nothing.
    ASSERT_TRUE(Dispatch(7, 100, nettest::PayloadBuilder().U16(99).U32(1).U16(0).Get()));
    EXPECT_EQ(m_pkInven->GetEquipItem(0), nullptr);
}

// A swap answer, a weapon-set answer and a pet answer of one frame ask for one refresh: the icons keep their old
// places until the inventory's next update, which shows both stacks in their new slots.
TEST_F(ClientInventoryLinksTest, MoveSetAndPetAnswersOfAFrameRefreshTheIconsAtTheNextUpdate)
{
    using invlinks::Obtained;
    ASSERT_TRUE(Dispatch(7, 80, Obtained(item_tbl_consume, 1, 5, 0, 3, 40)));
    ASSERT_TRUE(Dispatch(7, 80, Obtained(item_tbl_consume, 2, 2, 0, 0, 41)));
    m_pkInven->Update(0.0f, 0.0f);
    CAppIconData* pkIconAt3 = m_pkInven->GetSlotIcon(0, 3);
    CAppIconData* pkIconAt0 = m_pkInven->GetSlotIcon(0, 0);
    ASSERT_NE(pkIconAt3, nullptr);
    ASSERT_NE(pkIconAt0, nullptr);
    const std::uint16_t usIndexAt3 = pkIconAt3->GetItemInfo().m_ausWords[0];
    const std::uint16_t usIndexAt0 = pkIconAt0->GetItemInfo().m_ausWords[0];
    ASSERT_NE(usIndexAt3, usIndexAt0);

    ASSERT_TRUE(Dispatch(7, 63, nettest::PayloadBuilder().U16(40).U8(3).U16(41).U8(0).Get()));
    ASSERT_TRUE(Dispatch(16, 11, nettest::PayloadBuilder().U32(0).U32(6).Get()));
    ASSERT_TRUE(Dispatch(8, 24, nettest::PayloadBuilder().U32(0).Get()));
    EXPECT_EQ(m_pkInven->GetBagItem(0)->GetSerial(), 40) << "the model moves at once";
    EXPECT_TRUE(m_pkInven->IsRefreshAllPending());
    EXPECT_EQ(m_pkInven->GetSlotIcon(0, 3)->GetItemInfo().m_ausWords[0], usIndexAt3);

    m_pkInven->Update(0.0f, 0.0f);
    EXPECT_FALSE(m_pkInven->IsRefreshAllPending());
    EXPECT_EQ(m_pkInven->GetSlotIcon(0, 0)->GetItemInfo().m_ausWords[0], usIndexAt3);
    EXPECT_EQ(m_pkInven->GetSlotIcon(0, 3)->GetItemInfo().m_ausWords[0], usIndexAt0);
}

TEST_F(ClientInventoryLinksTest, BagSizeLinksAndCooldownsReachTheInventory)
{
    // 18 + 49: three views, 49 usable slots.
    ASSERT_TRUE(Dispatch(7, 0, nettest::PayloadBuilder().U16(18 + 49).Get()));
    EXPECT_EQ(m_pkInven->GetOpenViewCount(), 3);
    EXPECT_EQ(m_pkInven->GetBagSlotCount(), 49);

    ASSERT_TRUE(Dispatch(16, 3, nettest::PayloadBuilder().U16(6).U32(24).U8(1).Get()));
    EXPECT_EQ(m_pkInven->GetAmmoLink(1).m_iKind, item_tbl_bullet);
    EXPECT_EQ(m_pkInven->GetAmmoLink(1).m_sIndex, 6);
    ASSERT_TRUE(Dispatch(16, 3, nettest::PayloadBuilder().U16(0xFFFF).U32(24).U8(1).Get()));
    EXPECT_EQ(m_pkInven->GetAmmoLink(1).m_iKind, 48);
    ASSERT_TRUE(Dispatch(16, 3, nettest::PayloadBuilder().U16(2).U32(23).U8(0).Get()));
    EXPECT_EQ(m_pkInven->GetShellLink(), 2);
    ASSERT_TRUE(Dispatch(16, 6, nettest::PayloadBuilder().U32(0).U32(0).U16(3).Get()));
    EXPECT_EQ(m_pkInven->GetCrewItem(), 3);

    ASSERT_TRUE(Dispatch(15, 3, nettest::PayloadBuilder().U8(4).U32(1500).Get()));
    EXPECT_FLOAT_EQ(m_pkInven->GetCooldownTable().GetDuration(4), 1.5f);
    ASSERT_TRUE(Dispatch(15, 3, nettest::PayloadBuilder().U8(200).U32(1500).Get()));
    EXPECT_TRUE(m_pkInven->GetCooldownTable().IsReady(200));
}

TEST_F(ClientInventoryLinksTest, DownloadedItemListFillsTheBagAndEquipment)
{
    // Bag size 18 + 30, three records: a bag stack at 2, a hat worn in slot 0, one without a slot.
    nettest::PayloadBuilder kList;
    kList.U32(0).U8(18 + 30).U8(0).U16(3);
    kList.U8(item_tbl_consume).U16(1).U8(0).U16(2).U8(2).U16(70).U8(0);
    kList.U8(item_tbl_hat).U16(1).U8(1).U16(0).U8(0).U16(71).U8(0);
    kList.U8(item_tbl_consume).U16(2).U8(0).U16(0xFFFF).U8(0).U16(72).U8(0);
    ASSERT_TRUE(Dispatch(17, 11, kList.Get()));
    EXPECT_EQ(m_pkInven->GetBagSlotCount(), 30);
    EXPECT_EQ(m_pkInven->GetOpenViewCount(), 2);
    EXPECT_EQ(m_pkInven->GetBagItem(2)->GetSerial(), 70);
    EXPECT_EQ(m_pkInven->GetEquipItem(0)->GetSerial(), 71);
    EXPECT_EQ(m_pkInven->GetBagItem(0)->GetSerial(), 72);
    EXPECT_EQ(m_pkInven->GetItemCount(), 3u);
}

// The download's expiry block names items the item list placed before they had a time: the expiry notices learn
// them then.
TEST_F(ClientInventoryLinksTest, DownloadedExpiryTimesScheduleTheWarnings)
{
    CAppClientItemDateLinks::Install();
    CAppCashItemExpirySystem::GetInstance();
    nettest::PayloadBuilder kList;
    kList.U32(0).U8(18).U8(0).U16(1);
    kList.U8(item_tbl_consume).U16(1).U8(0).U16(3).U8(5).U16(80).U8(0);
    ASSERT_TRUE(Dispatch(17, 11, kList.Get()));
    CAppItemBase* pkItem = m_pkInven->GetBagItem(3);
    ASSERT_NE(pkItem, nullptr);
    const std::string kTimer = CAppItemDateWarningTimer::TimerName(pkItem->GetStorage(), pkItem->GetSlot());
    CTimerCommandMgr* pkTimers = CTimerCommandMgr::GetInstance();
    const std::int32_t iTimers = pkTimers->GetCount();
    // Two hours from now, at inventory index 5.
    const std::uint32_t uiEnd = static_cast<std::uint32_t>(CAppItemBase::Now() + 2 * 3600);
    ASSERT_TRUE(Dispatch(17, 14, nettest::PayloadBuilder().U16(1).U8(5).U32(uiEnd).Get()));
    EXPECT_EQ(pkItem->GetExpiryState(), 1);
    EXPECT_EQ(pkTimers->GetCount(), iTimers + 1);

    pkTimers->Remove(kTimer.c_str());
    EXPECT_EQ(pkTimers->GetCount(), iTimers);
    CAppCashItemExpirySystem::DestroyInstance();
    CAppClientItemDateLinks::Uninstall();
}

namespace invlinks
{
// The background equip commands' target: the fields of each command it runs.
class AvatarEquipRecorder : public EquipCommandTarget
{
public:
    bool EquipItem(std::uint32_t uiActorID, std::int32_t iKind, std::int32_t, std::int32_t iModelA,
                   std::int32_t iModelB, std::int32_t iSlot, std::int16_t) override
    {
        m_kEquips.push_back({uiActorID, iKind, iModelA, iModelB, iSlot});
        return true;
    }
    bool ChangeShipPart(std::uint32_t, std::int32_t, std::int32_t) override { return false; }
    void SetLook(std::uint32_t, std::int16_t) override {}
    std::vector<std::array<std::int64_t, 5>> m_kEquips;
};
} // namespace invlinks

// The downloaded equipment goes on the avatar through the background equip command, its item model chosen by the
// avatar's class first and then its sex.
TEST_F(ClientInventoryLinksTest, DownloadedEquipmentGoesOnTheAvatarByItsClassAndSex)
{
    CAppClientObjectEquipmentLinks kEquipLinks;
    CAppObjectEquipmentServices::Set(&kEquipLinks);
    invlinks::AvatarEquipRecorder kRecorder;
    EquipCommandTarget::Set(&kRecorder);
    CAppUserActor kAvatar(1001);
    kAvatar.SetSex(1);
    kAvatar.GetClassInfo().m_auiWords[3] = 3; // the root class
    SetAvatar(&kAvatar);
    nettest::PayloadBuilder kList;
    kList.U32(0).U8(18 + 24).U8(0).U16(1);
    kList.U8(item_tbl_hat).U16(1).U8(1).U16(0).U8(0).U16(71).U8(0);
    ASSERT_TRUE(Dispatch(17, 11, kList.Get()));
    CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
    pkQueue->Clear();
    m_pkInven->RefreshEquipSlots();
    pkQueue->Swap();
    pkQueue->ExecuteLane0();
    const std::vector<std::array<std::int64_t, 5>> kExpected = {{1001, item_tbl_hat, 3, 1, 0}};
    EXPECT_EQ(kRecorder.m_kEquips, kExpected);
    SetAvatar(nullptr);
    CAppCommandQueue::DestroyInstance();
    EquipCommandTarget::Set(nullptr);
    CAppObjectEquipmentServices::Set(nullptr);
}

TEST_F(ClientInventoryLinksTest, ParameterAnswersReachTheStatusWindows)
{
    CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstance();
    // Changed statistics: the maximum HP and a pair outside the table, which is ignored.
    ASSERT_TRUE(Dispatch(8, 51, nettest::PayloadBuilder().U8(2).U32(8).U32(500).U32(99).U32(7).Get()));
    EXPECT_EQ(pkWindow->GetStat(8), 500);
    ASSERT_TRUE(Dispatch(8, 44, nettest::PayloadBuilder().U16(3).Get()));
    EXPECT_TRUE(pkWindow->AreStatButtonsShown());
    ASSERT_TRUE(Dispatch(
        8, 32, nettest::PayloadBuilder().U16(11).U16(12).U16(13).U16(14).U16(15).U16(16).U16(17).U16(18).Get()));
    EXPECT_EQ(pkWindow->GetStat(7), 18);

    // The selected ship's statistics and energy.
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    pkFleet->ResetSlots(1);
    pkFleet->GetOrCreateShip(0);
    pkFleet->SelectShip(0);
    ASSERT_TRUE(Dispatch(8, 61, nettest::PayloadBuilder().U32(14).U32(55).Get()));
    EXPECT_EQ(pkFleet->GetShipStat(14), 55);
    ASSERT_TRUE(Dispatch(8, 12, nettest::PayloadBuilder().U8(0).U32(20).U32(80).Get()));
    EXPECT_EQ(pkFleet->GetCurrentShip()->GetCurEnergy(), 20);
    EXPECT_EQ(pkFleet->GetCurrentShip()->GetMaxEnergy(), 80);
}

TEST_F(ClientInventoryLinksTest, DownloadedBasicRecordFillsTheStatusWindowAndMoney)
{
    nettest::Bytes kRecord(210, 0);
    const auto PutU32 = [&](std::size_t st, std::uint32_t ui)
    {
        for (int i = 0; i < 4; ++i)
            kRecord[st + i] = static_cast<std::uint8_t>(ui >> (8 * i));
    };
    const auto PutF64 = [&](std::size_t st, double d)
    {
        std::uint64_t ull = 0;
        std::memcpy(&ull, &d, sizeof d);
        for (int i = 0; i < 8; ++i)
            kRecord[st + i] = static_cast<std::uint8_t>(ull >> (8 * i));
    };
    PutU32(4, 77);
    kRecord[8] = 'K'; // UTF-16 "Ka"
    kRecord[10] = 'a';
    kRecord[71] = 16; // class
    kRecord[72] = 1;  // sex
    kRecord[92] = 12;
    kRecord[93] = 3;
    PutF64(118, 2500.0);
    PutU32(126, 90);
    PutU32(130, 40);
    kRecord[136] = 8; // weapon set 2
    kRecord[137] = 5; // status points
    kRecord[143] = 1;
    std::memcpy(&kRecord[176], "tn1", 3);
    std::memcpy(&kRecord[183], "sp01", 4);
    std::memcpy(&kRecord[200], "sp02", 4);
    // The effect manager's class list is refilled for the downloaded class (its skills' effects, then the fixed
    // land names), for the town loading to preload.
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstance();
    ASSERT_TRUE(pkEffects->GetClassPreloadList().empty());
    ASSERT_TRUE(Dispatch(17, 2, kRecord));
    const std::vector<std::string>& kClassList = pkEffects->GetClassPreloadList();
    EXPECT_NE(std::find(kClassList.begin(), kClassList.end(), "levelup_com.nif"), kClassList.end());
    CAppEffectManager::DestroyInstance();
    const CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstancePointer();
    ASSERT_NE(pkWindow, nullptr);
    EXPECT_STREQ(pkWindow->GetName(), "Ka");
    EXPECT_EQ(pkWindow->GetClassType(), 16);
    EXPECT_EQ(pkWindow->GetLevel(0), 12);
    EXPECT_EQ(pkWindow->GetLevel(1), 3);
    EXPECT_EQ(pkWindow->GetStatusPoint(), 5u);
    EXPECT_TRUE(pkWindow->AreStatButtonsShown());
    EXPECT_EQ(pkWindow->GetACT(), 40);
    EXPECT_STREQ(pkWindow->GetSavePointMapKey(0), "tn1");
    EXPECT_STREQ(pkWindow->GetSavePointCode(0), "sp01");
    EXPECT_STREQ(pkWindow->GetSavePointCode(1), "sp02");
    EXPECT_EQ(m_pkInven->GetMoney(), 2500.0);
    EXPECT_EQ(m_pkInven->GetWeaponSet(), 2);
}

TEST_F(ClientInventoryLinksTest, TheDownloadsSkillBlocksReachTheSkillWindow)
{
    // The basic record's class (byte 71) picks the land list's class group and tree.
    nettest::Bytes kRecord(210, 0);
    kRecord[71] = 3;
    ASSERT_TRUE(Dispatch(17, 2, kRecord));
    CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    ASSERT_NE(pkWindow, nullptr);
    EXPECT_EQ(pkWindow->GetCombatList()->GetClassGroup(), 3);
    EXPECT_STREQ(pkWindow->GetCombatList()->GetTreeName(), "UID_NOBILLITY_COMBATSKILL_TREE");
    EXPECT_EQ(pkWindow->GetNavalList()->GetCount(), 44);

    // The skill list block: no skills, then the land and sea points and reset points.
    nettest::PayloadBuilder kSkills;
    kSkills.U32(0).U32(7).U32(2).U8(1).U8(4).U8(0);
    ASSERT_TRUE(Dispatch(17, 31, kSkills.Get()));
    EXPECT_EQ(pkWindow->GetSkillPoints(0), 7);
    EXPECT_EQ(pkWindow->GetSkillPoints(1), 2);
    EXPECT_EQ(pkWindow->GetResetPoints(0), 1);
    EXPECT_EQ(pkWindow->GetResetPoints(1), 4);
}

// The avatar's attacks read the worn weapon's class (its reach and attack timer) and the firearm's bullets from the
// inventory, through the equipment and combat links.
TEST_F(ClientInventoryLinksTest, TheAvatarsWeaponKindAndBulletsComeFromTheWornGun)
{
    CAppClientObjectEquipmentLinks kEquipment;
    CAppClientWorldLinks::Install();
    EXPECT_EQ(kEquipment.GetEquippedWeaponKind(), -1);
    EXPECT_EQ(GetCombatServices().GetCurrentWeaponKind(), -1);
    EXPECT_FALSE(kEquipment.HasAmmunition());
    // A pistol (letter "P", class 4, three bullets a shot) in the first set's weapon slot, and five pistol bullets
    // in the bag.
    ASSERT_TRUE(ItemTableTree::PutItemText(item_tbl_gun, 1, offsetof(CAppEquipItemRecord, m_acWeaponType), "P", 12));
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_gun, 1, offsetof(CAppEquipItemRecord, m_iShotUse), 3));
    ASSERT_TRUE(
        ItemTableTree::PutItemText(item_tbl_bullet, 1, offsetof(CAppAmmoItemRecord, m_acUsableWeapon), "P", 12));
    ASSERT_TRUE(Dispatch(7, 80, invlinks::Obtained(item_tbl_gun, 1, 1, 1, 4, 50)));
    ASSERT_TRUE(Dispatch(7, 80, invlinks::Obtained(item_tbl_bullet, 1, 5, 0, 3, 70)));
    EXPECT_EQ(kEquipment.GetEquippedWeaponKind(), 4);
    EXPECT_EQ(GetCombatServices().GetCurrentWeaponKind(), 4);
    // No bullet linked to the set: no attack.
    EXPECT_FALSE(kEquipment.HasAmmunition());
    m_pkInven->SetAmmoLink(0, item_tbl_bullet, 1);
    EXPECT_TRUE(kEquipment.HasAmmunition());
    // Fewer bullets than a shot takes: none.
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_gun, 1, offsetof(CAppEquipItemRecord, m_iShotUse), 6));
    EXPECT_FALSE(kEquipment.HasAmmunition());
    CAppClientWorldLinks::Uninstall();
}

// The sea's effect preload reads the current ship's weapon letters: its hull's weapon kind and size class.
TEST_F(ClientInventoryLinksTest, TheShipsWeaponLettersAreItsHullsOfTheShipStatusWindow)
{
    CAppClientWorldLinks::Install();
    char cKind = 0, cSize = 0;
    EXPECT_FALSE(GetCombatServices().GetShipWeaponLetters(cKind, cSize));
    CAppShipStatusWindow* pkStatus = CAppShipStatusWindow::GetInstance();
    pkStatus->ResetSlots(2);
    CAppShipData* pkShip = pkStatus->GetOrCreateShip(1);
    pkStatus->SelectShip(1);
    EXPECT_FALSE(GetCombatServices().GetShipWeaponLetters(cKind, cSize)) << "a ship without a hull";
    // A rammer hull of size class M.
    const int32_t iHullKind = GetShipPartKind(0);
    ASSERT_TRUE(ItemTableTree::PutItemText(iHullKind, 1, offsetof(CAppShipItemRecord, m_acClass), "R", 12));
    ASSERT_TRUE(ItemTableTree::PutItemText(iHullKind, 1, offsetof(CAppShipItemRecord, m_acType), "M", 12));
    pkShip->SetPartItem(0, 1);
    ASSERT_TRUE(GetCombatServices().GetShipWeaponLetters(cKind, cSize));
    EXPECT_EQ(cKind, 'R');
    EXPECT_EQ(cSize, 'M');
    CAppShipStatusWindow::DestroyInstance();
    CAppClientWorldLinks::Uninstall();
}

TEST_F(ClientInventoryLinksTest, ExplainLinksAnswerTheWornItemsAndTheirWeaponClass)
{
    CAppClientExplainLinks::Install();
    const CAppExplainServices& kServices = CAppExplainServices::Get();
    CAppIconItemInfo kInfo;
    EXPECT_FALSE(kServices.GetEquipSlotIcon(4, kInfo));
    EXPECT_EQ(kServices.GetCurrentWeaponClass(), -1);
    // A gun of the pistols' letter worn in the first weapon set's weapon slot.
    ASSERT_TRUE(ItemTableTree::PutItemText(item_tbl_gun, 1, offsetof(CAppEquipItemRecord, m_acWeaponType), "P", 12));
    ASSERT_TRUE(Dispatch(7, 80, invlinks::Obtained(item_tbl_gun, 1, 1, 1, 4, 50)));
    m_pkInven->RefreshEquipSlots();
    ASSERT_TRUE(kServices.GetEquipSlotIcon(4, kInfo));
    EXPECT_EQ(kInfo.m_iID, item_tbl_gun);
    EXPECT_FALSE(kServices.GetEquipSlotIcon(18, kInfo));
    EXPECT_EQ(kServices.GetCurrentWeaponSet(), 0);
    EXPECT_EQ(kServices.GetCurrentWeaponClass(), 4);
    CAppClientExplainLinks::Uninstall();
    EXPECT_EQ(CAppExplainServices::Get().GetCurrentWeaponClass(), -1);
}

// The tooltips read the NPC shop's windows, tax and window state, the player trade's state and the personal shops'
// list prices through the links; without those systems the answers are neutral.
TEST_F(ClientInventoryLinksTest, ExplainLinksAnswerTheShopTradeAndMarket)
{
    CAppClientExplainLinks::Install();
    const CAppExplainServices& kServices = CAppExplainServices::Get();
    EXPECT_FALSE(kServices.IsShopBuyOpen());
    EXPECT_FALSE(kServices.IsShopSellOpen());
    EXPECT_EQ(kServices.GetTradeState(), 0);
    EXPECT_EQ(kServices.GetMarketEntryPrice(0), -1);

    CAppNPCShopSystem* pkShop = CAppNPCShopSystem::GetInstance();
    pkShop->SetWindowState(CAppNPCShopSystem::STATE_BUY);
    pkShop->OpenBuyWindow();
    pkShop->SetTaxFraction(0.05f);
    EXPECT_TRUE(kServices.IsShopBuyOpen());
    EXPECT_FLOAT_EQ(kServices.GetShopRate(), 0.05f);
    pkShop->SetWindowState(CAppNPCShopSystem::STATE_SELL);
    m_pkInven->SetServiceFlag(0, 1);
    EXPECT_FALSE(kServices.IsShopBuyOpen());
    EXPECT_TRUE(kServices.IsShopSellOpen());
    pkShop->SetWindowState(2);
    EXPECT_EQ(kServices.GetShopMode(), 2) << "the price board shows buy prices";

    CAppPCTradeSystem::GetInstance()->SetTradeState(2);
    EXPECT_EQ(kServices.GetTradeState(), 2);
    // Outside the personal-shop lists the icon manager's location is 0: the shop list shown.
    CAppFreeMarketSystem::GetInstance()->SetShopListPrices({120});
    EXPECT_EQ(kServices.GetMarketEntryPrice(0), 120);
    EXPECT_EQ(kServices.GetMarketEntryPrice(1), -1);

    CAppClientExplainLinks::Uninstall();
    CAppNPCShopSystem::DestroyInstance();
    CAppPCTradeSystem::DestroyInstance();
    CAppFreeMarketSystem::DestroyInstance();
}

// A pet skill stone's tooltip compares its level with the pet that is out: the equipped pet item's record gives it
// while its condition says the pet is out.
TEST_F(ClientInventoryLinksTest, ExplainLinksAnswerTheLevelOfThePetThatIsOut)
{
    CAppClientExplainLinks::Install();
    CAppClientPetLinks::Install();
    const CAppExplainServices& kServices = CAppExplainServices::Get();
    EXPECT_EQ(kServices.GetSummonedPetLevel(), -1) << "no pet system";
    CAppPetSystem::GetInstance();
    EXPECT_EQ(kServices.GetSummonedPetLevel(), -1) << "no pet item";

    std::uint8_t aucPet[208] = {};
    aucPet[CAppPetSystem::RECORD_LEVEL] = 23;
    const std::int32_t iOut = 1;
    std::memcpy(aucPet + CAppPetSystem::RECORD_CONDITION, &iOut, sizeof iOut);
    CAppServerItemRecord kRecord;
    kRecord.m_usSerial = 70;
    kRecord.m_iKind = item_tbl_pet;
    kRecord.m_usIndex = 1;
    kRecord.m_iStorage = 1;
    kRecord.m_iSlot = CAppInventorySystem::PET_SLOT;
    kRecord.m_pucPetRecord = aucPet;
    CAppItemBase* pkPet = m_pkInven->CreateItemFromServer(kRecord);
    ASSERT_NE(pkPet, nullptr);
    EXPECT_EQ(kServices.GetSummonedPetLevel(), 23);
    const std::int32_t iSealed = 3;
    std::memcpy(aucPet + CAppPetSystem::RECORD_CONDITION, &iSealed, sizeof iSealed);
    pkPet->SetPetRecord(aucPet);
    EXPECT_EQ(kServices.GetSummonedPetLevel(), -1) << "a sealed pet is not out";

    CAppPetSystem::DestroyInstance();
    CAppClientPetLinks::Uninstall();
    CAppClientExplainLinks::Uninstall();
}

TEST_F(ClientInventoryLinksTest, ExplainLinksAnswerTheCurrentShipsCrewConditionAndClass)
{
    CAppClientExplainLinks::Install();
    const CAppExplainServices& kServices = CAppExplainServices::Get();
    EXPECT_FALSE(kServices.GetCrewCondition().m_bPresent) << "no ship";
    EXPECT_EQ(kServices.GetCurrentShipClassName(), "");
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    pkFleet->ResetSlots(1);
    CAppShipData* pkShip = pkFleet->GetOrCreateShip(0);
    pkFleet->SelectShip(0);
    struct Case
    {
        std::uint16_t m_usCrew;
        std::int32_t m_iState;
        bool m_bPresent;
        std::int32_t m_iSpeed;
    };
    for (const Case& kCase : {Case{CAppShipData::NO_CREW, 3, false, 0}, Case{4, 3, true, -10}, Case{4, 0, true, 10},
                              Case{4, CAppShipData::CREW_STATE_NONE, false, 0}, Case{4, 0xFF, false, 0}})
    {
        pkShip->SetCrew(kCase.m_usCrew);
        pkShip->SetCrewState(kCase.m_iState);
        const CAppExplainCrewCondition kCondition = kServices.GetCrewCondition();
        EXPECT_EQ(kCondition.m_bPresent, kCase.m_bPresent) << kCase.m_usCrew << " " << kCase.m_iState;
        EXPECT_EQ(kCondition.m_iSpeedModifier, kCase.m_iSpeed) << kCase.m_usCrew << " " << kCase.m_iState;
    }
    CAppClientExplainLinks::Uninstall();
}

// The game messages of the level trial and position families (the reservation, the dock's level refusal) reach the
// game message dispatcher through the client's links.
TEST_F(ClientInventoryLinksTest, LevelTrialAndPositionMessagesReachTheDispatcher)
{
    LoadStrings({"SUCCESS_RESERVATION\tbooked", "IMPOSSIBLELEVEL_MSG2\tlevel &<n>\tn=%s"});
    invlinks::RecordingChatOutput kOutput;
    CAppGameMessageDispatcher::GetInstance()->SetOutput(&kOutput);
    ASSERT_TRUE(Dispatch(33, 2, nettest::PayloadBuilder().U32(0).Get()));
    ASSERT_TRUE(Dispatch(5, 103, nettest::PayloadBuilder().U32(24).Get()));
    CAppGameMessageDispatcher::GetInstance()->SetOutput(nullptr);
    EXPECT_EQ(kOutput.m_kLines, (std::vector<std::string>{"booked", "level 5"}));
}

// The act family's skill messages reach the skill window through the client's services, over the demo skill
// tables: 6/52 learns (act type, slot number, row), 6/3 starts that skill's cooldown by slot number on land and its
// icon shows it, 6/37 ends a cast in progress, 6/53 removes the skill by slot number and its place shows the empty
// icon again.
TEST_F(ClientInventoryLinksTest, TheActFamilysSkillMessagesReachTheSkillWindow)
{
    // Tables load once: the manager is made again over a folder of its own with the demo skill tables.
    TestFolder kSkillFolder;
    const std::string kTablesPath = kSkillFolder.Path() + "/DataTable";
    CAppDataTableSkeleton::Options kOptions;
    kOptions.m_bDescriptions = false;
    ASSERT_TRUE(CAppDataTableSkeleton::Write(kTablesPath.c_str(), kOptions));
    ASSERT_TRUE(DemoSkillTables::Write(kTablesPath));
    const std::string kSavedPath = g_pkAppPathManager->m_szDataTablePath;
    std::snprintf(g_pkAppPathManager->m_szDataTablePath, sizeof g_pkAppPathManager->m_szDataTablePath, "%s/",
                  kTablesPath.c_str());
    CAppDataTableManager::DestroyInstance();
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstance();
    const bool bLoaded = pkTables->LoadSkillActionTables() && pkTables->LoadSkillActionResTables();
    std::snprintf(g_pkAppPathManager->m_szDataTablePath, sizeof g_pkAppPathManager->m_szDataTablePath, "%s",
                  kSavedPath.c_str());
    ASSERT_TRUE(bLoaded);
    CAppClientNetGameLinks kServices;
    CAppNetGameServices::Set(&kServices);
    CAppStageManager::GetInstance()->SetWorldType(eWorldLand);
    CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstance();
    pkWindow->InitLists(DemoSkillTables::DEMO_CLASS);
    pkWindow->RebuildIconArrays();
    pkWindow->SetListMode(0);

    // Position 1 of the class's list at level 2, under slot number 9.
    const std::uint16_t usRow = DemoSkillTables::RowOf(1, 2);
    ASSERT_TRUE(Dispatch(6, 52, nettest::PayloadBuilder().U8(2).U8(9).U16(usRow).Get()));
    CAppSkillObjectBase* pkSkill = pkWindow->FindSkill(9);
    ASSERT_NE(pkSkill, nullptr);
    EXPECT_EQ(pkSkill, pkWindow->GetCombatList()->GetAt(1));
    EXPECT_TRUE(pkSkill->IsLearnt());
    EXPECT_EQ(pkSkill->GetLevel(), 2);
    ASSERT_NE(pkWindow->GetLandIcons()->GetAt(1), nullptr);
    EXPECT_FALSE(pkWindow->GetLandIcons()->GetAt(1)->IsBlocked());

    ASSERT_TRUE(Dispatch(6, 3, nettest::PayloadBuilder().U8(9).U32(4000).Get()));
    float fTotal = 0.0f, fElapsed = 0.0f;
    pkSkill->GetCooldown(fTotal, fElapsed);
    EXPECT_FLOAT_EQ(fTotal, 4.0f);
    const CAppIconData* pkIcon = pkWindow->GetLandIcons()->GetAt(1);
    ASSERT_NE(pkIcon, nullptr);
    pkIcon->GetCoolTime(fTotal, fElapsed);
    EXPECT_FLOAT_EQ(fTotal, 4.0f);

    // The act error resets the avatar and, through the client's object services, ends the cast.
    CAppUserActor kAvatar(1001);
    SetAvatar(&kAvatar);
    CAppClientWorldLinks::Install();
    pkWindow->SetCasting(true);
    ASSERT_TRUE(Dispatch(6, 37, nettest::PayloadBuilder().U32(0).U32(0).Get()));
    EXPECT_FALSE(pkWindow->IsCasting());
    CAppClientWorldLinks::Uninstall();
    SetAvatar(nullptr);

    ASSERT_TRUE(Dispatch(6, 53, nettest::PayloadBuilder().U8(9).Get()));
    EXPECT_EQ(pkWindow->FindSkill(9), nullptr);
    pkIcon = pkWindow->GetLandIcons()->GetAt(1);
    ASSERT_NE(pkIcon, nullptr);
    EXPECT_TRUE(pkIcon->IsBlocked());
    CAppStageManager::DestroyInstance();
    CAppNetGameServices::Set(nullptr);
}

// The summoned pet's skills reach the skill window's pet part and the pet command bar through the client's links,
// over the demo pet skill table: the summon answer (6/101) writes the record's slots and both show the skills of
// the filled slots; 6/122 fills an empty slot of the record; arming and selecting a pet skill in the window mark
// the bar's icon of its slot; 6/123 runs the cooldown on both icons; after the cancel (6/103) the bar's slots no
// longer show pet skills.
TEST_F(ClientInventoryLinksTest, TheSummonedPetsSkillsShowInTheSkillWindowAndOnTheCommandBar)
{
    TestFolder kSkillFolder;
    const std::string kTablesPath = kSkillFolder.Path() + "/DataTable";
    CAppDataTableSkeleton::Options kOptions;
    kOptions.m_bDescriptions = false;
    ASSERT_TRUE(CAppDataTableSkeleton::Write(kTablesPath.c_str(), kOptions));
    ASSERT_TRUE(DemoSkillTables::Write(kTablesPath));
    const std::string kSavedPath = g_pkAppPathManager->m_szDataTablePath;
    std::snprintf(g_pkAppPathManager->m_szDataTablePath, sizeof g_pkAppPathManager->m_szDataTablePath, "%s/",
                  kTablesPath.c_str());
    CAppDataTableManager::DestroyInstance();
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstance();
    const bool bLoaded = pkTables->LoadItemTables() && pkTables->LoadItemResTables() &&
                         pkTables->LoadSkillActionTables() && pkTables->LoadSkillActionResTables();
    std::snprintf(g_pkAppPathManager->m_szDataTablePath, sizeof g_pkAppPathManager->m_szDataTablePath, "%s",
                  kSavedPath.c_str());
    ASSERT_TRUE(bLoaded);
    CAppClientNetGameLinks kServices;
    CAppNetGameServices::Set(&kServices);
    CAppClientSkillLinks::Install();
    CAppClientPetLinks::Install();
    CAppClientWorldLinks::Install();
    CAppStageManager::GetInstance()->SetWorldType(eWorldLand);
    CAppPetSystem::GetInstance();
    CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstance();
    pkWindow->InitLists(DemoSkillTables::DEMO_CLASS);
    ASSERT_EQ(pkWindow->GetPetList()->GetLoadedCount(), DemoSkillTables::PET_SKILL_COUNT);
    CAppPetCommandBar* pkBar = CAppPetCommandBar::GetInstance();
    pkBar->BindUI();
    const auto* pkBarIcons =
        static_cast<const CAppIconListData*>(CAppDataRegistry::GetInstance()->Find(CAppPetCommandBar::PET_ACT_LIST));
    ASSERT_NE(pkBarIcons, nullptr);

    // An equipped combat pet (form 2) of level 20, not out, with no skill in its slots.
    std::uint8_t aucPet[208] = {};
    aucPet[CAppPetSystem::RECORD_LEVEL] = 20;
    const std::int32_t iCombat = 2;
    std::memcpy(aucPet + CAppPetSystem::RECORD_FORM, &iCombat, sizeof iCombat);
    std::memset(aucPet + CAppPetSystem::RECORD_SKILL_SLOTS, 0xFF, 10);
    CAppServerItemRecord kRecord;
    kRecord.m_usSerial = 71;
    kRecord.m_iKind = item_tbl_pet;
    kRecord.m_usIndex = 1;
    kRecord.m_iStorage = 1;
    kRecord.m_iSlot = CAppInventorySystem::PET_SLOT;
    kRecord.m_pucPetRecord = aucPet;
    ASSERT_NE(m_pkInven->CreateItemFromServer(kRecord), nullptr);

    // Which of the five slots show a pet skill: in the window, and on the bar (icons 11-15 of item kind 8).
    const auto WindowSlots = [&]
    {
        std::vector<int> kSlots;
        for (int i = 0; i < 5; ++i)
            if (pkWindow->GetPetIcon(i))
                kSlots.push_back(i);
        return kSlots;
    };
    const auto BarSlots = [&]
    {
        std::vector<int> kSlots;
        for (std::uint32_t i = 0; i < 5; ++i)
            if (const CAppIconData* pkIcon = pkBarIcons->GetAt(11 + i); pkIcon && pkIcon->GetItemInfo().m_iKind == 8)
                kSlots.push_back(int(i));
        return kSlots;
    };
    const auto BarMarks = [&](bool bToggled)
    {
        std::vector<int> kSlots;
        for (std::uint32_t i = 0; i < 5; ++i)
            if (const CAppIconData* pkIcon = pkBarIcons->GetAt(11 + i);
                pkIcon && (bToggled ? pkIcon->IsToggled() : pkIcon->IsSelected()))
                kSlots.push_back(int(i));
        return kSlots;
    };
    EXPECT_TRUE(WindowSlots().empty());
    EXPECT_TRUE(BarSlots().empty());

    // Summoned: slot 0 holds pet-list position 2, slot 2 position 0.
    nettest::Bytes kSummon(CAppPetSystem::SUMMON_RESULT_SIZE, 0);
    const std::uint32_t uiPetID = 900;
    std::memcpy(kSummon.data() + 4, &uiPetID, sizeof uiPetID);
    const std::int16_t asSlots[5] = {2, -1, 0, -1, -1};
    std::memcpy(kSummon.data() + 26, asSlots, sizeof asSlots);
    ASSERT_TRUE(Dispatch(6, 101, kSummon));
    EXPECT_EQ(WindowSlots(), (std::vector<int>{0, 2}));
    EXPECT_EQ(BarSlots(), (std::vector<int>{0, 2}));
    CAppPetSkillList* pkPets = pkWindow->GetPetList();
    EXPECT_TRUE(pkPets->GetAt(2)->IsLearnt());
    EXPECT_FALSE(pkPets->GetAt(1)->IsLearnt());

    // The server puts position 1 into the empty slot 1: the record keeps it and both show it.
    ASSERT_TRUE(Dispatch(6, 122, nettest::PayloadBuilder().U8(10).U8(1).U16(1).Get()));
    std::int16_t sSlot1 = -1;
    std::memcpy(&sSlot1, m_pkInven->GetEquippedPetItem()->GetPetRecord() + CAppPetSystem::RECORD_SKILL_SLOTS + 2,
                sizeof sSlot1);
    EXPECT_EQ(sSlot1, 1);
    EXPECT_EQ(WindowSlots(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(BarSlots(), (std::vector<int>{0, 1, 2}));

    // Arming the skill of slot 0 and selecting the one of slot 2 mark the bar's icons of those slots.
    pkWindow->ArmPetSkill(pkPets->GetAt(2));
    pkWindow->SelectPetSkill(pkPets->GetAt(0));
    EXPECT_EQ(BarMarks(true), std::vector<int>{0});
    EXPECT_EQ(BarMarks(false), std::vector<int>{2});
    pkWindow->DisarmPetSkill();
    pkWindow->ClearPetSkillSelection();
    EXPECT_TRUE(BarMarks(true).empty());
    EXPECT_TRUE(BarMarks(false).empty());

    // Five seconds of cooldown for position 2 show on slot 0's icons.
    ASSERT_TRUE(Dispatch(6, 123, nettest::PayloadBuilder().U32(5000).U32(2).Get()));
    float fTotal = 0.0f, fElapsed = 0.0f;
    pkWindow->GetPetIcon(0)->GetCoolTime(fTotal, fElapsed);
    EXPECT_FLOAT_EQ(fTotal, 5.0f);
    fTotal = 0.0f;
    pkBarIcons->GetAt(11)->GetCoolTime(fTotal, fElapsed);
    EXPECT_FLOAT_EQ(fTotal, 5.0f);

    ASSERT_TRUE(Dispatch(6, 103, nettest::PayloadBuilder().U32(0).Get()));
    EXPECT_TRUE(BarSlots().empty());

    CAppPetCommandBar::DestroyInstance();
    CAppQuickSlotSystem::DestroyInstance();
    CAppPetSystem::DestroyInstance();
    CAppClientWorldLinks::Uninstall();
    CAppClientPetLinks::Uninstall();
    CAppClientSkillLinks::Uninstall();
    CAppStageManager::DestroyInstance();
    CAppNetGameServices::Set(nullptr);
}

// The summoned pet's actor reaches the pet window through the client's links: its HP change is kept in the pet
// item's record and shown, the buff commands' refresh fills the mini view's buff list from the actor's buffs, its
// death says "PET_DIE_MSG1", marks the record dead and empties the window, and the confirmed resurrection at a
// merchant goes to the pet services as the NPC request.
TEST_F(ClientInventoryLinksTest, TheOwnPetsActorAndCommandsReachThePetWindow)
{
    LoadStrings({"PET_DIE_MSG1\tyour pet fell"});
    class RecordingPetLinks : public CAppClientPetLinks
    {
    public:
        void SendNpcRequest(std::uint32_t uiNpcSecondID) override { m_kSent.push_back(uiNpcSecondID); }
        std::vector<std::uint32_t> m_kSent;
    } kPetLinks;
    CAppPetServices::Set(&kPetLinks);
    CAppClientPetWindowLinks::Install();
    CAppClientObjectPetLinks kObjectPets;
    CAppObjectPetServices::Set(&kObjectPets);
    CAppStageManager::GetInstance()->SetWorldType(eWorldLand);
    invlinks::RecordingChatOutput kOutput;
    CAppGameMessageDispatcher::GetInstance()->SetOutput(&kOutput);
    CAppPetSystem* pkPets = CAppPetSystem::GetInstance();

    // An equipped combat pet of level 3 with 40 HP, summoned as object 900 (the summon takes the pet's form, 2
    // combat, from its item row).
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_pet, 1, offsetof(CAppPetItemRecord, m_iType), 2));
    std::uint8_t aucPet[208] = {};
    aucPet[CAppPetSystem::RECORD_LEVEL] = 3;
    const std::int32_t iCombat = 2, iHP = 40;
    std::memcpy(aucPet + CAppPetSystem::RECORD_FORM, &iCombat, sizeof iCombat);
    std::memcpy(aucPet + CAppPetSystem::RECORD_HP, &iHP, sizeof iHP);
    std::memset(aucPet + CAppPetSystem::RECORD_SKILL_SLOTS, 0xFF, 10);
    CAppServerItemRecord kRecord;
    kRecord.m_usSerial = 72;
    kRecord.m_iKind = item_tbl_pet;
    kRecord.m_usIndex = 1;
    kRecord.m_iStorage = 1;
    kRecord.m_iSlot = CAppInventorySystem::PET_SLOT;
    kRecord.m_pucPetRecord = aucPet;
    ASSERT_NE(m_pkInven->CreateItemFromServer(kRecord), nullptr);
    nettest::Bytes kSummon(CAppPetSystem::SUMMON_RESULT_SIZE, 0);
    const std::uint32_t uiPetID = 900;
    std::memcpy(kSummon.data() + 4, &uiPetID, sizeof uiPetID);
    ASSERT_TRUE(Dispatch(6, 101, kSummon));
    ASSERT_EQ(pkPets->GetPetID(), uiPetID);
    ASSERT_TRUE(Dispatch(8, 52, nettest::Bytes(4 * CAppParamMsgProtocolManager::PET_ALL_STATS, 0)));
    nettest::Bytes kMaxHP = nettest::PayloadBuilder().U8(1).U32(8).U32(100).Get();
    ASSERT_TRUE(Dispatch(8, 53, kMaxHP));

    auto spPet = std::make_unique<CAppPetActor>(uiPetID);
    CAppObjectRegistry::GetInstance()->Register(uiPetID, spPet.get());
    spPet->SetMaxHP(100);
    const auto Text = [](const char* pcItem)
    {
        const auto* pkItem = static_cast<const CAppStringData*>(CAppDataRegistry::GetInstance()->Find(pcItem));
        return std::string(pkItem && pkItem->GetText() ? pkItem->GetText() : "<none>");
    };
    const auto RecordValue = [&](std::uint32_t uiOffset)
    {
        std::int32_t iValue = -1;
        std::memcpy(&iValue, m_pkInven->GetEquippedPetItem()->GetPetRecord() + uiOffset, sizeof iValue);
        return iValue;
    };

    // The actor's HP change: the record keeps it and the window shows it against the stats' maximum.
    CAppHPChange kChange;
    kChange.m_iNewHP = 25;
    spPet->ApplyHPChange(kChange);
    EXPECT_EQ(RecordValue(CAppPetSystem::RECORD_HP), 25);
    EXPECT_EQ(Text("DID_PET_HP_CUR"), "25 / 100");
    EXPECT_EQ(Text("DID_PET_MV_HP_STR"), "25%");

    // A buff and a debuff on the pet: the buff commands' refresh shows one in each of the mini view's lists.
    class BuffRows : public CAppObjectResourceServicesAbsent
    {
    public:
        bool FindBuffData(int32_t iActType, uint16_t usIndex, bool, CAppBuffData& kOut) override
        {
            kOut = CAppBuffData();
            std::snprintf(kOut.m_acIconSet, sizeof kOut.m_acIconSet, "buff_icons");
            kOut.m_iIconValue = usIndex;
            kOut.m_iBenefit = usIndex == 4 ? 2 : 0;
            kOut.m_iDurationMs = 30000;
            return iActType == 2;
        }
    } kBuffRows;
    CAppObjectResourceServices::Set(&kBuffRows);
    CAppClientQuestCommandLinks kQuest;
    spPet->AddBuff(6, 3, 2, 40.0f, 0, -1);
    spPet->AddBuff(7, 4, 2, 40.0f, 0, -1);
    kQuest.RefreshPetBuffIcons();
    const auto* pkBuffs =
        static_cast<const CAppIconListData*>(CAppDataRegistry::GetInstance()->Find(CAppPetSystem::BUFF_LIST));
    const auto* pkDebuffs =
        static_cast<const CAppIconListData*>(CAppDataRegistry::GetInstance()->Find(CAppPetSystem::DEBUFF_LIST));
    ASSERT_NE(pkBuffs, nullptr);
    ASSERT_NE(pkDebuffs, nullptr);
    EXPECT_EQ(pkBuffs->GetSize(), CAppPetSystem::BUFF_ICON_SLOTS);
    EXPECT_EQ(pkBuffs->GetUsedCount(), 1u);
    EXPECT_EQ(pkDebuffs->GetUsedCount(), 1u);
    // Another object's refresh leaves the pet's list as it is.
    pkPets->UpdateBuffLists(uiPetID + 1);
    EXPECT_EQ(pkBuffs->GetUsedCount(), 1u);

    // A rename reaches the pet's actor.
    pkPets->OnRenamed("Rex");
    EXPECT_EQ(spPet->GetName(), "Rex");

    // A pet item kept in the shared bank at slot 5 takes its new record from family 7 (kind 4); a slot without a
    // pet item keeps what it holds.
    CAppBankSystem* pkBank = CAppBankSystem::GetInstance();
    pkBank->BeginDownload(CAppBankSystem::SHARED, 0.0, 28);
    CAppItemBase* pkBanked = CAppItemFactory::GetInstance()->CreateItem(80, 0, item_tbl_pet, 1, nullptr, 0, 1, 0);
    ASSERT_NE(pkBanked, nullptr);
    ASSERT_TRUE(pkBank->PlaceItem(CAppBankSystem::SHARED, pkBanked, 5));
    nettest::Bytes kBankPet = nettest::PayloadBuilder().U32(4).U16(5).U16(80).Get();
    kBankPet.resize(8 + 208, 0);
    kBankPet[8 + CAppPetSystem::RECORD_LEVEL] = 9;
    ASSERT_TRUE(Dispatch(7, 190, kBankPet));
    ASSERT_NE(pkBanked->GetPetRecord(), nullptr);
    EXPECT_EQ(pkBanked->GetPetRecord()[CAppPetSystem::RECORD_LEVEL], 9);
    kBankPet[8 + CAppPetSystem::RECORD_LEVEL] = 11;
    kBankPet[4] = 6;
    ASSERT_TRUE(Dispatch(7, 190, kBankPet));
    EXPECT_EQ(pkBanked->GetPetRecord()[CAppPetSystem::RECORD_LEVEL], 9);
    CAppBankSystem::DestroyInstance();

    // The confirmed resurrection at a merchant: the NPC request with its second id.
    kQuest.RequestPetResurrect(55);
    EXPECT_EQ(kPetLinks.m_kSent, std::vector<std::uint32_t>{55});

    // The actor's death: the message, the record's condition 2, the pet gone and its window emptied.
    CAppObjectPetServices::Get().OnOwnPetDied();
    EXPECT_EQ(kOutput.m_kLines, std::vector<std::string>{"your pet fell"});
    EXPECT_EQ(RecordValue(CAppPetSystem::RECORD_CONDITION), 2);
    EXPECT_EQ(pkPets->GetPetID(), CAppPetSystem::NO_PET);
    EXPECT_EQ(Text("DID_PET_HP_CUR"), "");
    EXPECT_EQ(pkBuffs->GetUsedCount(), 0u);
    // A later HP report of an actor no longer the pet's changes nothing.
    kChange.m_iNewHP = 10;
    spPet->ApplyHPChange(kChange);
    EXPECT_EQ(RecordValue(CAppPetSystem::RECORD_HP), 25);

    CAppObjectRegistry::GetInstance()->Unregister(uiPetID);
    spPet.reset();
    CAppObjectResourceServices::Set(nullptr);
    CAppGameMessageDispatcher::GetInstance()->SetOutput(nullptr);
    CAppPetSystem::DestroyInstance();
    CAppObjectPetServices::Set(nullptr);
    CAppClientPetWindowLinks::Uninstall();
    CAppPetServices::Set(nullptr);
    CAppStageManager::DestroyInstance();
}

// A skill asked for while the avatar is busy is reserved with its skill object (the reservation carries it out when
// the avatar is free), and the reservation goes when the skill's list frees the skill.
TEST_F(ClientInventoryLinksTest, ASkillReservedWhileBusyKeepsItsSkillUntilTheSkillIsRemoved)
{
    TestFolder kSkillFolder;
    const std::string kTablesPath = kSkillFolder.Path() + "/DataTable";
    CAppDataTableSkeleton::Options kOptions;
    kOptions.m_bDescriptions = false;
    ASSERT_TRUE(CAppDataTableSkeleton::Write(kTablesPath.c_str(), kOptions));
    ASSERT_TRUE(DemoSkillTables::Write(kTablesPath));
    const std::string kSavedPath = g_pkAppPathManager->m_szDataTablePath;
    std::snprintf(g_pkAppPathManager->m_szDataTablePath, sizeof g_pkAppPathManager->m_szDataTablePath, "%s/",
                  kTablesPath.c_str());
    CAppDataTableManager::DestroyInstance();
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstance();
    const bool bLoaded = pkTables->LoadSkillActionTables() && pkTables->LoadSkillActionResTables();
    std::snprintf(g_pkAppPathManager->m_szDataTablePath, sizeof g_pkAppPathManager->m_szDataTablePath, "%s",
                  kSavedPath.c_str());
    ASSERT_TRUE(bLoaded);
    CAppClientNetGameLinks kServices;
    CAppNetGameServices::Set(&kServices);
    CAppStageManager::GetInstance()->SetWorldType(eWorldLand);
    CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstance();
    pkWindow->InitLists(DemoSkillTables::DEMO_CLASS);
    pkWindow->RebuildIconArrays();
    pkWindow->SetListMode(0);
    ASSERT_TRUE(Dispatch(6, 52, nettest::PayloadBuilder().U8(2).U8(9).U16(DemoSkillTables::RowOf(1, 2)).Get()));
    CAppSkillObjectBase* pkSkill = pkWindow->FindSkill(9);
    ASSERT_NE(pkSkill, nullptr);

    CAppClientObjectReservationLinks kReservation;
    CAppReservedTarget* pkReserved = CAppReservedTarget::GetInstance();
    const int32_t iKind = pkSkill->GetSkillTableKind();
    kReservation.ReservationReserve(iKind, 77, pkSkill->GetSkillIndex(), 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(pkReserved->GetActionKind(), iKind);
    EXPECT_EQ(pkReserved->GetTargetID(), 77);
    EXPECT_EQ(pkReserved->GetSkill(), pkSkill);
    // A plain reserve (no skill row), a row no list holds and the row under the naval kind keep no skill.
    kReservation.ReservationReserve(0, 77, -1, FLT_MAX, FLT_MAX, FLT_MAX);
    EXPECT_EQ(pkReserved->GetSkill(), nullptr);
    kReservation.ReservationReserve(iKind, 77, 60000, 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(pkReserved->GetSkill(), nullptr);
    kReservation.ReservationReserve(4, 77, pkSkill->GetSkillIndex(), 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(pkReserved->GetSkill(), nullptr);

    // The server removes the reserved skill: the reservation lets go before the list frees it.
    kReservation.ReservationReserve(iKind, 77, pkSkill->GetSkillIndex(), 1.0f, 2.0f, 3.0f);
    ASSERT_TRUE(Dispatch(6, 53, nettest::PayloadBuilder().U8(9).Get()));
    EXPECT_EQ(pkWindow->FindSkill(9), nullptr);
    EXPECT_EQ(pkReserved->GetSkill(), nullptr);
    EXPECT_EQ(pkReserved->GetActionKind(), CAppReservedTarget::ACT_TYPE_NONE);
    CAppReservedTarget::DestroyInstance();
    CAppStageManager::DestroyInstance();
    CAppNetGameServices::Set(nullptr);
}

// Before, the running client's inventory handed bag items to no window: a sale, a trade offer or a deposit from
// the bag went nowhere, and the summoned pet and the bank's storage were unknown to it.
TEST_F(ClientInventoryLinksTest, BagItemsReachTheShopsSaleBasketAndTheBanksStorage)
{
    ASSERT_TRUE(GetMissingInventoryServices().empty());
    ASSERT_TRUE(Dispatch(7, 80, invlinks::Obtained(item_tbl_bullet, 1, 5, 0, 3, 70)));
    const CAppItemBase* pkBullets = m_pkInven->GetBagItem(3);
    ASSERT_NE(pkBullets, nullptr);

    // The sale basket takes the stack only while a sale runs.
    CAppNPCShopSystem* pkShop = CAppNPCShopSystem::GetInstance();
    EXPECT_FALSE(CAppInventoryTradeServices::Get().AddSellItem(*pkBullets, 5));
    pkShop->StartSale(1, 2);
    pkShop->OpenSellBasket();
    EXPECT_TRUE(m_pkInven->SellBagItem(3));
    EXPECT_EQ(pkShop->GetBasket().GetSellLineCount(), 1u);
    EXPECT_TRUE(pkShop->GetBasket().HasSellSerial(70));
    pkShop->EndSale();

    // The trade takes offers only while its window is open.
    EXPECT_FALSE(CAppInventoryTradeServices::Get().AddTradeItem(*pkBullets, 5));

    // The personal bank is usable; the shared one needs its right of use.
    CAppBankSystem* pkBank = CAppBankSystem::GetInstance();
    EXPECT_TRUE(CAppInventoryBankServices::Get().CanUseBank());
    pkBank->SelectStorage(CAppBankSystem::SHARED);
    if (pkBank->GetStorage() == CAppBankSystem::SHARED)
    {
        EXPECT_EQ(CAppInventoryBankServices::Get().CanUseBank(), pkBank->IsSharedUsable());
    }
    EXPECT_EQ(CAppInventoryBankServices::Get().FindFreeBankSlot(), pkBank->FindFreeSlotOnPage(pkBank->GetPage()));

    // The pet that is out is the summoned pet.
    EXPECT_FALSE(CAppInventoryCharacterServices::Get().IsPetSummoned());
    CAppPetSystem::GetInstance()->SetPet(14, 1, "pet");
    EXPECT_TRUE(CAppInventoryCharacterServices::Get().IsPetSummoned());

    const std::uint32_t uiDock = GetNotBuiltCallCount(CAppUnanswered::eDockPartList);
    CAppInventoryEquipmentServices::Get().ForgetDockItem(*pkBullets);
    EXPECT_EQ(GetNotBuiltCallCount(CAppUnanswered::eDockPartList), uiDock + 1);

    CAppBankSystem::DestroyInstance();
    CAppNPCShopSystem::DestroyInstance();
    CAppPetSystem::DestroyInstance();
}

// A ship the server puts into a slot (ship family 10) shows in the inventory's owned-ship row of that slot; a ship
// lost (ship family 194) empties its row, and the other rows keep theirs.
TEST_F(ClientInventoryLinksTest, TheOwnedShipRowsFollowTheShipsOfTheSlots)
{
    CAppClientShipGameLinks::Install();
    CAppShipStatusWindow::GetInstance()->ResetSlots(3);
    const auto ShipInfo = [](std::uint8_t ucSlot)
    {
        nettest::PayloadBuilder kBody;
        kBody.U32(0).U8(ucSlot).U32(500).U32(0).U32(400).U32(80).U32(60).Fill(7).U16(1); // hull record 1
        for (int i = 1; i < 13; ++i)
            kBody.U16(0xFFFF);
        return kBody.Get();
    };
    const auto Present = [](std::uint32_t uiRow)
    {
        auto* pkList =
            static_cast<CAppStructListData*>(CAppDataRegistry::GetInstance()->Find("DID_AVATAR_HAVESHIPLIST"));
        const CAppStructData* pkRow = pkList ? pkList->GetAt(uiRow) : nullptr;
        return pkRow && static_cast<const CAppBoolData*>(pkRow->GetMember(0))->GetValue();
    };
    ASSERT_FALSE(Present(1));
    ASSERT_TRUE(Dispatch(14, 10, ShipInfo(1)));
    ASSERT_TRUE(Dispatch(14, 10, ShipInfo(2)));
    EXPECT_FALSE(Present(0));
    EXPECT_TRUE(Present(1));
    EXPECT_TRUE(Present(2));
    ASSERT_TRUE(Dispatch(14, 194, nettest::PayloadBuilder().U8(1).Get()));
    EXPECT_FALSE(Present(1));
    EXPECT_TRUE(Present(2));
    CAppClientShipGameLinks::Uninstall();
}

// The download's cargo block sizes the cargo hold (at most its nine slots) and fills it with the block's trade goods
// alone: what the hold carried before goes, and a record of another kind or storage is passed over.
TEST_F(ClientInventoryLinksTest, TheCargoBlockSizesTheHoldAndPlacesItsTradeGoods)
{
    const auto Cargo = [](std::uint16_t usCapacity, const std::vector<std::array<std::uint16_t, 4>>& kGoods)
    {
        // Each good: item type, storage, position, serial (inventory index = serial low byte, amount 4).
        nettest::PayloadBuilder kBody;
        kBody.U32(0).U16(usCapacity).U16(static_cast<std::uint16_t>(kGoods.size()));
        for (const auto& kGood : kGoods)
            kBody.U8(static_cast<std::uint8_t>(kGood[0]))
                .U16(1)
                .U8(static_cast<std::uint8_t>(kGood[1]))
                .U16(kGood[2])
                .U8(static_cast<std::uint8_t>(kGood[3]))
                .U16(kGood[3])
                .U16(4);
        return kBody.Get();
    };
    ASSERT_TRUE(Dispatch(17, 17, Cargo(3, {{item_tbl_commerce, 2, 1, 60}, {item_tbl_commerce, 2, 2, 61}})));
    EXPECT_EQ(m_pkInven->GetGoodsSlotCount(), 3);
    ASSERT_NE(m_pkInven->GetGoodsItem(1), nullptr);
    EXPECT_EQ(m_pkInven->GetGoodsItem(1)->GetSerial(), 60);
    EXPECT_EQ(m_pkInven->GetGoodsItem(1)->GetAmount(), 4);
    EXPECT_EQ(m_pkInven->CountUsedGoodsSlots(), 2);

    // A second block replaces the hold: the old goods go, a consumable and a bag record are not cargo.
    ASSERT_TRUE(Dispatch(
        17, 17,
        Cargo(20, {{item_tbl_commerce, 2, 0, 62}, {item_tbl_consume, 2, 3, 63}, {item_tbl_commerce, 0, 4, 64}})));
    EXPECT_EQ(m_pkInven->GetGoodsSlotCount(), CAppInventorySystem::GOODS_SLOT_CNT);
    EXPECT_EQ(m_pkInven->CountUsedGoodsSlots(), 1);
    ASSERT_NE(m_pkInven->GetGoodsItem(0), nullptr);
    EXPECT_EQ(m_pkInven->GetGoodsItem(0)->GetSerial(), 62);
    EXPECT_EQ(m_pkInven->GetGoodsItem(1), nullptr);
    EXPECT_EQ(m_pkInven->FindItemBySerial(60), nullptr);
    EXPECT_EQ(m_pkInven->FindItemBySerial(64), nullptr);
}

// Each ship of the download's ship block shows in its owned-ship row, its needed sea level red while the
// character's naval level is below it.
TEST_F(ClientInventoryLinksTest, DownloadedShipsShowInTheirOwnedShipRows)
{
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_ship_body, 3, offsetof(CAppShipItemRecord, m_iSeaLevel), 30));
    nettest::PayloadBuilder kBlock;
    kBlock.U32(0).U8(4).U8(2).U8(1).U8(0);
    nettest::PutShipRecord(kBlock, 2); // hull record 3
    ASSERT_TRUE(Dispatch(17, 21, kBlock.Get()));
    auto* pkList = static_cast<CAppStructListData*>(CAppDataRegistry::GetInstance()->Find("DID_AVATAR_HAVESHIPLIST"));
    ASSERT_NE(pkList, nullptr);
    const CAppStructData* pkRow = pkList->GetAt(2);
    ASSERT_NE(pkRow, nullptr);
    EXPECT_TRUE(static_cast<const CAppBoolData*>(pkRow->GetMember(0))->GetValue());
    EXPECT_FALSE(static_cast<const CAppBoolData*>(pkList->GetAt(1)->GetMember(0))->GetValue());
    const auto* pkLevel = static_cast<const CAppStringData*>(pkRow->GetMember(4));
    EXPECT_EQ(pkLevel->GetText(), std::string("NEEDLV:30"));
    EXPECT_EQ(pkLevel->m_kColor.g, 0.0f) << "naval level 0: red";
}
