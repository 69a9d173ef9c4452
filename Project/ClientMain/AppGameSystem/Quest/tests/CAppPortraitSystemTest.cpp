// The NPC portrait dialog against a recording client: opening by NPC kind and distance, stages and their buttons,
// the QUEST button's animation, the distance watch, the quest lists and closing the NPC service windows.
#include "CAppPortraitSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "CAppDataItem.h"
#include "CAppDataRegistry.h"
#include "CAppPortraitData.h"
#include "CAppQuestListHelper.h"
#include "CAppScalarData.h"

namespace
{
// Stands in for the game around the portrait system: tests set the public fields that answer its
// questions, and its requests are recorded in other fields for checking. Scripts still go through
// the real CAppPortraitData parser, so a test changes a dialog by changing m_kXml or m_kPages.
class PortraitTestServices : public CAppPortraitServices
{
public:
    // One distance serves whatever NPC id is asked for; a negative value plays an NPC that is
    // gone.
    float GetDistanceToNpc(std::uint32_t) override { return m_fDistance; }
    bool IsPlayerOnShip() override { return m_bShip; }
    bool ShouldRestoreShipControl() override { return false; }
    void ShowShipControlForm(bool bShow) override { m_kShipForm.push_back(bShow); }
    bool ReportMeetNpc(std::uint32_t) override { return m_bMeetReport; }
    bool IsNpcEngaged(std::uint32_t) override { return m_bEngaged; }
    bool HasNewQuest(std::uint32_t) override { return m_bNewQuest; }
    void OpenNpcQuestList() override { ++m_iQuestListOpened; }
    void HideQuestRewardForms() override {}
    // The requested names are stored before the outcome is decided, so a test can check them after
    // a failed load too. With m_bLoadFails set the short circuit returns before kData is touched.
    bool LoadScript(CAppPortraitData& kData, const char* pcPath, const char* pcName, const char* pcDefault) override
    {
        m_kLoaded = pcPath;
        m_kScriptName = pcName;
        m_kDefault = pcDefault;
        return !m_bLoadFails && kData.LoadFromMemory(m_kXml.data(), m_kXml.size(), m_kPages);
    }
    std::string GetScriptFolder() override { return "scripts/"; }
    // The brackets prove that a text went through the string lookup: a caption "[SHOP]" came from
    // the key "SHOP", while a bare "SHOP" would be the script's raw title.
    std::string GetString(const char* pcKey) override { return std::string("[") + pcKey + "]"; }
    // The id is the length of the name, which tests can count by hand: "CID_X" gives 5 and
    // "CID_PORTRAIT_EXIT" gives 17. Names of equal length share an id, so compare commands whose
    // lengths differ.
    std::int32_t GetCommandID(const char* pcName) override { return std::int32_t(std::string(pcName).size()); }
    void PlayEventSound(const char* pcName) override { m_kSounds.push_back(pcName); }
    bool ShowPortraitImage(const char* pcPath, const char* pcFallback) override
    {
        m_kImage = pcPath;
        m_kFallback = pcFallback;
        return true;
    }
    std::string GetActorFolder(std::int32_t) override { return "actors\\"; }
    void ClearNpcBalloon(std::uint32_t) override {}
    void ClearTalkTarget() override { ++m_iTalkTargetCleared; }
    void EnterTalkMode() override { m_bTalkMode = true; }
    void LeaveTalkMode() override { m_bTalkMode = false; }
    bool HideLayerForms() override { return false; }
    bool HasControl(const char*) override { return true; }
    // The set mirrors what is visible now, not the history of calls. Hiding a control that was not
    // shown is harmless, which lets a test demand an empty set after closing.
    void ShowControl(const char* pcUID, bool bShow) override
    {
        if (bShow)
            m_kShown.insert(pcUID);
        else
            m_kShown.erase(pcUID);
    }
    // Keeps the latest state of a button, replacing its caption and links. iButton must be 0 to 5,
    // the size of the three arrays.
    void SetMenuButton(std::int32_t iButton, bool bShow, const std::string& kCaption,
                       const std::vector<CAppPortraitLink>& kLinks) override
    {
        m_abButtons[iButton] = bShow;
        m_akCaptions[iButton] = kCaption;
        m_akLinks[iButton] = kLinks;
    }
    bool IsServiceWindowOpen(CAppPortraitWindow eWindow) override { return m_kOpen.count(eWindow) != 0; }
    // Takes the window out of the open set, so a later IsServiceWindowOpen answers false, and
    // notes it in m_kClosed in the order of the requests.
    void CloseServiceWindow(CAppPortraitWindow eWindow) override
    {
        m_kOpen.erase(eWindow);
        m_kClosed.push_back(eWindow);
    }

