// The fuse option window drawn on the offscreen GL device: opened, it docks at the screen's centre line 230 pixels
// above the bottom, and its slot draws the placed item's icon there, against a golden picture; the emptied slot
// draws nothing. Icon pictures are coordinate sheets of our own, so a wrong place or a missing icon shows.
#include <cstdint>
#include <cstdio>

#include "AppItemKind.h"
#include "AppWorldTables.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppFuseOptionSystem.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemFactory.h"
#include "CAppItemServiceFrame.h"
#include "CAppUIManager.h"
#include "InventoryTestItems.h"
#include "ItemTableTree.h"
#include "TestFolder.h"
#include "UICommonUIManager.h"
#include "UIForm.h"
#include "UIGLTestSupport.h"
#include "UIIDRegistry.h"
#include "UIIconArray.h"
#include "UIIconManager.h"
#include "UIIconTestSupport.h"

// Checks where the fuse option window docks and that its slot paints the held item. The fixture
// builds the two forms and the one icon slot by hand instead of loading a layout, and registers
// the forms under the names the item service windows use. Data then runs from the bag through
// PlaceFromBag into the window's icon list, from there through the data link to the slot, and so
// into the drawn frame. The tables, pictures and data registries have to be in place before the
// forms and the window singleton are set up.
class FuseOptionGLTest : public UIGLTest
{
protected:
    // SLOT is the slot's offset inside the form on both axes; the 36 pixel slot ends at 46 and so
    // fits the 96 x 60 form.
    static constexpr std::int16_t FORM_W = 96, FORM_H = 60, SLOT = 10;

    FuseOptionGLTest() : UIGLTest(512, 384) {}
    void SetUp() override
    {
        UIGLTest::SetUp();
        ASSERT_TRUE(m_kTables.IsLoaded());
        // Both paths point into the test's temporary folder and end in a slash, so icons and
        // textures come from the pictures written below.
        std::snprintf(g_pkAppPathManager->m_szIconPath, CAppPathManager::PATH_SIZE, "%s/Icon/",
                      m_kIcons.Folder().Root().c_str());
        std::snprintf(g_pkAppPathManager->m_szUITexturePath, CAppPathManager::PATH_SIZE, "%s/Texture/",
                      m_kIcons.Folder().Root().c_str());
        WriteCommonPictures(m_kIcons);
        m_kIcons.WriteIcon("def.png", IconSheetPng(512, 64, 0x40));
        CAppDataTableManager* pkTables = CAppDataTableManager::GetInstance();
        ASSERT_TRUE(pkTables->LoadFusionCostTables());
        ASSERT_TRUE(pkTables->LoadFusionOptionTable());
        // The record is changed in the loaded table itself: without permission in row 0 the upper
        // garment would be refused and the slot would stay empty.
        const_cast<CAppFusionOptionRecord*>(pkTables->GetFusionOptionRecord(0))->m_iAllowed = 1;
        CreateDataRegistries();
        m_spInventory = MakeForm(CAppItemServiceFrame::INVENTORY_FORM, 120, 100);
        m_spForm = MakeForm(CAppItemServiceFrame::GetSpec(CAppItemServiceFrame::eFuseOption)->m_pcForm, FORM_W, FORM_H);
        m_pkFuse = CAppFuseOptionSystem::GetInstance();
        // The window's one slot, bound to its icon list.
        m_spSlot = new UIIconArray;
        UIRect kRect;
        kRect.Set(SLOT, SLOT, 36, 36);
        m_spSlot->SetRect(kRect);
        ASSERT_TRUE(m_spSlot->SetLayout(1, 1, 4, 4, 0));
        auto* pkLink = new UIIconArrayDataLink;
        m_spSlot->SetDataLink(pkLink);
        // The result of Find is used unchecked, so the icon list must already be registered when
        // this line runs.
        CAppDataRegistry::GetInstance()->Find(CAppFuseOptionSystem::ICON_LIST)->AddObserver(pkLink);
        m_spForm->AddChildNode(m_spSlot);
        m_pkInven = CAppInventorySystem::GetInstance();
    }
    void TearDown() override
    {
        // The windows go before the item factory. The fixture then drops its own references before
        // the UI manager goes, and the data registries follow later because the slot's link is an
        // observer of one of their lists.
        CAppFuseOptionSystem::DestroyInstance();
        CAppInventorySystem::DestroyInstance();
        CAppItemFactory::DestroyInstance();
        m_spSlot = nullptr;
        m_spForm = nullptr;
        m_spInventory = nullptr;
        CAppUIManager::DestroyInstance();
        DestroyDataRegistries();
        UICommonUIManager::DestroyInstance();
        UIIconManager::DestroyInstance();
        UIGLTest::TearDown();
    }
    // Makes a hidden form at the origin and hands it to the UI manager under its registered name.
    // The caller's reference is a second one, so TearDown has to clear it too.
    static NiRefPtr<UIForm> MakeForm(const char* pcName, std::int16_t sW, std::int16_t sH)
    {
        NiRefPtr<UIForm> spForm = new UIForm;
        spForm->SetID(UIIDRegistry::GetInstance()->RegisterID(pcName));
        UIRect kRect;
        kRect.Set(0, 0, sW, sH);
        spForm->SetRect(kRect);
        spForm->SetShow(false);
        CAppUIManager::GetInstance()->AddForm(1, spForm);
        return spForm;
    }
    // Whether any pixel of the 32 x 32 block at the place differs from the cleared screen's corner.
    bool BlockDrawn(const NiTestPicture& kPicture, std::uint32_t uiX, std::uint32_t uiY) const
    {
        // The background is read from pixel (0, 0), so the answer holds only while nothing is
        // drawn in that corner; the docked form starts at x 256 and leaves it free.
        bool bDrawn = false;
        for (std::uint32_t y = 0; y < 32; ++y)
            for (std::uint32_t x = 0; x < 32; ++x)
                bDrawn |= kPicture.At(uiX + x, uiY + y) != kPicture.At(0, 0);
        return bDrawn;
    }

