// The item tooltip of a ring hovered near the right edge of the screen, drawn on the offscreen GL device: the
// registered item builder fills the main window and, with two rings worn, both comparison windows, which the
// information-window manager places to the left of the icon. Compared with a golden picture.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppDataTableManager.h"
#include "CAppExplainServices.h"
#include "CAppFontManager.h"
#include "CAppItemExplainBuilder.h"
#include "CAppPathManager.h"
#include "CAppStringTable.h"
#include "CAppUIManager.h"
#include "ItemTableTree.h"
#include "NiDX9GLRendererTest.h"
#include "NiTestPicture.h"
#include "TestFolder.h"
#include "TestPaths.h"
#include "UICombinationForm.h"
#include "UIDescriptorManager.h"
#include "UIExplainWindow.h"
#include "UIFocusManager.h"
#include "UIIDRegistry.h"
#include "UIIcon.h"
#include "UIIconExplainManager.h"
#include "UILayoutTestDescriptors.h"
#include "UIMouseOverManager.h"
#include "UIObjectBase.h"
#include "UITextureCache.h"

namespace
{
// The same relative name serves three places: SetUp writes the picture, the form descriptor names
// it as the frame image, and TearDown removes it. It therefore lies in the working directory while
// the test runs.
const char* const kTipFramePicture = "tipinfoframe.png";

// Information forms framed with a gold edge around a dark middle, as the game's information layouts give them.
class TipFramedFormDescriptor : public UITestDescriptor<UICombinationForm>
{
public:
    TipFramedFormDescriptor() : UITestDescriptor("UICombinationForm") {}
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override
    {
        // The base call has to come first, since it fills spOut; the frame is then set on the
        // object it made.
        UITestDescriptor::CreateObject(spOut, pkElement);
        if (UICombinationForm* pkForm = NiCastTo<UICombinationForm>(spOut.Get()))
        {
            // A border of 6 on a 32 by 32 source leaves a middle of 20 by 20 (6 + 20 + 6 = 32).
            // SetUp paints the picture to the same measures, so change both together.
            pkForm->SetFrameBorderSize(6);
            pkForm->SetFrameSourceRect(UIRect(0, 0, 32, 32));
            pkForm->SetFrameImage(kTipFramePicture);
        }
    }
};

// Two rings worn, in the ring slots 16 and 17.
class RingServices : public CAppExplainServices
{
public:
    // Level 20 for either kind lies above the rings' land level 12 and sea level 0, so the level
    // line is one the character meets.
    std::int32_t GetLevel(std::int32_t) const override { return 20; }
    // For a slot other than 16 and 17 the answer is false and kOut is left as it came in.
    bool GetEquipSlotIcon(std::int32_t iSlot, CAppIconItemInfo& kOut) const override
    {
        if (iSlot != 16 && iSlot != 17)
            return false;
        kOut.Reset();
        kOut.m_iID = item_tbl_accessory;
        // Slot 16 gives table row 2 and slot 17 row 3, while the hovered ring is row 1, so each of
        // the three windows describes a row of its own.
        kOut.m_ausWords[0] = static_cast<std::uint16_t>(iSlot == 16 ? 2 : 3);
        kOut.m_iValue = 4;
        return true;
    }
};

std::string TipLayout(int iWidth)
{
    // The form starts 40 high. The test later expects heights above 40, which shows that the
    // builder's lines made the windows grow.
    return "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n"
           "<class name=\"UICombinationForm\"><BaseInfo name=\"INFO\" ltwh=\"0, 0, " +
           std::to_string(iWidth) + ", 40\" /></class>\r\n";
}

class ItemExplainGLTest : public ::testing::Test, protected NiDX9GLTestRenderer
{
protected:
    // The target has the 480 by 200 size that SetUp also gives UIObjectBase, so a position
    // computed by the manager can be read back as the same pixel.
    ItemExplainGLTest() : NiDX9GLTestRenderer(true, 480, 200) {}
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, but TearDown still runs, so its steps must
        // also work after a SetUp that stopped halfway.
        ASSERT_TRUE(m_kTables.IsLoaded());
        UIObjectBase::SetScreenSize(480, 200);
        StartRenderer();
        BuildLayoutToolFactories(m_kFactories);
        // Only the creation function of the one matching entry is exchanged; the other classes
        // keep the factories filled in above.
        for (UIDescriptorFactory& kFactory : m_kFactories)
            if (std::strcmp(kFactory.m_pcClassName, "UICombinationForm") == 0)
                kFactory.m_pfnCreate = &NewUIDescriptor<TipFramedFormDescriptor>;
        // The table is passed as a pointer into m_kFactories and a count. The vector must not grow
        // or shrink while the table is set, and TearDown clears it before the vector goes away.
        UIDescriptorManager::SetFactoryTable(m_kFactories.data(), static_cast<std::uint32_t>(m_kFactories.size()));
        UIDescriptorManager::DestroyInstance();
        // The gold fill covers the whole picture and the dark fill then replaces its middle. As
        // bytes the gold is 0.75, 0.6 and 0.25 times 255, about 191, 153 and 64, the colour the
        // pixel check at the end expects.
        NiTestPicture kFrame(32, 32, 0);
        kFrame.FillRect(0, 0, 32, 32, 0.75f, 0.6f, 0.25f);
        kFrame.FillRect(6, 6, 20, 20, 0.08f, 0.1f, 0.2f);
        ASSERT_TRUE(kFrame.WritePNG(kTipFramePicture));
        // Both layouts are 130 wide, and the expected window positions 310, 180 and 50 are 130
        // apart because of it.
        m_kFolder.WriteFile("Xml/GameObjectInfoWnd.xml", TipLayout(130));
        m_kFolder.WriteFile("Xml/GameObjectInfoCompareWnd.xml", TipLayout(130));
        std::snprintf(g_pkAppPathManager->m_szUIXmlPath, CAppPathManager::PATH_SIZE, "%s/Xml/",
                      m_kFolder.Root().c_str());
        std::vector<std::uint8_t> kImage;
        // Each row is number, type, key and text, separated by tabs and ended by CR LF. The text
        // of EQUIP_ITEM begins with a blank because it follows directly on a ring's name.
        ASSERT_TRUE(CAppStringTable::BuildFileImage("1\tNORMAL\tEQUIP_ITEM\t (worn)\r\n"
                                                    "2\tNORMAL\tRING\tRing\r\n"
                                                    "3\tNORMAL\tCOMBATLEVEL\tLevel\r\n",
                                                    kImage));
        ASSERT_TRUE(CAppStringTable::Get()->LoadFromMemory(kImage.data(), static_cast<std::uint32_t>(kImage.size())));
        // Rows 1-3 of the accessory table are rings of level 12 that may be traded, with one option each.
        for (std::uint16_t usRow = 1; usRow <= 3; ++usRow)
        {
            ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_accessory, usRow,
                                                  offsetof(CAppAccessoryItemRecord, m_iClassCode), 2));
            ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_accessory, usRow,
                                                  offsetof(CAppAccessoryItemRecord, m_iLandLevel), 12));
            ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_accessory, usRow,
                                                  offsetof(CAppAccessoryItemRecord, m_iSeaLevel), 0));
            // Only the first four bytes of each effect are written: 0 in the first effect and -1
            // in the other four, which leaves the one option.
            for (std::uint32_t uiEffect = 0; uiEffect < 5; ++uiEffect)
                ASSERT_TRUE(ItemTableTree::PutItemI32(
                    item_tbl_accessory, usRow,
                    static_cast<std::uint32_t>(offsetof(CAppAccessoryItemRecord, m_akEffects) +
                                               sizeof(CAppItemEffect) * uiEffect),
                    uiEffect == 0 ? 0 : -1));
            // The trade settings are written as five 32-bit values in a row from m_kTrade on, at
            // byte offsets 0, 4, 8, 12 and 16.
            for (std::uint32_t uiFlag = 0; uiFlag < 5; ++uiFlag)
                ASSERT_TRUE(ItemTableTree::PutItemI32(
                    item_tbl_accessory, usRow,
                    static_cast<std::uint32_t>(offsetof(CAppAccessoryItemRecord, m_kTrade) + 4 * uiFlag), 1));
        }
        // The installed pointer refers to a member of the fixture, so it must be taken out again
        // before the fixture is destroyed.
        CAppExplainServices::Install(&m_kServices);
    }
    void TearDown() override
    {
        // The services go first, so that nothing torn down below can still ask them. The texture
        // cache and the fonts are dropped while the renderer is still running, and only then is it
        // stopped.
        CAppExplainServices::Install(nullptr);
        UIIconExplainManager::DestroyInstance();
        CAppUIManager::DestroyInstance();
        UIFocusManager::DestroyInstance();
        UIMouseOverManager::DestroyInstance();
        UIIDRegistry::DestroyInstance();
        CAppStringTable::DestroyInstance();
        UIDescriptorManager::DestroyInstance();
        UIDescriptorManager::SetFactoryTable(nullptr, 0);
        UITextureCache::DestroyInstance();
        CAppFontManager::DestroyInstance();
        StopRenderer();
        UIObjectBase::SetScreenSize(0, 0);
        std::remove(kTipFramePicture);
    }

    TestFolder m_kFolder;
    // The tables are built from the folder's path, so m_kFolder has to be declared before this
    // member; members are constructed in the order of declaration and destroyed in reverse.
    ItemTableTree m_kTables{m_kFolder.Path()};
    RingServices m_kServices;
    std::vector<UIDescriptorFactory> m_kFactories;
};