    bool DescribeNpc(std::uint32_t uiObjectID, CAppPortraitNpc& kNpc) override
    {
        const auto kFound = m_kNpcs.find(uiObjectID);
        // An id missing from m_kNpcs returns false and leaves kNpc as the caller passed it.
        if (kFound == m_kNpcs.end())
            return false;
        kNpc = kFound->second;
        return true;
    }
    bool IsFusionExtensionBusy() override { return m_bFusionBusy; }
    void ShowMessage(const char* pcKey, const char* pcArgument) override
    {
        // Key and argument are joined with "|" so that one string comparison checks both.
        m_kMessages.push_back(std::string(pcKey) + "|" + pcArgument);
    }
    std::int32_t GetUsableShipCount() override { return m_iShips; }
    std::string GetLocalizedImagePath(const char* pcFile) override { return std::string("ui/") + pcFile; }
    bool IsPackMode() override { return m_bPack; }
    std::int32_t GetScreenWidth() override { return 1024; }
    void SetControlWidth(const char* pcUID, std::int32_t iWidth) override { m_kWidths[pcUID] = iWidth; }

    // The default lies within the opening distance on foot, so tests that don't care about
    // distance can open the dialog at once.
    float m_fDistance = 100.0f;
    bool m_bLoadFails = false, m_bFusionBusy = false, m_bPack = false;
    std::int32_t m_iShips = 1;
    // The position in this list is the stage number: stage 0 reads "hello", stage 1 "shop".
    std::vector<std::string> m_kPages = {"hello", "shop", "quest talk"};
    std::map<std::uint32_t, CAppPortraitNpc> m_kNpcs;
    std::vector<std::string> m_kMessages;
    std::map<std::string, std::int32_t> m_kWidths;
    std::string m_kScriptName;
    bool m_bShip = false, m_bMeetReport = false, m_bEngaged = false, m_bNewQuest = false, m_bTalkMode = false;
    int m_iQuestListOpened = 0, m_iTalkTargetCleared = 0;
    std::string m_kXml, m_kLoaded, m_kDefault, m_kImage, m_kFallback;
    std::vector<bool> m_kShipForm;
    std::vector<std::string> m_kSounds;
    std::set<std::string> m_kShown;
    // Starts with false throughout, so a button the system has not set reads as hidden.
    bool m_abButtons[6] = {};
    std::string m_akCaptions[6];
    std::vector<CAppPortraitLink> m_akLinks[6];
    std::set<CAppPortraitWindow> m_kOpen;
    std::vector<CAppPortraitWindow> m_kClosed;
};

// Stage 0 with three menus (QUEST, SHOP with an argument, BYE with "NONE"), stage 1 with one, stage 2 the last.
const char* const PORTRAIT_XML =
    "<portrait npccode=\"me0001\">"
    "<stage id=\"0\"><menu title=\"QUEST\"><command id=\"CID_SHOWQUESTLIST\" data=\"NONE\"/></menu>"
    "<menu title=\"SHOP\"><command id=\"CID_PORTRAIT_CHANGESTATE\" data=\"1\"/><command id=\"CID_X\" data=\"7\"/>"
    "</menu><menu title=\"BYE\"><command id=\"CID_PORTRAIT_EXIT\" data=\"NONE\"/></menu></stage>"
    "<stage id=\"1\"><menu title=\"BACK\"><command id=\"CID_PORTRAIT_CHANGESTATE\" data=\"0\"/></menu></stage>"
    "<stage id=\"2\"/></portrait>";

// Gives each test a new portrait system wired to its own recording services, with a merchant ready
// to open. The system is a singleton, so the fixture must tear it down or state would leak into
// the next test.
class PortraitSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_kServices.m_kXml = PORTRAIT_XML;
        // The services go in before the instance is fetched, so whatever the instance asks for
        // from its creation on reaches the fake.
        CAppPortraitSystem::SetServices(&m_kServices);
        m_pkSystem = CAppPortraitSystem::GetInstance();
        // Filled by position, so the order of the fields in CAppPortraitNpc matters: id 7, object
        // type 2, then code and name. "merchant_a" turns up again in the image path.
        m_kNpc = {7, 2, "me0001", "Mira", "merchant_a", 3};
    }
    void TearDown() override
    {
        // The instance goes first, while the services are still installed. Clearing the pointer
        // afterwards keeps the class from holding the address of m_kServices, which dies with the
        // fixture.
        CAppPortraitSystem::DestroyInstance();
        CAppPortraitSystem::SetServices(nullptr);
    }

    PortraitTestServices m_kServices;
    CAppPortraitSystem* m_pkSystem = nullptr;
    CAppPortraitNpc m_kNpc;
};

