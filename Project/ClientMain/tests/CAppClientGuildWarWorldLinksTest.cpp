// The guild-war world link's answers that need no running game: the families' suspension flags set and cleared
// together, the HUD's reservation button found, shown and hidden by name, the join box's command run at once, the
// territory guards' owner line (also for a guard that appears, through the NPC link), and the port-war loading
// state told from the current stage and state.
#include "CAppClientGuildWarWorldLinks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "AppItemKind.h"
#include "AppObjectDefine.h"
#include "CAppActorHeadInfo.h"
#include "CAppAreaNameMessage.h"
#include "CAppBankMsgProtocolManager.h"
#include "CAppCameraManager.h"
#include "CAppChatMsgProtocolManager.h"
#include "CAppClientItemSkillLinks.h"
#include "CAppClientObjectNpcLinks.h"
#include "CAppClientSocialCommandLinks.h"
#include "CAppCommandManager.h"
#include "CAppDataRegistry.h"
#include "CAppDelayedActionList.h"
#include "CAppDownMsgProtocolManager.h"
#include "CAppGuildWarSystem.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppLevelTrialMsgProtocolManager.h"
#include "CAppLinkObjects.h"
#include "CAppLoginSystem.h"
#include "CAppMailMsgProtocolManager.h"
#include "CAppMailNotifySystem.h"
#include "CAppMainActorHud.h"
#include "CAppNPCActor.h"
#include "CAppNotice.h"
#include "CAppPetSystem.h"
#include "CAppPortWarLoadingState.h"
#include "CAppPortWarStage.h"
#include "CAppQuestMsgProtocolManager.h"
#include "CAppQuickSlotSystem.h"
#include "CAppReservedTarget.h"
#include "CAppShipMsgProtocolManager.h"
#include "CAppStageManager.h"
#include "CAppUIManager.h"
#include "CGWFormMap.h"
#include "CGWTerritoryData.h"
#include "GuildWarTestFakes.h"
#include "ItemTableTree.h"
#include "NiCamera.h"
#include "NiNode.h"
#include "NiViewportRect.h"
#include "RegisterAllCommands.h"
#include "SocialCommandTarget.h"
#include "TestFolder.h"
#include "UIForm.h"
#include "UIIDRegistry.h"

