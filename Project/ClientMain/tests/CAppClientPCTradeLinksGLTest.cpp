// The player trade's window and the request notices' icons of the demo layouts on the offscreen GL device, with the
// client's trade and notice links installed and the trade system fed directly: the window docks at (W/2, H - h - 230),
// the partner's items stand in the first cells of the upper half with his gelt and lock mark, the own gelt and lock
// mark below; the icons take their cells from the party icon's and move left when the party icon hides.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AppItemKind.h"
#include "CAppClientNoticeLinks.h"
#include "CAppClientPCTradeLinks.h"
#include "CAppDataRegistry.h"
#include "CAppMailNotifySystem.h"
#include "CAppPCTradeSystem.h"
#include "CAppPartyInviteNotice.h"
#include "CAppPartyRequestDialog.h"
#include "CAppPathManager.h"
#include "CAppStringTable.h"
#include "CAppTradeItem.h"
#include "CAppUIManager.h"
#include "ItemTableTree.h"
#include "TestFolder.h"
#include "UIGLTestSupport.h"
#include "UIIconManager.h"
#include "UIIconTestSupport.h"
#include "UIManagersTeardown.h"

namespace
{
// The screen puts the 300 x 330 window at (300, 0): x = 600 / 2, y = 560 - 330 - 230.
constexpr std::uint32_t SCREEN_W = 600, SCREEN_H = 560;
constexpr std::uint32_t FORM_X = 300, FORM_Y = 0;
constexpr std::uint32_t PARTNER_CELLS_X = FORM_X + 14, PARTNER_CELLS_Y = FORM_Y + 32;
constexpr std::uint32_t OWN_CELLS_X = FORM_X + 14, OWN_CELLS_Y = FORM_Y + 172;
constexpr std::uint32_t PARTNER_ID = 6001;

CAppTradeItem PartnerItem(std::uint16_t usSerial, std::int16_t sIndex, std::uint16_t usAmount)
{
    CAppTradeItem kItem;
    kItem.m_usSerial = usSerial;
    kItem.m_iType = item_tbl_consume;
    kItem.m_sIndex = sIndex;
    kItem.m_usAmount = usAmount;
    return kItem;
}
} // namespace