// Runs one merchant through a table of kinds, distances and player states. The limits are
// inclusive: on foot 500 opens and 500.5 does not, from a ship 4000 opens and 4001 does not. A
// meet report stops a guard's dialog but not a merchant's.
TEST_F(PortraitSystemTest, OpeningFollowsTheNpcKindAndTheDistance)
{
    struct Case
    {
        const char* pcName;
        std::int32_t iType;
        float fDistance;
        bool bShip, bEngaged, bMeetReport, bOpens;
    } const akCases[] = {
        {"merchant near", 2, 500.0f, false, false, false, true},
        {"merchant just too far", 2, 500.5f, false, false, false, false},
        {"merchant with a meet report opens anyway", 2, 10.0f, false, false, true, true},
        {"citizen", 5, 10.0f, false, false, false, true},
        {"guard", 4, 10.0f, false, false, false, true},
        {"guard in an escort", 4, 10.0f, false, true, false, false},
        {"guard with a meet report", 4, 10.0f, false, false, true, false},
        {"monster", 1, 10.0f, false, false, false, false},
        {"merchant from a ship at 4000", 2, 4000.0f, true, false, false, true},
        {"merchant from a ship at 4001", 2, 4001.0f, true, false, false, false},
        {"gone", 2, -1.0f, false, false, false, false},
    };
    for (const Case& kCase : akCases)
    {
        // Without this a dialog left open by the previous row would make a refused opening look
        // like a success.
        m_pkSystem->Close();
        m_kServices.m_fDistance = kCase.fDistance;
        m_kServices.m_bShip = kCase.bShip;
        m_kServices.m_bEngaged = kCase.bEngaged;
        m_kServices.m_bMeetReport = kCase.bMeetReport;
        m_kNpc.m_iObjectType = kCase.iType;
        // Open reads the distance and the player's state from the services, so the fields above
        // must be set before it.
        m_pkSystem->Open(m_kNpc);
        EXPECT_EQ(m_pkSystem->IsTalking(), kCase.bOpens) << kCase.pcName;
        EXPECT_EQ(m_pkSystem->IsShown(), kCase.bOpens) << kCase.pcName;
    }
}

// Follows one script from loading to the buttons, then through stage changes. The expected values
// come from PORTRAIT_XML and the fake's rules for strings and command ids.
TEST_F(PortraitSystemTest, AStageShowsItsButtonsAndTheirCommands)
{
    m_pkSystem->Open(m_kNpc);
    // The path is the script folder, "portrait_", the NPC's code and ".xml". The default script on
    // the next line is handed over as a bare file name without the folder.
    EXPECT_EQ(m_kServices.m_kLoaded, "scripts/portrait_me0001.xml");
    EXPECT_EQ(m_kServices.m_kDefault, "portrait_GroceryShop.xml");
    EXPECT_EQ(m_kServices.m_kImage, "actors\\merchant_a\\p_merchant_a_me0001.png");
    // The fallback image is the same path without the NPC's code, so it fits any NPC that shares
    // "merchant_a".
    EXPECT_EQ(m_kServices.m_kFallback, "actors\\merchant_a\\p_merchant_a.png");
    EXPECT_EQ(m_pkSystem->GetName(), "Mira");
    EXPECT_EQ(m_pkSystem->GetStage(), 0);
    EXPECT_EQ(m_pkSystem->GetText(), "hello");
    EXPECT_TRUE(m_kServices.m_bTalkMode);
    // Stage 0 has three menus, which take buttons 0 to 2; the other three stay hidden.
    const bool abShown[6] = {true, true, true, false, false, false};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m_kServices.m_abButtons[i], abShown[i]) << i;
    EXPECT_EQ(m_kServices.m_akCaptions[1], "[SHOP]");
    // The SHOP menu holds two commands, and both must arrive on its one button in script order.
    ASSERT_EQ(m_kServices.m_akLinks[1].size(), 2u);
    EXPECT_TRUE(m_kServices.m_akLinks[1][0].m_bHasArgument);
    EXPECT_EQ(m_kServices.m_akLinks[1][0].m_kArgument, "1");
    EXPECT_EQ(m_kServices.m_akLinks[1][1].m_iCommand, 5); // the fake's id of "CID_X"
    ASSERT_EQ(m_kServices.m_akLinks[2].size(), 1u);
    EXPECT_FALSE(m_kServices.m_akLinks[2][0].m_bHasArgument); // "NONE"

    EXPECT_TRUE(m_pkSystem->ChangeStage(1));
    EXPECT_EQ(m_pkSystem->GetPreviousStage(), 0);
    // Stage 1 has a single menu, so the buttons left over from stage 0 have to be hidden
    // explicitly.
    EXPECT_FALSE(m_kServices.m_abButtons[1]);
    EXPECT_FALSE(m_pkSystem->ChangeStage(3)); // a stage the script lacks
    // A refused change leaves the current stage alone.
    EXPECT_EQ(m_pkSystem->GetStage(), 1);
    // The quest dialog jumps to the script's last stage, here 2, and shows the given text in place
    // of that stage's page "quest talk".
    m_pkSystem->ShowQuestDialog("done?");
    EXPECT_EQ(m_pkSystem->GetStage(), 2);
    EXPECT_EQ(m_pkSystem->GetText(), "done?");
}

