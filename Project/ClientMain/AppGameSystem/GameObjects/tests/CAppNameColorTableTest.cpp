/*
 * Checks the name colours read from an ini file, and the head boards shown above players. The
 * board tests build a small UI installation in a temporary folder, point the path manager at it
 * and place players with boards at known screen points. A mouse message sent to
 * OnHeadBoardMouseMessage is then followed through the board it hits to the message box it opens
 * and the command linked to that box's button. Many of the managers are singletons, so TearDown
 * destroys them by hand.
 */
#include "GameObjectsFixture.h"

#include <filesystem>

#include "CAppActorHeadInfo.h"
#include "CAppAvatarActor.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppFontManager.h"
#include "CAppNameColorTable.h"
#include "CAppPathManager.h"
#include "CAppScreenSettings.h"
#include "CAppStringTable.h"
#include "CAppUIManager.h"
#include "TestFolder.h"
#include "UIButton.h"
#include "UICommandLink.h"
#include "UICommonUIManager.h"
#include "UIDescriptorManager.h"
#include "UIFocusManager.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UIImeManager.h"
#include "UIMessageBox.h"
#include "UIMessageBoxLayout.h"
#include "UIMessageBoxManager.h"
#include "UIMouseOverManager.h"
#include "UIObjectBase.h"
#include "UITextureCache.h"

namespace
{
TEST(NameColorTableTest, MissingFileOrSectionsGiveGreyWithFullAlpha)
{
    CAppNameColorTable& kTable = CAppNameColorTable::GetInstance();
    // The table is a singleton: what is loaded here is also what the later tests in this process
    // see.
    kTable.Load("/nonexistent/ColorTable.ini");
    for (int32_t i = 0; i < CAppNameColorTable::COLOR_COUNT; ++i)
    {
        const NiColorA& kColor = kTable.GetColor(i);
        EXPECT_EQ(kColor.r, 0.5f) << i;
        EXPECT_EQ(kColor.g, 0.5f) << i;
        EXPECT_EQ(kColor.b, 0.5f) << i;
        EXPECT_EQ(kColor.a, 1.0f) << i;
    }
    TestFolder kFolder;
    kFolder.WriteFile("ColorTable.ini", "[USER_NAME]\r\nRGB=255, 0, 51\r\n[GUILD_NAME]\r\nRGB=0,255,0\r\n");
    kTable.Load(kFolder.Path("ColorTable.ini").c_str());
    EXPECT_EQ(kTable.GetColor(0).r, 1.0f);
    // Channels are divided by 255, so 51 becomes 0.2.
    EXPECT_NEAR(kTable.GetColor(0).b, 0.2f, 1e-6f);
    // Index 6 is the guild name, whose section gives 0,255,0.
    EXPECT_EQ(kTable.GetColor(6).g, 1.0f);
    EXPECT_EQ(kTable.GetColor(18).r, 0.5f); // no "PET_NAME"
    EXPECT_STREQ(CAppNameColorTable::GetSectionName(18), "PET_NAME");
    kTable.Load(nullptr);
}

// Exists to be registered under the invite's name and so give the button a command ID to link to.
// The tests inspect the link without pressing the button, so Execute is not reached.
class PartyInviteCommand : public CAppCommandBase
{
    AppDeclareCommand(PartyInviteCommand, CAppCommandBase)

