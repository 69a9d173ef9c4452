// The fixed tables of the game's manager singletons and the UI managers. The order is fixed because many
// constructors reach for other singletons; an entry whose class this build does not have yet is an empty slot
// (null functions), so the order of the others never changes. Each slot is named by its class (or, for a few, by
// what it holds, with the class in s_akSlotClasses); a slot whose class exists is filled.
#include "CAppClientMain.h"

#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "AppIniUtil.h"
#include "AppLog.h"
#include "CAppActionRequestGate.h"
#include "CAppActorManager.h"
#include "CAppActorPool.h"
#include "CAppActorResourceData.h"
#include "CAppAreaNameMessage.h"
#include "CAppAreaNavigator.h"
#include "CAppAutoPickUp.h"
#include "CAppBalloonBoardSystem.h"
#include "CAppBankSystem.h"
#include "CAppBattleMsgBoxSystem.h"
#include "CAppBonusSkillQuizSystem.h"
#include "CAppCameraBlockFader.h"
#include "CAppCashItemExpirySystem.h"
#include "CAppCashListSystem.h"
#include "CAppCashMallSystem.h"
#include "CAppChangeJobSystem.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppChattingSystem.h"
#include "CAppClientBalloonBoardLinks.h"
#include "CAppClientBankLinks.h"
#include "CAppClientBattleLinks.h"
#include "CAppClientCashLinks.h"
#include "CAppClientChatLinks.h"
#include "CAppClientCommunityLinks.h"
#include "CAppClientDevCommandLinks.h"
#include "CAppClientDownLinks.h"
#include "CAppClientExplainLinks.h"
#include "CAppClientFreeMarketLinks.h"
#include "CAppClientFriendCommandLinks.h"
#include "CAppClientFriendLinks.h"
#include "CAppClientFusionLinks.h"
#include "CAppClientGMCallCatalog.h"
#include "CAppClientGMLinks.h"
#include "CAppClientGuildLinks.h"
#include "CAppClientGuildWarLinks.h"
#include "CAppClientGuildWarWorldLinks.h"
#include "CAppClientGuildWindowLinks.h"
#include "CAppClientGuildWorldLinks.h"
#include "CAppClientHeadNoticeLinks.h"
#include "CAppClientInventoryCommandLinks.h"
#include "CAppClientItemDateLinks.h"
#include "CAppClientItemNetLinks.h"
#include "CAppClientItemServiceLinks.h"
#include "CAppClientItemUseLinks.h"
#include "CAppClientLootRollLinks.h"
#include "CAppClientMailLinks.h"
#include "CAppClientMapCommandLinks.h"
#include "CAppClientNoteLinks.h"
#include "CAppClientNoticeLinks.h"
#include "CAppClientObjectCommandLinks.h"
#include "CAppClientOceanTutorialLinks.h"
#include "CAppClientPCTradeLinks.h"
#include "CAppClientPartyLinks.h"
#include "CAppClientPartyNetLinks.h"
#include "CAppClientPetLinks.h"
#include "CAppClientPetWindowLinks.h"
#include "CAppClientPortraitLinks.h"
#include "CAppClientQuestCommandLinks.h"
#include "CAppClientQuestNetLinks.h"
#include "CAppClientQuestRuntimeLinks.h"
#include "CAppClientQuestWindowLinks.h"
#include "CAppClientQuickSlotLinks.h"
#include "CAppClientRankingLinks.h"
#include "CAppClientScheduledNoticeLinks.h"
#include "CAppClientShipCommandLinks.h"
#include "CAppClientShopLinks.h"
#include "CAppClientSkillLinks.h"
#include "CAppClientSocialCommandLinks.h"
#include "CAppClientToolAvatarLinks.h"
#include "CAppClientToolEffectLinks.h"
#include "CAppClientTradeCommandLinks.h"
#include "CAppClientTradeLinks.h"
#include "CAppClientTutorialLinks.h"
#include "CAppClientWorldLinks.h"
#include "CAppClosestEnemyTargeting.h"
#include "CAppCommunitySystem.h"
#include "CAppConditionCheatSystem.h"
#include "CAppContextMenuSystem.h"
#include "CAppCrewEmploySystem.h"
#include "CAppDamageTable.h"
#include "CAppDelayedActionList.h"
#include "CAppDevActorPanel.h"
#include "CAppDevConsole.h"
#include "CAppDevItemPanel.h"
#include "CAppDevSkillPanel.h"
#include "CAppDockShipInfo.h"
#include "CAppDockSystem.h"
#include "CAppDownGameServices.h"
#include "CAppEffectDataTable.h"
#include "CAppEffectManager.h"
#include "CAppEquipAppearanceManager.h"
#include "CAppEventSound.h"
#include "CAppExitLoginState.h"
#include "CAppFishingSystem.h"
#include "CAppFreeMarketMsgProtocolManager.h"
#include "CAppFreeMarketSystem.h"
#include "CAppFriendMsgProtocolManager.h"
#include "CAppFuseOptionSystem.h"
#include "CAppFusionExtensionSystem.h"
#include "CAppGMCallSystem.h"
#include "CAppGameOptions.h"
#include "CAppGroundObjectManager.h"
#include "CAppGuildInfo.h"
#include "CAppGuildSystem.h"
#include "CAppGuildWarSystem.h"
#include "CAppHeadNoticeBoardSystem.h"
#include "CAppHotKeySystem.h"
#include "CAppInputController.h"
#include "CAppInventoryServices.h"
#include "CAppInventorySystem.h"
#include "CAppItemChangeSystem.h"
#include "CAppItemExplainBuilder.h"
#include "CAppItemFactory.h"
#include "CAppItemModelResourceManager.h"
#include "CAppItemNetServices.h"
#include "CAppItemResealSystem.h"
#include "CAppItemSealSystem.h"
#include "CAppItemUpgradeSystem.h"
#include "CAppItemUseServices.h"
#include "CAppKeyMapTable.h"
#include "CAppLandMarkEffectManager.h"
#include "CAppLevelTrialSystem.h"
#include "CAppLootingSystem.h"
#include "CAppMailMsgProtocolManager.h"
#include "CAppMailNotifySystem.h"
#include "CAppMainActorHud.h"
#include "CAppMapInfoTable.h"
#include "CAppMapLoader.h"
#include "CAppMapMarkerStore.h"
#include "CAppMoveCheatSystem.h"
#include "CAppNPCShopSystem.h"
#include "CAppNetGameServices.h"
#include "CAppNoteSystemManager.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectServices.h"
#include "CAppOceanSystem.h"
#include "CAppOceanTutorialSystem.h"
#include "CAppPCTradeSystem.h"
#include "CAppPartyLootRoll.h"
#include "CAppPartyNetServices.h"
#include "CAppPartyRequestDialog.h"
#include "CAppPartyServices.h"
#include "CAppPartySystem.h"
#include "CAppPathManager.h"
#include "CAppPetCombineSystem.h"
#include "CAppPetCommandBar.h"
#include "CAppPetSystem.h"
#include "CAppPortShipDisplay.h"
#include "CAppPortalSystem.h"
#include "CAppPortraitSystem.h"
#include "CAppQuestDataLoader.h"
#include "CAppQuestMsgProtocolManager.h"
#include "CAppQuestSystem.h"
#include "CAppQuickSlotSystem.h"
#include "CAppRadarSystem.h"
#include "CAppRandomBoxSystem.h"
#include "CAppRankingSystem.h"
#include "CAppReservedTarget.h"
#include "CAppSceneHooks.h"
#include "CAppSceneManager.h"
#include "CAppScheduledNoticeSystem.h"
#include "CAppScreenEffectManager.h"
#include "CAppSelectShipPopup.h"
#include "CAppShadowManager.h"
#include "CAppShipControlHud.h"
#include "CAppShipGameServices.h"
#include "CAppShipModelCache.h"
#include "CAppShipObjectManager.h"
#include "CAppShipServices.h"
#include "CAppShipStatusWindow.h"
#include "CAppSkillExplainBuilder.h"
#include "CAppSkillServices.h"
#include "CAppSkillUseChecker.h"
#include "CAppSkillVisualTable.h"
#include "CAppSkillWindow.h"
#include "CAppSmallExplainBuilders.h"
#include "CAppSocialActionSystem.h"
#include "CAppSoundOptions.h"
#include "CAppSoundTestSystem.h"
#include "CAppTargetInfoSystem.h"
#include "CAppTimeLimitObjectManager.h"
#include "CAppTradeMsgProtocolManager.h"
#include "CAppTutorialSystem.h"
#include "CAppUIManager.h"
#include "CAppUserEquipViewSystem.h"
#include "CAppWaterManager.h"
#include "CAppWorldMapSystem.h"
#include "CAppWorldStateLinks.h"
#include "CGWFormMap.h"
#include "CGWTerritoryData.h"
#include "CTimerCommandMgr.h"
#include "CmdBank.h"
#include "CmdClientAction.h"
#include "NiApplication.h"
#include "NiEngineFile.h"
#include "UIButtonMenuManager.h"
#include "UICalculator.h"
#include "UICenterMultiLineSysMsgManager.h"
#include "UICenterSysMsgManager.h"
#include "UICheckButton.h"
#include "UICommonUIManager.h"
#include "UIGMNoticeManager.h"
#include "UIIDRegistry.h"
#include "UIIconExplainHandler.h"
#include "UIIconExplainManager.h"
#include "UIImeManager.h"
#include "UIManagerCommandTarget.h"
#include "UIMessageBoxManager.h"
#include "UIObjectBase.h"
#include "UIObjectExplainHandler.h"
#include "UIObjectExplainManager.h"
#include "UIPopupMenuManager.h"
#include "UIQuestMiniViewManager.h"
#include "UITooltipManager.h"
#include "windows.h"

