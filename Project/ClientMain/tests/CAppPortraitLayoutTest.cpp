// The demo data's NPC quest lists: with six rows or more a list's scroll bar and its backing show, its range is the
// rows beyond the five shown, and its thumb scrolls that list; with fewer the bar stays hidden.
#include <gtest/gtest.h>

#include <string>

#include "CAppClientPortraitLinks.h"
#include "CAppCommandManager.h"
#include "CAppDataRegistry.h"
#include "CAppPortraitSystem.h"
#include "CAppUIManager.h"
#include "RegisterAllCommands.h"
#include "UICommandLink.h"
#include "UIManagersTeardown.h"
#include "UIObjectBase.h"
#include "UIScrollBar.h"

TEST(CAppPortraitLayoutTest, AQuestListOfSixRowsShowsItsScrollBarLinkedToThatList)
{
    CreateDataRegistries();
    CAppCommandManager::Create();
    RegisterAllCommands();
    CAppClientPortraitLinks::Install();
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    ASSERT_TRUE(pkUI->LoadLayout((std::string(TALUVESTA_SOURCE_ROOT) + "/data/UI/Portrait.xml").c_str(), 2));
    CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstance();
    auto* pkNewBar = NiCastTo<UIScrollBar>(pkUI->FindObject("UID_PORTRAIT_SCROLL"));
    auto* pkSecondBar = NiCastTo<UIScrollBar>(pkUI->FindObject("UID_INGPASS_SCROLL"));
    ASSERT_NE(pkNewBar, nullptr);
    ASSERT_NE(pkSecondBar, nullptr);
    for (const char* pcPart : {"UID_SCROLLBACKIMG", "UID_SCROLLBACKIMG_1"})
        ASSERT_NE(pkUI->FindObject(pcPart), nullptr) << pcPart;

    // Eleven new quests (ten kept) and five in the second list.
    for (int i = 0; i < 11; ++i)
        pkPortrait->AddNewQuestLine(false, ("quest " + std::to_string(i)).c_str(), false, 1 + i);
    for (int i = 0; i < 5; ++i)
        pkPortrait->AddCompletableLine(("report " + std::to_string(i)).c_str(), false, 1);
    pkPortrait->RefreshQuestLists();
    EXPECT_TRUE(pkNewBar->IsShow());
    EXPECT_TRUE(pkUI->FindObject("UID_SCROLLBACKIMG")->IsShow());
    EXPECT_FALSE(pkSecondBar->IsShow());
    EXPECT_FALSE(pkUI->FindObject("UID_SCROLLBACKIMG_1")->IsShow());
    EXPECT_DOUBLE_EQ(pkNewBar->GetMax(), 5.0) << "ten rows, five shown";
    EXPECT_DOUBLE_EQ(pkNewBar->GetValue(), 0.0);

    // The thumb scrolls its own list: its first link is the scroll position of that list.
    for (const auto& [pkBar, pcList] :
         {std::pair{pkNewBar, "UID_POTENTIAL_NEW_QUEST_LIST"}, std::pair{pkSecondBar, "UID_ING_PASS_QUEST_LIST"}})
    {
        const UICommandLink* pkLink = pkBar->GetThumbLink();
        ASSERT_NE(pkLink, nullptr) << pcList;
        EXPECT_EQ(pkLink->GetCommandID(), CAppCommandManager::GetInstance()->GetCommandID("CID_UISCROLLPOSITION"));
        EXPECT_STREQ(pkLink->GetParam().GetText(), pcList);
        EXPECT_NE(pkUI->FindObject(pcList), nullptr) << pcList;
    }

    CAppPortraitSystem::DestroyInstance();
    CAppClientPortraitLinks::Uninstall();
    DestroyUIManagers();
    CAppCommandManager::DestroyInstance();
    DestroyDataRegistries();
}