namespace
{
// CAppGuildWarWorld::Get() hands out the link between Install and Uninstall, and null afterwards.
// A pointer taken from it must therefore not be used past Uninstall.
TEST(CAppClientGuildWarWorldLinksTest, TheSwitchSuspendsEveryFlaggedFamilyAndFindsTheReservationButton)
{
    CAppClientGuildWarWorldLinks::Install();
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    ASSERT_NE(pkWorld, nullptr);
    // One call raises the flag of seven message families. The flags are read through static calls,
    // so they outlive this test's objects and are lowered again below before the test ends.
    pkWorld->SetNetworkSuspended(true);
    EXPECT_TRUE(CAppBankMsgProtocolManager::IsSuspended());
    EXPECT_TRUE(CAppChatMsgProtocolManager::IsSuspended());
    EXPECT_TRUE(CAppDownMsgProtocolManager::IsSuspended());
    EXPECT_TRUE(CAppLevelTrialMsgProtocolManager::IsSuspended());
    EXPECT_TRUE(CAppMailMsgProtocolManager::IsSuspended());
    EXPECT_TRUE(CAppQuestMsgProtocolManager::IsSuspended());
    EXPECT_TRUE(CAppShipMsgProtocolManager::IsSuspended());
    pkWorld->SetNetworkSuspended(false);
    EXPECT_FALSE(CAppBankMsgProtocolManager::IsSuspended());
    EXPECT_FALSE(CAppShipMsgProtocolManager::IsSuspended());
    EXPECT_FALSE(CAppMailMsgProtocolManager::IsSuspended());

    // The answer has three values: -1 when no such button is found, 0 when it is there but hidden,
    // 1 when it is shown. With no HUD form added yet, it is -1.
    EXPECT_EQ(pkWorld->GetReservationButton(), -1);
    NiRefPtr<UIForm> spHud = new UIForm;
    NiRefPtr<UIForm> spButton = new UIForm;
    // The link looks the button up by this registered name. It sits as a child of an unnamed HUD
    // form, so the search has to go below the top form.
    spButton->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_INSTANCE_SERVER_RESERVATE_INFO_BT"));
    // Hidden at first, so that the answer 0 below proves a button that was found, and the later 1
    // proves that SetReservationButton changed it.
    spButton->SetShow(false);
    spHud->AddChildNode(spButton);
    ASSERT_TRUE(CAppUIManager::GetInstance()->AddForm(2, spHud));
    EXPECT_EQ(pkWorld->GetReservationButton(), 0);
    pkWorld->SetReservationButton(true);
    EXPECT_EQ(pkWorld->GetReservationButton(), 1);
    EXPECT_TRUE(spButton->IsShow());

    CAppUIManager::DestroyInstance();
    UIIDRegistry::DestroyInstance();
    CAppClientGuildWarWorldLinks::Uninstall();
    EXPECT_EQ(CAppGuildWarWorld::Get(), nullptr);
}

TEST(CAppClientGuildWarWorldLinksTest, TheReservationInfoCommandShowsTheBoxOfTheWarPhase)
{
    CAppCommandManager::Create();
    RegisterAllCommands();
    CAppClientSocialCommandLinks kSocial;
    // The target is given the address of an object on this test's stack. It is set back to null at
    // the end, before kSocial goes out of scope.
    SocialCommandTarget::Set(&kSocial);
    CAppClientGuildWarWorldLinks::Install();
    CAppGuildWarSystem* pkWar = CAppGuildWarSystem::GetInstance();
    pkWar->SetForms(CGWFormMap::Create());
    // The reference points into the territory data's single instance. Writing through it changes
    // what the command sees, and it is dead once CGWTerritoryData::DestroyInstance has run.
    CGWReservation& kReservation = CGWTerritoryData::Create()->GetReservation();

    // Called in (phase 1): the join box replaces the reservation box.
    pkWar->ShowForm(CAppGuildWarForms::eReservateBox, true);
    kReservation.m_uiState = 1;
    kReservation.m_uiTerritory = 2;
    // The boxes are checked right after this call, with no tick between, so the command has to run
    // inside the call and not wait in a queue.
    CAppGuildWarWorld::Get()->RunReservationInfoCommand();
    EXPECT_TRUE(pkWar->IsFormShown(CAppGuildWarForms::eJoinBox));
    EXPECT_FALSE(pkWar->IsFormShown(CAppGuildWarForms::eReservateBox));

    // Reserved and waiting (phase 0): the reservation box.
    pkWar->ShowForm(CAppGuildWarForms::eJoinBox, false);
    // The territory stays 2 from the first half. Only the phase goes from 1 to 0, so the phase
    // alone decides which box opens.
    kReservation.m_uiState = 0;
    CAppGuildWarWorld::Get()->RunReservationInfoCommand();
    EXPECT_TRUE(pkWar->IsFormShown(CAppGuildWarForms::eReservateBox));
    EXPECT_FALSE(pkWar->IsFormShown(CAppGuildWarForms::eJoinBox));

    CAppClientGuildWarWorldLinks::Uninstall();
    SocialCommandTarget::Set(nullptr);
    CAppGuildWarSystem::DestroyInstance();
    CGWTerritoryData::DestroyInstance();
    CAppCommandManager::DestroyInstance();
}

TEST(CAppClientGuildWarWorldLinksTest, AGuardThatAppearsShowsItsTownsOwnerOthersKeepTheirOwnLine)
{
    // A fake world stands in for the installed link here, so the test can choose the town's
    // territory. CAppGuildWarWorld keeps only its address, hence the Set(nullptr) before kWorld
    // leaves scope.
    GuildWarFakeWorld kWorld;
    kWorld.m_uiTownTerritory = 1;
    CAppGuildWarWorld::Set(&kWorld);
    CAppGuildWarSystem::GetInstance();
    // Record 1 matches the territory the fake world reports, so a guard standing in that town
    // should take its guild line from this record.
    CGWOwnerRecord* pkOwner = CGWTerritoryData::Create()->GetOwner(1);
    ASSERT_NE(pkOwner, nullptr);
    pkOwner->m_kGuildName = "Owners";
    pkOwner->m_uiEmblem = 0x00050003u;
    CAppNPCActor kGuard(51, obj_tbl_guard);
    CAppNPCActor kMerchant(52, obj_tbl_merchant);
    kGuard.SetRecordKind(34);
    kMerchant.SetRecordKind(33);
    // The guild line lives in the head info, so it has to be created before the link can write an
    // owner into it.
    kGuard.CreateHeadInfo();
    kMerchant.CreateHeadInfo();
    CAppClientObjectNpcLinks kNpcLinks;

    kNpcLinks.SetupGuildWarNpc(&kGuard);
    kNpcLinks.SetupGuildWarNpc(&kMerchant);
    // A null actor is accepted and changes nothing, so callers need no check of their own.
    kNpcLinks.SetupGuildWarNpc(nullptr);
    EXPECT_EQ(kGuard.GetHeadInfo()->GetGuildName(), "Owners");
    EXPECT_EQ(kMerchant.GetHeadInfo()->GetGuildName(), "");
    // Outside the four towns, or in a town nobody owns, a guard keeps what it shows.
    CAppNPCActor kOtherGuard(53, obj_tbl_guard);
    kOtherGuard.SetRecordKind(34);
    kOtherGuard.CreateHeadInfo();
    // The fake world's answer 4 means outside the four towns. ShowGuardOwner then returns false
    // and leaves the head info alone.
    kWorld.m_uiTownTerritory = 4;
    EXPECT_FALSE(CAppClientGuildWarWorldLinks::ShowGuardOwner(&kOtherGuard));
    kWorld.m_uiTownTerritory = 1;
    // The record still exists, emblem included. An empty guild name is what marks a town as having
    // no owner.
    pkOwner->m_kGuildName.clear();
    EXPECT_FALSE(CAppClientGuildWarWorldLinks::ShowGuardOwner(&kOtherGuard));
    EXPECT_EQ(kOtherGuard.GetHeadInfo()->GetGuildName(), "");

    CAppGuildWarWorld::Set(nullptr);
    CAppGuildWarSystem::DestroyInstance();
    CGWTerritoryData::DestroyInstance();
}

TEST(CAppClientGuildWarWorldLinksTest, ThePortWarLoadingStateIsToldFromTheCurrentStageAndState)
{
    CAppClientGuildWarWorldLinks::Install();
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    EXPECT_FALSE(pkWorld->IsPortWarLoading()); // no stage
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    // The stage manager takes over the new stage; the test does not delete it. A stage alone is
    // not enough for the loading answer, which also needs the loading state to be current.
    ASSERT_TRUE(pkStages->SetStage(new CAppPortWarStage("map_pw1")));
    EXPECT_FALSE(pkWorld->IsPortWarLoading()); // no state yet
    ASSERT_TRUE(pkStages->ChangeState(CAppPortWarLoadingState::STATE_ID));
    EXPECT_TRUE(pkWorld->IsPortWarLoading());
    EXPECT_TRUE(pkWorld->IsPortWarStage());
    CAppStageManager::DestroyInstance();
    // With the stage manager gone the question still has an answer, false, the same as before any
    // stage was set.
    EXPECT_FALSE(pkWorld->IsPortWarLoading());
    CAppClientGuildWarWorldLinks::Uninstall();
}

TEST(CAppClientGuildWarWorldLinksTest, EnteringTheBattleFieldHidesOnlyTheRankingIcon)
{
    CAppClientGuildWarWorldLinks::Install();
    NiRefPtr<UIForm> spMenu = new UIForm;
    spMenu->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_ICON_MENU"));
    NiRefPtr<UIForm> spRanking = new UIForm;
    spRanking->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_ICON_RANKING"));
    NiRefPtr<UIForm> spMail = new UIForm;
    spMail->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_ICON_MAIL"));
    spMenu->AddChildNode(spRanking);
    spMenu->AddChildNode(spMail);
    ASSERT_TRUE(CAppUIManager::GetInstance()->AddForm(2, spMenu));
    // Both icons are shown explicitly, so the ranking icon's later false is a real change and the
    // mail icon's true shows it was left alone.
    spRanking->SetShow(true);
    spMail->SetShow(true);

    // The current camera drew to a part of the screen.
    NiRefPtr<NiNode> spTarget = new NiNode;
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstance();
    pkCameras->AddTargetCamera(spTarget, true);
    NiCamera* pkCamera = pkCameras->GetCurrentNiCamera();
    ASSERT_NE(pkCamera, nullptr);
    // A viewport covering only the middle half of each axis, 0.25 to 0.75, differs from the
    // default one. The check after entering thus proves that it was reset.
    pkCamera->SetViewPort(NiViewportRect(0.25f, 0.75f, 0.75f, 0.25f));

    CAppGuildWarWorld::Get()->EnterBattleField();
    EXPECT_EQ(pkCamera->GetViewPort(), NiViewportRect());
    EXPECT_FALSE(spRanking->IsShow());
    EXPECT_TRUE(spMail->IsShow()); // the menu's other icons stay
    // Without the other systems (no avatar, scene or windows) nothing else is touched and nothing fails.
    CAppGuildWarWorld::Get()->EnterBattleField();

    CAppCameraManager::DestroyInstance();
    CAppUIManager::DestroyInstance();
    UIIDRegistry::DestroyInstance();
    CAppClientGuildWarWorldLinks::Uninstall();
}

TEST(CAppClientGuildWarWorldLinksTest, LeavingTheBattleFieldDropsTheReservedTargetAndTheWarMarks)
{
    CAppClientGuildWarWorldLinks::Install();
    CAppReservedTarget* pkReserved = CAppReservedTarget::GetInstance();
    // Flag 1 and object 77 give the leave call something to drop. The empty values it must restore
    // are 0 for the flag and -1 for the object, since 0 is not the mark for no object.
    pkReserved->SetPendingObject(1, 77);
    // Both marks are static and would carry over into later tests. LeaveBattleField clears them,
    // so the test needs no clean-up of its own for them.
    CAppMainActorHud::SetPvp(true);
    CAppMainActorHud::SetFigure(true);
    CAppGuildWarWorld::Get()->LeaveBattleField();
    EXPECT_EQ(pkReserved->GetPendingFlag(), 0);
    EXPECT_EQ(pkReserved->GetPendingObjectID(), -1);
    EXPECT_FALSE(CAppMainActorHud::IsPvp());
    EXPECT_FALSE(CAppMainActorHud::IsFigure());
    CAppReservedTarget::DestroyInstance();
    CAppClientGuildWarWorldLinks::Uninstall();
}
} // namespace