        public : std::int32_t Execute() override
    {
        return 1;
    }
};

// Players with head boards from a generated "HeadBoard.xml", message boxes from the tests' layout, and the
// string "PARTYMSG_ASKJOIN".
class HeadBoardClickTest : public GameObjectsFixture
{
protected:
    // The files are written and the paths set before the UI managers are created, so that whatever
    // they read comes from the test folder.
    void SetUp() override
    {
        GameObjectsFixture::SetUp();
        UIObjectBase::SetScreenSize(1024, 768);
        const char* pcHead = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n";
        m_kFolder.WriteFile("Setting/SystemUISetting.ini", "[UI_MESSAGEBOX]\r\nFILE_NAME=MessageBox.xml\r\n");
        m_kFolder.WriteFile("UI/MessageBox.xml", UI_TEST_MESSAGE_BOX_LAYOUT);
        m_kFolder.WriteFile(
            "UI/HeadBoard.xml",
            std::string(pcHead) +
                "<class name=\"UIForm\"><BaseInfo name=\"HEADBOARD\" ltwh=\"0, 0, 100, 20\" /></class>\r\n"
                "<class name=\"UIForm\"><BaseInfo name=\"HEADBOARDICON\" ltwh=\"0, 0, 20, 20\" />"
                "</class>\r\n");
        CAppPathManager::Create();
        // The paths live in fixed buffers; snprintf cuts a long folder name instead of writing
        // past the end.
        std::snprintf(g_pkAppPathManager->m_szSettingPath, CAppPathManager::PATH_SIZE, "%s/Setting/",
                      m_kFolder.Path().c_str());
        std::snprintf(g_pkAppPathManager->m_szUIXmlPath, CAppPathManager::PATH_SIZE, "%s/UI/",
                      m_kFolder.Path().c_str());
        std::vector<std::uint8_t> kImage;
        // The source line is tab separated: its text holds the placeholder &<n>, and the last
        // field says that n is filled as a string.
        ASSERT_TRUE(
            CAppStringTable::BuildFileImage("1\tNORMAL\tPARTYMSG_ASKJOIN\tJoin &<n>'s party?\tn=%s\r\n", kImage));
        ASSERT_TRUE(CAppStringTable::Get()->LoadFromMemory(kImage.data(), static_cast<std::uint32_t>(kImage.size())));
        // The ID is handed out at registration, so it is kept here for comparison with the
        // button's link.
        m_iInvite = CAppCommandManager::Create()->Register("CID_PARTY_INVITE", new PartyInviteCommand);
        // These two calls are made for their effect of creating the managers; the results are not
        // needed.
        UICommonUIManager::GetInstance();
        UIMessageBoxManager::GetInstance();
    }
    // Message boxes go before the common UI manager, and the base fixture is torn down before the
    // remaining UI singletons. The players in m_kOwned are still alive throughout, as they are
    // released with the fixture object.
    void TearDown() override
    {
        UIMessageBoxManager::DestroyInstance();
        UICommonUIManager::DestroyInstance();
        CAppCommandManager::DestroyInstance();
        CAppStringTable::DestroyInstance();
        CAppPathManager::Destroy();
        GameObjectsFixture::TearDown();
        CAppUIManager::DestroyInstance();
        UIFocusManager::DestroyInstance();
        UIMouseOverManager::DestroyInstance();
        UIIDRegistry::DestroyInstance();
        UIImeManager::DestroyInstance();
        UITextureCache::DestroyInstance();
        CAppFontManager::DestroyInstance();
        UIDescriptorManager::DestroyInstance();
        CAppScreenSettings::DestroyInstance();
        // The screen size is static and would carry over into other tests.
        UIObjectBase::SetScreenSize(0, 0);
    }

    // A registered player with a head display whose board is shown at the screen point.
    template <class T> T* Player(AppObjectID uiID, int16_t sX, int16_t sY)
    {
        T* pkUser = new T(uiID);
        pkUser->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
        // The second ID is derived from the first, so player 12 gets 34. The invite's parameters
        // are checked against this pair.
        pkUser->SetSecondID(uiID + 22);
        pkUser->SetName("Ann");
        pkUser->CreateHeadInfo();
        pkUser->GetHeadInfo()->ShowBoard(true);
        UIForm* pkBoard = pkUser->GetHeadInfo()->GetShownBoard();
        // The function returns a value, so a missing board is reported with EXPECT and then
        // skipped by hand.
        EXPECT_NE(pkBoard, nullptr);
        if (pkBoard)
        {
            pkBoard->SetPos(sX, sY);
            // Copied from the rectangle after SetPos; done earlier, it would still describe the
            // old position.
            pkBoard->SetScreenRect(pkBoard->GetRect());
        }
        // The registry receives the plain pointer, while m_kOwned holds the ownership.
        Registry().Register(uiID, pkUser);
        m_kOwned.emplace_back(pkUser);
        return pkUser;
    }

    // The tests do not know which ID a box was given, so the first 16 are tried in turn; null
    // means none of them is open.
    static UIMessageBox* OpenBox()
    {
        for (int32_t iID = 0; iID < 16; ++iID)
            if (UIMessageBox* pkBox = UIMessageBoxManager::GetInstance()->GetMessageBox(iID))
                return pkBox;
        return nullptr;
    }

    // Packs a point the way Windows mouse messages do, x in the low and y in the high 16 bits. The
    // mask keeps the sign bits of a negative x out of y. For (310, 205) the result is 205 x 65536
    // + 310 = 13435190.
    static LPARAM Point(int16_t sX, int16_t sY) { return static_cast<LPARAM>((sY << 16) | (sX & 0xFFFF)); }

