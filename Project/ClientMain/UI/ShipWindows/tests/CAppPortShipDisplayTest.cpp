// The harbour's moored ship and owned-ship icons: a port scene of spot nodes, a fleet of three owned slots, the
// owned-ship icon array of the port layout, and a stand-in for the main-actor HUD that builds the avatar ship.
#include <gtest/gtest.h>

#include <memory>

#include "AppGameAccessors.h"
#include "CAppAvatarShip.h"
#include "CAppDataRegistry.h"
#include "CAppIconData.h"
#include "CAppPortShipDisplay.h"
#include "CAppShipStatusWindow.h"
#include "CAppShipWindowHooksStub.h"
#include "CAppUIManager.h"
#include "NiNode.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UIIconArray.h"
#include "UITextureCache.h"
#include "UITooltipManager.h"

namespace
{
// Builds the avatar ship the first time (as the main-actor HUD does, at the position) and keeps it.
struct AvatarShipHooks : CAppShipWindowHooksStub
{
    CAppAvatarShip* CreateAvatarShipAt(const NiVector3& kPosition) override
    {
        ++m_iCreations;
        m_kAt = kPosition;
        if (!m_upShip)
        {
            m_upShip = std::make_unique<CAppAvatarShip>(77);
            SetAvatar(m_upShip.get());
        }
        m_upShip->SetPosition(kPosition);
        if (NiNode* pkNode = m_upShip->GetNode())
            pkNode->Update(0.0f);
        return m_upShip.get();
    }
    std::unique_ptr<CAppAvatarShip> m_upShip;
    NiVector3 m_kAt;
    int32_t m_iCreations = 0;
};

class CAppPortShipDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateDataRegistries();
        CAppShipWindowHooks::SetHooks(&m_kHooks);
        // Three owned slots: a ship in slot 1, slots 0 and 2 empty, 3-9 locked.
        CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
        pkFleet->ResetSlots(3);
        CAppShipData* pkShip = pkFleet->GetOrCreateShip(1);
        pkShip->SetSlotIndex(1);
        pkShip->SetPartItem(0, 2);
        pkFleet->ShowShip(1);

        m_spRoot = new NiNode(4);
        for (int32_t i = 0; i < CAppPortShipDisplay::SPOT_COUNT; ++i)
        {
            NiRefPtr<NiNode> spSpot = new NiNode(0);
            spSpot->SetName(CAppPortShipDisplay::GetSpotName(i));
            spSpot->SetTranslate(NiVector3(100.0f * (i + 1), 50.0f, 0.0f));
            m_spRoot->AddChildNode(spSpot);
        }
        m_spRoot->Update(0.0f);

        UIIDRegistry* pkIDs = UIIDRegistry::GetInstance();
        auto* pkForm = new UIForm;
        pkForm->SetID(pkIDs->RegisterID("UID_PORT_HAVESHIP_VIEW"));
        m_pkArray = new UIIconArray;
        m_pkArray->SetID(pkIDs->RegisterID("UID_PORT_HAVESHIP_ICONARRAY"));
        ASSERT_TRUE(m_pkArray->SetLayout(5, 2, 2, 2, 0));
        pkForm->AddChildNode(m_pkArray);
        CAppUIManager::GetInstance()->AddForm(2, pkForm);
    }
    void TearDown() override
    {
        CAppPortShipDisplay::DestroyInstance();
        SetAvatar(nullptr);
        m_kHooks.m_upShip.reset();
        CAppShipWindowHooks::SetHooks(nullptr);
        UITooltipManager::DestroyInstance();
        CAppUIManager::DestroyInstance();
        UIIDRegistry::DestroyInstance();
        UITextureCache::DestroyInstance();
        CAppShipStatusWindow::DestroyInstance();
        m_spRoot = nullptr;
        DestroyDataRegistries();
    }
    // The icon type of list entry i: 45 empty, 46 locked, 47 a ship.
    static int32_t IconType(const CAppIconListData* pkList, uint32_t uiSlot)
    {
        const CAppIconData* pkIcon = pkList->GetAt(uiSlot);
        return pkIcon ? pkIcon->GetItemInfo().m_iValue : -1;
    }

    AvatarShipHooks m_kHooks;
    NiRefPtr<NiNode> m_spRoot;
    UIIconArray* m_pkArray = nullptr;
};

