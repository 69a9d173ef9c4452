// The community window of the demo layout on the offscreen GL device: the friend tab lists the friends in their
// row colours (green on-line, grey off-line) with their count; a click on the second tab button shows the refused
// names' tab with its count and its rows padded to the control's rows; the scroll ranges follow the counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CAppCommunityServices.h"
#include "CAppCommunitySystem.h"
#include "CAppDataRegistry.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "CAppUIManager.h"
#include "ImageFixtureWriters.h"
#include "NiTestPixelCount.h"
#include "TestPaths.h"
#include "UICommonUIManager.h"
#include "UIForm.h"
#include "UIGLTestSupport.h"
#include "UIIconManager.h"
#include "UIIconTestSupport.h"
#include "UIListControl.h"
#include "UIManagersTeardown.h"
#include "UIStaticText.h"

namespace
{
std::string SolidPng(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiRGB)
{
    ImageFixtures::PNGSpec kSpec;
    kSpec.uiWidth = uiWidth;
    kSpec.uiHeight = uiHeight;
    for (std::uint32_t i = 0; i < uiWidth * uiHeight; ++i)
        kSpec.kRows.insert(kSpec.kRows.end(),
                           {static_cast<std::uint8_t>(uiRGB >> 16), static_cast<std::uint8_t>(uiRGB >> 8),
                            static_cast<std::uint8_t>(uiRGB), 255});
    const ImageFixtures::Bytes kFile = ImageFixtures::WritePNG(kSpec);
    return std::string(kFile.begin(), kFile.end());
}

// Nothing leaves the window in these tests: every request is accepted and forgotten.
struct QuietCommunityServices : CAppCommunityServices
{
    void ShowMessage(const char*, const std::vector<std::string>&) override {}
    void ShowBox(const char*, const std::vector<std::string>&) override {}
    void OpenRequestBox(const std::string&) override {}
    void CloseRequestBox(const std::string&) override {}
    bool SendFriendRequest(const std::string&) override { return true; }
    bool SendFriendAnswer(std::uint32_t, std::uint32_t, std::uint32_t) override { return true; }
    bool SendDeleteFriend(std::uint8_t) override { return true; }
    bool SendRefuseAdd(const std::string&) override { return true; }
    bool SendRefuseDelete(std::uint8_t) override { return true; }
    bool GetAvatarName(std::string& kName) override
    {
        kName = "Moon";
        return true;
    }
    std::string GetClassName(std::uint32_t) override { return "Sailor"; }
    void StartWhisper(const std::string&) override {}
    void OpenMailTo(const std::string&) override {}
    bool PartyHasMembers() override { return false; }
    bool SendPartyInvite(bool, std::uint32_t, std::uint32_t) override { return true; }
};

class CommunityWindowGLTest : public UIGLTest
{
protected:
    CommunityWindowGLTest() : UIGLTest(300, 300) {}
    void SetUp() override
    {
        UIGLTest::SetUp();
        WriteCommonPictures(m_kFolder);
        // A slate backdrop; the check picture's box grey, its mark amber.
        m_kFolder.WriteTexture("LoginPanel.png", SolidPng(8, 8, 0x202830));
        m_kFolder.WriteTexture("OptionCheck.png", SolidPng(32, 16, 0x808080));
        CreateDataRegistries();
        const std::string kLayout = TestPath("TALUVESTA_DEMO_UI", "source:data/UI") + "/Community.xml";
        ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout(kLayout.c_str(), 2)) << kLayout;
        m_pkCommunity = CAppCommunitySystem::GetInstance();
        m_pkCommunity->SetServices(&m_kServices);
        ASSERT_TRUE(m_pkCommunity->BindWindows());
        m_pkWindow = m_pkCommunity->GetWindow();
        m_pkWindow->SetPos(0, 0);
        m_pkWindow->SetShow(true);
        m_pkCommunity->SetTab(0);
    }
    void TearDown() override
    {
        delete CAppCommunitySystem::GetInstancePointer();
        DestroyUIManagers();
        DestroyDataRegistries();
        UICommonUIManager::DestroyInstance();
        UIIconManager::DestroyInstance();
        UIGLTest::TearDown();
    }
    NiTestPicture Draw()
    {
        m_pkWindow->Update(0.0f, 0.001f);
        DrawFrame({m_pkWindow});
        return Picture();
    }
    // Pixels of the colour (within 24 a channel) inside the rectangle.
    static std::uint32_t CountColour(const NiTestPicture& kPicture, std::uint32_t uiLeft, std::uint32_t uiTop,
                                     std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiRGB)
    {
        return CountNearColour(kPicture, uiLeft, uiTop, uiWidth, uiHeight, uiRGB, 24);
    }
    // Pixels lit above the backdrop (some channel over 0x80) inside the rectangle.
    static std::uint32_t CountLit(const NiTestPicture& kPicture, std::uint32_t uiLeft, std::uint32_t uiTop,
                                  std::uint32_t uiWidth, std::uint32_t uiHeight)
    {
        return CountPixelsIf(kPicture, uiLeft, uiTop, uiWidth, uiHeight,
                             [](int r, int g, int b) { return r > 0x80 || g > 0x80 || b > 0x80; });
    }
    std::string Text(const char* pcName) const
    {
        auto* pkText = NiCastTo<UIStaticText>(m_pkWindow->FindChild(pcName));
        return pkText && pkText->GetText() ? pkText->GetText() : "";
    }
    bool PaneShown(const char* pcID) const
    {
        UIObjectBase* pkPane = m_pkWindow->FindChildByUID(pcID);
        return pkPane && pkPane->IsShow();
    }
    std::uint32_t RangeMax(const char* pcItem) const
    {
        std::uint32_t uiMin = 0, uiMax = 0, uiStep = 0;
        CAppDataRegistry::GetInstance()->Find(pcItem)->GetRange(uiMin, uiMax, uiStep);
        return uiMax;
    }
    // A left click at the screen point, as the UI manager routes it.
    static void Click(std::int16_t sX, std::int16_t sY)
    {
        CAppUIManager* pkUI = CAppUIManager::GetInstance();
        pkUI->WndProc(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(sX, sY));
        pkUI->WndProc(nullptr, WM_LBUTTONUP, 0, MAKELPARAM(sX, sY));
    }