// Before the battle the bag's consumables of the blocked uses and their quick-slot links are not usable, the others
// are; the battle's start frees them again.
TEST(CAppClientGuildWarWorldLinksTest, TheWarItemsAreBlockedUntilTheBattleStarts)
{
    TestFolder kFolder;
    ItemTableTree kTables{kFolder.Path()};
    ASSERT_TRUE(kTables.IsLoaded());
    // Consumable rows 1 and 2 of use 28 (blocked) and 3 (free).
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_consume, 1, 88, 28));
    // Field 88 of a consumable's row holds its use. Only this value differs between what the test
    // expects of rows 1 and 2, so it decides which items are blocked.
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_consume, 2, 88, 3));
    CreateDataRegistries();
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstance();
    // Makes an item, enters it in the item map and then places it in the bag slot. It returns the
    // item, which the inventory then holds, or null if either creating or entering it fails.
    auto Add = [pkInven](std::uint16_t usSerial, std::int32_t iKind, std::uint16_t usIndex, std::uint16_t usSlot)
    {
        CAppItemBase* pkItem = CAppItemFactory::GetInstance()->CreateItem(usSerial, static_cast<std::uint8_t>(usSlot),
                                                                          iKind, usIndex, nullptr, 0, 1, 0);
        if (pkItem && pkInven->AddToItemMap(pkItem))
        {
            pkInven->PlaceInBag(usSlot, pkItem);
            return pkItem;
        }
        // An item refused by the map still belongs to this function and is freed here. If creation
        // itself failed, the pointer is null and the delete does nothing.
        delete pkItem;
        // The cast gives both returns the type CAppItemBase*. A bare nullptr would have another
        // type, and the lambda's return type could not be deduced.
        return static_cast<CAppItemBase*>(nullptr);
    };
    CAppItemBase* pkBlocked = Add(1, item_tbl_consume, 1, 0);
    CAppItemBase* pkFree = Add(2, item_tbl_consume, 2, 1);
    // The last bag slot is the 120th.
    CAppItemBase* pkLast = Add(3, item_tbl_consume, 1, 119);
    ASSERT_NE(pkBlocked, nullptr);
    ASSERT_NE(pkFree, nullptr);
    ASSERT_NE(pkLast, nullptr);
    const std::string kSettings = kFolder.Path("QuickSlot.ini");
    // Made with new but released through CAppQuickSlotSystem::DestroyInstance at the end, so it
    // must not be deleted here as well.
    CAppQuickSlotSystem* pkBar = new CAppQuickSlotSystem(kSettings.c_str());
    pkBar->SetSlot(0, new CAppLinkConsumItem(pkBlocked));
    pkBar->SetSlot(1, new CAppLinkConsumItem(pkFree));
    CAppClientGuildWarWorldLinks::Install();

    CAppGuildWarWorld::Get()->SetWarItemsUsable(false);
    EXPECT_FALSE(pkBlocked->IsUsable());
    // This item is of the same row as pkBlocked but lies in slot 119, so a walk over the bag that
    // stops one slot early fails here.
    EXPECT_FALSE(pkLast->IsUsable());
    EXPECT_TRUE(pkFree->IsUsable());
    // The link in the quick slot carries its own usable answer, so the switch has to reach the bar
    // as well as the bag.
    EXPECT_FALSE(pkBar->GetSlotObject(0)->IsUsable());
    EXPECT_TRUE(pkBar->GetSlotObject(1)->IsUsable());

    CAppGuildWarWorld::Get()->SetWarItemsUsable(true);
    EXPECT_TRUE(pkBlocked->IsUsable());
    EXPECT_TRUE(pkLast->IsUsable());
    EXPECT_TRUE(pkBar->GetSlotObject(0)->IsUsable());

    CAppClientGuildWarWorldLinks::Uninstall();
    // The bar's links were built from bag items, so the bar goes before the inventory that holds
    // those items.
    CAppQuickSlotSystem::DestroyInstance();
    CAppInventorySystem::DestroyInstance();
    CAppItemFactory::DestroyInstance();
    DestroyDataRegistries();
}

