// The demo data's pet combine window: its layout loads beside the inventory's, the window binds every control it
// names, opens docked at the bottom right of the screen's middle with OK disabled, and shows a placed pet's bars,
// the predicted bars of a combine item and the state line through the layout's data links.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppDataRegistry.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppPetCombineSystem.h"
#include "CAppPetRecord.h"
#include "CAppUIManager.h"
#include "ItemTableTree.h"
#include "TestFolder.h"
#include "UIManagersTeardown.h"
#include "UIProgressBar.h"
#include "UIStaticText.h"

namespace
{
std::string DemoLayout(const char* pcName)
{
    // Returned by value, so a caller's c_str() is good only until the end of the full expression
    // it stands in, which covers a LoadLayout call.
    return std::string(TALUVESTA_SOURCE_ROOT) + "/data/UI/" + pcName;
}

// Makes one item from row 1 of its kind's table, the row the test edits for the combine item. The
// inventory keeps the item once the map accepts it; otherwise it is deleted here and null comes
// back.
CAppItemBase* AddPetCombineItem(CAppInventorySystem& kInven, std::uint16_t usSerial, std::int32_t iKind,
                                std::uint16_t usSlot)
{
    CAppItemBase* pkItem = CAppItemFactory::GetInstance()->CreateItem(usSerial, static_cast<std::uint8_t>(usSlot),
                                                                      iKind, 1, nullptr, 0, 1, 0);
    if (pkItem && kInven.AddToItemMap(pkItem))
    {
        kInven.PlaceInBag(usSlot, pkItem);
        return pkItem;
    }
    delete pkItem;
    return nullptr;
}
} // namespace

TEST(CAppPetCombineLayoutTest, TheDemoWindowBindsOpensDockedAndShowsThePet)
{
    TestFolder kFolder;
    ItemTableTree kTables(kFolder.Path());
    ASSERT_TRUE(kTables.IsLoaded());
    UIObjectBase::SetScreenSize(1024, 768);
    CreateDataRegistries();
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstance();
    CAppPetCombineSystem* pkCombine = CAppPetCombineSystem::GetInstance();
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    ASSERT_TRUE(pkUI->LoadLayout(DemoLayout("CharInven.xml").c_str(), 2));
    ASSERT_TRUE(pkUI->LoadLayout(DemoLayout("PetCombine.xml").c_str(), 2));
    // This test installs no client links, so it binds the controls itself. That has to follow both
    // loads, since the controls come from the layouts, and come before Open.
    pkCombine->BindControls();
    ASSERT_TRUE(pkCombine->Open());
    UIObjectBase* pkForm = pkUI->FindObject("UID_PETCOMBINE_VIEW");
    ASSERT_NE(pkForm, nullptr);
    EXPECT_TRUE(pkForm->IsShow());
    EXPECT_EQ(pkForm->GetPos().x, 512);
    EXPECT_EQ(pkForm->GetPos().y, 768 - pkForm->GetSize().y - 230);
    EXPECT_FALSE(pkCombine->GetFrame().IsOkEnabled());
    EXPECT_EQ(pkInven->GetServiceFlag(CAppPetCombineSystem::SERVICE), 1);

    CAppItemBase* pkPet = AddPetCombineItem(*pkInven, 70, item_tbl_pet, 0);
    ASSERT_NE(pkPet, nullptr);
    // Starts zeroed, so the fields not listed below, the other traits among them, read as 0.
    std::uint8_t aucRecord[CAppItemBase::PET_RECORD_SIZE] = {};
    // Pairs of byte offset in the record and value to store there. The values are copied in as
    // four bytes each, which asks no alignment of the byte array.
    const std::int32_t aiFields[][2] = {{static_cast<std::int32_t>(CAppPetRecord::FORM), 2},
                                        {static_cast<std::int32_t>(CAppPetRecord::TRAITS), 5000},
                                        {static_cast<std::int32_t>(CAppPetRecord::TRAIT_GRADES), 0}};
    for (const auto& aiField : aiFields)
        std::memcpy(aucRecord + aiField[0], &aiField[1], 4);
    pkPet->SetPetRecord(aucRecord);
    ASSERT_TRUE(
        ItemTableTree::PutItemI32(item_tbl_pet_combine, 1, offsetof(CAppPetCombineItemRecord, m_iEffectCode), 0));
    // Effect code 0 raises the first trait, the one set to 5000 above, and the predicted bar is
    // expected to use this minimum gain.
    ASSERT_TRUE(
        ItemTableTree::PutItemI32(item_tbl_pet_combine, 1, offsetof(CAppPetCombineItemRecord, m_iIncreaseMin), 2500));
    ASSERT_NE(AddPetCombineItem(*pkInven, 71, item_tbl_pet_combine, 1), nullptr);
    // Must cover the price of 1000, as OK is expected to come on once both items are placed.
    pkInven->SetMoney(5000.0);
    pkCombine->PlaceFromBag(0, CAppPetCombineSystem::ANY_SLOT);
    pkCombine->PlaceFromBag(1, CAppPetCombineSystem::ANY_SLOT);

    auto* pkCourage = NiCastTo<UIProgressBar>(pkUI->FindObject("UID_PETCOMBINE_COURAGE_BAR"));
    auto* pkPredicted = NiCastTo<UIProgressBar>(pkUI->FindObject("UID_PETCOMBINE_COURAGE_BARRED"));
    ASSERT_NE(pkCourage, nullptr);
    ASSERT_NE(pkPredicted, nullptr);
    EXPECT_TRUE(pkCourage->IsShow());
    // A trait is measured against 10000, so 5000 fills half the bar. Comparing with the full
    // length keeps the check free of the bar's width in the layout.
    EXPECT_DOUBLE_EQ(pkCourage->GetCurrentLength(), pkCourage->GetFullLength() / 2);
    EXPECT_TRUE(pkPredicted->IsShow());
    // The predicted value is 5000 + 2500 = 7500, three quarters of the bar.
    EXPECT_DOUBLE_EQ(pkPredicted->GetCurrentLength(), pkPredicted->GetFullLength() * 0.75);
    // Trait grade 0 stands for the letter S, so S shows and A stays hidden.
    EXPECT_TRUE(pkUI->FindObject("UID_PETCOMBINE_COURAGE_S")->IsShow());
    EXPECT_FALSE(pkUI->FindObject("UID_PETCOMBINE_COURAGE_A")->IsShow());
    EXPECT_TRUE(pkCombine->GetFrame().IsOkEnabled()) << "pet, combine item and the 1000 gelt it costs";

    // Closing must hide the pet's bar along with the form and clear the service flag, so nothing
    // of this pet remains on show.
    pkCombine->Close();
    EXPECT_FALSE(pkForm->IsShow());
    EXPECT_FALSE(pkCourage->IsShow());
    EXPECT_EQ(pkInven->GetServiceFlag(CAppPetCombineSystem::SERVICE), 0);
    // The combine window is destroyed while the inventory it took items from still exists, and the
    // factory goes only after the inventory that holds its items.
    CAppPetCombineSystem::DestroyInstance();
    CAppInventorySystem::DestroyInstance();
    CAppItemFactory::DestroyInstance();
    DestroyUIManagers();
    DestroyDataRegistries();
    UIObjectBase::SetScreenSize(0, 0);
}
