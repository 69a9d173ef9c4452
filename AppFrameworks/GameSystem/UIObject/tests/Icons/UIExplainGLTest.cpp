// The item information window with two comparison windows beside it, drawn on the offscreen GL device through the
// renderer against a golden picture: framed windows loaded from a layout, written by an equipment handler with the
// shared line builders (name by grade, level, options, upgrade) and placed to the right of the hovered icon.
#include <cstdio>
#include <vector>

#include "AppItemTables.h"
#include "CAppStringTable.h"
#include "UICombinationForm.h"
#include "UIExplainTestSupport.h"
#include "UIGLTestSupport.h"
#include "UIIcon.h"

namespace
{
const char* const kFramePicture = "uiinfoframe.png";

// A 32 x 32 frame: a gold edge of 6 pixels around a dark blue middle.
NiTestPicture FramePicture()
{
    NiTestPicture kPicture(32, 32, 0);
    kPicture.FillRect(0, 0, 32, 32, 0.75f, 0.6f, 0.25f);
    kPicture.FillRect(6, 6, 20, 20, 0.08f, 0.1f, 0.2f);
    return kPicture;
}
} // namespace

// Information forms framed with the frame picture, as the game's information layouts give them.
class UITestFramedFormDescriptor : public UITestDescriptor<UICombinationForm>
{
public:
    UITestFramedFormDescriptor() : UITestDescriptor("UICombinationForm") {}
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override
    {
        UITestDescriptor::CreateObject(spOut, pkElement);
        if (UICombinationForm* pkForm = NiCastTo<UICombinationForm>(spOut.Get()))
        {
            pkForm->SetFrameBorderSize(6);
            pkForm->SetFrameSourceRect(UIRect(0, 0, 32, 32));
            pkForm->SetFrameImage(kFramePicture);
        }
    }
};

// The equipment handler: the item, and in its main window the two worn items compared with it.
class UITestEquipHandler : public UIIconExplainHandler
{
public:
    void BuildText(void* pvSource, UIExplainWindow* pkWindow, std::int32_t) override
    {
        const std::int32_t iMode = GetMode();
        UIRect kCursor;
        pkWindow->BeginLines(kCursor);
        const char* apcNames[] = {"Iron Sabre", "Bronze Sabre", "Old Dagger"};
        AddItemNameLine(pkWindow, kCursor, apcNames[iMode % 3], iMode == 0 ? 3 : iMode == 1 ? 1 : 4);
        AddLevelLines(pkWindow, kCursor, static_cast<std::uint8_t>(12 - 2 * iMode), 0, 10, 0);
        CAppItemEffect akGroups[5] = {};
        akGroups[0] = {0, "*", 0.05f * static_cast<float>(iMode + 1)};
        akGroups[1] = {156, "", 3.0f - static_cast<float>(iMode)};
        akGroups[2].m_iCode = -1;
        AddOptionLines(pkWindow, kCursor, akGroups);
        AddUpgradeLevelLine(pkWindow, kCursor, static_cast<std::int8_t>(4 - iMode));
        if (iMode != 0)
            return;
        UIIconExplainManager* pkManager = UIIconExplainManager::GetInstance();
        pkManager->SetLayoutType(UIIconExplainManager::LAYOUT_COMPARE2);
        pkManager->ShowCompare1(pvSource);
        pkManager->ShowCompare2(pvSource);
    }
};

