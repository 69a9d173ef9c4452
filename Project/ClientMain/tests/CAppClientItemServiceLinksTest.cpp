// The item service windows reached through the client's links: a bag item used while the upgrade window's service
// runs goes into its slot, the item family's removal of a consumed material empties that slot, and the item-use
// family's refusals end the upgrade's and the seal's attempts; the random box window takes the money family's gelt
// result and the item family's refusal, and the item family's cool-down record reaches the inventory; another
// player's full information waits on the loader threads' low lane and is applied to its actor when that lane runs.
#include <cstring>

#include <gtest/gtest.h>

#include "AppGameAccessors.h"
#include "AppItemKind.h"
#include "CAppClientItemNetLinks.h"
#include "CAppClientItemServiceLinks.h"
#include "CAppClientItemUseLinks.h"
#include "CAppClientTradeCommandLinks.h"
#include "CAppClientTradeLinks.h"
#include "CAppGlobalLock.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppItemSealSystem.h"
#include "CAppItemServiceHost.h"
#include "CAppItemUpgradeSystem.h"
#include "CAppObjectCommandQueue.h"
#include "CAppObjectRegistry.h"
#include "CAppPetCombineSystem.h"
#include "CAppPetRecord.h"
#include "CAppRandomBoxSystem.h"
#include "CAppUserActor.h"
#include "ItemTableTree.h"
#include "NetPayloadBuilder.h"
#include "NetworkTestFixture.h"
#include "TestFolder.h"
#include "UIManagersTeardown.h"

class ClientItemServiceLinksTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        ASSERT_TRUE(m_kTables.IsLoaded());
        CAppClientItemNetLinks::Install();
        CAppClientItemUseLinks::Install();
        CAppClientItemServiceLinks::Install();
        m_pkInven = CAppInventorySystem::GetInstance();
    }
    void TearDown() override
    {
        CAppItemUpgradeSystem::DestroyInstance();
        CAppItemSealSystem::DestroyInstance();
        CAppPetCombineSystem::DestroyInstance();
        CAppClientItemServiceLinks::Uninstall();
        CAppClientItemUseLinks::Uninstall();
        CAppClientItemNetLinks::Uninstall();
        CAppInventorySystem::DestroyInstance();
        CAppItemFactory::DestroyInstance();
        NetworkFixture::TearDown();
    }
    // A bag item of the kind, made as the server's obtained-item answer would.
    CAppItemBase* Add(std::uint16_t usSerial, std::int32_t iKind, std::uint16_t usSlot)
    {
        CAppItemBase* pkItem = CAppItemFactory::GetInstance()->CreateItem(usSerial, static_cast<std::uint8_t>(usSlot),
                                                                          iKind, 0, nullptr, 0, 3, 0);
        if (pkItem && m_pkInven->AddToItemMap(pkItem))
        {
            m_pkInven->PlaceInBag(usSlot, pkItem);
            return pkItem;
        }
        delete pkItem;
        return nullptr;
    }

    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    CAppInventorySystem* m_pkInven = nullptr;
};

TEST_F(ClientItemServiceLinksTest, UsedBagItemsAndServerAnswersReachTheServiceWindows)
{
    EXPECT_NE(CAppItemServiceHost::Get(), nullptr);
    ASSERT_NE(Add(50, item_tbl_upgrade_stone, 2), nullptr);
    CAppItemUpgradeSystem* pkUpgrade = CAppItemUpgradeSystem::GetInstance();
    m_pkInven->SetServiceFlag(CAppItemUpgradeSystem::SERVICE, 1);
    EXPECT_TRUE(m_pkInven->ActivateBagItem(2));
    EXPECT_EQ(pkUpgrade->GetSlotSerial(0), 50) << "the used stone went into the upgrade window";
    EXPECT_TRUE(m_pkInven->IsItemInUse(50));

    // The server consumed the stone (reason 38): the slot empties and the inventory drops it.
    ASSERT_TRUE(Dispatch(7, 90, nettest::PayloadBuilder().U32(38).U16(50).Get()));
    EXPECT_EQ(pkUpgrade->GetSlotSerial(0), CAppItemUpgradeSystem::NO_SERIAL);
    EXPECT_EQ(m_pkInven->FindItemBySerial(50), nullptr);

    // Refusals end the running attempts.
    pkUpgrade->Execute(1.0f);
    ASSERT_TRUE(pkUpgrade->IsBusy());
    EXPECT_TRUE(Dispatch(15, 13, nettest::PayloadBuilder().U32(5).Get()));
    EXPECT_FALSE(pkUpgrade->IsBusy());
    CAppItemSealSystem* pkSeal = CAppItemSealSystem::GetInstance();
    pkSeal->Execute(1.0f);
    ASSERT_TRUE(pkSeal->IsBusy());
    EXPECT_TRUE(Dispatch(15, 6, nettest::PayloadBuilder().U32(1).Get()));
    EXPECT_FALSE(pkSeal->IsBusy());
    // A short upgrade result is refused.
    EXPECT_FALSE(Dispatch(15, 14, nettest::PayloadBuilder().U32(0).U32(100).Get()));
}