namespace
{
// The context menus' place in the exit login state's binding order.
constexpr int32_t CONTEXT_MENU_BIND_STEP = 12;
// The inventory's place in that order.
constexpr int32_t INVENTORY_BIND_STEP = 3;
// The pet combine window's place in that order (it is made on first use; its bind step makes it at the latest).
constexpr int32_t PET_COMBINE_BIND_STEP = 39;
// The item upgrade window reaches the client through the item service link, which outlives it; so does the pet
// combine window, which goes with it.
void CreateItemUpgradeSystem()
{
    CAppClientItemServiceLinks::Install();
    CAppItemUpgradeSystem::GetInstance();
    CAppExitLoginState::SetBindStep(PET_COMBINE_BIND_STEP, [] { CAppPetCombineSystem::GetInstance()->BindControls(); });
}

void DestroyItemUpgradeSystem()
{
    CAppExitLoginState::SetBindStep(PET_COMBINE_BIND_STEP, nullptr);
    CAppPetCombineSystem::DestroyInstance();
    CAppItemUpgradeSystem::DestroyInstance();
    CAppClientItemServiceLinks::Uninstall();
}

// The fuse option and fusion extension windows share a slot: both answer the item fusion family.
void CreateFusionWindows()
{
    CAppFuseOptionSystem::GetInstance();
    CAppFusionExtensionSystem::GetInstance();
}

void DestroyFusionWindows()
{
    CAppFusionExtensionSystem::DestroyInstance();
    CAppFuseOptionSystem::DestroyInstance();
}

// The select-ship popup binds its icon sets at its place in that order.
constexpr int32_t SELECT_SHIP_POPUP_BIND_STEP = 23;
// The character and skill windows' places in that order.
constexpr int32_t CHARACTER_WINDOW_BIND_STEP = 13;
constexpr int32_t SKILL_WINDOW_BIND_STEP = 14;
// The bonus-skill quiz finds its controls right after the skill window.
constexpr int32_t BONUS_QUIZ_BIND_STEP = 15;
// Another player's equipment view binds its controls near the end of that order.
constexpr int32_t USER_EQUIP_VIEW_BIND_STEP = 38;
// The quick-slot bar sets up its extension rows at its place in that order.
constexpr int32_t QUICK_SLOT_BIND_STEP = 33;
// The chat binds its windows (here its speaker box) and the random box window its controls at their places.
constexpr int32_t CHAT_WINDOWS_BIND_STEP = 2;
constexpr int32_t RANDOM_BOX_BIND_STEP = 30;
// The guild window binds its buttons and its emblem form at its place in that order.
constexpr int32_t GUILD_WINDOW_BIND_STEP = 21;
// The pet command bar makes its actions and fills its quick slots at its place in that order; the social actions
// do the same one place before it.
constexpr int32_t PET_COMMAND_BAR_BIND_STEP = 7;
constexpr int32_t SOCIAL_ACTION_BIND_STEP = 6;
// The player trade finds its window and the request notices their HUD icons at their places in that order.
constexpr int32_t PC_TRADE_BIND_STEP = 10;
constexpr int32_t MAIL_NOTIFY_BIND_STEP = 11;
// The mail window empties its letter lists when the game's layouts are bound.
constexpr int32_t NOTE_SYSTEM_BIND_STEP = 19;
// The bank loads its window and the free market forgets the own shop at their places in that order.
constexpr int32_t BANK_BIND_STEP = 4;
constexpr int32_t FREE_MARKET_BIND_STEP = 25;
// The quest mini view binds its form and the quest system its windows one after the other.
constexpr int32_t QUEST_MINI_VIEW_BIND_STEP = 8;
constexpr int32_t QUEST_WINDOWS_BIND_STEP = 9;
// The NPC shop finds its shop and basket windows.
constexpr int32_t NPC_SHOP_BIND_STEP = 18;

// Creation through the accessor: an instance made earlier on first use stays as it is.
template <class T> void CreateSingleton()
{
    T::GetInstance();
}

// Deletes a present instance; its destructor clears the instance pointer.
template <class T> void DestroySingleton()
{
    T::DestroyInstance();
}

// The guild-war territory data: a present object is reset and initialized again, else made.
void CreateTerritoryData()
{
    CGWTerritoryData::Create();
}

void DestroyTerritoryData()
{
    CGWTerritoryData::DestroyInstance();
}

// The key table is made and read from "HotKey.ini" at start-up and written back at shut-down.
void LoadKeyMapTable()
{
    CAppKeyMapTable::GetInstance()->Load();
    // The options window's key page shows the keys read.
    if (CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer())
        pkOptions->RefreshKeyMapList();
}

// The effect manager loads its models at the client's texture quality and reads ground effects from the pack
// archives when the client runs from them; the world objects and scenes reach it through the client's links.
// The skill visual table is read first: its one pass over the skill files also gives the preload lists' names.
void CreateEffectManager()
{
    CAppSkillVisualTable::GetInstance();
    CAppEffectManager::SetTextureQuality(CAppClientMain::GetTextureQuality());
    CAppEffectManager::GetInstance()->SetPackMode(NiEngineFile::GetPakMode() ? 1 : 0);
    CAppClientWorldLinks::Install();
    // The developer tool dialogs reach the avatar and the effects through their own links.
    CAppClientToolAvatarLinks::Install();
    CAppClientToolEffectLinks::Install();
}

// The skill window and its checker answer the skill lists through the client's skill links.
void CreateSkillWindow()
{
    CAppSkillWindow::GetInstance();
    CAppSkillUseChecker::GetInstance();
    CAppClientSkillLinks::Install();
    CAppExitLoginState::SetBindStep(SKILL_WINDOW_BIND_STEP, [] { CAppSkillWindow::GetInstance()->Create(); });
}

void DestroySkillWindow()
{
    CAppExitLoginState::SetBindStep(SKILL_WINDOW_BIND_STEP, nullptr);
    CAppClientSkillLinks::Uninstall();
    CAppSkillWindow::DestroyInstance();
    CAppSkillUseChecker::DestroyInstance();
}

// The bonus-skill quiz finds its controls when the game's layouts are bound.
void CreateBonusQuiz()
{
    CAppBonusSkillQuizSystem::GetInstance();
    CAppExitLoginState::SetBindStep(BONUS_QUIZ_BIND_STEP, [] { CAppBonusSkillQuizSystem::GetInstance()->Create(); });
}

void DestroyBonusQuiz()
{
    CAppExitLoginState::SetBindStep(BONUS_QUIZ_BIND_STEP, nullptr);
    CAppBonusSkillQuizSystem::DestroyInstance();
}

// The friend and refuse lists, answered through the community link; the community window binds with the world's
// layouts.
constexpr int32_t COMMUNITY_BIND_STEP = 16;

void CreateCommunitySystem()
{
    CAppCommunitySystem::GetInstance();
    CAppClientCommunityLinks::Install();
    CAppExitLoginState::SetBindStep(COMMUNITY_BIND_STEP, [] { CAppCommunitySystem::GetInstance()->BindWindows(); });
}

void DestroyCommunitySystem()
{
    CAppExitLoginState::SetBindStep(COMMUNITY_BIND_STEP, nullptr);
    CAppClientCommunityLinks::Uninstall();
    CAppCommunitySystem::DestroyInstance();
}

// The head notice board, answered through the head notice link.
void CreateHeadNoticeBoard()
{
    CAppHeadNoticeBoardSystem::GetInstance();
    CAppClientHeadNoticeLinks::Install();
}

void DestroyHeadNoticeBoard()
{
    CAppClientHeadNoticeLinks::Uninstall();
    CAppHeadNoticeBoardSystem::DestroyInstance();
}

void DestroyEffectManager()
{
    CAppClientToolEffectLinks::Uninstall();
    CAppClientToolAvatarLinks::Uninstall();
    CAppClientWorldLinks::Uninstall();
    CAppEffectManager::DestroyInstance();
}

// The context menus find the own information views when the game's layouts are bound on leaving the login stage.
void FindContextMenuViews()
{
    if (CAppContextMenuSystem* pkMenus = CAppContextMenuSystem::GetInstancePointer())
        pkMenus->FindInfoViews();
}

bool OpenContextMenu(int32_t iPosition)
{
    CAppContextMenuSystem* pkMenus = CAppContextMenuSystem::GetInstancePointer();
    return pkMenus && pkMenus->OnRightClick(LPARAM(iPosition));
}

void CreateContextMenuSystem()
{
    CAppContextMenuSystem::GetInstance();
    CAppExitLoginState::SetBindStep(CONTEXT_MENU_BIND_STEP, FindContextMenuViews);
    ClientActionHooks::Get().m_pfnOpenContextMenu = OpenContextMenu;
}

// The target key's cycle and the pick-up key act through the command library's hooks.
void CreateClosestEnemyTargeting()
{
    CAppClosestEnemyTargeting::GetInstance();
    ClientActionHooks& kHooks = ClientActionHooks::Get();
    kHooks.m_pfnTargetClosestEnemy = [] { CAppClosestEnemyTargeting::GetInstance()->SelectNext(); };
    kHooks.m_pfnAutoPickUp = [] { CAppAutoPickUp::GetInstance()->PickUpNearest(); };
}

void DestroyClosestEnemyTargeting()
{
    ClientActionHooks& kHooks = ClientActionHooks::Get();
    kHooks.m_pfnTargetClosestEnemy = nullptr;
    kHooks.m_pfnAutoPickUp = nullptr;
    CAppClosestEnemyTargeting::DestroyInstance();
}

// The delayed actions' pools are made once; the idle pass ticks the list.
void CreateDelayedActions()
{
    CAppDelayedActionList::GetInstance()->Init();
}

void DestroyDelayedActions()
{
    CAppDelayedActionList::DestroyInstance();
}

// Actor models load at the client's texture quality.
void CreateActorResources()
{
    CAppActorResourceDataManager::SetTextureQuality(CAppClientMain::GetTextureQuality());
    CAppActorResourceDataManager::GetInstance();
}

// The input controller reads its keys from the key table; the world states reach it through their hooks.
void CreateInputController()
{
    CAppInputController::GetInstance();
    CAppWorldStateLinks::Install();
}

void DestroyInputController()
{
    CAppWorldStateLinks::Uninstall();
    CAppInputController::DestroyInstance();
}

// Ship models load at the client's texture quality.
void CreateShipModelCache()
{
    CAppShipModelCache::SetTextureQuality(CAppClientMain::GetTextureQuality());
    CAppShipModelCache::GetInstance();
}

// The job change system takes the job change answers through the client's links of the item families.
void CreateChangeJobSystem()
{
    CAppChangeJobSystem::GetInstance();
    CAppClientItemNetLinks::Install();
}

void DestroyChangeJobSystem()
{
    CAppClientItemNetLinks::Uninstall();
    CAppChangeJobSystem::DestroyInstance();
}

// The inventory takes the download's items and fleet through the client's links of the download family and binds
// its view windows when the game's layouts are bound.
void CreateInventory()
{
    CAppInventorySystem::GetInstance();
    CAppClientDownLinks::Install();
    CAppClientItemUseLinks::Install();
    CAppClientBankLinks::Install();
    CAppClientFusionLinks::Install();
    CAppExitLoginState::SetBindStep(INVENTORY_BIND_STEP, [] { CAppInventorySystem::GetInstance()->InitWindow(); });
}

// The select-ship popup binds its icon sets once the game's layouts are loaded.
void CreateSelectShipPopup()
{
    CAppSelectShipPopup::GetInstance();
    CAppExitLoginState::SetBindStep(SELECT_SHIP_POPUP_BIND_STEP,
                                    [] { CAppSelectShipPopup::GetInstance()->BindControls(); });
}

void DestroySelectShipPopup()
{
    CAppExitLoginState::SetBindStep(SELECT_SHIP_POPUP_BIND_STEP, nullptr);
    CAppSelectShipPopup::DestroyInstance();
}

void DestroyInventory()
{
    CAppExitLoginState::SetBindStep(INVENTORY_BIND_STEP, nullptr);
    CAppClientDownLinks::Uninstall();
    CAppClientItemUseLinks::Uninstall();
    CAppClientBankLinks::Uninstall();
    CAppClientFusionLinks::Uninstall();
    CAppInventorySystem::DestroyInstance();
}

// The guild-war windows are made once, when the game's layouts are bound, right after the guild window.
constexpr int32_t GUILD_WAR_BIND_STEP = 22;

void CreateGuildWarForms()
{
    CAppGuildWarSystem* pkWar = CAppGuildWarSystem::GetInstance();
    if (!pkWar->GetForms())
        pkWar->SetForms(CGWFormMap::Create());
}

// The chat sends through the chat family and binds its windows and speaker box when the game's layouts are bound.
// The other social families' links (guild, guild war, duels and team battles) come and go with it.
void CreateChattingSystem()
{
    CAppClientChatLinks::Install();
    CAppClientGuildLinks::Install();
    CAppClientGuildWarLinks::Install();
    CAppClientGuildWarWorldLinks::Install();
    CAppClientBattleLinks::Install();
    CAppExitLoginState::SetBindStep(GUILD_WAR_BIND_STEP, CreateGuildWarForms);
    CAppExitLoginState::SetBindStep(CHAT_WINDOWS_BIND_STEP,
                                    [] { CAppChattingSystem::GetInstance()->BindUI(); });
}

void DestroyChattingSystem()
{
    CAppExitLoginState::SetBindStep(CHAT_WINDOWS_BIND_STEP, nullptr);
    CAppClientChatLinks::Uninstall();
    CAppClientGuildLinks::Uninstall();
    CAppClientGuildWarLinks::Uninstall();
    CAppClientGuildWarWorldLinks::Uninstall();
    CAppExitLoginState::SetBindStep(GUILD_WAR_BIND_STEP, nullptr);
    CAppClientBattleLinks::Uninstall();
    CAppGuildInfo::DestroyInstance();
    CAppChattingSystem::DestroyInstance();
}

// The GM cheat windows send their lines through the GM links (the chat's GM send) and find their controls when the
// game's layouts are bound; the condition window's macros are the settings folder's "ConditionCheatGMSystem.xml"
// (none when it is missing), the move window's positions its "MoveCheatGMSystem.xml".
constexpr int32_t GM_CALL_BIND_STEP = 35;
constexpr int32_t CONDITION_CHEAT_BIND_STEP = 36;
constexpr int32_t MOVE_CHEAT_BIND_STEP = 37;

// The GM call window lists the data tables' records and sends its calls through the GM links.
void CreateGMCallSystem()
{
    CAppClientGMLinks::Install();
    CAppClientGMCallCatalog::Install();
    CAppExitLoginState::SetBindStep(GM_CALL_BIND_STEP,
                                    [] { CAppGMCallSystem::GetInstance()->BindUI(CAppDevUI::ManagerFinder()); });
}

void DestroyGMCallSystem()
{
    CAppExitLoginState::SetBindStep(GM_CALL_BIND_STEP, nullptr);
    CAppGMCallSystem::DestroyInstance();
}

void CreateConditionCheatSystem()
{
    CAppClientGMLinks::Install();
    CAppConditionCheatSystem* pkCheats = CAppConditionCheatSystem::GetInstance();
    const std::string kMacros =
        std::string(g_pkAppPathManager ? g_pkAppPathManager->m_szSettingPath : "") + "ConditionCheatGMSystem.xml";
    if (NiEngineFile::Exists(kMacros.c_str()))
        pkCheats->LoadMacros(kMacros.c_str());
    CAppExitLoginState::SetBindStep(CONDITION_CHEAT_BIND_STEP, []
                                    { CAppConditionCheatSystem::GetInstance()->BindUI(CAppDevUI::ManagerFinder()); });
}

void DestroyConditionCheatSystem()
{
    CAppExitLoginState::SetBindStep(CONDITION_CHEAT_BIND_STEP, nullptr);
    CAppConditionCheatSystem::DestroyInstance();
    CAppClientGMLinks::Uninstall();
}

void CreateMoveCheatSystem()
{
    CAppMoveCheatSystem::GetInstance();
    CAppExitLoginState::SetBindStep(MOVE_CHEAT_BIND_STEP,
                                    [] { CAppMoveCheatSystem::GetInstance()->BindUI(CAppDevUI::ManagerFinder()); });
}

void DestroyMoveCheatSystem()
{
    CAppExitLoginState::SetBindStep(MOVE_CHEAT_BIND_STEP, nullptr);
    CAppMoveCheatSystem::DestroyInstance();
}

// The developer console is made and enabled by the developer state only, the sound test's list on its first
// use, the skill panel by the developer states' first frame; shut-down deletes them when they exist (the slot has
// nothing to make at start-up).
void DestroyDevConsole()
{
    CAppDevConsole::DestroyInstance();
    CAppSoundTestSystem::DestroyInstance();
    CAppDevSkillPanel::DestroyInstance();
}

// The request notices bind their HUD icons, and the trade its window, when the game's layouts are bound.
void CreateMailNotifySystem()
{
    CAppMailNotifySystem::GetInstance();
    CAppExitLoginState::SetBindStep(MAIL_NOTIFY_BIND_STEP, [] { CAppMailNotifySystem::GetInstance()->BindUI(); });
    CAppExitLoginState::SetBindStep(PC_TRADE_BIND_STEP, [] { CAppPCTradeSystem::GetInstance()->BindUI(); });
}

void DestroyMailNotifySystem()
{
    CAppExitLoginState::SetBindStep(MAIL_NOTIFY_BIND_STEP, nullptr);
    CAppExitLoginState::SetBindStep(PC_TRADE_BIND_STEP, nullptr);
    CAppMailNotifySystem::DestroyInstance();
}

// The guild window and its member, applicant and guild lists, with the links that send their requests, answer their
// questions and drive their windows.
void CreateGuildSystem()
{
    CAppClientGuildWorldLinks::Install();
    CAppClientGuildWindowLinks::Install();
    CAppGuildSystem::GetInstance();
    CAppExitLoginState::SetBindStep(GUILD_WINDOW_BIND_STEP, [] { CAppGuildSystem::GetInstance()->Refresh(); });
}

void DestroyGuildSystem()
{
    CAppExitLoginState::SetBindStep(GUILD_WINDOW_BIND_STEP, nullptr);
    CAppGuildSystem::DestroyInstance();
    CAppClientGuildWorldLinks::Uninstall();
    CAppClientGuildWindowLinks::Uninstall();
}

// The bank's three page buttons answer a dropped bank icon with the one drop command, run at once.
void GiveBankPageButtonsTheirDrop()
{
    static CmdMoveBankItem s_kPageDrop;
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    for (const char* pcName : {"UID_BANK_BT1", "UID_BANK_BT2", "UID_BANK_BT3"})
        if (auto* pkButton = NiCastTo<UICheckButton>(pkUI ? pkUI->FindObject(pcName) : nullptr))
            pkButton->SetDropCommand(&s_kPageDrop);
}

// The bank, bound with the game's layouts.
void CreateBankSystem()
{
    CAppBankSystem::GetInstance();
    CAppExitLoginState::SetBindStep(BANK_BIND_STEP,
                                    []
                                    {
                                        if (CAppBankSystem::GetInstance()->BindUI())
                                            GiveBankPageButtonsTheirDrop();
                                    });
}

void DestroyBankSystem()
{
    CAppExitLoginState::SetBindStep(BANK_BIND_STEP, nullptr);
    CAppBankSystem::DestroyInstance();
}

// The NPC shop, bound with the game's layouts.
void CreateNPCShop()
{
    CAppNPCShopSystem::GetInstance();
    CAppExitLoginState::SetBindStep(NPC_SHOP_BIND_STEP, [] { CAppNPCShopSystem::GetInstance()->BindUI(); });
}

void DestroyNPCShop()
{
    CAppExitLoginState::SetBindStep(NPC_SHOP_BIND_STEP, nullptr);
    CAppNPCShopSystem::DestroyInstance();
}

// The free market system, with the links of the party, trade, quest, friend, mail and free market families, the
// request notices, the player trade and the party's loot roll.
void CreateSocialTradeSystems()
{
    CAppFreeMarketSystem::GetInstance();
    CAppExitLoginState::SetBindStep(FREE_MARKET_BIND_STEP, [] { CAppFreeMarketSystem::GetInstance()->BindUI(); });
    CAppClientPartyLinks::Install();
    CAppClientPartyNetLinks::Install();
    CAppClientNoticeLinks::Install();
    CAppClientPCTradeLinks::Install();
    CAppClientLootRollLinks::Install();
    CAppClientTradeLinks::Install();
    CAppClientQuestNetLinks::Install();
    CAppClientQuestRuntimeLinks::Install();
    CAppExitLoginState::SetBindStep(QUEST_MINI_VIEW_BIND_STEP, [] { CAppClientQuestWindowLinks::BindMiniView(); });
    CAppExitLoginState::SetBindStep(QUEST_WINDOWS_BIND_STEP, [] { CAppClientQuestWindowLinks::BindWindows(); });
    CAppClientFriendLinks::Install();
    CAppClientMailLinks::Install();
    CAppClientFreeMarketLinks::Install();
    CAppClientShopLinks::Install();
    CAppClientOceanTutorialLinks::Install();
}

void DestroySocialTradeSystems()
{
    CAppClientOceanTutorialLinks::Uninstall();
    CAppClientShopLinks::Uninstall();
    CAppClientFreeMarketLinks::Uninstall();
    CAppClientMailLinks::Uninstall();
    CAppClientFriendLinks::Uninstall();
    CAppExitLoginState::SetBindStep(QUEST_WINDOWS_BIND_STEP, nullptr);
    CAppExitLoginState::SetBindStep(QUEST_MINI_VIEW_BIND_STEP, nullptr);
    CAppClientQuestRuntimeLinks::Uninstall();
    CAppClientQuestNetLinks::Uninstall();
    CAppClientTradeLinks::Uninstall();
    CAppClientLootRollLinks::Uninstall();
    CAppClientPCTradeLinks::Uninstall();
    CAppClientNoticeLinks::Uninstall();
    CAppClientPartyNetLinks::Uninstall();
    CAppClientPartyLinks::Uninstall();
    CAppPartyLootRoll::DestroyInstance();
    CAppPartyRequestDialog::DestroyInstance();
    CAppExitLoginState::SetBindStep(FREE_MARKET_BIND_STEP, nullptr);
    CAppFreeMarketSystem::DestroyInstance();
}

// The cash item list and the cash mall, with their links.
void CreateCashListSystem()
{
    CAppCashListSystem::GetInstance();
    CAppClientCashListLinks::Install();
}

void DestroyCashListSystem()
{
    CAppClientCashListLinks::Uninstall();
    CAppCashListSystem::DestroyInstance();
}

void CreateCashMallSystem()
{
    CAppCashMallSystem::GetInstance();
    CAppClientCashMallLinks::Install();
}

void DestroyCashMallSystem()
{
    CAppClientCashMallLinks::Uninstall();
    CAppCashMallSystem::DestroyInstance();
}

// The cash-item expiry warnings and notices, with their link.
void CreateCashItemExpirySystem()
{
    CAppCashItemExpirySystem::GetInstance();
    CAppClientItemDateLinks::Install();
}

void DestroyCashItemExpirySystem()
{
    CAppCashItemExpirySystem::DestroyInstance();
    CAppClientItemDateLinks::Uninstall();
}

// The mail window's manager answers the mail family through its links; its lists empty at each UI binding.
void CreateNoteSystem()
{
    CAppClientNoteLinks::Create();
    CAppExitLoginState::SetBindStep(NOTE_SYSTEM_BIND_STEP, [] {
        if (CAppNoteSystemManager* pkMail = CAppNoteSystemManager::GetInstancePointer())
            pkMail->BindUI();
    });
}

void DestroyNoteSystem()
{
    CAppExitLoginState::SetBindStep(NOTE_SYSTEM_BIND_STEP, nullptr);
    CAppClientNoteLinks::Destroy();
}

// The scheduled notices and the party-recruiting board, each with its link.
void CreateScheduledNotices()
{
    CAppScheduledNoticeSystem::GetInstance();
    CAppClientScheduledNoticeLinks::Install();
}

void DestroyScheduledNotices()
{
    CAppClientScheduledNoticeLinks::Uninstall();
    CAppScheduledNoticeSystem::DestroyInstance();
}

void CreateBalloonBoard()
{
    CAppBalloonBoardSystem::GetInstance();
    CAppClientBalloonBoardLinks::Install();
}

void DestroyBalloonBoard()
{
    CAppClientBalloonBoardLinks::Uninstall();
    CAppBalloonBoardSystem::DestroyInstance();
}

void CreateRandomBoxSystem()
{
    CAppRandomBoxSystem::GetInstance();
    CAppExitLoginState::SetBindStep(RANDOM_BOX_BIND_STEP, [] { CAppRandomBoxSystem::GetInstance()->BindControls(); });
}

void DestroyRandomBoxSystem()
{
    CAppExitLoginState::SetBindStep(RANDOM_BOX_BIND_STEP, nullptr);
    CAppRandomBoxSystem::DestroyInstance();
}

// The pet command bar and the pet system reach the rest of the client through the pet links.
void CreatePetCommandBar()
{
    CAppPetCommandBar::GetInstance();
    CAppClientPetLinks::Install();
    CAppClientPetWindowLinks::Install();
    CAppClientRankingLinks::Install();
    CAppExitLoginState::SetBindStep(PET_COMMAND_BAR_BIND_STEP, [] { CAppPetCommandBar::GetInstance()->BindUI(); });
}

void DestroyPetCommandBar()
{
    CAppExitLoginState::SetBindStep(PET_COMMAND_BAR_BIND_STEP, nullptr);
    CAppPetCommandBar::DestroyInstance();
    CAppRankingSystem::DestroyInstance();
    CAppClientRankingLinks::Uninstall();
    CAppClientPetWindowLinks::Uninstall();
    CAppClientPetLinks::Uninstall();
}

void CreateSocialActions()
{
    CAppSocialActionSystem::GetInstance();
    CAppExitLoginState::SetBindStep(SOCIAL_ACTION_BIND_STEP,
                                    [] { CAppSocialActionSystem::GetInstance()->BuildActionList(); });
}

void DestroySocialActions()
{
    CAppExitLoginState::SetBindStep(SOCIAL_ACTION_BIND_STEP, nullptr);
    CAppSocialActionSystem::DestroyInstance();
}

void CreateQuickSlots()
{
    CAppQuickSlotSystem::GetInstance();
    CAppClientQuickSlotLinks::Install();
    CAppExitLoginState::SetBindStep(QUICK_SLOT_BIND_STEP,
                                    [] { CAppQuickSlotSystem::GetInstance()->SetupExtensionForms(); });
}

void DestroyQuickSlots()
{
    CAppExitLoginState::SetBindStep(QUICK_SLOT_BIND_STEP, nullptr);
    CAppQuickSlotSystem::DestroyInstance();
    CAppClientQuickSlotLinks::Uninstall();
}

// The character window finds its buttons when the game's layouts are bound.
void CreateCharacterWindow()
{
    CAppCharacterStatusWindow::GetInstance();
    CAppExitLoginState::SetBindStep(CHARACTER_WINDOW_BIND_STEP,
                                    [] { CAppCharacterStatusWindow::GetInstance()->BindControls(); });
}

void DestroyCharacterWindow()
{
    CAppExitLoginState::SetBindStep(CHARACTER_WINDOW_BIND_STEP, nullptr);
    CAppCharacterStatusWindow::DestroyInstance();
}

// The main HUD keeps its state in static members: it starts from the start-up values and, at shut-down, lets the
// avatar and the buff records go while the object registry and the effects still exist.
void ResetMainActorHud()
{
    CAppMainActorHud::Reset();
}

void SaveKeyMapTable()
{
    if (CAppKeyMapTable* pkTable = CAppKeyMapTable::GetInstancePointer())
        pkTable->Save();
}

// The tutorial system reads its tables through its links (string texts, pictures) and binds its windows at its
// place in the game UI set-up.
constexpr int32_t TUTORIAL_BIND_STEP = 26;

// The NPC portrait dialog with its links; it finds its forms and closes right after the bank binds.
constexpr int32_t PORTRAIT_BIND_STEP = 5;

void CreatePortraitSystem()
{
    CAppClientPortraitLinks::Install();
    CAppPortraitSystem::GetInstance();
    CAppExitLoginState::SetBindStep(PORTRAIT_BIND_STEP, [] { CAppPortraitSystem::GetInstance()->BindUI(); });
}

void DestroyPortraitSystem()
{
    CAppExitLoginState::SetBindStep(PORTRAIT_BIND_STEP, nullptr);
    CAppPortraitSystem::DestroyInstance();
    CAppClientPortraitLinks::Uninstall();
}

void CreateTutorialSystem()
{
    CAppClientTutorialLinks::Install();
    CAppTutorialSystem::GetInstance();
    CAppExitLoginState::SetBindStep(TUTORIAL_BIND_STEP, [] { CAppClientTutorialLinks::BindWindows(); });
}

void DestroyTutorialSystem()
{
    CAppExitLoginState::SetBindStep(TUTORIAL_BIND_STEP, nullptr);
    CAppTutorialSystem::DestroyInstance();
    CAppClientTutorialLinks::Uninstall();
}

// The game's managers in creation order.
const CAppSingletonSlot s_akCreateGame[] = {
    {"CAppKeyMapTable", LoadKeyMapTable, DestroySingleton<CAppKeyMapTable>},
    {"CAppCharacterStatusWindow", CreateCharacterWindow, DestroyCharacterWindow},
    {"CAppMapLoader", CreateSingleton<CAppMapLoader>, DestroySingleton<CAppMapLoader>},
    {"CAppMapInfoTable", CreateSingleton<CAppMapInfoTable>, DestroySingleton<CAppMapInfoTable>},
    {"CAppSceneManager", CreateSingleton<CAppSceneManager>, DestroySingleton<CAppSceneManager>},
    {"CAppEffectDataTable", CreateSingleton<CAppEffectDataTable>, DestroySingleton<CAppEffectDataTable>},
    {"CAppEffectManager", CreateEffectManager, DestroyEffectManager},
    {"CAppObjectRegistry", CreateSingleton<CAppObjectRegistry>, DestroySingleton<CAppObjectRegistry>},
    {"CAppEquipAppearanceManager", CreateSingleton<CAppEquipAppearanceManager>,
     DestroySingleton<CAppEquipAppearanceManager>},
    {"CAppItemFactory", CreateSingleton<CAppItemFactory>, DestroySingleton<CAppItemFactory>},
    {"CAppInventorySystem", CreateInventory, DestroyInventory},
    {"CAppBankSystem", CreateBankSystem, DestroyBankSystem},
    {"CAppSkillWindow", CreateSkillWindow, DestroySkillWindow},
    {"CAppPetCommandBar", CreatePetCommandBar, DestroyPetCommandBar},
    {"CAppSocialActionSystem", CreateSocialActions, DestroySocialActions},
    {"CAppQuickSlotSystem", CreateQuickSlots, DestroyQuickSlots},
    {"CAppRadarSystem", CreateSingleton<CAppRadarSystem>, DestroySingleton<CAppRadarSystem>},
    {"CAppWorldMapSystem", CreateSingleton<CAppWorldMapSystem>, DestroySingleton<CAppWorldMapSystem>},
    {"CAppActorPool", CreateSingleton<CAppActorPool>, DestroySingleton<CAppActorPool>},
    {"CAppActorManager", CreateSingleton<CAppActorManager>, DestroySingleton<CAppActorManager>},
    {"CAppGroundObjectManager", CreateSingleton<CAppGroundObjectManager>, DestroySingleton<CAppGroundObjectManager>},
    {"CAppTargetInfoSystem", CreateSingleton<CAppTargetInfoSystem>, DestroySingleton<CAppTargetInfoSystem>},
    {"CAppActorResourceDataManager", CreateActorResources, DestroySingleton<CAppActorResourceDataManager>},
    {"CAppItemModelResourceManager", CreateSingleton<CAppItemModelResourceManager>,
     DestroySingleton<CAppItemModelResourceManager>},
    {"CAppLandMarkEffectManager", CreateSingleton<CAppLandMarkEffectManager>,
     DestroySingleton<CAppLandMarkEffectManager>},
    {"CAppShipStatusWindow", CreateSingleton<CAppShipStatusWindow>, DestroySingleton<CAppShipStatusWindow>},
    {"CAppSelectShipPopup", CreateSelectShipPopup, DestroySelectShipPopup},
    {"CAppShipModelCache", CreateShipModelCache, DestroySingleton<CAppShipModelCache>},
    {"CAppOceanSystem", CreateSingleton<CAppOceanSystem>, DestroySingleton<CAppOceanSystem>},
    {"CAppShipObjectManager", CreateSingleton<CAppShipObjectManager>, DestroySingleton<CAppShipObjectManager>},
    {"CAppShipControlHud", CreateSingleton<CAppShipControlHud>, DestroySingleton<CAppShipControlHud>},
    {"CAppMainActorHud", ResetMainActorHud, ResetMainActorHud},
    {"CAppPartySystem", CreateSingleton<CAppPartySystem>, DestroySingleton<CAppPartySystem>},
    {"CAppMailNotifySystem", CreateMailNotifySystem, DestroyMailNotifySystem},
    {"CAppPortraitSystem", CreatePortraitSystem, DestroyPortraitSystem},
    {"CAppNPCShopSystem", CreateNPCShop, DestroyNPCShop},
    {"CAppQuestSystem", CreateSingleton<CAppQuestSystem>, DestroySingleton<CAppQuestSystem>},
    {"first quest support singleton", CreateSingleton<CAppQuestDataLoader>, DestroySingleton<CAppQuestDataLoader>},
    {"port ship display", CreateSingleton<CAppPortShipDisplay>, DestroySingleton<CAppPortShipDisplay>},
    {"CAppDockShipInfo", CreateSingleton<CAppDockShipInfo>, DestroySingleton<CAppDockShipInfo>},
    {"CAppHotKeySystem", CreateSingleton<CAppHotKeySystem>, DestroySingleton<CAppHotKeySystem>},
    {"CAppPortalSystem", CreateSingleton<CAppPortalSystem>, DestroySingleton<CAppPortalSystem>},
    {"map-object manager", CreateSingleton<CAppMapMarkerStore>, DestroySingleton<CAppMapMarkerStore>},
    {"CAppPCTradeSystem", CreateSingleton<CAppPCTradeSystem>, DestroySingleton<CAppPCTradeSystem>},
    {"CAppTimeLimitObjectManager", CreateSingleton<CAppTimeLimitObjectManager>,
     DestroySingleton<CAppTimeLimitObjectManager>},
    {"CAppAreaNameMessage", CreateSingleton<CAppAreaNameMessage>, DestroySingleton<CAppAreaNameMessage>},
    {"CAppContextMenuSystem", CreateContextMenuSystem, DestroySingleton<CAppContextMenuSystem>},
    {"CAppDamageTable", CreateSingleton<CAppDamageTable>, DestroySingleton<CAppDamageTable>},
    {"CAppCrewEmploySystem", CreateSingleton<CAppCrewEmploySystem>, DestroySingleton<CAppCrewEmploySystem>},
    {"CAppLootingSystem", CreateSingleton<CAppLootingSystem>, DestroySingleton<CAppLootingSystem>},
    {"CAppFootstepSound", CreateSingleton<CAppFootstepSound>, DestroySingleton<CAppFootstepSound>},
    {"CAppSoundOptions", CreateSingleton<CAppSoundOptions>, DestroySingleton<CAppSoundOptions>},
    {"CAppEventSound", CreateSingleton<CAppEventSound>, DestroySingleton<CAppEventSound>},
    {"CAppClosestEnemyTargeting", CreateClosestEnemyTargeting, DestroyClosestEnemyTargeting},
    {"CAppActionRequestGate", CreateSingleton<CAppActionRequestGate>, DestroySingleton<CAppActionRequestGate>},
    {"CAppInputController", CreateInputController, DestroyInputController},
    {"CAppDockSystem", CreateSingleton<CAppDockSystem>, DestroySingleton<CAppDockSystem>},
    {"CAppNoteSystemManager", CreateNoteSystem, DestroyNoteSystem},
    {"CAppCommunitySystem", CreateCommunitySystem, DestroyCommunitySystem},
    {"CAppBonusSkillQuizSystem", CreateBonusQuiz, DestroyBonusQuiz},
    {"CAppGMCallSystem", CreateGMCallSystem, DestroyGMCallSystem},
    {"CAppConditionCheatSystem", CreateConditionCheatSystem, DestroyConditionCheatSystem},
    {"CAppMoveCheatSystem", CreateMoveCheatSystem, DestroyMoveCheatSystem},
    {"developer item-scale panel", CreateSingleton<CAppDevItemPanel>, DestroySingleton<CAppDevItemPanel>},
    {"developer actor-list panel", CreateSingleton<CAppDevActorPanel>, DestroySingleton<CAppDevActorPanel>},
    {"developer NPC batch panel", CreateSingleton<CAppDevActorPanel>, DestroySingleton<CAppDevActorPanel>},
    {"second quest support singleton", nullptr, nullptr},
    {"CAppWaterManager", CreateSingleton<CAppWaterManager>, DestroySingleton<CAppWaterManager>},
    {"CAppScreenEffectManager", CreateSingleton<CAppScreenEffectManager>, DestroySingleton<CAppScreenEffectManager>},
    {"CAppShadowManager", CreateSingleton<CAppShadowManager>, DestroySingleton<CAppShadowManager>},
    {"CAppChattingSystem", CreateChattingSystem, DestroyChattingSystem},
    {"CAppReservedTarget", CreateSingleton<CAppReservedTarget>, DestroySingleton<CAppReservedTarget>},
    {"CAppCameraBlockFader", CreateSingleton<CAppCameraBlockFader>, DestroySingleton<CAppCameraBlockFader>},
    {"CAppFreeMarketSystem", CreateSocialTradeSystems, DestroySocialTradeSystems},
    {"CAppSkillUseChecker", CreateSingleton<CAppSkillUseChecker>, DestroySingleton<CAppSkillUseChecker>},
    {"CAppSkillVisualTable", CreateSingleton<CAppSkillVisualTable>, DestroySingleton<CAppSkillVisualTable>},
    {"CAppHeadNoticeBoardSystem", CreateHeadNoticeBoard, DestroyHeadNoticeBoard},
    {"CAppTutorialSystem", CreateTutorialSystem, DestroyTutorialSystem},
    {"CAppGuildSystem", CreateGuildSystem, DestroyGuildSystem},
    {"CAppRandomBoxSystem", CreateRandomBoxSystem, DestroyRandomBoxSystem},
    {"CAppFishingSystem", CreateSingleton<CAppFishingSystem>, DestroySingleton<CAppFishingSystem>},
    {"CAppCashListSystem", CreateCashListSystem, DestroyCashListSystem},
    {"CAppItemUpgradeSystem", CreateItemUpgradeSystem, DestroyItemUpgradeSystem},
    {"CAppItemSealSystem", CreateSingleton<CAppItemSealSystem>, DestroySingleton<CAppItemSealSystem>},
    {"CAppCashMallSystem", CreateCashMallSystem, DestroyCashMallSystem},
    {"CAppScheduledNoticeSystem", CreateScheduledNotices, DestroyScheduledNotices},
    {"CAppBalloonBoardSystem", CreateBalloonBoard, DestroyBalloonBoard},
    {"battle message box", CreateSingleton<CAppBattleMsgBoxSystem>, DestroySingleton<CAppBattleMsgBoxSystem>},
    {"CAppChangeJobSystem", CreateChangeJobSystem, DestroyChangeJobSystem},
    {"CAppItemChangeSystem", CreateSingleton<CAppItemChangeSystem>, DestroySingleton<CAppItemChangeSystem>},
    {"CAppLevelTrialSystem", CreateSingleton<CAppLevelTrialSystem>, DestroySingleton<CAppLevelTrialSystem>},
    {"CTimerCommandMgr", CreateSingleton<CTimerCommandMgr>, DestroySingleton<CTimerCommandMgr>},
    {"CAppCashItemExpirySystem", CreateCashItemExpirySystem, DestroyCashItemExpirySystem},
    {"CAppOceanTutorialSystem", CreateSingleton<CAppOceanTutorialSystem>, DestroySingleton<CAppOceanTutorialSystem>},
    {"CAppFuseOptionSystem", CreateFusionWindows, DestroyFusionWindows},
    {"CAppPetSystem", CreateSingleton<CAppPetSystem>, DestroySingleton<CAppPetSystem>},
    {"CAppGuildWarSystem", CreateSingleton<CAppGuildWarSystem>, DestroySingleton<CAppGuildWarSystem>},
    {"CAppAreaNavigator", CreateSingleton<CAppAreaNavigator>, DestroySingleton<CAppAreaNavigator>},
    {"avatar appearance tables", nullptr, nullptr},
    {"delayed-action pools", CreateDelayedActions, DestroyDelayedActions},
    {"CGWTerritoryData", CreateTerritoryData, DestroyTerritoryData},
};

// The game's managers in destruction order. It also deletes two singletons the creation list does not create
// (created on first use by their own systems); the scheduled notices are deleted later by Terminate. The pet
// system and the area navigator, which the creation list makes, close the list so that nothing outlives the
// shut-down.
const CAppSingletonSlot s_akDestroyGame[] = {
    {"CAppGuildWarSystem", CreateSingleton<CAppGuildWarSystem>, DestroySingleton<CAppGuildWarSystem>},
    {"delayed-action pools", CreateDelayedActions, DestroyDelayedActions},
    {"CGWTerritoryData", CreateTerritoryData, DestroyTerritoryData},
    {"CAppChangeJobSystem", CreateChangeJobSystem, DestroyChangeJobSystem},
    {"battle message box", CreateSingleton<CAppBattleMsgBoxSystem>, DestroySingleton<CAppBattleMsgBoxSystem>},
    {"CAppBalloonBoardSystem", CreateBalloonBoard, DestroyBalloonBoard},
    {"CAppCashMallSystem", CreateCashMallSystem, DestroyCashMallSystem},
    {"CAppItemSealSystem", CreateSingleton<CAppItemSealSystem>, DestroySingleton<CAppItemSealSystem>},
    {"CAppItemUpgradeSystem", CreateItemUpgradeSystem, DestroyItemUpgradeSystem},
    {"CAppItemResealSystem", CreateSingleton<CAppItemResealSystem>, DestroySingleton<CAppItemResealSystem>},
    {"CAppCashListSystem", CreateCashListSystem, DestroyCashListSystem},
    {"CAppFishingSystem", CreateSingleton<CAppFishingSystem>, DestroySingleton<CAppFishingSystem>},
    {"CAppRandomBoxSystem", CreateRandomBoxSystem, DestroyRandomBoxSystem},
    {"CAppGuildSystem", CreateGuildSystem, DestroyGuildSystem},
    {"CAppTutorialSystem", CreateTutorialSystem, DestroyTutorialSystem},
    {"CAppHeadNoticeBoardSystem", CreateHeadNoticeBoard, DestroyHeadNoticeBoard},
    {"CAppSkillVisualTable", CreateSingleton<CAppSkillVisualTable>, DestroySingleton<CAppSkillVisualTable>},
    {"CAppSkillUseChecker", CreateSingleton<CAppSkillUseChecker>, DestroySingleton<CAppSkillUseChecker>},
    {"CAppFreeMarketSystem", CreateSocialTradeSystems, DestroySocialTradeSystems},
    {"CAppCameraBlockFader", CreateSingleton<CAppCameraBlockFader>, DestroySingleton<CAppCameraBlockFader>},
    {"CAppChattingSystem", CreateChattingSystem, DestroyChattingSystem},
    {"CAppReservedTarget", CreateSingleton<CAppReservedTarget>, DestroySingleton<CAppReservedTarget>},
    {"CAppShadowManager", CreateSingleton<CAppShadowManager>, DestroySingleton<CAppShadowManager>},
    {"CAppScreenEffectManager", CreateSingleton<CAppScreenEffectManager>, DestroySingleton<CAppScreenEffectManager>},
    {"CAppWaterManager", CreateSingleton<CAppWaterManager>, DestroySingleton<CAppWaterManager>},
    {"second quest support singleton", nullptr, nullptr},
    {"developer NPC batch panel", CreateSingleton<CAppDevActorPanel>, DestroySingleton<CAppDevActorPanel>},
    {"developer actor-list panel", CreateSingleton<CAppDevActorPanel>, DestroySingleton<CAppDevActorPanel>},
    {"developer item-scale panel", CreateSingleton<CAppDevItemPanel>, DestroySingleton<CAppDevItemPanel>},
    {"CAppMoveCheatSystem", CreateMoveCheatSystem, DestroyMoveCheatSystem},
    {"CAppConditionCheatSystem", CreateConditionCheatSystem, DestroyConditionCheatSystem},
    {"CAppGMCallSystem", CreateGMCallSystem, DestroyGMCallSystem},
    {"CAppCommunitySystem", CreateCommunitySystem, DestroyCommunitySystem},
    {"CAppNoteSystemManager", CreateNoteSystem, DestroyNoteSystem},
    {"CAppDockSystem", CreateSingleton<CAppDockSystem>, DestroySingleton<CAppDockSystem>},
    {"CAppInputController", CreateInputController, DestroyInputController},
    {"CAppActionRequestGate", CreateSingleton<CAppActionRequestGate>, DestroySingleton<CAppActionRequestGate>},
    {"CAppClosestEnemyTargeting", CreateClosestEnemyTargeting, DestroyClosestEnemyTargeting},
    {"CAppEventSound", CreateSingleton<CAppEventSound>, DestroySingleton<CAppEventSound>},
    {"CAppSoundOptions", CreateSingleton<CAppSoundOptions>, DestroySingleton<CAppSoundOptions>},
    {"CAppFootstepSound", CreateSingleton<CAppFootstepSound>, DestroySingleton<CAppFootstepSound>},
    {"CAppCrewEmploySystem", CreateSingleton<CAppCrewEmploySystem>, DestroySingleton<CAppCrewEmploySystem>},
    {"CAppDamageTable", CreateSingleton<CAppDamageTable>, DestroySingleton<CAppDamageTable>},
    {"CAppContextMenuSystem", CreateContextMenuSystem, DestroySingleton<CAppContextMenuSystem>},
    {"CAppAreaNameMessage", CreateSingleton<CAppAreaNameMessage>, DestroySingleton<CAppAreaNameMessage>},
    {"CAppTimeLimitObjectManager", CreateSingleton<CAppTimeLimitObjectManager>,
     DestroySingleton<CAppTimeLimitObjectManager>},
    {"CAppPCTradeSystem", CreateSingleton<CAppPCTradeSystem>, DestroySingleton<CAppPCTradeSystem>},
    {"map-object manager", CreateSingleton<CAppMapMarkerStore>, DestroySingleton<CAppMapMarkerStore>},
    {"CAppPortalSystem", CreateSingleton<CAppPortalSystem>, DestroySingleton<CAppPortalSystem>},
    {"CAppHotKeySystem", CreateSingleton<CAppHotKeySystem>, DestroySingleton<CAppHotKeySystem>},
    {"CAppDockShipInfo", CreateSingleton<CAppDockShipInfo>, DestroySingleton<CAppDockShipInfo>},
    {"port ship display", CreateSingleton<CAppPortShipDisplay>, DestroySingleton<CAppPortShipDisplay>},
    {"first quest support singleton", CreateSingleton<CAppQuestDataLoader>, DestroySingleton<CAppQuestDataLoader>},
    {"CAppQuestSystem", CreateSingleton<CAppQuestSystem>, DestroySingleton<CAppQuestSystem>},
    {"CAppNPCShopSystem", CreateNPCShop, DestroyNPCShop},
    {"CAppPortraitSystem", CreatePortraitSystem, DestroyPortraitSystem},
    {"CAppMailNotifySystem", CreateMailNotifySystem, DestroyMailNotifySystem},
    {"CAppPartySystem", CreateSingleton<CAppPartySystem>, DestroySingleton<CAppPartySystem>},
    {"CAppMainActorHud", ResetMainActorHud, ResetMainActorHud},
    {"CAppShipControlHud", CreateSingleton<CAppShipControlHud>, DestroySingleton<CAppShipControlHud>},
    {"CAppShipObjectManager", CreateSingleton<CAppShipObjectManager>, DestroySingleton<CAppShipObjectManager>},
    {"CAppOceanSystem", CreateSingleton<CAppOceanSystem>, DestroySingleton<CAppOceanSystem>},
    {"CAppShipModelCache", CreateShipModelCache, DestroySingleton<CAppShipModelCache>},
    {"CAppSelectShipPopup", CreateSelectShipPopup, DestroySelectShipPopup},
    {"CAppShipStatusWindow", CreateSingleton<CAppShipStatusWindow>, DestroySingleton<CAppShipStatusWindow>},
    {"CAppLandMarkEffectManager", CreateSingleton<CAppLandMarkEffectManager>,
     DestroySingleton<CAppLandMarkEffectManager>},
    {"CAppItemModelResourceManager", CreateSingleton<CAppItemModelResourceManager>,
     DestroySingleton<CAppItemModelResourceManager>},
    {"CAppActorResourceDataManager", CreateActorResources, DestroySingleton<CAppActorResourceDataManager>},
    {"CAppTargetInfoSystem", CreateSingleton<CAppTargetInfoSystem>, DestroySingleton<CAppTargetInfoSystem>},
    {"CAppGroundObjectManager", CreateSingleton<CAppGroundObjectManager>, DestroySingleton<CAppGroundObjectManager>},
    {"CAppActorManager", CreateSingleton<CAppActorManager>, DestroySingleton<CAppActorManager>},
    {"CAppActorPool", CreateSingleton<CAppActorPool>, DestroySingleton<CAppActorPool>},
    {"CAppWorldMapSystem", CreateSingleton<CAppWorldMapSystem>, DestroySingleton<CAppWorldMapSystem>},
    {"CAppRadarSystem", CreateSingleton<CAppRadarSystem>, DestroySingleton<CAppRadarSystem>},
    {"CAppQuickSlotSystem", CreateQuickSlots, DestroyQuickSlots},
    {"CAppSocialActionSystem", CreateSocialActions, DestroySocialActions},
    {"CAppPetCommandBar", CreatePetCommandBar, DestroyPetCommandBar},
    {"CAppSkillWindow", CreateSkillWindow, DestroySkillWindow},
    {"CAppBonusSkillQuizSystem", CreateBonusQuiz, DestroyBonusQuiz},
    {"CAppInventorySystem", CreateInventory, DestroyInventory},
    {"CAppBankSystem", CreateBankSystem, DestroyBankSystem},
    {"CAppItemFactory", CreateSingleton<CAppItemFactory>, DestroySingleton<CAppItemFactory>},
    {"CAppEquipAppearanceManager", CreateSingleton<CAppEquipAppearanceManager>,
     DestroySingleton<CAppEquipAppearanceManager>},
    {"CAppObjectRegistry", CreateSingleton<CAppObjectRegistry>, DestroySingleton<CAppObjectRegistry>},
    {"CAppEffectManager", CreateEffectManager, DestroyEffectManager},
    {"CAppEffectDataTable", CreateSingleton<CAppEffectDataTable>, DestroySingleton<CAppEffectDataTable>},
    {"CAppSceneManager", CreateSingleton<CAppSceneManager>, DestroySingleton<CAppSceneManager>},
    {"CAppMapLoader", CreateSingleton<CAppMapLoader>, DestroySingleton<CAppMapLoader>},
    {"CAppMapInfoTable", CreateSingleton<CAppMapInfoTable>, DestroySingleton<CAppMapInfoTable>},
    {"CAppLootingSystem", CreateSingleton<CAppLootingSystem>, DestroySingleton<CAppLootingSystem>},
    {"CAppCharacterStatusWindow", CreateCharacterWindow, DestroyCharacterWindow},
    {"CAppItemChangeSystem", CreateSingleton<CAppItemChangeSystem>, DestroySingleton<CAppItemChangeSystem>},
    {"CAppLevelTrialSystem", CreateSingleton<CAppLevelTrialSystem>, DestroySingleton<CAppLevelTrialSystem>},
    {"CTimerCommandMgr", CreateSingleton<CTimerCommandMgr>, DestroySingleton<CTimerCommandMgr>},
    {"CAppCashItemExpirySystem", CreateCashItemExpirySystem, DestroyCashItemExpirySystem},
    {"CAppDevConsole", DestroyDevConsole, DestroyDevConsole},
    {"CAppOceanTutorialSystem", CreateSingleton<CAppOceanTutorialSystem>, DestroySingleton<CAppOceanTutorialSystem>},
    {"CAppFuseOptionSystem", CreateFusionWindows, DestroyFusionWindows},
    {"hot-key file write-back", SaveKeyMapTable, SaveKeyMapTable},
    {"CAppKeyMapTable", CreateSingleton<CAppKeyMapTable>, DestroySingleton<CAppKeyMapTable>},
    {"avatar appearance tables", nullptr, nullptr},
    {"CAppPetSystem", CreateSingleton<CAppPetSystem>, DestroySingleton<CAppPetSystem>},
    {"CAppAreaNavigator", CreateSingleton<CAppAreaNavigator>, DestroySingleton<CAppAreaNavigator>},
};

const CAppSingletonSlot s_akCreateUI[] = {
    {"UIIDRegistry", CreateSingleton<UIIDRegistry>, DestroySingleton<UIIDRegistry>},
    {"CAppUIManager", CreateSingleton<CAppUIManager>, DestroySingleton<CAppUIManager>},
    {"UICommonUIManager", CreateSingleton<UICommonUIManager>, DestroySingleton<UICommonUIManager>},
    {"UITooltipManager", CreateSingleton<UITooltipManager>, DestroySingleton<UITooltipManager>},
    {"UIMessageBoxManager", CreateSingleton<UIMessageBoxManager>, DestroySingleton<UIMessageBoxManager>},
    {"UIButtonMenuManager", CreateSingleton<UIButtonMenuManager>, DestroySingleton<UIButtonMenuManager>},
    {"UICalculator", CreateSingleton<UICalculator>, DestroySingleton<UICalculator>},
    {"UIIconExplainManager", CreateSingleton<UIIconExplainManager>, DestroySingleton<UIIconExplainManager>},
    {"UIObjectExplainManager", CreateSingleton<UIObjectExplainManager>, DestroySingleton<UIObjectExplainManager>},
    {"UIQuestMiniViewManager", CreateSingleton<UIQuestMiniViewManager>, DestroySingleton<UIQuestMiniViewManager>},
    {"UICenterSysMsgManager", CreateSingleton<UICenterSysMsgManager>, DestroySingleton<UICenterSysMsgManager>},
    // The game-master notice line: the second holder of the centre-message settings.
    {"UIGMNoticeManager", CreateSingleton<UIGMNoticeManager>, DestroySingleton<UIGMNoticeManager>},
    {"UICenterMultiLineSysMsgManager", CreateSingleton<UICenterMultiLineSysMsgManager>,
     DestroySingleton<UICenterMultiLineSysMsgManager>},
};

// The text-input manager, which the set-up gives the main window, goes last.
const CAppSingletonSlot s_akDestroyUI[] = {
    {"UIGMNoticeManager", CreateSingleton<UIGMNoticeManager>, DestroySingleton<UIGMNoticeManager>},
    {"UICenterSysMsgManager", CreateSingleton<UICenterSysMsgManager>, DestroySingleton<UICenterSysMsgManager>},
    {"UICenterMultiLineSysMsgManager", CreateSingleton<UICenterMultiLineSysMsgManager>,
     DestroySingleton<UICenterMultiLineSysMsgManager>},
    {"UIQuestMiniViewManager", CreateSingleton<UIQuestMiniViewManager>, DestroySingleton<UIQuestMiniViewManager>},
    {"UIObjectExplainManager", CreateSingleton<UIObjectExplainManager>, DestroySingleton<UIObjectExplainManager>},
    {"UIIconExplainManager", CreateSingleton<UIIconExplainManager>, DestroySingleton<UIIconExplainManager>},
    {"UICalculator", CreateSingleton<UICalculator>, DestroySingleton<UICalculator>},
    {"UIButtonMenuManager", CreateSingleton<UIButtonMenuManager>, DestroySingleton<UIButtonMenuManager>},
    {"UIMessageBoxManager", CreateSingleton<UIMessageBoxManager>, DestroySingleton<UIMessageBoxManager>},
    {"UITooltipManager", CreateSingleton<UITooltipManager>, DestroySingleton<UITooltipManager>},
    {"UICommonUIManager", CreateSingleton<UICommonUIManager>, DestroySingleton<UICommonUIManager>},
    {"CAppUIManager", CreateSingleton<CAppUIManager>, DestroySingleton<CAppUIManager>},
    {"UIIDRegistry", CreateSingleton<UIIDRegistry>, DestroySingleton<UIIDRegistry>},
    {"UIImeManager", CreateSingleton<UIImeManager>, DestroySingleton<UIImeManager>},
};

// The information handlers, registered by the UI set-up in this order under these keys: the item-information
// manager's by information kind, the control-information manager's by explain type. The managers own them.
const CAppExplainHandlerSlot s_akIconHandlers[] = {
    {"CAppItemExplainBuilder", 0, CreateItemExplainBuilder, nullptr},
    {"CAppItemExplainBuilder", 1, CreateItemExplainBuilder, nullptr},
    {"CAppSkillExplainBuilder", 2, CreateSkillExplainBuilder, nullptr},
    {"CAppActionExplainBuilder", 3, CreateActionExplainBuilder, nullptr},
    {"CAppItemSkillExplainBuilder", 4, CreateItemSkillExplainBuilder, nullptr},
    {"CAppCrewExplainBuilder", 5, CreateCrewExplainBuilder, nullptr},
    {"CAppBonusSkillExplainBuilder", 6, CreateBonusSkillExplainBuilder, nullptr},
    {"CAppTextExplainBuilder", 7, CreateTextExplainBuilder, nullptr},
    {"CAppPetSkillExplainBuilder", 8, CreatePetSkillExplainBuilder, nullptr},
};

const CAppExplainHandlerSlot s_akObjectHandlers[] = {
    {"CAppCrewConditionExplainBuilder", 0, nullptr, CreateCrewConditionExplainBuilder},
    {"CAppSkillUpExplainBuilder", 1, nullptr, CreateSkillUpExplainBuilder},
    {"CAppStatStateExplainBuilder", 2, nullptr, CreateStatStateExplainBuilder<2>},
    {"CAppStatStateExplainBuilder", 3, nullptr, CreateStatStateExplainBuilder<3>},
    {"CAppStatStateExplainBuilder", 4, nullptr, CreateStatStateExplainBuilder<4>},
    {"CAppStatStateExplainBuilder", 5, nullptr, CreateStatStateExplainBuilder<5>},
    {"CAppStatStateExplainBuilder", 6, nullptr, CreateStatStateExplainBuilder<6>},
    {"CAppStatStateExplainBuilder", 7, nullptr, CreateStatStateExplainBuilder<7>},
    {"CAppStatStateExplainBuilder", 8, nullptr, CreateStatStateExplainBuilder<8>},
    {"CAppStatStateExplainBuilder", 9, nullptr, CreateStatStateExplainBuilder<9>},
    {"CAppLevelGapExplainBuilder", 10, nullptr, CreateLevelGapExplainBuilder<10>},
    {"CAppLevelGapExplainBuilder", 11, nullptr, CreateLevelGapExplainBuilder<11>},
    {"CAppLevelGapExplainBuilder", 12, nullptr, CreateLevelGapExplainBuilder<12>},
    {"CAppLevelGapExplainBuilder", 13, nullptr, CreateLevelGapExplainBuilder<13>},
    {"CAppLevelGapExplainBuilder", 14, nullptr, CreateLevelGapExplainBuilder<14>},
    {"CAppLevelGapExplainBuilder", 15, nullptr, CreateLevelGapExplainBuilder<15>},
    {"CAppLevelGapExplainBuilder", 16, nullptr, CreateLevelGapExplainBuilder<16>},
    {"CAppLevelGapExplainBuilder", 17, nullptr, CreateLevelGapExplainBuilder<17>},
    {"CAppLevelGapExplainBuilder", 18, nullptr, CreateLevelGapExplainBuilder<18>},
    {"CAppLevelGapExplainBuilder", 21, nullptr, CreateLevelGapExplainBuilder<21>},
    {"CAppLevelGapExplainBuilder", 22, nullptr, CreateLevelGapExplainBuilder<22>},
    {"CAppLevelGapExplainBuilder", 19, nullptr, CreateLevelGapExplainBuilder<19>},
    {"CAppLevelGapExplainBuilder", 20, nullptr, CreateLevelGapExplainBuilder<20>},
};

// The layouts of the shared tooltip, the button menu and the calculator, named in the settings folder's
// "SystemUISetting.ini"; a missing name reads as "STRING_DEFAULT", a file that does not exist, and that manager
// then has no window.
void LoadSystemUILayouts()
{
    const std::string kSettings =
        std::string(g_pkAppPathManager != nullptr ? g_pkAppPathManager->m_szSettingPath : "") + "SystemUISetting.ini";
    const auto FileOf = [&kSettings](const char* pcSection)
    {
        char acFile[MAX_PATH] = {};
        GetINI_String(kSettings.c_str(), pcSection, "FILE_NAME", acFile, sizeof(acFile), "STRING_DEFAULT");
        return std::string(acFile);
    };
    UITooltipManager::GetInstance()->Load(FileOf("UI_TOOLTIP").c_str());
    UIButtonMenuManager::GetInstance()->Load(FileOf("UI_BUTTONMENU").c_str());
    UICalculator::GetInstance()->Load(FileOf("UI_CALCULATEMENU").c_str());
}

// The popup menus' table, "MenuTable.xml" of the data tables' menu folder.
void LoadMenuTable()
{
    const std::string kPath =
        std::string(g_pkAppPathManager != nullptr ? g_pkAppPathManager->m_szMenuTablePath : "") + "MenuTable.xml";
    UIPopupMenuManager::GetInstance()->Load(kPath.c_str());
}

// The centre lines show the game's system messages from the first screen on: when no loaded window holds them
// yet, the centre-message layout of the UI folder ("CenterSystemMsg.xml") is loaded into the top layer for them.
// The game's own windows bind theirs when they are set up.
void BindCenterMessageLines()
{
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    // Asked by id: a missing window here is the normal case on the login screens, not an error for "UIError.txt".
    if (!pkUI->FindObjectByID(UIIDRegistry::GetInstance()->GetID("UID_SYS0")) && g_pkAppPathManager != nullptr)
        pkUI->LoadLayout((std::string(g_pkAppPathManager->m_szUIXmlPath) + "CenterSystemMsg.xml").c_str(), 0);
    UICenterSysMsgManager::GetInstance()->LoadSettings();
}

// The options window ("OptionView.xml" of the UI folder) in the game windows' layer, hidden until opened; its key
// page is set up from the key table once the layout is in.
void LoadOptionWindow()
{
    CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    if (!pkOptions || g_pkAppPathManager == nullptr)
        return;
    const std::string kPath = std::string(g_pkAppPathManager->m_szUIXmlPath) + "OptionView.xml";
    if (IsFileExist(kPath.c_str()))
        CAppUIManager::GetInstance()->LoadLayout(kPath.c_str(), 2);
    pkOptions->SetupKeyMapPage();
}

void RegisterExplainHandlers()
{
    // The builders read the live game through the client's explain links.
    CAppClientExplainLinks::Install();
    for (const CAppExplainHandlerSlot& kSlot : s_akIconHandlers)
    {
        if (kSlot.pfnCreateIcon)
        {
            CAppClientMain::Trace(kSlot.pcName);
            UIIconExplainManager::GetInstance()->SetHandler(kSlot.iKey, kSlot.pfnCreateIcon());
        }
    }
    for (const CAppExplainHandlerSlot& kSlot : s_akObjectHandlers)
    {
        if (kSlot.pfnCreateObject)
        {
            CAppClientMain::Trace(kSlot.pcName);
            UIObjectExplainManager::GetInstance()->SetHandler(kSlot.iKey, kSlot.pfnCreateObject());
        }
    }
}

struct SlotTable
{
    const CAppSingletonSlot* pkSlots;
    uint32_t uiCount;
};

template <size_t N> constexpr SlotTable MakeTable(const CAppSingletonSlot (&akSlots)[N])
{
    return SlotTable{akSlots, static_cast<uint32_t>(N)};
}

// The classes of the slots named by what they hold; null where no class is named for it yet (the issue that
// builds it names it). Every other slot is named by its class.
const CAppSlotClass s_akSlotClasses[] = {
    {"port ship display", "CAppPortShipDisplay"},
    {"map-object manager", "CAppMapMarkerStore"},
    {"delayed-action pools", "CAppDelayedActionList"},
    {"hot-key file write-back", "CAppKeyMapTable"},
    {"first quest support singleton", "CAppQuestDataLoader"},
    {"second quest support singleton", nullptr},
    {"developer item-scale panel", "CAppDevItemPanel"},
    {"developer actor-list panel", "CAppDevActorPanel"},
    // The NPC batch (the placed NPCs and their placement file) is kept by the actor panel, which spawns them.
    {"developer NPC batch panel", "CAppDevActorPanel"},
    {"battle message box", "CAppBattleMsgBoxSystem"},
    {"avatar appearance tables", nullptr},
};

const SlotTable s_akTables[CAppClientMain::eSingletonTableCount] = {
    MakeTable(s_akCreateGame), MakeTable(s_akDestroyGame), MakeTable(s_akCreateUI), MakeTable(s_akDestroyUI)};

void RunTable(CAppClientMain::SingletonTable eTable, bool bCreate)
{
    const SlotTable& kTable = s_akTables[eTable];
    for (uint32_t i = 0; i < kTable.uiCount; ++i)
    {
        void (*pfn)() = bCreate ? kTable.pkSlots[i].pfnCreate : kTable.pkSlots[i].pfnDestroy;
        if (pfn)
        {
            CAppClientMain::Trace(kTable.pkSlots[i].pcName);
            pfn();
        }
    }
}

// Names the missing topics of one service family in one fault line; nothing when none is missing.
void AddMissingTopicsFault(std::vector<std::string>& kFaults, const char* pcFamily,
                           const std::vector<std::string>& kTopics)
{
    std::string kNames;
    for (const std::string& kTopic : kTopics)
        kNames += (kNames.empty() ? "" : ", ") + kTopic;
    if (!kNames.empty())
        kFaults.emplace_back(std::string(pcFamily) + " (" + kNames + ") are not installed");
}
} // namespace