class PCTradeWindowGLTest : public UIGLTest
{
protected:
    PCTradeWindowGLTest() : UIGLTest(SCREEN_W, SCREEN_H) {}
    void SetUp() override
    {
        UIGLTest::SetUp();
        ASSERT_TRUE(m_kTables.IsLoaded());
        // The widget fixture's set-up gave the path manager its own folders: the icons' scope again.
        std::snprintf(g_pkAppPathManager->m_szIconPath, CAppPathManager::PATH_SIZE, "%s/Icon/",
                      m_kIcons.Folder().Root().c_str());
        std::snprintf(g_pkAppPathManager->m_szUITexturePath, CAppPathManager::PATH_SIZE, "%s/Texture/",
                      m_kIcons.Folder().Root().c_str());
        const std::string kGenerator = TestPath("TALUVESTA_SPLASHGEN", "build:tools/splashgen");
        const std::string kCommand = kGenerator + " --ui '" + m_kIcons.Folder().Root() + "/Texture'";
        ASSERT_EQ(std::system(kCommand.c_str()), 0) << kCommand;
        WriteCommonPictures(m_kIcons);
        m_kIcons.WriteIcon("def.png", IconSheetPng(512, 64, 0x40));
        CreateDataRegistries();
        // The lock button's captions, so the picture is the same whatever ran before.
        std::vector<std::uint8_t> kImage;
        ASSERT_TRUE(
            CAppStringTable::BuildFileImage("1\tNORMAL\tLOCK\tLock\r\n2\tNORMAL\tUNLOCK\tUnlock\r\n__END\r\n", kImage));
        ASSERT_TRUE(CAppStringTable::GetInstance()->LoadFromMemory(kImage.data(), std::uint32_t(kImage.size())));
        CAppClientPCTradeLinks::Install();
        CAppClientNoticeLinks::Install();
        m_pkTrade = CAppPCTradeSystem::GetInstance();
        for (const char* pcLayout : {"PCTrade.xml", "NoticeIcons.xml"})
        {
            const std::string kLayout = TestPath("TALUVESTA_DEMO_UI", "source:data/UI") + "/" + pcLayout;
            ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout(kLayout.c_str(), 2)) << kLayout;
        }
        m_pkTrade->BindUI();
    }
    void TearDown() override
    {
        CAppMailNotifySystem::DestroyInstance();
        CAppPartyRequestDialog::DestroyInstance();
        CAppPCTradeSystem::DestroyInstance();
        CAppClientNoticeLinks::Uninstall();
        CAppClientPCTradeLinks::Uninstall();
        DestroyUIManagers();
        DestroyDataRegistries();
        CAppStringTable::DestroyInstance();
        UIIconManager::DestroyInstance();
        UIGLTest::TearDown();
    }
    UIObjectBase* Find(const char* pcName) { return CAppUIManager::GetInstance()->FindObject(pcName); }
    void Draw()
    {
        UIObjectBase* pkForm = Find("UID_PCTRADE_FORM");
        ASSERT_NE(pkForm, nullptr);
        pkForm->Update(0.0f, 0.001f);
        ASSERT_NO_FATAL_FAILURE(DrawFrame({pkForm}));
    }
    // Whether the 32-pixel cells at the two screen points differ anywhere.
    static bool CellsDiffer(const NiTestPicture& kPicture, std::uint32_t uiAX, std::uint32_t uiAY, std::uint32_t uiBX,
                            std::uint32_t uiBY)
    {
        for (std::uint32_t uiY = 0; uiY < 32; ++uiY)
            for (std::uint32_t uiX = 0; uiX < 32; ++uiX)
                if (kPicture.At(uiAX + uiX, uiAY + uiY) != kPicture.At(uiBX + uiX, uiBY + uiY))
                    return true;
        return false;
    }
    // Pixels of the lock mark's amber (0xF0B020, the generated "NoticeIcons.png") in a 16-pixel square.
    static std::uint32_t LockPixels(const NiTestPicture& kPicture, std::uint32_t uiLeft, std::uint32_t uiTop)
    {
        std::uint32_t uiCount = 0;
        for (std::uint32_t uiY = uiTop; uiY < uiTop + 16; ++uiY)
            for (std::uint32_t uiX = uiLeft; uiX < uiLeft + 16; ++uiX)
            {
                const std::uint32_t uiPixel = kPicture.At(uiX, uiY);
                const int r = int((uiPixel >> 16) & 0xFF), g = int((uiPixel >> 8) & 0xFF), b = int(uiPixel & 0xFF);
                uiCount += r > 0xD0 && g > 0x90 && g < 0xC8 && b < 0x50 ? 1 : 0;
            }
        return uiCount;
    }
    // Light text pixels in a line of the window.
    static std::uint32_t TextPixels(const NiTestPicture& kPicture, std::uint32_t uiLeft, std::uint32_t uiTop)
    {
        std::uint32_t uiCount = 0;
        for (std::uint32_t uiY = uiTop; uiY < uiTop + 18; ++uiY)
            for (std::uint32_t uiX = uiLeft; uiX < uiLeft + 120; ++uiX)
            {
                const std::uint32_t uiPixel = kPicture.At(uiX, uiY);
                uiCount += ((uiPixel >> 16) & 0xFF) > 0xB0 && ((uiPixel >> 8) & 0xFF) > 0x90 ? 1 : 0;
            }
        return uiCount;
    }

    IconFolderScope m_kIcons;
    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    CAppPCTradeSystem* m_pkTrade = nullptr;
};