TEST_F(ClientItemServiceLinksTest, ThePetCombineWindowTakesUsedPetsDropsAndTheItemUseFamilysAnswers)
{
    CAppItemBase* pkPet = Add(60, item_tbl_pet, 4);
    ASSERT_NE(pkPet, nullptr);
    std::uint8_t aucRecord[CAppItemBase::PET_RECORD_SIZE] = {};
    aucRecord[CAppPetRecord::LEVEL] = 5;
    const std::int32_t iCombat = 2, iGrade = 1;
    std::memcpy(aucRecord + CAppPetRecord::FORM, &iCombat, 4);
    std::memcpy(aucRecord + CAppPetRecord::GRADE, &iGrade, 4);
    pkPet->SetPetRecord(aucRecord);
    CAppPetCombineSystem* pkCombine = CAppPetCombineSystem::GetInstance();
    m_pkInven->SetServiceFlag(CAppPetCombineSystem::SERVICE, 1);
    EXPECT_TRUE(m_pkInven->ActivateBagItem(4));
    EXPECT_EQ(pkCombine->GetSlotSerial(CAppPetCombineSystem::PET_SLOT), 60) << "the used pet went into the window";

    // The drop target's commands: out of its slot and in again; the confirmation's item and fee.
    CAppClientTradeCommandLinks kTrade;
    kTrade.RemoveFromService(35, CAppPetCombineSystem::PET_SLOT);
    EXPECT_EQ(pkCombine->GetSlotSerial(CAppPetCombineSystem::PET_SLOT), CAppPetCombineSystem::NO_SERIAL);
    EXPECT_FALSE(kTrade.HasPetCombineItem());
    kTrade.PlaceInService(35, 4, CAppPetCombineSystem::PET_SLOT);
    EXPECT_TRUE(kTrade.HasPetCombineItem());
    EXPECT_EQ(kTrade.GetPetCombineFee(), 7000.0);
    EXPECT_FALSE(kTrade.IsPetCombineShown());

    // The server's result reaches the pet (no attempt runs, so nothing plays); a short one is refused.
    nettest::PayloadBuilder kResult;
    kResult.U32(0).U16(60).U32(0).U32(2).U32(10).U32(20).U32(30).U32(0).U32(1).U32(2).U32(2);
    ASSERT_TRUE(Dispatch(15, 43, kResult.Get()));
    const CAppPetRecord kStored = CAppPetRecord::Read(pkPet->GetPetRecord());
    EXPECT_EQ(kStored.m_iGrade, 2);
    EXPECT_EQ(kStored.m_aiTraits[2], 30);
    EXPECT_EQ(kStored.m_aiTraitGrades[1], 1);
    EXPECT_EQ(pkCombine->GetCombineState(), CAppPetCombineSystem::eIdle);
    EXPECT_FALSE(Dispatch(15, 43, nettest::PayloadBuilder().U32(0).U16(60).Get()));
    EXPECT_FALSE(Dispatch(15, 42, nettest::PayloadBuilder().U16(1).Get()));
}

namespace
{
// The money family's payment record: u32 kind, f64 amount, f64 money after it.
nettest::Bytes Payment(std::uint32_t uiKind, double dAmount, double dMoney)
{
    std::uint64_t aullBits[2] = {};
    std::memcpy(&aullBits[0], &dAmount, 8);
    std::memcpy(&aullBits[1], &dMoney, 8);
    nettest::PayloadBuilder kPay;
    kPay.U32(uiKind);
    for (std::uint64_t ullBits : aullBits)
        kPay.U32(static_cast<std::uint32_t>(ullBits)).U32(static_cast<std::uint32_t>(ullBits >> 32));
    return kPay.Get();
}
} // namespace