const CAppSingletonSlot* CAppClientMain::GetSingletonTable(SingletonTable eTable, uint32_t& uiCount)
{
    if (eTable >= eSingletonTableCount)
    {
        uiCount = 0;
        return nullptr;
    }
    uiCount = s_akTables[eTable].uiCount;
    return s_akTables[eTable].pkSlots;
}

const char* CAppClientMain::GetSlotClass(const char* pcSlot)
{
    if (!pcSlot)
        return nullptr;
    for (const CAppSlotClass& kClass : s_akSlotClasses)
        if (std::strcmp(kClass.pcSlot, pcSlot) == 0)
            return kClass.pcClass;
    return pcSlot;
}

void CAppClientMain::CreateGameSingletons()
{
    RunTable(eCreateGameSingletons, true);
    // The equipment view is made on first use; its controls are found whenever the game's layouts are bound.
    CAppExitLoginState::SetBindStep(USER_EQUIP_VIEW_BIND_STEP, [] { CAppUserEquipViewSystem::GetInstance()->Bind(); });
    CheckClientServices();
}

std::vector<std::string> CAppClientMain::CheckClientServices()
{
    std::vector<std::string> kFaults;
    if (!CAppNetGameServices::IsInstalled())
        kFaults.emplace_back("the network handlers' services (CAppNetGameServices) are not installed");
    if (!CAppSceneHooks::IsInstalled())
        kFaults.emplace_back("the scene hooks (CAppSceneHooks) are not installed");
    if (!CAppPartyServices::IsInstalled())
        kFaults.emplace_back("the party services (CAppPartyServices) are not installed");
    for (const std::string& kTopic : GetMissingShipServices())
        kFaults.emplace_back("the ships' services (" + kTopic + ") are not installed");
    if (!CAppShipGameServices::IsInstalled())
        kFaults.emplace_back("the ship family's services (CAppShipGameServices) are not installed");
    for (const std::string& kTopic : GetMissingObjectServices())
        kFaults.emplace_back("the world objects' services (" + kTopic + ") are not installed");
    // The skill, item-family and inventory topics missing, each family named in one line.
    AddMissingTopicsFault(kFaults, "the skill services", GetMissingSkillServices());
    AddMissingTopicsFault(kFaults, "the item families' services", GetMissingItemNetServices());
    AddMissingTopicsFault(kFaults, "the inventory's services", GetMissingInventoryServices());
    AddMissingTopicsFault(kFaults, "the item use's services", GetMissingItemUseServices());
    if (!CAppDownGameServices::IsInstalled())
        kFaults.emplace_back("the download's services (CAppDownGameServices) are not installed");
    // The social and trade families' handlers reach their systems through one service each.
    const std::pair<bool, const char*> akFamilies[] = {
        {CAppPartyNetServices::Get() != nullptr, "the party family's services (CAppPartyNetServices)"},
        {CAppTradeMsgProtocolManager::GetServices() != nullptr, "the trade family's services (CAppTradeNetServices)"},
        {CAppQuestMsgProtocolManager::GetServices() != nullptr, "the quest family's services (CAppQuestNetServices)"},
        {CAppFriendMsgProtocolManager::GetServices() != nullptr,
         "the friend family's services (CAppFriendNetServices)"},
        {CAppMailMsgProtocolManager::GetServices() != nullptr, "the mail family's services (CAppMailNetServices)"},
        {CAppFreeMarketMsgProtocolManager::GetServices() != nullptr,
         "the free market family's services (CAppFreeMarketNetServices)"}};
    for (const auto& [bInstalled, pcName] : akFamilies)
        if (!bInstalled)
            kFaults.emplace_back(std::string(pcName) + " are not installed");
    if (const uint32_t uiCalls = CAppSceneHooks::GetUnhookedCalls())
        kFaults.emplace_back("the scene asked for its hooks " + std::to_string(uiCalls) +
                             " times before they were installed");
    for (const std::string& kFault : kFaults)
        WriteLog(("start-up check: " + kFault).c_str());
    if (kFaults.empty())
        WriteLog("start-up check: the client's services are installed");
    return kFaults;
}