TEST_F(PCTradeWindowGLTest, TheWindowShowsBothHalvesItemsGeltAndLocks)
{
    UIObjectBase* pkForm = Find("UID_PCTRADE_FORM");
    ASSERT_NE(pkForm, nullptr);
    EXPECT_FALSE(pkForm->IsShow());
    m_pkTrade->SetTradeState(2);
    m_pkTrade->OpenTrade(0, PARTNER_ID, "Tamsin");
    ASSERT_EQ(m_pkTrade->GetTradeState(), 3);
    ASSERT_TRUE(pkForm->IsShow());
    EXPECT_EQ(pkForm->GetRect().m_sLeft, static_cast<std::int16_t>(FORM_X));
    EXPECT_EQ(pkForm->GetRect().m_sTop, static_cast<std::int16_t>(FORM_Y));

    // The partner's two items, his 1,500 gelt and lock; the own 250 gelt and lock.
    m_pkTrade->OnItemAdded(PARTNER_ID, PartnerItem(1, 1, 3));
    m_pkTrade->OnItemAdded(PARTNER_ID, PartnerItem(2, 2, 5));
    m_pkTrade->OnPartnerGelt(1500.0);
    m_pkTrade->OnOwnGelt(250.0);
    m_pkTrade->OnLockChanged(PARTNER_ID, true);
    m_pkTrade->OnLockChanged(1, true);
    ASSERT_TRUE(m_pkTrade->IsLocked(CAppPCTradeSystem::eOwn));
    ASSERT_NO_FATAL_FAILURE(Draw());
    const NiTestPicture kLocked = Picture();
    EXPECT_TRUE(MatchesGolden(kLocked, GoldenPath("pc_trade"), 4));
    // Upper cells 36 pixels apart: two items, then empty cells alike; the own half is empty.
    EXPECT_TRUE(CellsDiffer(kLocked, PARTNER_CELLS_X, PARTNER_CELLS_Y, PARTNER_CELLS_X + 2 * 36, PARTNER_CELLS_Y));
    EXPECT_TRUE(CellsDiffer(kLocked, PARTNER_CELLS_X + 36, PARTNER_CELLS_Y, PARTNER_CELLS_X + 2 * 36, PARTNER_CELLS_Y));
    EXPECT_FALSE(
        CellsDiffer(kLocked, PARTNER_CELLS_X + 2 * 36, PARTNER_CELLS_Y, PARTNER_CELLS_X + 3 * 36, PARTNER_CELLS_Y));
    EXPECT_FALSE(CellsDiffer(kLocked, OWN_CELLS_X, OWN_CELLS_Y, OWN_CELLS_X + 36, OWN_CELLS_Y));
    EXPECT_GT(LockPixels(kLocked, FORM_X + 274, FORM_Y + 28), 150u) << "the partner's lock mark";
    EXPECT_GT(LockPixels(kLocked, FORM_X + 274, FORM_Y + 168), 150u) << "the own lock mark";
    EXPECT_GT(TextPixels(kLocked, FORM_X + 12, FORM_Y + 144), 10u) << "the partner's gelt";
    EXPECT_GT(TextPixels(kLocked, FORM_X + 12, FORM_Y + 284), 10u) << "the own gelt";

    // The partner takes his lock back: his mark goes, the own stays.
    m_pkTrade->OnLockChanged(PARTNER_ID, false);
    ASSERT_NO_FATAL_FAILURE(Draw());
    const NiTestPicture kUnlocked = Picture();
    EXPECT_LT(LockPixels(kUnlocked, FORM_X + 274, FORM_Y + 28), 10u);
    EXPECT_GT(LockPixels(kUnlocked, FORM_X + 274, FORM_Y + 168), 150u);

    // Closing hides the window.
    m_pkTrade->CloseTradeWindow();
    EXPECT_FALSE(pkForm->IsShow());
}

TEST_F(PCTradeWindowGLTest, TheShownNoticeIconsTakeTheCellsFromThePartyIconsAndMoveLeftWhenItHides)
{
    CAppMailNotifySystem* pkNotices = CAppMailNotifySystem::GetInstance();
    UIObjectBase* pkParty = Find("UID_MAIL_PARTY");
    UIObjectBase* pkMail = Find("UID_MAIL_NOTE");
    ASSERT_NE(pkParty, nullptr);
    ASSERT_NE(pkMail, nullptr);
    const UIRect kPartyCell = pkParty->GetRect();
    const std::int16_t sWidth = kPartyCell.GetWidth();
    // Two invitations: the first opens, the second waits and shows the party icon in its own cell, placed once.
    for (std::int32_t iID : {6001, 6101})
    {
        CAppPartyInviteNotice::Request kRequest;
        kRequest.m_iSecondID = iID;
        kRequest.m_kName = "Rowan";
        pkNotices->AddNotice(std::make_unique<CAppPartyInviteNotice>(kRequest, 30.0f));
    }
    ASSERT_TRUE(pkParty->IsShow());
    EXPECT_EQ(pkParty->GetRect().m_sLeft, kPartyCell.m_sLeft);
    EXPECT_EQ(pkParty->GetRect().m_sTop, kPartyCell.m_sTop);
    // Three unread letters: the mail icon takes the next cell, not its layout place.
    pkNotices->BindUI();
    pkNotices->SetUnreadCount(3);
    ASSERT_TRUE(pkMail->IsShow());
    EXPECT_EQ(pkMail->GetRect().m_sLeft, kPartyCell.m_sLeft + sWidth);
    EXPECT_EQ(pkMail->GetRect().m_sTop, kPartyCell.m_sTop);
    EXPECT_EQ(pkMail->GetRect().GetWidth(), sWidth);
    // Accepting the open invitation refuses the waiting one: the party icon hides and the mail icon moves left.
    pkNotices->AnswerCurrent(CAppNotice::eParty, 1, 2);
    EXPECT_FALSE(pkParty->IsShow());
    EXPECT_EQ(pkMail->GetRect().m_sLeft, kPartyCell.m_sLeft);
    EXPECT_EQ(pkMail->GetRect().m_sTop, kPartyCell.m_sTop);
}
