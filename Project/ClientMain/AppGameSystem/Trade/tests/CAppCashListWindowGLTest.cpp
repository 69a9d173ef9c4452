// The cash item list's window of the demo layout on the offscreen GL device: after a list message, each of the
// two lists shows its item's icon in its first row (bought by the own character above, a present below), the other
// rows stay empty, and the count waiting beyond the 20 listed and the list's Take and All buttons stand under each
// list. Icons are coordinate sheets and the panels flat colours of our own.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AppItemKind.h"
#include "CAppCashListServices.h"
#include "CAppCashListSystem.h"
#include "CAppDataRegistry.h"
#include "CAppUIManager.h"
#include "CashItemRecord.h"
#include "ImageFixtureWriters.h"
#include "ItemTableTree.h"
#include "TestFolder.h"
#include "UICommonUIManager.h"
#include "UIGLTestSupport.h"
#include "UIIconManager.h"
#include "UIIconTestSupport.h"
#include "UIManagersTeardown.h"

namespace
{
// Makes an opaque 8 x 8 picture of one colour; 64 pixels of four bytes each fill the rows.
std::string SolidPng(std::uint8_t ucR, std::uint8_t ucG, std::uint8_t ucB)
{
    ImageFixtures::PNGSpec kSpec;
    kSpec.uiWidth = 8;
    kSpec.uiHeight = 8;
    for (std::uint32_t i = 0; i < 64; ++i)
        kSpec.kRows.insert(kSpec.kRows.end(), {ucR, ucG, ucB, 255});
    const ImageFixtures::Bytes kFile = ImageFixtures::WritePNG(kSpec);
    return std::string(kFile.begin(), kFile.end());
}

// Does nothing on the calls that send or show something, since the test feeds the list and shows
// the form itself. The avatar name matters: "Hero" decides which list an item goes to.
class NamedCashServices : public CAppCashListServices
{
public:
    bool SendCashListRequest() override { return true; }
    bool SendCashItemToInventory(std::int32_t, std::uint16_t) override { return true; }
    void ShowLoadingBox(const char*) override {}
    void CloseLoadingBox() override {}
    void ShowMessage(const char*) override {}
    std::string GetText(const char* pcKey) override { return pcKey; }
    std::string GetAvatarName() override { return "Hero"; }
    std::string GetItemName(std::uint8_t, std::uint16_t usIndex) override { return "item " + std::to_string(usIndex); }
    void ShowListWindow() override {}
    void HideListWindow() override {}
    bool IsListWindowShown() override { return false; }
    std::int32_t GetListTopIndex(std::int32_t) override { return 0; }
};

// One 87-byte record of a consumable.
std::string CashRecord(std::int32_t iID, const char* pcSender, std::uint16_t usIndex)
{
    // No note is written here, so its bytes stay zero and it reads as empty.
    std::string kRecord(CashItemRecord::SIZE, '\0');
    std::memcpy(&kRecord[0], &iID, 4);
    for (std::size_t i = 0; pcSender[i] && i < 26; ++i)
        kRecord[4 + 2 * i] = pcSender[i];
    kRecord[58] = static_cast<char>(item_tbl_consume);
    std::memcpy(&kRecord[59], &usIndex, 2);
    kRecord[61] = 3;
    return kRecord;
}
} // namespace

