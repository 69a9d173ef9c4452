// The fuse option and fusion extension windows reached through the client's links: a bag item used while a
// fusion window's service runs goes into it, the item fusion family's answers drive both windows, the extension
// ticket opens its window, and a trade or the Escape key closes them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "AppGameAccessors.h"
#include "AppItemKind.h"
#include "AppItemTables.h"
#include "AppWorldTables.h"
#include "CAppClientFusionLinks.h"
#include "CAppClientItemNetLinks.h"
#include "CAppClientItemServiceLinks.h"
#include "CAppClientItemUseLinks.h"
#include "CAppClientPCTradeLinks.h"
#include "CAppClientTradeCommandLinks.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppEscapeKeyChain.h"
#include "CAppFreeMarketSystem.h"
#include "CAppFuseOptionSystem.h"
#include "CAppFusionExtensionSystem.h"
#include "CAppFusionServices.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppItemServiceFrame.h"
#include "CAppUIManager.h"
#include "ItemTableTree.h"
#include "NetPayloadBuilder.h"
#include "NetworkTestFixture.h"
#include "TestFolder.h"
#include "UIForm.h"
#include "UIIDRegistry.h"

class ClientFusionLinksTest : public NetworkFixture
{
protected:
    static constexpr std::uint32_t AVATAR = 1001;

    void SetUp() override
    {
        NetworkFixture::SetUp();
        ASSERT_TRUE(m_kTables.IsLoaded());
        CAppDataTableManager* pkTables = CAppDataTableManager::GetInstance();
        ASSERT_TRUE(pkTables->LoadFusionCostTables());
        ASSERT_TRUE(pkTables->LoadFusionOptionTable());
        const_cast<CAppFusionOptionRecord*>(pkTables->GetFusionOptionRecord(0))->m_iAllowed = 1;
        CAppDataRegistry::GetInstance();
        UIObjectBase::SetScreenSize(1024, 768);
        for (const char* pcName : {CAppItemServiceFrame::INVENTORY_FORM,
                                   CAppItemServiceFrame::GetSpec(CAppItemServiceFrame::eFuseOption)->m_pcForm,
                                   CAppItemServiceFrame::GetSpec(CAppItemServiceFrame::eFusionExtension)->m_pcForm})
        {
            NiRefPtr<UIForm> spForm = new UIForm;
            spForm->SetID(UIIDRegistry::GetInstance()->RegisterID(pcName));
            spForm->SetShow(false);
            CAppUIManager::GetInstance()->AddForm(1, spForm);
            m_kForms.push_back(spForm);
        }
        CAppClientItemNetLinks::Install();
        CAppClientItemUseLinks::Install();
        CAppClientItemServiceLinks::Install();
        CAppClientFusionLinks::Install();
        m_pkInven = CAppInventorySystem::GetInstance();
        SetAvatarObjectID(AVATAR);
    }
    void TearDown() override
    {
        SetAvatarObjectID(0);
        CAppFuseOptionSystem::DestroyInstance();
        CAppFusionExtensionSystem::DestroyInstance();
        CAppClientFusionLinks::Uninstall();
        CAppClientItemServiceLinks::Uninstall();
        CAppClientItemUseLinks::Uninstall();
        CAppClientItemNetLinks::Uninstall();
        CAppInventorySystem::DestroyInstance();
        CAppItemFactory::DestroyInstance();
        m_kForms.clear();
        CAppUIManager::DestroyInstance();
        NetworkFixture::TearDown();
    }
    // An upper garment with that many fusion options in the bag slot.
    CAppItemBase* AddUpper(std::uint16_t usSerial, std::uint16_t usSlot, std::int32_t iOptions)
    {
        CAppItemBase* pkItem = Add(usSerial, item_tbl_upper, usSlot);
        if (pkItem)
            pkItem->SetFusionOptionCount(&iOptions);
        return pkItem;
    }
    CAppItemBase* Add(std::uint16_t usSerial, std::int32_t iKind, std::uint16_t usSlot)
    {
        CAppItemBase* pkItem = CAppItemFactory::GetInstance()->CreateItem(usSerial, static_cast<std::uint8_t>(usSlot),
                                                                          iKind, 0, nullptr, 0, 1, 0);
        if (pkItem && m_pkInven->AddToItemMap(pkItem))
        {
            m_pkInven->PlaceInBag(usSlot, pkItem);
            return pkItem;
        }
        delete pkItem;
        return nullptr;
    }
    // A fuse result (36/2, 36/4) of the object for the item: the code and the drawn option.
    static nettest::Bytes FuseResult(std::uint32_t uiObjectID, std::uint32_t uiCode, std::uint16_t usSerial)
    {
        const float fValue = 0.125f;
        std::uint32_t uiBits = 0;
        std::memcpy(&uiBits, &fValue, 4);
        return nettest::PayloadBuilder()
            .U32(uiObjectID)
            .U32(uiCode)
            .U16(usSerial)
            .Fill(4)
            .U32(0)
            .U32(0)
            .U32(7)
            .U32(1)
            .U32(uiBits)
            .Get();
    }

    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path(), 12};
    std::vector<NiRefPtr<UIForm>> m_kForms;
    CAppInventorySystem* m_pkInven = nullptr;
};