void CAppClientMain::DestroyGameSingletons()
{
    RunTable(eDestroyGameSingletons, false);
    CAppExitLoginState::SetBindStep(USER_EQUIP_VIEW_BIND_STEP, nullptr);
    CAppUserEquipViewSystem::DestroyInstance();
}

const CAppExplainHandlerSlot* CAppClientMain::GetExplainHandlerTable(bool bIcon, uint32_t& uiCount)
{
    uiCount = bIcon ? static_cast<uint32_t>(std::size(s_akIconHandlers))
                    : static_cast<uint32_t>(std::size(s_akObjectHandlers));
    return bIcon ? s_akIconHandlers : s_akObjectHandlers;
}

void CAppClientMain::CreateUIManagers()
{
    RunTable(eCreateUIManagers, true);
    // The UI commands drive the UI manager's objects from now on.
    static UIManagerCommandTarget s_kCommandTarget;
    UICommandTarget::Set(&s_kCommandTarget);
    static CAppClientQuestCommandLinks s_kQuestCommands;
    QuestCommandTarget::Set(&s_kQuestCommands);
    static CAppClientMapCommandLinks s_kMapCommands;
    MapCommandTarget::Set(&s_kMapCommands);
    static CAppClientInventoryCommandLinks s_kInventoryCommands;
    InventoryCommandTarget::Set(&s_kInventoryCommands);
    static CAppClientDevCommandLinks s_kDevCommands;
    DevCommandTarget::Set(&s_kDevCommands);
    static CAppClientShipCommandLinks s_kShipCommands;
    ShipCommandTarget::Set(&s_kShipCommands);
    static CAppClientFriendCommandLinks s_kFriendCommands;
    FriendCommandTarget::Set(&s_kFriendCommands);
    static CAppClientObjectCommandLinks s_kObjectCommands;
    ObjectCommandTarget::Set(&s_kObjectCommands);
    static CAppClientSocialCommandLinks s_kSocialCommands;
    SocialCommandTarget::Set(&s_kSocialCommands);
    static CAppClientTradeCommandLinks s_kTradeCommands;
    TradeCommandTarget::Set(&s_kTradeCommands);
    NiApplication* pkApp = NiApplication::ms_pkCurrentApp;
    UIImeManager::GetInstance()->OnWindowCreated(pkApp != nullptr ? pkApp->GetWindowHandle() : nullptr);
    LoadSystemUILayouts();
    LoadMenuTable();
    RegisterExplainHandlers();
    BindCenterMessageLines();
    LoadOptionWindow();
}