    IconFolderScope m_kFolder;
    QuietCommunityServices m_kServices;
    CAppCommunitySystem* m_pkCommunity = nullptr;
    UIForm* m_pkWindow = nullptr;
};

// Rows of the lists stand at y = 50 + 40 + 22 r, names from x = 8.
constexpr std::uint32_t ROW_TOP = 90;
constexpr std::uint32_t ROW_GAP = 22;
constexpr std::uint32_t ONLINE_RGB = 0xD5FBCA;
constexpr std::uint32_t OFFLINE_RGB = 0xB3B3B3;
} // namespace

TEST_F(CommunityWindowGLTest, TheFriendTabColoursItsRowsAndTheSecondTabShowsTheRefusedNames)
{
    m_pkCommunity->AddFriend("Rowan", 15, 5, 1, true, 0, 9, 6001);
    m_pkCommunity->AddFriend("Tide", 8, 2, 1, false, 1, -1, -1);
    m_pkCommunity->AddFriend("Mira", 21, 11, 1, false, 2, -1, -1);
    m_pkCommunity->AddRefused("Grimble", 0);
    EXPECT_TRUE(PaneShown("UID_COMMUNITY_TABPANE"));
    EXPECT_FALSE(PaneShown("UID_REFUSELIST_TABPANEPAGE"));
    EXPECT_EQ(Text("CURFIRENDNUM"), "3");

    const NiTestPicture kFriends = Draw();
    // Row 0 green (on-line), rows 1 and 2 grey (off-line), row 3 empty.
    EXPECT_GT(CountColour(kFriends, 8, ROW_TOP, 110, 20, ONLINE_RGB), 10u);
    EXPECT_EQ(CountColour(kFriends, 8, ROW_TOP + ROW_GAP, 110, 20, ONLINE_RGB), 0u);
    EXPECT_GT(CountColour(kFriends, 8, ROW_TOP + ROW_GAP, 110, 20, OFFLINE_RGB), 10u);
    EXPECT_GT(CountColour(kFriends, 8, ROW_TOP + 2 * ROW_GAP, 110, 20, OFFLINE_RGB), 4u);
    EXPECT_EQ(CountColour(kFriends, 8, ROW_TOP + 3 * ROW_GAP, 260, 20, OFFLINE_RGB), 0u);
    EXPECT_TRUE(MatchesGolden(kFriends, GoldenPath("community_friends"), 4));

    // The second tab button (88, 28, 70, 18) writes the tab item: the refused names' tab, its count, its one name and
    // blank rows up to the control's eight.
    Click(8 + 80 + 30, 28 + 8);
    EXPECT_EQ(m_pkCommunity->GetTab(), 1);
    EXPECT_FALSE(PaneShown("UID_COMMUNITY_TABPANE"));
    EXPECT_TRUE(PaneShown("UID_REFUSELIST_TABPANEPAGE"));
    EXPECT_EQ(Text("CUTUSERCOUNT"), "1");
    auto* pkRefused =
        static_cast<CAppStructListData*>(CAppDataRegistry::GetInstance()->Find("DID_FRIEND_CUTUSERLISTDATA"));
    ASSERT_NE(pkRefused, nullptr);
    EXPECT_EQ(pkRefused->GetCount(), 8);
    const NiTestPicture kRefused = Draw();
    EXPECT_GT(CountLit(kRefused, 8, ROW_TOP, 200, 20), 10u);
    EXPECT_EQ(CountLit(kRefused, 8, ROW_TOP + ROW_GAP, 260, 7 * ROW_GAP), 0u) << "blank rows below the name";
    EXPECT_EQ(CountColour(kRefused, 8, ROW_TOP, 260, 8 * ROW_GAP, ONLINE_RGB), 0u) << "the friend rows are hidden";
    EXPECT_TRUE(MatchesGolden(kRefused, GoldenPath("community_refused"), 4));
}