// Two conditions are needed together: a new quest at the NPC and stage 0. The animation belongs to
// button 0, where the script puts QUEST.
TEST_F(PortraitSystemTest, TheQuestAnimationNeedsANewQuestOnStageZero)
{
    m_pkSystem->Open(m_kNpc);
    EXPECT_FALSE(m_pkSystem->IsQuestAnimationShown(0));
    m_kServices.m_bNewQuest = true;
    // Entering the current stage again makes the system ask for new quests afresh; the flag was
    // still false when the dialog opened.
    m_pkSystem->ChangeStage(0);
    EXPECT_TRUE(m_pkSystem->IsQuestAnimationShown(0));
    EXPECT_TRUE(m_kServices.m_kShown.count("UID_BTNANI_0"));
    m_pkSystem->ChangeStage(1);
    // The new quest is still there, so it is the stage that hides the animation.
    EXPECT_FALSE(m_pkSystem->IsQuestAnimationShown(0));
}

// The system adds up the elapsed seconds and measures the distance once a full second has
// gathered. The closing distance is larger than the opening one, 700 against 500 on foot, so a
// player at the edge does not see the dialog open and shut.
TEST_F(PortraitSystemTest, WalkingAwayClosesWithinASecond)
{
    for (const float fDistance : {700.0f, 701.0f})
    {
        // Back to a near distance first, because neither 700 nor 701 would let the dialog open.
        m_kServices.m_fDistance = 100.0f;
        m_pkSystem->Open(m_kNpc);
        ASSERT_TRUE(m_pkSystem->IsTalking());
        m_kServices.m_fDistance = fDistance;
        m_pkSystem->CheckDistance(0.5f);
        EXPECT_TRUE(m_pkSystem->IsTalking()); // not measured yet
        // The two halves make one second, so this call measures: 700 is still within the limit,
        // 701 closes.
        m_pkSystem->CheckDistance(0.5f);
        EXPECT_EQ(m_pkSystem->IsTalking(), fDistance <= 700.0f) << fDistance;
        m_pkSystem->Close();
    }
    // On a ship the closing distance is 4200.
    m_kServices.m_bShip = true;
    // Opening from a ship is allowed up to 4000, so the dialog has to open near before the
    // distance grows to 4200.
    m_kServices.m_fDistance = 100.0f;
    m_pkSystem->Open(m_kNpc);
    m_kServices.m_fDistance = 4200.0f;
    m_pkSystem->CheckDistance(1.0f);
    EXPECT_TRUE(m_pkSystem->IsTalking());
    m_kServices.m_fDistance = 4201.0f;
    // The earlier measurement started a new second, and this call fills it.
    m_pkSystem->CheckDistance(1.0f);
    EXPECT_FALSE(m_pkSystem->IsTalking());
}