    TestFolder m_kFolder;
    int32_t m_iInvite = -1;
    std::vector<std::unique_ptr<CAppObjectBase>> m_kOwned;
};

TEST_F(HeadBoardClickTest, AnotherPlayersRecruitingBoardAsksToJoinWhilePartyless)
{
    CAppAvatarActor* pkAvatar = Player<CAppAvatarActor>(1, 0, 0);
    SetAvatar(pkAvatar);
    // The avatar's own board is hidden, leaving the other player's as the one on screen.
    pkAvatar->GetHeadInfo()->ShowBoard(false);
    CAppUserActor* pkOther = Player<CAppUserActor>(12, 300, 200);
    pkOther->GetHeadInfo()->SetBoardIcon(1);

    // Releasing the left button (0x202) and pressing the right one (0x204) on the board are
    // ignored, and so is a left press (0x201) away from it. The left press at (310, 205) hits the
    // 100 x 20 board placed at (300, 200).
    EXPECT_FALSE(OnHeadBoardMouseMessage(nullptr, 0x202, 0, Point(310, 205)));
    EXPECT_FALSE(OnHeadBoardMouseMessage(nullptr, 0x204, 0, Point(310, 205)));
    EXPECT_FALSE(OnHeadBoardMouseMessage(nullptr, 0x201, 0, Point(10, 700)));
    ASSERT_TRUE(OnHeadBoardMouseMessage(nullptr, 0x201, 0, Point(310, 205)));
    ASSERT_EQ(UIMessageBoxManager::GetInstance()->GetCount(), 1);
    UIMessageBox* pkBox = OpenBox();
    ASSERT_NE(pkBox, nullptr);
    // The placeholder has been replaced by the name that Player gives everyone.
    EXPECT_STREQ(pkBox->GetText().GetText(), "Join Ann's party?");
    ASSERT_NE(pkBox->m_pkLeftButton, nullptr);
    const UICommandLink* pkLink = pkBox->m_pkLeftButton->GetCommandLink(0);
    ASSERT_NE(pkLink, nullptr);
    EXPECT_EQ(pkLink->GetCommandID(), m_iInvite);
    // The clicked player's ID and second ID, 12 and 12 + 22, lead the command's parameters.
    EXPECT_STREQ(pkLink->GetParam().GetText(), "12,34,true");
}

// Being in a party suppresses the question but not the handling: the click still answers true, so
// a caller sees it as used up.
TEST_F(HeadBoardClickTest, InAPartyTheClickIsHandledWithoutABox)
{
    SetAvatar(Player<CAppAvatarActor>(1, 0, 0));
    GetAvatar()->GetHeadInfo()->ShowBoard(false);
    Player<CAppUserActor>(12, 300, 200)->GetHeadInfo()->SetBoardIcon(1);
    m_kServices.m_bParty = true;
    EXPECT_TRUE(OnHeadBoardMouseMessage(nullptr, 0x201, 0, Point(310, 205)));
    EXPECT_EQ(UIMessageBoxManager::GetInstance()->GetCount(), 0);
    // Without an avatar nothing is handled.
    SetAvatar(nullptr);
    EXPECT_FALSE(OnHeadBoardMouseMessage(nullptr, 0x201, 0, Point(310, 205)));
}

TEST_F(HeadBoardClickTest, ToggleAllHeadBoardsFlipsEveryPlayersBoard)
{
    CAppUserActor* pkA = Player<CAppUserActor>(12, 300, 200);
    CAppUserActor* pkB = Player<CAppUserActor>(13, 500, 200);
    EXPECT_TRUE(ToggleAllHeadBoards());
    // Player leaves the full board showing. The first toggle turns both into compact boards, and
    // after the second the board checked is no longer shown.
    EXPECT_TRUE(pkA->GetHeadInfo()->IsCompactBoardShown());
    EXPECT_TRUE(pkB->GetHeadInfo()->IsCompactBoardShown());
    ToggleAllHeadBoards();
    EXPECT_FALSE(pkA->GetHeadInfo()->IsBoardShown());
}

TEST_F(HeadBoardClickTest, NameOptionsFollowTheObjectType)
{
    CAppUserActor* pkUser = Player<CAppUserActor>(12, 300, 200);
    pkUser->GetHeadInfo()->ShowHPBar(true);
    CAppNameColorTable::GetInstance().ApplyNameOptions(pkUser);
    EXPECT_TRUE(pkUser->GetHeadInfo()->IsNameShown());
    // The bar was switched on just above, so it is the name options that take it away from a
    // player.
    EXPECT_FALSE(pkUser->GetHeadInfo()->IsHPFormShown());
    CAppObjectBase kItem(40, obj_tbl_dropitem);
    kItem.CreateHeadInfo();
    EXPECT_FALSE(kItem.GetHeadInfo()->IsNameShown());
    EXPECT_FALSE(kItem.GetHeadInfo()->IsGuildShown());
    // The item lives on the stack and the registry holds its address, so it has to be unregistered
    // before the test returns.
    Registry().Register(40, &kItem);
    ApplyNameOptionsToAllObjects();
    // Shows that the pass over all objects reaches registered items, not just players.
    EXPECT_EQ(kItem.GetHeadInfo()->GetDisplayDistance(), 10000.0f);
    Registry().Unregister(40);
}
} // namespace
