// The quest window of the demo layouts on the offscreen GL device, filled through the client's quest window
// link: the running quests by area with the scroll category's blue heading, the selection behind the chosen quest,
// its title in the details panel, and the J key's window toggled shut again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CAppClientQuestWindowLinks.h"
#include "CAppDataRegistry.h"
#include "CAppPathManager.h"
#include "CAppQuestSystem.h"
#include "CAppQuestWindowServices.h"
#include "CAppScalarData.h"
#include "CAppUIManager.h"
#include "TestFolder.h"
#include "UIFixedIconArray.h"
#include "UIGLTestSupport.h"
#include "UIManagersTeardown.h"
#include "UITreeControl.h"

namespace
{
// The quest window's place in the demo layout and the tree's rows (20 pixels apart from (8, 30)).
constexpr std::int32_t WINDOW_X = 180, WINDOW_Y = 80;
constexpr std::int32_t TREE_X = WINDOW_X + 8, TREE_Y = WINDOW_Y + 30, ROW_STEP = 20;

CQuestInfo QuestAt(const char* pcCode, const char* pcTitle, std::uint16_t usLevel, std::int32_t iSource)
{
    CQuestInfo kInfo;
    kInfo.m_kCode = pcCode;
    kInfo.m_kTitle = pcTitle;
    kInfo.m_iSourceType = iSource;
    kInfo.m_kSourceObject = "menpc01";
    kInfo.m_kSupplier = "menpc01";
    kInfo.m_kSourceArea = "town_a";
    kInfo.m_iLevelKind = CQuestInfo::LEVEL_LAND;
    kInfo.m_usLevel = usLevel;
    kInfo.m_kDescription = "Bring the letter to the harbour.";
    return kInfo;
}
} // namespace

class QuestWindowGLTest : public UIGLTest
{
protected:
    QuestWindowGLTest() : UIGLTest(800, 608) {}
    void SetUp() override
    {
        UIGLTest::SetUp();
        const std::string kGenerator = TestPath("TALUVESTA_SPLASHGEN", "build:tools/splashgen");
        const std::string kCommand = kGenerator + " --ui '" + m_kFolder.Path("Texture") + "'";
        ASSERT_EQ(std::system(kCommand.c_str()), 0) << kCommand;
        CreateDataRegistries();
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 0;
        std::snprintf(g_pkAppPathManager->m_szUITexturePath, CAppPathManager::PATH_SIZE, "%s/",
                      m_kFolder.Path("Texture").c_str());
        CAppClientQuestWindowLinks::Install();
        // The quest system's items exist before the layout links to them.
        CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstance();
        const std::string kLayout = TestPath("TALUVESTA_DEMO_UI", "source:data/UI") + "/Quest.xml";
        ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout(kLayout.c_str(), 2));
        ASSERT_TRUE(pkQuests->AddQuestInfo(QuestAt("letter01", "The harbour letter", 5, CQuestInfo::SOURCE_NPC)));
        ASSERT_TRUE(pkQuests->AddQuestInfo(QuestAt("scroll01", "The scroll's hunt", 8, CQuestInfo::SOURCE_ITEM)));
        CAppQuestDownEntry kLetter, kScroll;
        kLetter.m_ucSlot = 3;
        kLetter.m_usQuest = 0;
        kScroll.m_ucSlot = 4;
        kScroll.m_usQuest = 1;
        pkQuests->RecvQuestDownload({kLetter, kScroll});
    }
    void TearDown() override
    {
        CAppQuestSystem::DestroyInstance();
        CAppClientQuestWindowLinks::Uninstall();
        DestroyUIManagers();
        CAppPathManager::Destroy();
        DestroyDataRegistries();
        UIGLTest::TearDown();
    }
    // Pixels of the row's text area (left of the state column) within a distance of the colour.
    std::int32_t CountNear(std::int32_t iRow, std::uint32_t uiRGB, std::int32_t iFrom, std::int32_t iTo)
    {
        const NiTestPicture kPicture = Picture();
        std::int32_t iCount = 0;
        for (std::int32_t y = TREE_Y + iRow * ROW_STEP; y < TREE_Y + iRow * ROW_STEP + 18; ++y)
            for (std::int32_t x = TREE_X + iFrom; x < TREE_X + iTo; ++x)
            {
                const std::uint32_t uiPixel = kPicture.At(std::uint32_t(x), std::uint32_t(y));
                const int iDR = int(uiPixel >> 16) - int(uiRGB >> 16);
                const int iDG = int((uiPixel >> 8) & 0xFF) - int((uiRGB >> 8) & 0xFF);
                const int iDB = int(uiPixel & 0xFF) - int(uiRGB & 0xFF);
                iCount += iDR * iDR + iDG * iDG + iDB * iDB < 40 * 40 ? 1 : 0;
            }
        return iCount;
    }

    TestFolder m_kFolder;
};