// A list keeps ten rows and shows five at a time. The scroll range is the number of rows beyond
// those five, so ten rows give 5 and five rows give 0 with no scroll bar.
TEST_F(PortraitSystemTest, QuestListsTakeTenRowsAndScrollFromSix)
{
    m_pkSystem->ClearQuestLists();
    // Eleven lines are offered, one more than fits. The last, "quest 10", is dropped and the row
    // at index 9 remains "quest 9".
    for (int i = 0; i < 11; ++i)
        m_pkSystem->AddNewQuestLine(i == 3, ("quest " + std::to_string(i)).c_str(), false, 10 + i);
    for (int i = 0; i < 5; ++i)
        m_pkSystem->AddRunningLine("running", true, 5);
    // The scroll bars are brought up to date here, so this must follow the adding of lines.
    m_pkSystem->RefreshQuestLists();
    ASSERT_EQ(m_pkSystem->GetNewQuestRows().size(), 10u);
    EXPECT_TRUE(m_pkSystem->GetNewQuestRows()[3].m_bFirstFlag); // drawn grey
    EXPECT_EQ(m_pkSystem->GetNewQuestRows()[9].m_kTitle, "quest 9");
    EXPECT_TRUE(m_pkSystem->IsScrollShown(0));
    EXPECT_EQ(m_pkSystem->GetScrollRange(0), 5u);
    EXPECT_FALSE(m_pkSystem->IsScrollShown(1));
    EXPECT_EQ(m_pkSystem->GetScrollRange(1), 0u);
    // Completable quests share the second scroll bar with the running ones: five running and one
    // completable make six rows, enough to show it.
    m_pkSystem->AddCompletableLine("report", false, 3);
    m_pkSystem->RefreshQuestLists();
    EXPECT_TRUE(m_pkSystem->IsScrollShown(1));
    EXPECT_TRUE(m_kServices.m_kShown.count("UID_INGPASS_SCROLL"));
    m_pkSystem->ClearQuestLists();
    EXPECT_TRUE(m_pkSystem->GetNewQuestRows().empty());
    // Clearing resets the range at once, without another refresh.
    EXPECT_EQ(m_pkSystem->GetScrollRange(0), 0u);
}

TEST_F(PortraitSystemTest, ClosingClosesTheOpenServiceWindows)
{
    m_pkSystem->Open(m_kNpc);
    // Two windows are open, and just these two must be closed; windows that are not open get no
    // request.
    m_kServices.m_kOpen = {CAppPortraitWindow::eBank, CAppPortraitWindow::eItemSeal};
    m_pkSystem->Close();
    EXPECT_EQ(m_kServices.m_kClosed,
              (std::vector<CAppPortraitWindow>{CAppPortraitWindow::eBank, CAppPortraitWindow::eItemSeal}));
    EXPECT_FALSE(m_pkSystem->IsTalking());
    EXPECT_FALSE(m_kServices.m_bTalkMode);
    EXPECT_EQ(m_kServices.m_iTalkTargetCleared, 1);
    EXPECT_EQ(m_kServices.m_kSounds.back(), "portraitclose");
    // Whatever the dialog had shown must be hidden again, so the set of visible controls is empty.
    EXPECT_TRUE(m_kServices.m_kShown.empty());

    // Escape: from stage 1 back to stage 0 closing the windows, from stage 0 the dialog closes.
    m_pkSystem->Open(m_kNpc);
    m_pkSystem->ChangeStage(1);
    m_kServices.m_kOpen = {CAppPortraitWindow::eNpcShop};
    // Going back from a later stage closes the service window but keeps the talk; the second call,
    // from stage 0, ends it.
    m_pkSystem->Back();
    EXPECT_EQ(m_pkSystem->GetStage(), 0);
    EXPECT_TRUE(m_kServices.m_kOpen.empty());
    m_pkSystem->Back();
    EXPECT_FALSE(m_pkSystem->IsTalking());
}

// The lookup is static and needs neither services nor an instance, hence no fixture. The accepted
// numbers run from 0 to 32; just outside, at -1 and 33, the result is null, which callers must be
// ready for.
TEST(PortraitDefaultsTest, OccupationsHaveTheirDefaultScripts)
{
    EXPECT_STREQ(CAppPortraitSystem::GetDefaultScriptFile(0), "portrait_Port.xml");
    EXPECT_STREQ(CAppPortraitSystem::GetDefaultScriptFile(22), "portrait_GuildMaster.xml");
    EXPECT_STREQ(CAppPortraitSystem::GetDefaultScriptFile(32), "portrait_tower.xml");
    EXPECT_EQ(CAppPortraitSystem::GetDefaultScriptFile(33), nullptr);
    EXPECT_EQ(CAppPortraitSystem::GetDefaultScriptFile(-1), nullptr);
}
} // namespace