void CAppClientMain::DestroyUIManagers()
{
    UICommandTarget::Set(nullptr);
    QuestCommandTarget::Set(nullptr);
    MapCommandTarget::Set(nullptr);
    InventoryCommandTarget::Set(nullptr);
    DevCommandTarget::Set(nullptr);
    ShipCommandTarget::Set(nullptr);
    FriendCommandTarget::Set(nullptr);
    ObjectCommandTarget::Set(nullptr);
    SocialCommandTarget::Set(nullptr);
    TradeCommandTarget::Set(nullptr);
    // First the managers let go of what they hold, while every other UI manager still exists; then they are
    // deleted (the popup menus with the UI manager).
    if (UIPopupMenuManager* pkMenus = UIPopupMenuManager::GetInstancePointer())
        pkMenus->RemoveAll();
    if (UITooltipManager* pkTooltips = UITooltipManager::GetInstancePointer())
        pkTooltips->ReleaseTooltip();
    if (UIButtonMenuManager* pkButtonMenu = UIButtonMenuManager::GetInstancePointer())
        pkButtonMenu->Release();
    if (UICalculator* pkCalculator = UICalculator::GetInstancePointer())
        pkCalculator->Release();
    if (UIIconExplainManager* pkIconExplain = UIIconExplainManager::GetInstancePointer())
        pkIconExplain->DestroyWindows();
    if (UIObjectExplainManager* pkObjectExplain = UIObjectExplainManager::GetInstancePointer())
        pkObjectExplain->DestroyWindow();
    CAppClientExplainLinks::Uninstall();
    RunTable(eDestroyUIManagers, false);
}