TEST_F(ClientFusionLinksTest, TheFusionFamilyDrivesTheFuseOptionWindow)
{
    CAppClientTradeCommandLinks kCommands;
    kCommands.OpenFuseOption();
    CAppFuseOptionSystem* pkFuse = CAppFuseOptionSystem::GetInstancePointer();
    ASSERT_NE(pkFuse, nullptr);
    ASSERT_TRUE(pkFuse->IsOpen());
    CAppItemBase* pkItem = AddUpper(77, 2, 3);
    ASSERT_NE(pkItem, nullptr);
    // The window's service flag routes the used bag item into its slot.
    EXPECT_TRUE(m_pkInven->ActivateBagItem(2));
    EXPECT_EQ(pkFuse->GetItem(), pkItem);
    EXPECT_TRUE(kCommands.HasFuseOptionItem());
    kCommands.SetFuseOptionMode(CAppFuseOptionSystem::MODE_ADD);
    pkFuse->Execute(1.0f);

    // Another player's success changes nothing here; the own one starts the reveal.
    EXPECT_TRUE(Dispatch(36, 2, FuseResult(AVATAR + 1, 0, 77)));
    EXPECT_FALSE(pkFuse->IsRevealing());
    EXPECT_TRUE(Dispatch(36, 2, FuseResult(AVATAR, 0, 77)));
    EXPECT_TRUE(pkFuse->IsRevealing());
    // The new option list of the item: it takes the count and the window's icon follows.
    const CAppIconData* pkIcon = pkFuse->GetIconList()->GetAt(0);
    EXPECT_TRUE(Dispatch(36, 7, nettest::PayloadBuilder().U16(77).U8(4).U16(2).U8(0).Fill(240).Get()));
    EXPECT_EQ(pkItem->GetFusionOptionCount(), 4);
    EXPECT_NE(pkFuse->GetIconList()->GetAt(0), pkIcon);
    pkFuse->Update(1.0f, 0.0f);
    pkFuse->Update(2.2f, 1.2f);
    EXPECT_FALSE(pkFuse->IsBusy());
    EXPECT_FALSE(pkFuse->IsRevealing());
    EXPECT_EQ(pkFuse->GetItem(), pkItem) << "the window stays ready";

    // A failed deletion and a refusal each end the attempt and empty the slot.
    for (const std::pair<std::int32_t, nettest::Bytes>& kAnswer :
         {std::pair<std::int32_t, nettest::Bytes>{4, FuseResult(AVATAR, 4, 77)},
          std::pair<std::int32_t, nettest::Bytes>{6, nettest::PayloadBuilder().U32(1).Get()}})
    {
        SCOPED_TRACE(kAnswer.first);
        pkFuse->PlaceFromBag(2, CAppFuseOptionSystem::ANY_SLOT, true);
        pkFuse->SetMode(CAppFuseOptionSystem::MODE_DELETE);
        pkFuse->Execute(5.0f);
        EXPECT_TRUE(Dispatch(36, kAnswer.first, kAnswer.second));
        EXPECT_FALSE(pkFuse->IsBusy());
        EXPECT_EQ(pkFuse->GetItem(), nullptr);
        EXPECT_FALSE(m_pkInven->IsItemInUse(77));
    }

    // A trade about to open closes the window and says so.
    CAppClientPCTradeLinks kTrade;
    EXPECT_TRUE(kTrade.CloseFusionWindows());
    EXPECT_FALSE(pkFuse->IsOpen());
    EXPECT_FALSE(kTrade.CloseFusionWindows());
}

