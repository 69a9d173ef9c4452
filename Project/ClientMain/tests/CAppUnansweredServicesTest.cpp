// What the running client leaves unanswered: the one list of services whose systems are not built, what asking
// one of them writes to the log, the client's answers to the network handlers, and the start-up check of the
// installed services.
#include "CAppUnansweredServices.h"
#include "AppLog.h"
#include "CAppClientDownLinks.h"
#include "CAppClientFreeMarketLinks.h"
#include "CAppClientFriendLinks.h"
#include "CAppClientItemNetLinks.h"
#include "CAppClientItemUseLinks.h"
#include "CAppClientMailLinks.h"
#include "CAppClientMain.h"
#include "CAppClientNetGameLinks.h"
#include "CAppClientObjectLinks.h"
#include "CAppClientOceanTutorialLinks.h"
#include "CAppClientPartyLinks.h"
#include "CAppClientPartyNetLinks.h"
#include "CAppClientQuestNetLinks.h"
#include "CAppClientShipGameLinks.h"
#include "CAppClientShipLinks.h"
#include "CAppClientSkillLinks.h"
#include "CAppClientTradeLinks.h"
#include "CAppNetGameServices.h"
#include "CAppObjectHudServices.h"
#include "CAppObjectLootServices.h"
#include "CAppObjectNpcServices.h"
#include "CAppObjectOptionServices.h"
#include "CAppObjectServices.h"
#include "CAppOceanSystem.h"
#include "CAppOceanTutorialSystem.h"
#include "CAppSceneHooksStub.h"
#include "CAppShipGameServices.h"
#include "CAppShipServices.h"
#include "CAppSkillServices.h"
#include "CAppTutorialSystem.h"
#include "NiVector3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Returns the whole log as text. FlushLog comes first so that lines still held back reach the
// file, and binary mode keeps the "\r\n" line ends that the tests search for. If the file can't be
// opened the result is an empty string, and a search for a line then fails in the test that asked.
std::string ReadDebugLog()
{
    // The debug log is under the current folder.
    FlushLog();
    std::ifstream kFile("Logs/Log.txt", std::ios::binary);
    std::stringstream kText;
    kText << kFile.rdbuf();
    return kText.str();
}

// Counts the places where kPart starts, overlapping ones included, since the search goes on one
// character after each hit: "aa" is found twice in "aaa". An empty kPart would count every
// position and the end, so callers pass real text.
std::size_t CountOf(const std::string& kText, const std::string& kPart)
{
    std::size_t stCount = 0;
    for (std::size_t stAt = kText.find(kPart); stAt != std::string::npos; stAt = kText.find(kPart, stAt + 1))
        ++stCount;
    return stCount;
}