TEST_F(ItemExplainGLTest, ARingNearTheRightEdgeShowsBothWornRingsToItsLeft)
{
    UIIconExplainManager* pkManager = UIIconExplainManager::GetInstance();
    // The builder is registered under 0, the same number the icon's information carries in m_iKind
    // below.
    pkManager->SetHandler(0, CreateItemExplainBuilder());
    NiRefPtr<UIIcon> spIcon = new UIIcon("RING");
    // The icon is 32 pixels wide and ends at 472, only 8 short of the screen's right edge at 480.
    spIcon->SetRect(UIRect(440, 20, 472, 52));
    spIcon->UpdateRect();
    CAppIconItemInfo kInfo;
    kInfo.Reset();
    kInfo.m_iKind = 0;
    kInfo.m_iID = item_tbl_accessory;
    kInfo.m_ausWords[0] = 1;
    kInfo.m_iValue = 4;
    spIcon->SetIconInfo(kInfo);

    // Source kind 1 (the bag) allows the comparison windows.
    ASSERT_TRUE(pkManager->ShowInfo(spIcon, 1, UIRect(440, 20, 472, 52), 0));
    // Both ring slots answered with an item, hence the layout with two comparison windows.
    EXPECT_EQ(pkManager->GetLayoutType(), UIIconExplainManager::LAYOUT_COMPARE2);
    UIExplainWindow* pkMain = pkManager->GetWindow(UIIconExplainManager::WND_MAIN);
    UIExplainWindow* pkFirst = pkManager->GetWindow(UIIconExplainManager::WND_COMPARE1);
    UIExplainWindow* pkSecond = pkManager->GetWindow(UIIconExplainManager::WND_COMPARE2);
    ASSERT_TRUE(pkMain->IsShown() && pkFirst->IsShown() && pkSecond->IsShown());
    // The three windows do not fit right of the icon: the main one goes left of it, the worn rings left of that.
    EXPECT_EQ(pkMain->GetPos(), UIPoint(310, 52));
    // To the right even one window would end at 472 + 130 = 602, past 480. To the left the main
    // window starts at 440 - 130 = 310, the next at 180 and the last at 50. The height 52 is the
    // icon's bottom edge.
    EXPECT_EQ(pkSecond->GetPos(), UIPoint(180, 52));
    EXPECT_EQ(pkFirst->GetPos(), UIPoint(50, 52));
    // The worn rings' windows say so after their names, which differ from the main window's.
    EXPECT_GT(pkFirst->GetHeight(), 40);
    EXPECT_GT(pkMain->GetHeight(), 40);

    ASSERT_TRUE(BeginFrame());
    m_spRenderer->SetScreenSpaceCameraData();
    for (UIExplainWindow* pkWindow : {pkMain, pkFirst, pkSecond})
        pkWindow->Draw(m_spRenderer);
    // EndFrame can fail fatally inside its own call; the wrapper ends the test here too, before
    // the picture is read.
    ASSERT_NO_FATAL_FAILURE(EndFrame());
    const NiTestPicture kActual = Picture();
    // An EXPECT, so that the pixel checks below still run and tell which window is wrong when the
    // golden picture differs.
    EXPECT_TRUE(MatchesGolden(kActual, TestPath("TALUVESTA_GOLDEN_DIR") + "/tooltip_ring_compare_edge.png", 4));
    // Each window's gold edge at its corner and its dark middle inside; the background beside them.
    for (std::uint32_t uiX : {50u, 180u, 310u})
    {
        // The point lies 2 pixels right of and below the window's corner at height 52, inside the
        // border of 6. The second point, 60 right and 18 down, is past the border and must differ
        // from the gold.
        ExpectPixel(uiX + 2, 54, 191, 153, 64, 8);
        EXPECT_NE(kActual.At(uiX + 60, 70), kActual.At(uiX + 2, 54)) << uiX;
    }
    // The leftmost window starts at 50, so the column at 20 shows the cleared background.
    ExpectPixel(20, 100, 0, 0, 64, 3);
    spIcon = nullptr;
}
} // namespace