    IconFolderScope m_kIcons;
    TestFolder m_kFolder;
    // Initialised from m_kFolder, which therefore has to be declared before it.
    ItemTableTree m_kTables{m_kFolder.Path()};
    NiRefPtr<UIForm> m_spInventory;
    NiRefPtr<UIForm> m_spForm;
    NiRefPtr<UIIconArray> m_spSlot;
    CAppFuseOptionSystem* m_pkFuse = nullptr;
    CAppInventorySystem* m_pkInven = nullptr;
};

TEST_F(FuseOptionGLTest, TheOpenWindowDocksAtTheCentreLineAndDrawsItsSlot)
{
    ASSERT_TRUE(m_pkFuse->Open());
    // Rule A with 230: the form at (W/2, H - h - 230), the inventory to its left at the same height.
    const std::int16_t sTop = static_cast<std::int16_t>(384 - FORM_H - 230);
    // The form's left edge, not its middle, lies on the centre line: 512 / 2 = 256. The top is 384
    // - 60 - 230 = 94.
    EXPECT_EQ(m_spForm->GetPos().x, 256);
    EXPECT_EQ(m_spForm->GetPos().y, sTop);
    EXPECT_EQ(m_spInventory->GetPos().x, 256 - 120);
    ASSERT_NE(AddBagItem(*m_pkInven, 40, item_tbl_upper, 0, 0, 1), nullptr);
    m_pkFuse->PlaceFromBag(0, CAppFuseOptionSystem::ANY_SLOT, true);
    ASSERT_NE(m_pkFuse->GetIconList()->GetAt(0), nullptr);
    m_spForm->Update(0.0f, 0.001f);
    // A fatal assertion inside a helper leaves just that helper; the wrapper makes it stop this
    // test as well.
    ASSERT_NO_FATAL_FAILURE(DrawFrame({m_spForm}));
    const NiTestPicture kFilled = Picture();
    EXPECT_TRUE(MatchesGolden(kFilled, GoldenPath("fuse_option_slot"), 4));
    // The slot lands at (256 + 10, 94 + 10) = (266, 104), and the 32 pixel block checked there
    // lies within the 36 pixel slot.
    const std::uint32_t uiSlotX = 256 + SLOT, uiSlotY = static_cast<std::uint32_t>(sTop + SLOT);
    EXPECT_TRUE(BlockDrawn(kFilled, uiSlotX, uiSlotY)) << "the item's icon at the docked slot";
    EXPECT_FALSE(BlockDrawn(kFilled, SLOT, SLOT)) << "nothing where the undocked form stood";

    m_pkFuse->RemoveSlot(0);
    m_spForm->Update(0.0f, 0.001f);
    ASSERT_NO_FATAL_FAILURE(DrawFrame({m_spForm}));
    EXPECT_FALSE(BlockDrawn(Picture(), uiSlotX, uiSlotY)) << "the emptied slot draws nothing";
}