// Holds the list to an exact set of names in an exact order. Adding, removing or moving an entry
// in the table means changing kExpected in the same way.
TEST(CAppUnansweredServicesTest, TheListNamesEveryServiceTheClientLeavesUnanswered)
{
    // Today's list; an entry goes when the issue named with it builds its system and the link answers it.
    const std::vector<std::string> kExpected = {
        "CAppGuildWarWorld::EnterBattleField: CAppSkillWindow::ClearQuickView",
        "CAppObjectLootServices::RemoveLootOwnershipEffect",
        "CAppObjectInputServices::SendQueuedMoveRequest",
        "CAppShipGameServices::RefreshMainHud, OnCrewEmployed, OnCrewDismissed",
        "CAppOptionsTarget::GetWaterBaseLevel, SetWaterLevel",
        "CAppSkillAvatarServices::StartAvatarSkill, SetAvatarSkillPosition",
        "CAppSkillPetServices::GetPetSlotRule",
        "CAppItemNetWorldServices::SetObjectLevel, SetPetActorValue, SetActorEquipValue, SetActorClassValues, "
        "SetShipNameValue, SetGroundObjectValue",
        "CAppItemNetWorldServices::RecordActorPart, SetLinkAppearance, RefreshEquipAppearance",
        "CAppItemNetBuffServices::FindBuffRow",
        "CAppItemNetBuffServices::UpdateBuffTime",
        "CAppItemNetPetServices::OpenPetSkillSlots",
        "CAppInventoryEquipmentServices::ForgetDockItem",
        "CAppItemUseWorldServices::RaisePositionFlag",
        "CAppItemUseLearnServices::CanResetClass",
        "CAppSceneHooks::IsGrassOptionOn",
    };
    uint32_t uiCount = 0;
    const CAppUnansweredService* pkServices = GetUnansweredServices(uiCount);
    std::vector<std::string> kNames;
    std::printf("%u services unanswered:\n", uiCount);
    for (uint32_t i = 0; i < uiCount; ++i)
    {
        std::printf("  %s: %s (comes with: %s)\n", pkServices[i].pcService, pkServices[i].pcWhat,
                    pkServices[i].pcFilledBy);
        EXPECT_GT(std::string(pkServices[i].pcWhat).size(), 0u) << pkServices[i].pcService;
        EXPECT_GT(std::string(pkServices[i].pcFilledBy).size(), 0u) << pkServices[i].pcService;
        // Compares addresses, not texts: the entry at index i must be the very one that the
        // enumerator with value i looks up. The order of CAppUnanswered and the order of the table
        // therefore have to change together, or a service would be logged under another one's
        // name.
        EXPECT_EQ(&pkServices[i], &GetUnansweredService(CAppUnanswered(i)));
        kNames.emplace_back(pkServices[i].pcService);
    }
    // Compared as a whole after the loop, so a missing, extra or misplaced name fails here even
    // when each entry is well formed.
    EXPECT_EQ(kNames, kExpected);

    // The start-up writes the same list to the log.
    LogUnansweredServices();
    // Read only after LogUnansweredServices has run, as the text is a copy that later lines don't
    // reach.
    const std::string kLog = ReadDebugLog();
    EXPECT_NE(kLog.find("unanswered services: " + std::to_string(uiCount) + "\r\n"), std::string::npos);
    // The two leading spaces mark a line of the start-up list. The line written when a service is
    // asked reads "service " and the name, with one space, so it can't satisfy this search.
    for (const std::string& kName : kExpected)
        EXPECT_NE(kLog.find("  " + kName + " is not built yet: "), std::string::npos) << kName;
}

// Uses a links object directly, without installing it, so the answers come from the client's class
// alone and no global service slot changes.
TEST(CAppUnansweredServicesTest, TheClientAnswersTheHandlersFromTheSystemsThatExist)
{
    CAppClientNetGameLinks kLinks;
    // Without a map table, a skill window or an avatar: the current map is unknown, the skill too.
    EXPECT_FALSE(kLinks.IsCurrentMapKnown());
    // -1 is the answer for a skill that can't be judged, here because no skill window exists.
    EXPECT_EQ(kLinks.SkillUsability(3), -1);
    EXPECT_EQ(kLinks.GetAvatarName(), nullptr);
    kLinks.HideLandMark(); // no landmark manager: nothing to hide

    // The tutorial hears the battle events of the act requests.
    CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstance();
    // The events are counted from here, so any that the tutorial already holds do not disturb the
    // check.
    const std::size_t stBefore = pkTutorial->GetBattleEvents().size();
    kLinks.TutorialEvent(5);
    kLinks.TutorialEvent(7);
    ASSERT_EQ(pkTutorial->GetBattleEvents().size(), stBefore + 2);
    // Both the values and their order count: the first call's 5 sits at the old end of the list
    // and the 7 directly after it.
    EXPECT_EQ(pkTutorial->GetBattleEvents()[stBefore], 5);
    EXPECT_EQ(pkTutorial->GetBattleEvents()[stBefore + 1], 7);
    CAppTutorialSystem::DestroyInstance();
}

// Adds nothing to the stub; the tests only need an object whose address they can hand to SetHooks.
class TestSceneHooks : public CAppSceneHooksStub
{
};