TEST_F(QuestWindowGLTest, TheWindowShowsTheQuestsByAreaAndTheSelectedQuestsDetails)
{
    CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstance();
    pkQuests->BindQuestWindows();
    UIObjectBase* pkWindow = CAppUIManager::GetInstance()->FindObject("UID_QUESTVIEW");
    ASSERT_NE(pkWindow, nullptr);
    // The set-up hides the window; the J key's toggle shows it.
    EXPECT_FALSE(pkWindow->IsShow());
    pkWindow->SetShow(true);
    // Lines: 0 the scroll category, 1 its quest, 2 the town (unknown to the map table: its own name), 3 the letter.
    auto* pkTree = NiCastTo<UITreeControl>(CAppUIManager::GetInstance()->FindObject("UID_PCQUEST_TREEFORM"));
    ASSERT_NE(pkTree, nullptr);
    pkQuests->SelectQuestTreeRow(3);
    EXPECT_EQ(pkQuests->GetTreeSelectedSlot(), 3);
    EXPECT_EQ(pkTree->GetCurrentRow(), 3);

    ASSERT_NO_FATAL_FAILURE(DrawFrame({pkWindow}));
    // The scroll category's heading is blue (0.74, 0.74, 1); the quest rows' texts are not.
    EXPECT_GT(CountNear(0, 0xBDBDFF, 18, 200), 10);
    EXPECT_EQ(CountNear(1, 0xBDBDFF, 18, 200), 0);
    EXPECT_EQ(CountNear(3, 0xBDBDFF, 18, 200), 0);
    // The selection (the field picture) stands behind the letter's row only: compare a pixel right of the texts.
    const NiTestPicture kPicture = Picture();
    const std::uint32_t uiSelected = kPicture.At(TREE_X + 250, TREE_Y + 3 * ROW_STEP + 9);
    EXPECT_NE(uiSelected, kPicture.At(TREE_X + 250, TREE_Y + 1 * ROW_STEP + 9));
    EXPECT_EQ(kPicture.At(TREE_X + 250, TREE_Y + 1 * ROW_STEP + 9),
              kPicture.At(TREE_X + 250, TREE_Y + 5 * ROW_STEP + 9));
    // The details panel shows the letter's title and its description: light text over the dark field.
    const auto LightPixels = [&kPicture](std::int32_t iTop)
    {
        std::int32_t iCount = 0;
        for (std::int32_t y = iTop; y < iTop + 16; ++y)
            for (std::int32_t x = WINDOW_X + 290; x < WINDOW_X + 586; ++x)
                iCount += (kPicture.At(std::uint32_t(x), std::uint32_t(y)) & 0xFF) > 160 ? 1 : 0;
        return iCount;
    };
    EXPECT_GT(LightPixels(WINDOW_Y + 32), 20);
    EXPECT_GT(LightPixels(WINDOW_Y + 128), 20);
    EXPECT_EQ(LightPixels(WINDOW_Y + 160), 0);
    std::string kTitle;
    if (const auto* pkItem = CAppDataRegistry::GetInstance()->Find("DID_QUEST_PCUITITLE"))
        kTitle = static_cast<const CAppStringData*>(pkItem)->GetText();
    EXPECT_EQ(kTitle, "The harbour letter");
}

// The choice form's grid takes the offer's selectable count, and the cells the player marked are the reward
// request's choices, in cell order.
TEST_F(QuestWindowGLTest, TheRewardGridGivesTheMarkedCells)
{
    auto* pkGrid = NiCastTo<UIFixedIconArray>(CAppUIManager::GetInstance()->FindObject("UID_SELECTITEMARRAY"));
    ASSERT_NE(pkGrid, nullptr);
    CQuestInfo kChoice = QuestAt("choice01", "Pick two", 5, CQuestInfo::SOURCE_NPC);
    kChoice.m_kRewardItems.resize(3);
    kChoice.m_ucSelectableCount = 2;
    CAppQuestSystem::GetInstance()->FillQuestOfferForm(kChoice);
    EXPECT_EQ(pkGrid->GetMaxMarkers(), 2);
    EXPECT_TRUE(CAppClientQuestWindowLinks::GetSelectedRewardCells().empty());
    ASSERT_TRUE(pkGrid->ToggleMarker(2));
    ASSERT_TRUE(pkGrid->ToggleMarker(0));
    EXPECT_EQ(CAppClientQuestWindowLinks::GetSelectedRewardCells(), (std::vector<std::uint8_t>{0, 2}));
    // A new offer clears the marks.
    CAppQuestSystem::GetInstance()->FillQuestOfferForm(kChoice);
    EXPECT_TRUE(CAppClientQuestWindowLinks::GetSelectedRewardCells().empty());
}