TEST_F(CommunityWindowGLTest, TheScrollRangeCountsTheRowsPastTheControlsAndTheTabResetHidesBoth)
{
    for (int i = 0; i < 10; ++i)
        m_pkCommunity->AddFriend("F" + std::to_string(i), 1, 1, 1, false, i, -1, -1);
    EXPECT_EQ(RangeMax("DID_FRIENDLISTRANGE"), 2u);
    EXPECT_EQ(Text("CURFIRENDNUM"), "10");
    m_pkCommunity->OnFriendRemoved(4);
    EXPECT_EQ(RangeMax("DID_FRIENDLISTRANGE"), 1u);
    // A row past the list clears the selection.
    m_pkCommunity->SelectRow(9);
    EXPECT_EQ(m_pkCommunity->GetSelectedRow(), -1);
    m_pkCommunity->SelectRow(8);
    EXPECT_EQ(m_pkCommunity->GetSelectedRow(), 8);

    m_pkCommunity->ResetTab();
    EXPECT_EQ(m_pkCommunity->GetTab(), -1);
    EXPECT_EQ(m_pkCommunity->GetSelectedRow(), -1);
    EXPECT_FALSE(PaneShown("UID_COMMUNITY_TABPANE"));
    EXPECT_FALSE(PaneShown("UID_REFUSELIST_TABPANEPAGE"));
    EXPECT_EQ(static_cast<CAppNumericData*>(CAppDataRegistry::GetInstance()->Find("DID_FRIEND_TABDATA"))->GetInt(), -1);
}