// The links of the party, trade, quest, friend, mail and free market families, installed for the scope.
struct FamilyLinksInstalled
{
    // A guard object for the six families: a test that wants only other faults to show declares
    // one at its top, and a test about the families themselves opens a block around it.
    FamilyLinksInstalled()
    {
        CAppClientPartyNetLinks::Install();
        CAppClientTradeLinks::Install();
        CAppClientQuestNetLinks::Install();
        CAppClientFriendLinks::Install();
        CAppClientMailLinks::Install();
        CAppClientFreeMarketLinks::Install();
    }
    // Runs when the scope is left, also when a failed ASSERT returns early from the test, so the
    // families do not stay installed for the next one.
    ~FamilyLinksInstalled()
    {
        CAppClientPartyNetLinks::Uninstall();
        CAppClientTradeLinks::Uninstall();
        CAppClientQuestNetLinks::Uninstall();
        CAppClientFriendLinks::Uninstall();
        CAppClientMailLinks::Uninstall();
        CAppClientFreeMarketLinks::Uninstall();
    }
};

// Walks the check through three states: services absent, hooks asked for too early, and all in
// order. Each state is reached by changing only what it is about, so the size of the fault list
// tells whether anything else was reported.
TEST(CAppUnansweredServicesTest, TheStartUpCheckFindsServicesMissingOrAskedForTooEarly)
{
    FamilyLinksInstalled kFamilies;
    CAppClientNetGameLinks kLinks;
    TestSceneHooks kHooks;
    // Both slots and the call counter are global, so they are put into a known state first instead
    // of relying on what an earlier test left.
    CAppNetGameServices::Set(nullptr);
    CAppSceneHooks::SetHooks(nullptr);
    CAppSceneHooks::ResetUnhookedCalls();
    CAppClientShipLinks::Install();
    CAppClientPartyLinks::Install();
    CAppClientObjectLinks::Install();
    CAppClientShipGameLinks::Install();
    CAppClientSkillLinks::Install();
    CAppClientItemNetLinks::Install();
    CAppClientItemUseLinks::Install();
    CAppClientDownLinks::Install();
    // Everything else is installed by now, so the two faults are the network handlers' services
    // and the scene hooks, both null.
    EXPECT_EQ(CAppClientMain::CheckClientServices().size(), 2u);
    // The game libraries' own services, each named when it is missing.
    CAppClientSkillLinks::Uninstall();
    CAppClientItemNetLinks::Uninstall();
    CAppClientItemUseLinks::Uninstall();
    CAppClientDownLinks::Uninstall();
    const std::vector<std::string> kLibraries = CAppClientMain::CheckClientServices();
    // The two faults from before plus five: the skill, item family, inventory, item use and
    // download services. Four uninstalled links give five faults because the inventory's services
    // are named on their own.
    ASSERT_EQ(kLibraries.size(), 7u);
    // The index is part of the check: the two older faults keep the places 0 and 1, and the
    // libraries follow in a fixed order. A fault added ahead of them would shift all five.
    EXPECT_EQ(kLibraries[2], "the skill services (CAppSkillAvatarServices, CAppSkillRequestServices, "
                             "CAppSkillNetServices, CAppSkillEquipmentServices, CAppSkillQuickSlotServices, "
                             "CAppSkillWorldServices, CAppSkillCharacterServices, CAppSkillShipServices, "
                             "CAppSkillCursorServices, CAppSkillPetServices, CAppSkillPetViewServices) are not "
                             "installed");
    EXPECT_EQ(kLibraries[3], "the item families' services (CAppItemNetMessageServices, CAppItemNetBuffServices, "
                             "CAppItemNetWorldServices, CAppItemNetCharacterServices, CAppItemNetShipServices, "
                             "CAppItemNetSkillWindowServices, CAppItemNetPetServices, CAppItemNetPanelServices, "
                             "CAppItemNetInventoryServices, CAppItemNetWindowServices) are not installed");
    EXPECT_EQ(kLibraries[4], "the inventory's services (CAppInventoryNetServices, CAppInventoryMessageServices, "
                             "CAppInventoryDialogServices, CAppInventoryWindowServices, "
                             "CAppInventoryCharacterServices, CAppInventoryFishingServices, "
                             "CAppInventoryWorldServices, CAppInventoryExpiryServices, "
                             "CAppInventoryQuickSlotServices, CAppInventoryEquipmentServices, "
                             "CAppInventoryBankServices, CAppInventoryTradeServices) are not installed");
    EXPECT_EQ(kLibraries[5], "the item use's services (CAppItemUseMessageServices, CAppItemUseBoxServices, "
                             "CAppItemUseSpeakerServices, CAppItemUseWorldServices, CAppItemUseStatusServices, "
                             "CAppItemUseLearnServices, CAppItemUsePetServices, CAppItemUseWindowServices, "
                             "CAppItemUseRequestServices, CAppItemUseSocialServices) "
                             "are not installed");
    EXPECT_EQ(kLibraries[6], "the download's services (CAppDownGameServices) are not installed");
    // Put back so that the next check can report nothing but the early call.
    CAppClientSkillLinks::Install();
    CAppClientItemNetLinks::Install();
    CAppClientItemUseLinks::Install();
    CAppClientDownLinks::Install();

    // A scene that asks for its hooks before they are installed is found.
    CAppSceneHooks::Get();
    CAppNetGameServices::Set(&kLinks);
    CAppSceneHooks::SetHooks(&kHooks);
    // The hooks are installed by now, yet the fault remains: the check goes by the counter, which
    // installing does not reset. One early call gives the "1 times" in the text.
    const std::vector<std::string> kFaults = CAppClientMain::CheckClientServices();
    ASSERT_EQ(kFaults.size(), 1u);
    EXPECT_EQ(kFaults[0], "the scene asked for its hooks 1 times before they were installed");
    // The check also writes each fault it returns to the log, so the same text is looked for
    // behind the "start-up check: " prefix.
    EXPECT_NE(ReadDebugLog().find("start-up check: " + kFaults[0] + "\r\n"), std::string::npos);

    // Installed in order: sound.
    CAppSceneHooks::ResetUnhookedCalls();
    // The same call as before, now with the hooks in place: it leaves the counter at zero and the
    // list stays empty.
    CAppSceneHooks::Get();
    EXPECT_TRUE(CAppClientMain::CheckClientServices().empty());
    EXPECT_EQ(CAppNetGameServices::Get(), &kLinks);

    // kLinks and kHooks are locals of this test, so the global slots must drop their addresses
    // before it ends.
    CAppNetGameServices::Set(nullptr);
    CAppSceneHooks::SetHooks(nullptr);
    CAppSceneHooks::ResetUnhookedCalls();
    CAppClientShipLinks::Uninstall();
    CAppClientPartyLinks::Uninstall();
    CAppClientObjectLinks::Uninstall();
    CAppClientShipGameLinks::Uninstall();
    CAppClientSkillLinks::Uninstall();
    CAppClientItemNetLinks::Uninstall();
    CAppClientItemUseLinks::Uninstall();
    CAppClientDownLinks::Uninstall();
}