// The switch's preparation: the pet forgotten, the notice icons hidden on the way to the battle and shown again
// with their entries at home, the login system at state 2; home again, the dialogs of layer 2 closed, the
// inventory on its first page and the area names waiting for the new map.
TEST(CAppClientGuildWarWorldLinksTest, TheSwitchPreparesBothWaysAndHomeIsCleanedUp)
{
    CreateDataRegistries();
    CAppClientGuildWarWorldLinks::Install();
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    CAppPetSystem::GetInstance()->SetPet(9, 1, "Rex");
    CAppMailNotifySystem* pkNotices = CAppMailNotifySystem::GetInstance();
    // Two unread mails give the mail icon a reason to show. The count is not touched again, so the
    // icon can come back when the switch goes home.
    pkNotices->SetUnreadCount(2);
    pkNotices->BindUI();
    ASSERT_TRUE(pkNotices->IsIconShown(CAppNotice::eMail));
    CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstance();
    // State 19 is just a value other than 2. It is set again before the second switch, so each
    // direction must set state 2 by itself.
    pkLogin->SetState(19);

    // True is the way to the battle and false the way home. Both set the login state, but they
    // treat the notice icons in opposite ways.
    pkWorld->PrepareSwitch(true);
    EXPECT_FALSE(CAppPetSystem::HasSummonedPet());
    EXPECT_FALSE(pkNotices->IsIconShown(CAppNotice::eMail));
    EXPECT_EQ(pkLogin->GetState(), 2);
    pkLogin->SetState(19);
    pkWorld->PrepareSwitch(false);
    EXPECT_TRUE(pkNotices->IsIconShown(CAppNotice::eMail));
    EXPECT_EQ(pkLogin->GetState(), 2);

    NiRefPtr<UIForm> spDialog = new UIForm;
    spDialog->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_GW_TEST_DIALOG"));
    ASSERT_TRUE(CAppUIManager::GetInstance()->AddForm(2, spDialog));
    spDialog->SetShow(true);
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstance();
    // Page 2 and the ready flag below are set away from their expected end values, so FinishHome
    // has to change both to pass.
    pkInven->SelectPage(2);
    CAppAreaNameMessage::GetInstance()->SetReady();
    pkWorld->FinishHome();
    EXPECT_FALSE(spDialog->IsShow());
    EXPECT_EQ(pkInven->GetCurrentPage(), 0);
    EXPECT_FALSE(CAppAreaNameMessage::GetInstance()->IsReady());

    CAppClientGuildWarWorldLinks::Uninstall();
    CAppAreaNameMessage::DestroyInstance();
    CAppInventorySystem::DestroyInstance();
    CAppUIManager::DestroyInstance();
    UIIDRegistry::DestroyInstance();
    CAppLoginSystem::DestroyInstance();
    CAppMailNotifySystem::DestroyInstance();
    CAppPetSystem::DestroyInstance();
    DestroyDataRegistries();
}