TEST_F(ClientItemServiceLinksTest, TheRandomBoxAndTheCooldownAnswersReachTheirWindows)
{
    CAppClientTradeLinks::Install();
    CAppRandomBoxSystem* pkBox = CAppRandomBoxSystem::GetInstance();
    CAppIconListData* pkResult = pkBox->GetResultList();
    ASSERT_NE(pkResult, nullptr);

    // Gelt in place of an item (reason 23): the gelt icon with the amount; hostile amounts stay within the word.
    struct Case
    {
        double m_dAmount;
        std::uint16_t m_usShown;
    } const akCases[] = {{1500.0, 1500}, {-20.0, 0}, {1.0e12, 0xFFFF}};
    for (const Case& kCase : akCases)
    {
        ASSERT_NE(Add(70, item_tbl_randombox, 6), nullptr);
        pkBox->Start(1.5f, 6);
        ASSERT_TRUE(Dispatch(10, 200, Payment(23, kCase.m_dAmount, 9000.0))) << kCase.m_dAmount;
        const CAppIconData* pkIcon = pkResult->GetAt(0);
        ASSERT_NE(pkIcon, nullptr) << kCase.m_dAmount;
        EXPECT_EQ(pkIcon->GetItemInfo().m_ausWords[0], kCase.m_usShown) << kCase.m_dAmount;
        EXPECT_EQ(pkIcon->GetItemInfo().m_ausWords[1], CAppRandomBoxSystem::GELT_INFO_MARK) << kCase.m_dAmount;
        EXPECT_EQ(m_pkInven->GetMoney(), 9000.0);

        // The item family's refusal of the opening: the window starts over empty, and no request follows.
        EXPECT_TRUE(Dispatch(7, 151, nettest::PayloadBuilder().U32(31).Get()));
        EXPECT_FALSE(pkBox->IsOpening());
        EXPECT_EQ(pkBox->GetBoxIndex(), CAppRandomBoxSystem::NO_BOX);
        EXPECT_EQ(pkResult->GetAt(0), nullptr);
        m_pkInven->DeleteItem(70);
    }
    // A success code leaves an opening running.
    pkBox->Start(1.5f, 6);
    EXPECT_TRUE(Dispatch(7, 151, nettest::PayloadBuilder().U32(0).Get()));
    EXPECT_TRUE(pkBox->IsOpening());

    // The item family's cool-down record: the group's time in seconds; a short record is refused.
    EXPECT_TRUE(Dispatch(7, 192, nettest::PayloadBuilder().U8(3).U32(2500).Get()));
    EXPECT_FLOAT_EQ(m_pkInven->GetCooldownTable().GetDuration(3), 2.5f);
    EXPECT_FALSE(m_pkInven->GetCooldownTable().IsReady(3));
    EXPECT_FALSE(Dispatch(7, 192, nettest::PayloadBuilder().U8(4).U16(1).Get()));
    EXPECT_FLOAT_EQ(m_pkInven->GetCooldownTable().GetDuration(4), 0.0f);
    CAppRandomBoxSystem::DestroyInstance();
    CAppClientTradeLinks::Uninstall();
    // Hiding the window made the UI's managers.
    DestroyUIManagers();
}

TEST_F(ClientItemServiceLinksTest, AnotherPlayersFullInformationWaitsForTheLoaderLane)
{
    CAppUserActor kPlayer(6001);
    CAppObjectRegistry::GetInstance()->Register(6001, &kPlayer);
    SetAvatarObjectID(1001);
    const auto AllInfo = [](std::uint32_t uiObjectID, std::size_t stSize)
    {
        nettest::PayloadBuilder kInfo;
        kInfo.U32(uiObjectID).U32(0).Fill(8).U16(0x0203);
        for (int i = 0; i < 18; ++i)
            kInfo.U8(255).Fill(9);
        std::vector<std::uint8_t> kBytes = kInfo.Get();
        kBytes.resize(stSize, 0);
        return kBytes;
    };
    CAppObjectCommandQueue* pkQueue = CAppObjectCommandQueue::GetInstance();
    const std::size_t stBefore = pkQueue->GetLowCount();
    // The local player's own answer and a message shorter than the record never become commands.
    Dispatch(7, 30, AllInfo(1001, 208));
    Dispatch(7, 30, AllInfo(6001, 207));
    EXPECT_EQ(pkQueue->GetLowCount(), stBefore);
    ASSERT_TRUE(Dispatch(7, 30, AllInfo(6001, 208)));
    EXPECT_EQ(pkQueue->GetLowCount(), stBefore + 1);
    EXPECT_EQ(kPlayer.GetAppearanceValue(), 0);
    {
        CAppGlobalLockGuard kLock;
        while (pkQueue->RunOneLow())
        {
        }
    }
    EXPECT_EQ(kPlayer.GetAppearanceValue(), 0x0203);
    CAppObjectRegistry::GetInstance()->Unregister(6001);
    SetAvatarObjectID(0);
}