// Everything but the ship and party services is put in place and stays there, so each fault
// counted below belongs to one of those two.
TEST(CAppUnansweredServicesTest, TheStartUpCheckNamesEveryShipTopicAndThePartyLeftEmpty)
{
    FamilyLinksInstalled kFamilies;
    CAppClientNetGameLinks kLinks;
    TestSceneHooks kHooks;
    CAppNetGameServices::Set(&kLinks);
    CAppSceneHooks::SetHooks(&kHooks);
    CAppSceneHooks::ResetUnhookedCalls();
    CAppClientSkillLinks::Install();
    CAppClientItemNetLinks::Install();
    CAppClientItemUseLinks::Install();
    CAppClientDownLinks::Install();

    // One topic left empty is named; the others stay the client's.
    CAppClientObjectLinks::Install();
    CAppClientShipGameLinks::Install();
    CAppClientPartyLinks::Install();
    CAppClientShipLinks::Install();
    // A copy of the installed set: clearing one pointer in it changes nothing until
    // SetShipServices hands the whole set back. The other topics keep the client's answers that
    // way.
    CAppShipServices kServices = GetInstalledShipServices();
    kServices.m_pkArms = nullptr;
    SetShipServices(kServices);
    const std::vector<std::string> kFaults = CAppClientMain::CheckClientServices();
    ASSERT_EQ(kFaults.size(), 1u);
    // Only the empty topic stands between the brackets, so the message tells which pointer is
    // missing and not merely that the ships' set is incomplete.
    EXPECT_EQ(kFaults[0], "the ships' services (CAppShipArmsServices) are not installed");

    // Nothing installed: all seven.
    CAppClientShipLinks::Uninstall();
    // Seven faults, one for each ship topic, where the single empty topic above gave one.
    EXPECT_EQ(CAppClientMain::CheckClientServices().size(), 7u);
    CAppClientShipLinks::Install();
    // A fresh Install fills the arms topic again, so the altered set does not outlive the
    // Uninstall.
    EXPECT_TRUE(CAppClientMain::CheckClientServices().empty());

    CAppClientShipLinks::Uninstall();
    // The party's services likewise.
    CAppClientPartyLinks::Uninstall();
    const std::vector<std::string> kParty = CAppClientMain::CheckClientServices();
    // The seven ship topics, uninstalled again just above, plus the party.
    ASSERT_EQ(kParty.size(), 8u);
    // The party comes ahead of the ships in the check's order, so its fault is the first although
    // it was taken away last.
    EXPECT_EQ(kParty[0], "the party services (CAppPartyServices) are not installed");
    CAppClientObjectLinks::Uninstall();
    CAppClientShipGameLinks::Uninstall();
    CAppNetGameServices::Set(nullptr);
    CAppSceneHooks::SetHooks(nullptr);
    CAppClientSkillLinks::Uninstall();
    CAppClientItemNetLinks::Uninstall();
    CAppClientItemUseLinks::Uninstall();
    CAppClientDownLinks::Uninstall();
}