class CashListWindowGLTest : public UIGLTest
{
protected:
    // The picture must hold every area sampled below; the lowest is the count band from 384 to
    // 401, inside the height of 420.
    CashListWindowGLTest() : UIGLTest(300, 420) {}
    // The order matters: the paths are set, the pictures written, and the registries and the list
    // system created before the layout is loaded as the last step.
    void SetUp() override
    {
        UIGLTest::SetUp();
        ASSERT_TRUE(m_kTables.IsLoaded());
        // Icon and texture paths lead to the fixture's own folder, so the pictures written below
        // are the ones found there.
        std::snprintf(g_pkAppPathManager->m_szIconPath, CAppPathManager::PATH_SIZE, "%s/Icon/",
                      m_kIcons.Folder().Root().c_str());
        std::snprintf(g_pkAppPathManager->m_szUITexturePath, CAppPathManager::PATH_SIZE, "%s/Texture/",
                      m_kIcons.Folder().Root().c_str());
        WriteCommonPictures(m_kIcons);
        m_kIcons.WriteIcon("def.png", IconSheetPng(512, 64, 0x40));
        m_kIcons.WriteTexture("LoginPanel.png", SolidPng(0x20, 0x30, 0x40));
        m_kIcons.WriteTexture("LoginField.png", SolidPng(0x50, 0x10, 0x10));
        CreateDataRegistries();
        CAppCashListSystem::SetServices(&m_kServices);
        m_pkList = CAppCashListSystem::GetInstance();
        // The layout comes from the source tree, so moving a control in CashList.xml also shifts
        // the fixed pixel positions used in this test.
        const std::string kLayout = std::string(TALUVESTA_SOURCE_ROOT) + "/data/UI/CashList.xml";
        ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout(kLayout.c_str(), 2));
    }
    // The list system goes before its services, and the UI managers before the registries. The
    // base class comes last, so its GL set-up still stands while the others are destroyed.
    void TearDown() override
    {
        CAppCashListSystem::DestroyInstance();
        CAppCashListSystem::SetServices(nullptr);
        DestroyUIManagers();
        DestroyDataRegistries();
        UICommonUIManager::DestroyInstance();
        UIIconManager::DestroyInstance();
        UIGLTest::TearDown();
    }
    // Compares two 32 x 32 cells at x 10 to 41, one starting at each given height. A single
    // different pixel is enough, so the cells count as alike only if they match exactly.
    static bool CellsDiffer(const NiTestPicture& kPicture, std::uint32_t uiAY, std::uint32_t uiBY)
    {
        for (std::uint32_t uiY = 0; uiY < 32; ++uiY)
            for (std::uint32_t uiX = 0; uiX < 32; ++uiX)
                if (kPicture.At(10 + uiX, uiAY + uiY) != kPicture.At(10 + uiX, uiBY + uiY))
                    return true;
        return false;
    }
    // Counts the pixels of an 80 x 18 band from x 120 whose low byte is above 0xC0. The number
    // shown is not read: another digit is noticed because it lights another number of pixels.
    static std::uint32_t BrightPixels(const NiTestPicture& kPicture, std::uint32_t uiTop)
    {
        std::uint32_t uiCount = 0;
        for (std::uint32_t uiY = uiTop; uiY < uiTop + 18; ++uiY)
            for (std::uint32_t uiX = 120; uiX < 200; ++uiX)
                uiCount += (kPicture.At(uiX, uiY) & 0xFF) > 0xC0 ? 1 : 0;
        return uiCount;
    }

    IconFolderScope m_kIcons;
    TestFolder m_kFolder;
    // Built from the path of m_kFolder, so it must stay declared after it; members are initialised
    // in the order of their declaration.
    ItemTableTree m_kTables{m_kFolder.Path()};
    NamedCashServices m_kServices;
    CAppCashListSystem* m_pkList = nullptr;
};

TEST_F(CashListWindowGLTest, EachListShowsItsItemAndTheWaitingCount)
{
    UIObjectBase* pkForm = CAppUIManager::GetInstance()->FindForm("UID_CASHLIST_VIEW");
    ASSERT_NE(pkForm, nullptr);
    // With the form at the origin, positions in the layout are also positions in the picture.
    pkForm->SetPos(0, 0);
    pkForm->SetShow(true);
    pkForm->Update(0.0f, 0.001f);
    ASSERT_NO_FATAL_FAILURE(DrawFrame({pkForm}));
    // Taken before any list message, as the base that the later picture is compared with.
    const NiTestPicture kEmpty = Picture();
    // The two bands lie at the same place under each list, so equal digits light equally many
    // pixels.
    EXPECT_EQ(BrightPixels(kEmpty, 184), BrightPixels(kEmpty, 384)) << "both counts read 0";

    // 25 waiting, two listed: one the own character bought, one a present.
    std::string kMsg(9, '\0');
    kMsg[4] = 25;
    kMsg[8] = 2;
    // Id 11 comes from the own name and goes to the upper list, id 12 from another sender to the
    // lower. The waiting count is 25 - 20 = 5, not 25 - 2.
    kMsg += CashRecord(11, "Hero", 1) + CashRecord(12, "Friend", 2);
    ASSERT_TRUE(m_pkList->OnListMessage(kMsg.data(), static_cast<std::uint32_t>(kMsg.size())));
    // The form is updated again after the message, so that the frame drawn next shows the new
    // list.
    pkForm->Update(0.0f, 0.001f);
    ASSERT_NO_FATAL_FAILURE(DrawFrame({pkForm}));
    const NiTestPicture kActual = Picture();
    // The golden picture covers the whole window; the checks after it still run when it fails and
    // tell which part is wrong.
    EXPECT_TRUE(MatchesGolden(kActual, GoldenPath("cash_list"), 4));
    // First rows at 28 + 2 and 228 + 2, rows 38 apart.
    EXPECT_TRUE(CellsDiffer(kActual, 30, 68)) << "the bought item's icon";
    // 230 is the first row of the lower list and 268 = 230 + 38 its second, which has no item to
    // show.
    EXPECT_TRUE(CellsDiffer(kActual, 230, 268)) << "the present's icon";
    // 68 and 106 are the second and third rows of the upper list, both without an item.
    EXPECT_FALSE(CellsDiffer(kActual, 68, 106)) << "empty rows look alike";
    // The first two rows matched in the empty picture, so the difference now comes from the icon
    // and not from the layout.
    EXPECT_TRUE(CellsDiffer(kActual, 30, 68) && !CellsDiffer(kEmpty, 30, 68)) << "the rows were empty before";
    // The counts under the lists read 5 now ("0" before).
    EXPECT_NE(BrightPixels(kActual, 184), BrightPixels(kEmpty, 184));
    // Both lists show the same waiting count, so the lower one must have changed as well.
    EXPECT_NE(BrightPixels(kActual, 384), BrightPixels(kEmpty, 384));
}