class UIExplainGLTest : public UIGLTest
{
protected:
    UIExplainGLTest() : UIGLTest(512, 224) {}
    void SetUp() override
    {
        UIGLTest::SetUp();
        BuildLayoutToolFactories(m_kFactories);
        for (UIDescriptorFactory& kFactory : m_kFactories)
            if (std::strcmp(kFactory.m_pcClassName, "UICombinationForm") == 0)
                kFactory.m_pfnCreate = &NewUIDescriptor<UITestFramedFormDescriptor>;
        UIDescriptorManager::SetFactoryTable(m_kFactories.data(), static_cast<std::uint32_t>(m_kFactories.size()));
        UIDescriptorManager::DestroyInstance();
        ASSERT_TRUE(FramePicture().WritePNG(kFramePicture));
        m_kFolder.WriteXml("GameObjectInfoWnd.xml", ExplainLayout(140));
        m_kFolder.WriteXml("GameObjectInfoCompareWnd.xml", ExplainLayout(140));
        std::vector<std::uint8_t> kImage;
        ASSERT_TRUE(CAppStringTable::BuildFileImage("1\tNORMAL\tEQUIP_ITEM\t (worn)\r\n"
                                                    "2\tNORMAL\tCOMBATLEVEL\tLevel\r\n"
                                                    "3\tNORMAL\tchar_max_hp\tMax HP\r\n"
                                                    "4\tNORMAL\tSTR\tSTR\r\n"
                                                    "5\tNORMAL\tITEMUPGRADE_LV\tUpgrade\r\n",
                                                    kImage));
        ASSERT_TRUE(CAppStringTable::Get()->LoadFromMemory(kImage.data(), static_cast<std::uint32_t>(kImage.size())));
    }
    void TearDown() override
    {
        UIIconExplainManager::DestroyInstance();
        CAppStringTable::DestroyInstance();
        UIDescriptorManager::DestroyInstance();
        UIDescriptorManager::SetFactoryTable(nullptr, 0);
        UIGLTest::TearDown();
        std::remove(kFramePicture);
    }

    IconFolderScope m_kFolder;
    std::vector<UIDescriptorFactory> m_kFactories;
};

TEST_F(UIExplainGLTest, TheItemWindowWithTwoComparisonWindows)
{
    UIIconExplainManager* pkManager = UIIconExplainManager::GetInstance();
    pkManager->SetHandler(0, new UITestEquipHandler);
    // The hovered icon, shown as a grey square, at (20, 20)-(52, 52).
    NiRefPtr<UIIcon> spIcon = new UIIcon("ITM1");
    spIcon->SetRect(UIRect(20, 20, 52, 52));
    spIcon->UpdateRect();
    CAppIconItemInfo kInfo;
    kInfo.Reset();
    kInfo.m_iKind = 0;
    spIcon->SetIconInfo(kInfo);
    NiRefPtr<UIStaticImage> spSquare = new UIStaticImage;
    ASSERT_TRUE(spSquare->CreateSolid(32, 32, 0.5f, 0.5f, 0.5f, 1.0f));
    spSquare->SetPos(20, 20);

    ASSERT_TRUE(pkManager->ShowInfo(spIcon, 2, UIRect(20, 20, 52, 52), 0));
    UIExplainWindow* pkMain = pkManager->GetWindow(UIIconExplainManager::WND_MAIN);
    UIExplainWindow* pkFirst = pkManager->GetWindow(UIIconExplainManager::WND_COMPARE1);
    UIExplainWindow* pkSecond = pkManager->GetWindow(UIIconExplainManager::WND_COMPARE2);
    ASSERT_TRUE(pkMain->IsShown() && pkFirst->IsShown() && pkSecond->IsShown());
    EXPECT_EQ(pkMain->GetPos(), UIPoint(52, 52));
    EXPECT_EQ(pkFirst->GetPos(), UIPoint(192, 52));
    EXPECT_EQ(pkSecond->GetPos(), UIPoint(332, 52));

    ASSERT_NO_FATAL_FAILURE(DrawFrame({spSquare, pkMain->GetForm(), pkFirst->GetForm(), pkSecond->GetForm()}));
    const NiTestPicture kActual = Picture();
    EXPECT_TRUE(MatchesGolden(kActual, GoldenPath("ui_item_window_compare"), 4));
    // Each window's frame edge at its corner, and its dark middle below the title gap.
    for (std::uint32_t uiX : {52u, 192u, 332u})
    {
        EXPECT_NE(kActual.At(uiX + 2, 54), kActual.At(500, 10)) << uiX;
        EXPECT_NE(kActual.At(uiX + 20, 70), kActual.At(uiX + 2, 54)) << uiX;
    }
    // The whole height of every window is framed: its bottom edge is drawn, nothing under it.
    const std::uint32_t uiBottom = static_cast<std::uint32_t>(52 + pkMain->GetHeight());
    EXPECT_NE(kActual.At(100, uiBottom - 2), kActual.At(500, 10));
    EXPECT_EQ(kActual.At(100, uiBottom + 2), kActual.At(500, 10));
    spIcon = nullptr;
}