// Takes the expected names from GetMissingObjectServices instead of a written list, so a new
// object topic needs no change here. The price is that a list that is too short would agree with
// itself; the lower bound and the one topic searched by name guard against that.
TEST(CAppUnansweredServicesTest, TheStartUpCheckNamesEveryObjectTopicLeftEmpty)
{
    FamilyLinksInstalled kFamilies;
    CAppClientNetGameLinks kLinks;
    TestSceneHooks kHooks;
    CAppNetGameServices::Set(&kLinks);
    CAppSceneHooks::SetHooks(&kHooks);
    CAppSceneHooks::ResetUnhookedCalls();
    CAppClientSkillLinks::Install();
    CAppClientItemNetLinks::Install();
    CAppClientItemUseLinks::Install();
    CAppClientDownLinks::Install();
    CAppClientPartyLinks::Install();
    CAppClientShipLinks::Install();

    // The object links answer every topic; without them each topic is named once.
    CAppClientObjectLinks::Install();
    CAppClientShipGameLinks::Install();
    // Both views must agree while the links are in: the list of topics and the start-up check
    // built on top of it.
    EXPECT_TRUE(GetMissingObjectServices().empty());
    EXPECT_TRUE(CAppClientMain::CheckClientServices().empty());
    CAppClientObjectLinks::Uninstall();
    const std::vector<std::string> kTopics = GetMissingObjectServices();
    // A floor, not an exact count, so that topics can be added.
    EXPECT_GE(kTopics.size(), 8u);
    const std::vector<std::string> kFaults = CAppClientMain::CheckClientServices();
    // Equal sizes mean that each missing topic gives one fault and that nothing else is reported,
    // since all other services are still installed.
    ASSERT_EQ(kFaults.size(), kTopics.size());
    // The check keeps the order of GetMissingObjectServices, so the two lists can be compared
    // index by index.
    for (std::size_t i = 0; i < kTopics.size(); ++i)
        EXPECT_EQ(kFaults[i], "the world objects' services (" + kTopics[i] + ") are not installed");
    EXPECT_NE(std::find(kTopics.begin(), kTopics.end(), "CAppObjectTargetServices"), kTopics.end());

    // The ship family's services likewise.
    CAppClientObjectLinks::Install();
    // The object links are back, so taking out the ship family's link alone must give a single
    // fault.
    CAppClientShipGameLinks::Uninstall();
    const std::vector<std::string> kShipGame = CAppClientMain::CheckClientServices();
    ASSERT_EQ(kShipGame.size(), 1u);
    EXPECT_EQ(kShipGame[0], "the ship family's services (CAppShipGameServices) are not installed");
    CAppClientObjectLinks::Uninstall();

    CAppClientShipLinks::Uninstall();
    CAppClientPartyLinks::Uninstall();
    CAppNetGameServices::Set(nullptr);
    CAppSceneHooks::SetHooks(nullptr);
    CAppClientSkillLinks::Uninstall();
    CAppClientItemNetLinks::Uninstall();
    CAppClientItemUseLinks::Uninstall();
    CAppClientDownLinks::Uninstall();
}