namespace
{
// A score and a result message pass through the client's delayed actions (1.5 s, 3 s) and the item-skill link back
// to the guild-war system, which shows them; the player's side comes from the reservation.
TEST(CAppClientGuildWarWorldLinksTest, TheScoreAndResultComeBackThroughTheDelayedActions)
{
    CAppClientGuildWarWorldLinks::Install();
    // Both links are needed: the first queues the score and result as delayed actions, and this
    // one carries them back to the guild-war system when they fall due.
    CAppClientItemSkillLinks::Install();
    CAppDelayedActionList* pkList = CAppDelayedActionList::GetInstance();
    pkList->Init();
    CGWReservation& kReservation = CGWTerritoryData::Create()->GetReservation();
    CAppGuildWarSystem* pkWar = CAppGuildWarSystem::GetInstance();
    // The fake forms record what they are told to show. The guild-war system is given the pointer
    // and the test never deletes it, so it is read only while that system lives.
    auto* pkForms = new GuildWarFakeForms;
    pkWar->SetForms(pkForms);

    // The offence's score comes first on the wire, then the defence's, each as 32 bits.
    const std::uint32_t auiScores[2] = {3, 4};
    ASSERT_TRUE(pkWar->OnScore(reinterpret_cast<const char*>(auiScores), sizeof(auiScores)));
    // 1.4 s is short of the 1.5 s delay, so nothing has arrived. The next tick brings the total to
    // 1.6 s and the score appears.
    pkList->Tick(1.4f);
    EXPECT_EQ(pkForms->m_uiDefence, 0u);
    pkList->Tick(0.2f);
    EXPECT_EQ(pkForms->m_uiOffence, 3u);
    EXPECT_EQ(pkForms->m_uiDefence, 4u);
    EXPECT_EQ(pkWar->GetDefenceScore(), 4u);

    // The attacking side's three members, two with equal points, and the defending guild's name.
    std::vector<char> kMsg(1636, 0);
    // The message is a 4-byte head with the result in its first byte, then two side blocks of 816
    // bytes: 4 + 2 * 816 = 1636. A block holds a 40-byte guild name, 24 names of 28 bytes, 24
    // entries of 4 bytes, the member count and the guild's points.
    kMsg[0] = 1;
    // 0x334 is 820, or 4 + 816, the start of the second side's block, so the name comes out as
    // guild 1. Each letter fills the low byte of a 16-bit unit; the zeroed buffer supplies the
    // high bytes and the terminator.
    for (std::size_t i = 0; i < 7; ++i)
        kMsg[0x334 + 2 * i] = "Keepers"[i]; // UTF-16
    const char* apcNames[3] = {"Low", "High", "Even"};
    const std::uint8_t aucPoints[3] = {5, 9, 5};
    for (int i = 0; i < 3; ++i)
    {
        // For i = 1 the name goes to byte 72 and the entry to byte 720, with its points at 723.
        // Names are copied without their terminator, which the zeroed buffer already provides.
        std::memcpy(&kMsg[4 + 40 + 28 * i], apcNames[i], std::strlen(apcNames[i]));
        kMsg[4 + 40 + 24 * 28 + 4 * i] = static_cast<char>(10 + i); // land level
        kMsg[4 + 40 + 24 * 28 + 4 * i + 2] = 7;                     // class
        kMsg[4 + 40 + 24 * 28 + 4 * i + 3] = static_cast<char>(aucPoints[i]);
    }
    // The count follows the 40 + 24 * 28 + 24 * 4 = 808 bytes of name, members and entries. It is
    // what limits the 24 places to three members.
    kMsg[4 + 808] = 3;
    // The guild's own total, here the members' 5 + 9 + 5.
    kMsg[4 + 812] = 19;
    ASSERT_TRUE(pkWar->OnBattleResult(kMsg.data(), static_cast<std::uint32_t>(kMsg.size())));
    pkList->Tick(2.9f);
    EXPECT_FALSE(pkForms->m_abShown[CAppGuildWarForms::eResult]);
    // 2.9 s was short of the 3 s delay; this tick makes 3.1 s and the result is shown.
    pkList->Tick(0.2f);
    ASSERT_TRUE(pkForms->m_abShown[CAppGuildWarForms::eResult]);
    const CGWBattleResult& kShown = pkForms->m_kResult;
    EXPECT_EQ(kShown.m_uiResult, 1u);
    EXPECT_EQ(kShown.m_akGuild[1], "Keepers");
    EXPECT_EQ(kShown.m_auiGuildPoints[0], 19u);
    ASSERT_EQ(kShown.m_akMembers[0].size(), 3u);
    // Expected order: most points first, and equal points in the order of the message. High moves
    // up with 9, while Low stays ahead of Even at 5 each. The land levels 11, 10, 12 show that a
    // member's data moves along with the name.
    const struct
    {
        const char* m_pcName;
        std::uint8_t m_ucLandLevel;
        std::uint8_t m_ucPoints;
    } akRanked[3] = {{"High", 11, 9}, {"Low", 10, 5}, {"Even", 12, 5}};
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        const CGWResultMember& kMember = kShown.m_akMembers[0][i];
        EXPECT_EQ(kMember.m_kName, akRanked[i].m_pcName);
        EXPECT_EQ(kMember.m_ucLandLevel, akRanked[i].m_ucLandLevel);
        EXPECT_EQ(kMember.m_ucClass, 7u);
        EXPECT_EQ(kMember.m_ucPoints, akRanked[i].m_ucPoints);
        // Ranks run 1, 2, 3 without sharing, even for the two members with equal points.
        EXPECT_EQ(kMember.m_uiRank, i + 1);
    }
    // The second side's count was left at zero, so it has a guild name but no members.
    EXPECT_TRUE(kShown.m_akMembers[1].empty());

    // Sides 0 and 1 pass through unchanged; side 2 becomes -1, no side. The value is read from the
    // reservation on each call, so writing it is enough.
    for (const auto& kCase : {std::pair<std::uint32_t, std::int32_t>{0, 0}, {1, 1}, {2, -1}})
    {
        kReservation.m_uiSide = kCase.first;
        EXPECT_EQ(GetItemSkillServices().GetGuildWarSide(), kCase.second) << kCase.first;
    }

    // The list is shut down first, because its actions call through the links and the guild-war
    // system that are taken away next.
    pkList->Shutdown();
    CAppDelayedActionList::DestroyInstance();
    CAppClientItemSkillLinks::Uninstall();
    CAppClientGuildWarWorldLinks::Uninstall();
    CAppGuildWarSystem::DestroyInstance();
    CGWTerritoryData::DestroyInstance();
}
} // namespace