namespace
{
// Titles are cut at whole characters: 21 bytes whole, 22 bytes to 21 and "...", a double-byte character that
// would cross the limit left out (code page 949 lead bytes).
TEST(QuestTitleCutTest, TitlesAreCutAtCharacterBoundaries)
{
    const std::string k21(21, 'a');
    const std::string kHan = "\xB0\xA1"; // one double-byte character
    // uiMax counts bytes without the "...". Twenty letters and a double-byte character make 22
    // bytes; the limit of 21 falls inside that character, so 20 letters remain. With 19 letters
    // the character ends exactly at 21 and stays, and just the "c" goes.
    struct Case
    {
        std::string kTitle;
        std::size_t uiMax;
        std::string kShown;
    } const akCases[] = {
        {k21, 21, k21},
        {k21 + "b", 21, k21 + "..."},
        {std::string(20, 'a') + kHan, 21, std::string(20, 'a') + "..."},
        {std::string(19, 'a') + kHan + "c", 21, std::string(19, 'a') + kHan + "..."},
        {kHan + kHan + kHan, 5, kHan + kHan + "..."},
        {"", 21, ""},
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(CAppQuestListHelper::CutTitle(kCase.kTitle.c_str(), kCase.uiMax), kCase.kShown) << kCase.kTitle;
}

// The NPC's lists use a limit of 35 bytes: 36 bytes become 35 and "...", while exactly 35 stay
// whole. The rows can be read without a refresh.
TEST_F(PortraitSystemTest, NpcListRowsShowTitlesCutAt35Bytes)
{
    m_pkSystem->AddNewQuestLine(false, std::string(36, 'q').c_str(), false, 1);
    m_pkSystem->AddRunningLine(std::string(35, 'r').c_str(), false, 1);
    EXPECT_EQ(m_pkSystem->GetNewQuestRows()[0].m_kTitle, std::string(35, 'q') + "...");
    EXPECT_EQ(m_pkSystem->GetRunningRows()[0].m_kTitle, std::string(35, 'r'));
}
} // namespace

// Reads a dialog text from the data registry, with "" for an item that does not exist. The cast is
// unchecked, so pcName must name a string item; the returned pointer belongs to that item.
static const char* ItemText(const char* pcName)
{
    const auto* pkItem = static_cast<const CAppStringData*>(CAppDataRegistry::GetInstance()->Find(pcName));
    return pkItem ? pkItem->GetText() : "";
}

// A click on an NPC: the fusion extension's busy window refuses it with its message, an unknown object and the NPC
// already talked to change nothing, another NPC opens; the name and the text reach the dialog's data items.
TEST_F(PortraitSystemTest, AClickOpensTheDialogOfAKnownNpcOnce)
{
    // ItemText reads the dialog's texts from the registries, so they must exist before the dialog
    // writes its name and page.
    CreateDataRegistries();
    m_kServices.m_kNpcs[7] = m_kNpc;
    m_kServices.m_bFusionBusy = true;
    m_pkSystem->OpenByObjectID(7);
    EXPECT_FALSE(m_pkSystem->IsTalking());
    // The message key is passed raw, but its argument has already been looked up, as its brackets
    // show.
    EXPECT_EQ(m_kServices.m_kMessages, std::vector<std::string>{"UI_CLOSE_MSG1|[OPTION_FUSION_TIME_RESET_MSG1]"});
    m_kServices.m_bFusionBusy = false;
    // Id 8 is not in m_kNpcs, so DescribeNpc fails and nothing opens.
    m_pkSystem->OpenByObjectID(8);
    EXPECT_FALSE(m_pkSystem->IsTalking());

    m_pkSystem->OpenByObjectID(7);
    ASSERT_TRUE(m_pkSystem->IsTalking());
    EXPECT_EQ(m_pkSystem->GetTalkNPC().m_kCode, "me0001");
    EXPECT_STREQ(ItemText("DID_PORTRAIT_NAME"), "Mira");
    EXPECT_STREQ(ItemText("DID_PORTRAIT_SCRIPT"), "hello");
    // A second click on the same NPC keeps the page the player went to.
    m_pkSystem->ChangeStage(1);
    m_pkSystem->OpenByObjectID(7);
    EXPECT_EQ(m_pkSystem->GetStage(), 1);
    EXPECT_STREQ(ItemText("DID_PORTRAIT_SCRIPT"), "shop");
    // Another NPC's click opens its own dialog on its first page.
    CAppPortraitNpc kGuard = m_kNpc;
    // A different id is what makes this another NPC. As a guard it opens because the fake reports
    // neither an escort nor a meet report.
    kGuard.m_uiID = 9;
    kGuard.m_iObjectType = 4;
    kGuard.m_kName = "Oren";
    m_kServices.m_kNpcs[9] = kGuard;
    m_pkSystem->OpenByObjectID(9);
    EXPECT_EQ(m_pkSystem->GetTalkNPC().m_uiID, 9u);
    // The merchant's dialog was on stage 1; the guard's does not inherit it.
    EXPECT_EQ(m_pkSystem->GetStage(), 0);
    EXPECT_STREQ(ItemText("DID_PORTRAIT_NAME"), "Oren");
    DestroyDataRegistries();
}

// The port's dialogs: their scripts and titles; with a usable ship the script's first page, without one (and always
// when leaving port) the error text with one "TALKEND" button that closes the dialog.
TEST_F(PortraitSystemTest, ThePortDialogsNeedAUsableShip)
{
    struct Case
    {
        const char* pcName;
        // A member function pointer lets one loop drive the three dialogs, which take no
        // arguments.
        void (CAppPortraitSystem::*pfnShow)();
        std::int32_t iShips;
        const char *pcFile, *pcScript, *pcTitle, *pcImage, *pcNoShip; // pcNoShip null: the script's first page
    } const akCases[] = {
        {"crew", &CAppPortraitSystem::ShowPortCrewPortrait, 1, "scripts/portrait_Portcrew.xml", "dockcrew1",
         "[CREW_PORTRAIT_TITLE]", "ui/crew_portrait.png", nullptr},
        {"crew without a ship", &CAppPortraitSystem::ShowPortCrewPortrait, 0, "scripts/portrait_Portcrew.xml",
         "dockcrew1", "[CREW_PORTRAIT_TITLE]", "ui/crew_portrait.png", "[NOSHIP_CREW_ERR_MSG]"},
        {"repair", &CAppPortraitSystem::ShowPortRepairPortrait, 2, "scripts/portrait_Portshiprepair.xml", "dockship1",
         "[SHIP_PORTRAIT_TITLE]", "ui/repair_portrait.png", nullptr},
        {"repair without a ship", &CAppPortraitSystem::ShowPortRepairPortrait, 0, "scripts/portrait_Portshiprepair.xml",
         "dockship1", "[SHIP_PORTRAIT_TITLE]", "ui/repair_portrait.png", "[NOSHIP_REPAIR_ERR_MSG]"},
        {"leaving port", &CAppPortraitSystem::ShowLeavePortPortrait, 3, "scripts/portrait_Portcrew.xml", "dockcrew1",
         " ", "ui/crew_portrait.png", "[NOSHIP_LEAVEPORT_ERR_MSG]"},
    };
    for (const Case& kCase : akCases)
    {
        m_pkSystem->Close();
        m_kServices.m_iShips = kCase.iShips;
        // Cleared after Close, which plays a sound of its own; the check below expects the opening
        // sound alone.
        m_kServices.m_kSounds.clear();
        (m_pkSystem->*kCase.pfnShow)();
        EXPECT_EQ(m_kServices.m_kLoaded, kCase.pcFile) << kCase.pcName;
        EXPECT_EQ(m_kServices.m_kScriptName, kCase.pcScript) << kCase.pcName;
        EXPECT_EQ(m_pkSystem->GetName(), kCase.pcTitle) << kCase.pcName;
        EXPECT_EQ(m_kServices.m_kImage, kCase.pcImage) << kCase.pcName;
        EXPECT_TRUE(m_pkSystem->IsShown()) << kCase.pcName;
        EXPECT_FALSE(m_pkSystem->IsTalking()) << kCase.pcName; // no talk NPC
        EXPECT_TRUE(m_kServices.m_bTalkMode) << kCase.pcName;
        EXPECT_EQ(m_kServices.m_kSounds, std::vector<std::string>{"portraitopen"}) << kCase.pcName;
        // With a ship the script's own first page and buttons appear, and the error checks below
        // are skipped.
        if (!kCase.pcNoShip)
        {
            EXPECT_EQ(m_pkSystem->GetStage(), 0) << kCase.pcName;
            EXPECT_EQ(m_pkSystem->GetText(), "hello") << kCase.pcName;
            EXPECT_EQ(m_kServices.m_akCaptions[1], "[SHOP]") << kCase.pcName;
            continue;
        }
        EXPECT_EQ(m_pkSystem->GetText(), kCase.pcNoShip) << kCase.pcName;
        // The error page replaces the script's menus: button 0 held QUEST on stage 0 and now ends
        // the talk, and buttons 1 to 5 are hidden.
        EXPECT_EQ(m_kServices.m_akCaptions[0], "[TALKEND]") << kCase.pcName;
        ASSERT_EQ(m_kServices.m_akLinks[0].size(), 1u) << kCase.pcName;
        EXPECT_EQ(m_kServices.m_akLinks[0][0].m_iCommand, 17) << kCase.pcName; // "CID_PORTRAIT_EXIT"
        EXPECT_FALSE(m_kServices.m_akLinks[0][0].m_bHasArgument) << kCase.pcName;
        for (int i = 1; i < 6; ++i)
            EXPECT_FALSE(m_kServices.m_abButtons[i]) << kCase.pcName << " button " << i;
    }
}

// A port script that cannot be read leaves the open NPC dialog as it was; in pack mode a first page of "..." stops
// the dialog before it shows.
TEST_F(PortraitSystemTest, APortDialogWithoutItsScriptChangesNothing)
{
    m_pkSystem->Open(m_kNpc);
    m_pkSystem->ChangeStage(1);
    // The fake now fails before it parses, so the port dialog gets no script to show.
    m_kServices.m_bLoadFails = true;
    m_pkSystem->ShowPortCrewPortrait();
    EXPECT_TRUE(m_pkSystem->IsTalking());
    EXPECT_EQ(m_pkSystem->GetStage(), 1);
    EXPECT_EQ(m_pkSystem->GetText(), "shop");
    EXPECT_EQ(m_pkSystem->GetName(), "Mira");
    EXPECT_TRUE(m_pkSystem->ChangeStage(0)); // the NPC's script is still there

    m_pkSystem->Close();
    m_kServices.m_bLoadFails = false;
    m_kServices.m_bPack = true;
    m_kServices.m_kPages = {"...", "shop", "quest talk"};
    m_pkSystem->ShowPortRepairPortrait();
    EXPECT_FALSE(m_pkSystem->IsShown());
    // The title is not taken over either, so the refusal comes before the dialog's name changes.
    EXPECT_NE(m_pkSystem->GetName(), "[SHIP_PORTRAIT_TITLE]");
    // Over an NPC's dialog the "..." page leaves that dialog as it was too.
    m_kServices.m_bPack = false;
    // Pack mode is off for this opening because the NPC's first page is "..." as well; it is
    // switched on again just for the port dialog.
    m_pkSystem->Open(m_kNpc);
    m_kServices.m_bPack = true;
    m_pkSystem->ShowPortRepairPortrait();
    EXPECT_TRUE(m_pkSystem->IsTalking());
    EXPECT_EQ(m_pkSystem->GetName(), "Mira");
}

// A port dialog that opens over an NPC's ends the talk: the NPC's distance watch and quest lists are no more.
TEST_F(PortraitSystemTest, APortDialogOverAnNpcsEndsTheTalk)
{
    m_pkSystem->Open(m_kNpc);
    ASSERT_TRUE(m_pkSystem->IsTalking());
    m_pkSystem->ShowPortCrewPortrait();
    EXPECT_TRUE(m_pkSystem->IsShown());
    // The form stays visible while the talk is over: IsShown tells of the form, IsTalking of an
    // NPC behind it.
    EXPECT_FALSE(m_pkSystem->IsTalking());
    EXPECT_NE(m_pkSystem->GetName(), "Mira");
}

// The game UI's set-up: the dialog spans the screen less 100 pixels and an open dialog closes.
TEST_F(PortraitSystemTest, TheSetUpSizesTheDialogAndClosesIt)
{
    m_pkSystem->Open(m_kNpc);
    m_pkSystem->BindUI();
    // The fake's screen is 1024 wide, and 1024 - 100 = 924.
    EXPECT_EQ(m_kServices.m_kWidths["UID_PORTRAIT_FORM"], 924);
    EXPECT_FALSE(m_pkSystem->IsShown());
    EXPECT_FALSE(m_pkSystem->IsTalking());
}