// Each of the six families' services left empty is named at start-up.
TEST(CAppUnansweredServicesTest, TheStartUpCheckNamesEveryFamilyServiceLeftEmpty)
{
    // The family links are left out here, unlike in the tests before, because they are the
    // subject; all the others are installed so that they add no fault.
    CAppClientNetGameLinks kLinks;
    TestSceneHooks kHooks;
    CAppNetGameServices::Set(&kLinks);
    CAppSceneHooks::SetHooks(&kHooks);
    CAppSceneHooks::ResetUnhookedCalls();
    CAppClientSkillLinks::Install();
    CAppClientItemNetLinks::Install();
    CAppClientItemUseLinks::Install();
    CAppClientDownLinks::Install();
    CAppClientPartyLinks::Install();
    CAppClientShipLinks::Install();
    CAppClientObjectLinks::Install();
    CAppClientShipGameLinks::Install();
    {
        // Lives for this block only. With it the check is empty, which shows that the faults found
        // after the block come from its destructor and from nothing else.
        FamilyLinksInstalled kFamilies;
        EXPECT_TRUE(CAppClientMain::CheckClientServices().empty());
    }
    // Without the family links each of the six is named, in the families' order.
    const std::vector<std::string> kFaults = CAppClientMain::CheckClientServices();
    const std::vector<std::string> kExpected = {
        "the party family's services (CAppPartyNetServices) are not installed",
        "the trade family's services (CAppTradeNetServices) are not installed",
        "the quest family's services (CAppQuestNetServices) are not installed",
        "the friend family's services (CAppFriendNetServices) are not installed",
        "the mail family's services (CAppMailNetServices) are not installed",
        "the free market family's services (CAppFreeMarketNetServices) are not installed"};
    // Compares the whole list, so the count, the order and the wording of the six are checked at
    // once.
    EXPECT_EQ(kFaults, kExpected);
    // One left out is named alone.
    {
        FamilyLinksInstalled kFamilies;
        // Taken out from under the guard, whose destructor will call the same Uninstall again at
        // the end of the block; it therefore has to bear being called twice.
        CAppClientMailLinks::Uninstall();
        const std::vector<std::string> kMail = CAppClientMain::CheckClientServices();
        ASSERT_EQ(kMail.size(), 1u);
        // Index 4 is the mail family's line in kExpected: the text is the same whether one family
        // is missing or all six.
        EXPECT_EQ(kMail[0], kExpected[4]);
    }
    CAppClientDownLinks::Uninstall();
    CAppClientObjectLinks::Uninstall();
    CAppClientShipGameLinks::Uninstall();
    CAppClientShipLinks::Uninstall();
    CAppClientPartyLinks::Uninstall();
    CAppNetGameServices::Set(nullptr);
    CAppSceneHooks::SetHooks(nullptr);
    CAppClientSkillLinks::Uninstall();
    CAppClientItemNetLinks::Uninstall();
    CAppClientItemUseLinks::Uninstall();
}