TEST_F(CAppPortShipDisplayTest, MoorsTheCurrentShipStillAndLargerOnTheMainSpot)
{
    CAppShipStatusWindow::GetInstance()->SelectShip(1);
    CAppPortShipDisplay* pkDisplay = CAppPortShipDisplay::GetInstance();
    pkDisplay->Setup(m_spRoot);

    for (int32_t i = 0; i < CAppPortShipDisplay::SPOT_COUNT; ++i)
        EXPECT_FLOAT_EQ(pkDisplay->GetSpot(i).x, 100.0f * (i + 1)) << CAppPortShipDisplay::GetSpotName(i);
    ASSERT_NE(m_kHooks.m_upShip, nullptr);
    EXPECT_FLOAT_EQ(m_kHooks.m_kAt.x, 100.0f); // the main spot
    CAppAvatarShip* pkShip = m_kHooks.m_upShip.get();
    EXPECT_FLOAT_EQ(pkShip->GetNode()->GetScale(), 2.5f);
    EXPECT_FALSE(pkShip->GetWaveFloat().IsEnabled());
    EXPECT_FLOAT_EQ(pkShip->GetSpeed(), 0.0f);
    EXPECT_EQ(pkDisplay->GetObjectID(0), 77);
    for (int32_t i = 1; i < CAppPortShipDisplay::SPOT_COUNT; ++i)
        EXPECT_EQ(pkDisplay->GetObjectID(i), -1);

    // Placing again after a ship change keeps the size (it is not multiplied) and the ship still.
    pkShip->GetWaveFloat().SetEnabled(true);
    pkShip->SetSpeed(30.0f);
    pkDisplay->Refresh();
    EXPECT_FLOAT_EQ(pkShip->GetNode()->GetScale(), 2.5f);
    EXPECT_FALSE(pkShip->GetWaveFloat().IsEnabled());
    EXPECT_FLOAT_EQ(pkShip->GetSpeed(), 0.0f);

    // The ship does not bob: a frame at sea leaves it at its mooring height.
    const float fZ = pkShip->GetNode()->GetTranslate().z;
    pkShip->Update(1.0f, 0.5f);
    EXPECT_FLOAT_EQ(pkShip->GetNode()->GetTranslate().z, fZ);
}

TEST_F(CAppPortShipDisplayTest, WithoutCurrentShipNothingIsMooredYetTheTenSlotsAreListed)
{
    CAppPortShipDisplay* pkDisplay = CAppPortShipDisplay::GetInstance();
    ASSERT_EQ(CAppShipStatusWindow::GetInstance()->GetSelectedSlot(), CAppShipStatusWindow::NO_SLOT);
    pkDisplay->Setup(m_spRoot);
    EXPECT_FALSE(pkDisplay->PlaceShip());
    EXPECT_EQ(m_kHooks.m_iCreations, 0);
    EXPECT_EQ(pkDisplay->GetObjectID(0), -1);

    const CAppIconListData* pkList = pkDisplay->GetIconList();
    ASSERT_NE(pkList, nullptr);
    EXPECT_EQ(CAppDataRegistry::GetInstance()->Find("DID_PORTSHIPSLOTICONLISTDATA"), pkList);
    ASSERT_EQ(pkList->GetSize(), 10u);
    const int32_t aiExpected[10] = {45, 47, 45, 46, 46, 46, 46, 46, 46, 46};
    for (uint32_t i = 0; i < 10; ++i)
        EXPECT_EQ(IconType(pkList, i), aiExpected[i]) << "slot " << i;
}

TEST_F(CAppPortShipDisplayTest, AMissingSpotIsLeftUnusedAndWithoutTheMainSpotNothingIsMoored)
{
    CAppShipStatusWindow::GetInstance()->SelectShip(1);
    NiRefPtr<NiAVObject> spMain = m_spRoot->RemoveChildNode(m_spRoot->FindObjectNamed("main ship"));
    NiRefPtr<NiAVObject> spThird = m_spRoot->RemoveChildNode(m_spRoot->FindObjectNamed("sub ship-03"));
    CAppPortShipDisplay* pkDisplay = CAppPortShipDisplay::GetInstance();
    pkDisplay->Setup(m_spRoot);
    EXPECT_FALSE(pkDisplay->HasShipPlace());
    EXPECT_FALSE(pkDisplay->HasSpot(3));
    EXPECT_TRUE(pkDisplay->HasSpot(2));
    EXPECT_FALSE(pkDisplay->PlaceShip());
    EXPECT_EQ(m_kHooks.m_iCreations, 0);

    // A scene without a root: no spots, nothing placed, and the icons are still listed.
    pkDisplay->Setup(nullptr);
    EXPECT_FALSE(pkDisplay->HasSpot(0));
    EXPECT_EQ(pkDisplay->GetIconList()->GetSize(), 10u);
}

TEST_F(CAppPortShipDisplayTest, TheArrayShowsTheCurrentSlotAndAMissingArrayAnswersFalse)
{
    CAppShipStatusWindow::GetInstance()->SelectShip(1);
    CAppPortShipDisplay* pkDisplay = CAppPortShipDisplay::GetInstance();
    pkDisplay->Setup(m_spRoot);
    EXPECT_TRUE(pkDisplay->PlaceShip());

    CAppUIManager::DestroyInstance();
    EXPECT_FALSE(pkDisplay->PlaceShip()); // moored, but no array marks it
    EXPECT_FLOAT_EQ(m_kHooks.m_upShip->GetNode()->GetScale(), 2.5f);
}
} // namespace