TEST_F(ClientFusionLinksTest, TheTicketOpensTheExtensionWindowAndTheAnswerClosesIt)
{
    CAppItemBase* pkTicket = Add(0x0A0B, item_tbl_fusehelp, 5);
    ASSERT_NE(pkTicket, nullptr);
    // The ticket's help kind 2 makes it an extension ticket.
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_fusehelp, 0, 48, 2));
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_upper, 0, offsetof(CAppEquipItemRecord, m_iTimeLimit), 2880));
    CAppItemBase* pkItem = AddUpper(0x0102, 3, 2);
    ASSERT_NE(pkItem, nullptr);
    m_pkInven->ActivateBagItem(5);
    CAppFusionExtensionSystem* pkExtension = CAppFusionExtensionSystem::GetInstancePointer();
    ASSERT_NE(pkExtension, nullptr);
    ASSERT_TRUE(pkExtension->IsOpen());
    EXPECT_EQ(pkExtension->GetRequest().m_usTicket, 0x0A0B);
    EXPECT_TRUE(m_pkInven->ActivateBagItem(3));
    EXPECT_TRUE(pkExtension->HasItem());
    CAppClientTradeCommandLinks kCommands;
    EXPECT_TRUE(kCommands.HasFusionExtensionItem());
    kCommands.StartFusionExtension(CAppFusionExtensionSystem::OK_SECONDS);
    EXPECT_TRUE(pkExtension->IsBusy());
    // The item table's period of the item is what the answer's message names.
    EXPECT_EQ(CAppFusionServices::Get()->GetFusionPeriodMinutes(*pkItem), 2880);

    // Another player's answer ends the running mark only; the own answer closes the window.
    EXPECT_TRUE(Dispatch(36, 9, nettest::PayloadBuilder().U32(AVATAR + 1).U16(0x0102).Get()));
    EXPECT_FALSE(pkExtension->IsBusy());
    EXPECT_TRUE(pkExtension->IsOpen());
    EXPECT_TRUE(Dispatch(36, 9, nettest::PayloadBuilder().U32(AVATAR).U16(0x0102).Get()));
    EXPECT_FALSE(pkExtension->IsOpen());
    EXPECT_FALSE(m_pkInven->IsItemInUse(0x0102));
    EXPECT_EQ(m_pkInven->GetServiceFlag(CAppFusionExtensionSystem::SERVICE), 0);

    // The Escape key's chain finds the window open and closes it.
    pkExtension->Open(*pkTicket);
    CAppEscapeKeySystems kEscape;
    EXPECT_TRUE(kEscape.IsFusionExtensionOpen());
    kEscape.CloseFusionExtension();
    EXPECT_FALSE(pkExtension->IsOpen());
    EXPECT_FALSE(kEscape.IsFusionExtensionOpen());
}

// The options of items changed: the free market forgets its list's stamp, so that the next list asks for every shop.
TEST_F(ClientFusionLinksTest, ChangedOptionsMakeTheMarketForgetItsList)
{
    CAppFreeMarketSystem* pkMarket = CAppFreeMarketSystem::GetInstance();
    pkMarket->SetStamp(9);
    CAppFusionServices::Get()->ForgetMarketList();
    EXPECT_EQ(pkMarket->GetStamp(), 0u);
    CAppFreeMarketSystem::DestroyInstance();
}