// Each object topic's stand-ins count their calls and write their line once, with the answers the objects had before.
TEST(CAppUnansweredServicesTest, TheObjectLinksSayOnceWhatTheyCannotAnswer)
{
    CAppClientObjectLinks::Install();
    CAppClientShipGameLinks::Install();
    const struct
    {
        CAppUnanswered m_eService;
        void (*m_pfnAsk)();
    } akCases[] = {
        {CAppUnanswered::eLootOwnershipEffect,
         [] { CAppObjectLootServices::Get().RemoveLootOwnershipEffect(nullptr); }},
        {CAppUnanswered::eHudAndCrewViews, [] { CAppShipGameServices::Get()->OnCrewEmployed(); }},
    };
    for (const auto& kCase : akCases)
    {
        // The counter runs for the whole process, so the test looks at the difference and not at
        // the value.
        const uint32_t uiBefore = GetNotBuiltCallCount(kCase.m_eService);
        // Asked twice on purpose: the counter must rise by two while the log gains no second line.
        kCase.m_pfnAsk();
        kCase.m_pfnAsk();
        EXPECT_EQ(GetNotBuiltCallCount(kCase.m_eService), uiBefore + 2);
        const std::string kName = GetUnansweredService(kCase.m_eService).pcService;
        // Counts over the whole log file, not only what this test wrote. The "service " prefix
        // keeps out the lines of the start-up list, which name the same services after two spaces.
        EXPECT_EQ(CountOf(ReadDebugLog(), "service " + kName + " is not built yet: "), 1u) << kName;
    }
    CAppClientObjectLinks::Uninstall();
    CAppClientShipGameLinks::Uninstall();
}

// Asks through the ship services' own accessors, as the ships do, so it covers both the installing
// and the answers behind it.
TEST(CAppUnansweredServicesTest, TheShipLinksAnswerFromTheSystemsTheClientHas)
{
    CAppClientShipLinks::Install();
    // Without the data tables no ship skill is found.
    CAppShipSkill kSkill;
    // kSkill would receive the row; as the call returns false the test does not read it.
    EXPECT_FALSE(GetShipWorld().GetShipSkill(4, 2, kSkill));
    EXPECT_FALSE(GetShipHud().IsPortraitOpen());

    // What the client has a system for is answered by it: the tutorial hears the ships' battle events.
    CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstance();
    // Measured first, so that only the event sent by the next line is counted.
    const std::size_t stBefore = pkTutorial->GetBattleEvents().size();
    GetShipTutorial().OnTutorialBattleEvent(4);
    ASSERT_EQ(pkTutorial->GetBattleEvents().size(), stBefore + 1);
    EXPECT_EQ(pkTutorial->GetBattleEvents().back(), 4);
    CAppTutorialSystem::DestroyInstance();
    // A barrage in the sea tutorial is the tutorial's own volley of that side, which waits for the battle mode's
    // cooldown: without a tutorial, or without a battle mode (no ocean system), nothing fires and nothing breaks
    // (the fire itself: CAppClientOceanTutorialLinksTest).
    CAppClientOceanTutorialLinks::Install();
    // The first call finds no sea tutorial. GetInstance then creates one, and the repeated call
    // reaches it without a battle mode, so the two calls end at different conditions.
    GetShipTutorial().RunTutorialBarrage(3);
    CAppOceanTutorialSystem::GetInstance();
    GetShipTutorial().RunTutorialBarrage(3);
    GetShipTutorial().FireTutorialShot(2, NiVector3(0.0f, 500.0f, 0.0f));
    // GetInstancePointer reports the ocean system without making one, so the null shows that none
    // of the calls above created it on the way.
    EXPECT_EQ(CAppOceanSystem::GetInstancePointer(), nullptr);
    // The tutorial goes before the links are taken out, in the reverse of the order in which they
    // came.
    CAppOceanTutorialSystem::DestroyInstance();
    CAppClientOceanTutorialLinks::Uninstall();
    CAppClientShipLinks::Uninstall();
}

} // namespace
