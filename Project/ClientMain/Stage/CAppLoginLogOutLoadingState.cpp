/*
 * Wipes what the client holds of the departed character while it waits for a new character list.
 * Entering requests the list, runs a table of reset functions and then hides the game's windows;
 * the updates poll the login system until the list is there, and offer to quit after the timeout.
 * Resets and form names are static tables, so a further system joins the reset by getting a row.
 * The base class's stepped loading is overridden, so its registered steps do not run here.
 */
#include "CAppLoginLogOutLoadingState.h"

#include "CAppExpBarView.h"

#include <iterator>

#include "CAppBalloonBoardSystem.h"
#include "CAppBankSystem.h"
#include "CAppBattleMsgBoxSystem.h"
#include "CAppBonusSkillQuizSystem.h"
#include "CAppCashMallSystem.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppChattingSystem.h"
#include "CAppCommunitySystem.h"
#include "CAppFishingSystem.h"
#include "CAppFuseOptionSystem.h"
#include "CAppFusionExtensionSystem.h"
#include "CAppGuildSystem.h"
#include "CAppGuildWarSystem.h"
#include "CAppHeadNoticeBoardSystem.h"
#include "CAppInventorySystem.h"
#include "CAppLoginSystem.h"
#include "CAppMailNotifySystem.h"
#include "CAppMainActorHud.h"
#include "CAppNPCShopSystem.h"
#include "CAppNetMessageBox.h"
#include "CAppPCTradeSystem.h"
#include "CAppPartySystem.h"
#include "CAppPetCombineSystem.h"
#include "CAppPetCommandBar.h"
#include "CAppQuestSystem.h"
#include "CAppQuickSlotSystem.h"
#include "CAppShipStatusWindow.h"
#include "CAppSkillWindow.h"
#include "CAppSocialActionSystem.h"
#include "CAppSplashImage.h"
#include "CAppTutorialSystem.h"
#include "CAppUIManager.h"
#include "CAppWorldMapSystem.h"
#include "CGWTerritoryData.h"
#include "CTimerCommandMgr.h"
#include "LoginScreens.h"
#include "UICenterSysMsgManager.h"
#include "UIFocusManager.h"
#include "UIMessageBoxManager.h"
#include "UIQuestMiniViewManager.h"

namespace
{
// The reset method is a template argument, so each instantiation is a plain function whose address
// fits the table's parameterless pointer. A system without an instance is skipped rather than
// created just to be reset.
template <class T, void (T::*Reset)()> void ResetIfCreated()
{
    if (T* pkSystem = T::GetInstancePointer())
        (pkSystem->*Reset)();
}

// The character left the world: no main actor, no kept flags or values, no buffs.
void ResetMainActorHud()
{
    // Both calls are made without an object, so the table needs this plain function instead of
    // ResetIfCreated.
    CAppMainActorHud::ReleaseMainActor();
    CAppMainActorHud::ClearBuffList();
}

// The fleet is forgotten: no ship, no selection, no open slot until the next download opens them.
void ResetFleet()
{
    // ResetSlots takes an argument, which ResetIfCreated cannot pass, so the fleet has its own
    // function.
    if (CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer())
        pkFleet->ResetSlots(0);
}

// Runs from top to bottom. The ship window has two rows, slots first and window second, and the
// tutorial system is reset both before and after the chat, so the name is a label and not a unique
// key. The array is not const because GetResetTable hands out writable rows.
CAppLoginLogOutLoadingState::ResetEntry s_akResets[] = {
    {"UICenterSysMsgManager", ResetIfCreated<UICenterSysMsgManager, &UICenterSysMsgManager::Reset>},
    {"CAppMainActorHud", ResetMainActorHud},
    {"CAppCharacterStatusWindow", ResetIfCreated<CAppCharacterStatusWindow, &CAppCharacterStatusWindow::Reset>},
    {"CAppShipStatusWindow", ResetFleet},
    {"CAppShipStatusWindow", ResetIfCreated<CAppShipStatusWindow, &CAppShipStatusWindow::ResetWindow>},
    {"CAppQuickSlotSystem", ResetIfCreated<CAppQuickSlotSystem, &CAppQuickSlotSystem::ClearAll>},
    {"CAppInventorySystem", ResetIfCreated<CAppInventorySystem, &CAppInventorySystem::Reset>},
    {"CAppBankSystem", ResetIfCreated<CAppBankSystem, &CAppBankSystem::Reset>},
    {"CAppSkillWindow", ResetIfCreated<CAppSkillWindow, &CAppSkillWindow::Release>},
    {"CAppSocialActionSystem", ResetIfCreated<CAppSocialActionSystem, &CAppSocialActionSystem::ClearActions>},
    {"CAppPetCommandBar", ResetIfCreated<CAppPetCommandBar, &CAppPetCommandBar::Clear>},
    {"CAppQuestSystem", ResetIfCreated<CAppQuestSystem, &CAppQuestSystem::Reset>},
    {"UIQuestMiniViewManager", ResetIfCreated<UIQuestMiniViewManager, &UIQuestMiniViewManager::Clear>},
    {"CAppMailNotifySystem", ResetIfCreated<CAppMailNotifySystem, &CAppMailNotifySystem::Reset>},
    {"UIMessageBoxManager", ResetIfCreated<UIMessageBoxManager, &UIMessageBoxManager::CloseAll>},
    {"UIFocusManager", ResetIfCreated<UIFocusManager, &UIFocusManager::Clear>},
    {"CAppPCTradeSystem", ResetIfCreated<CAppPCTradeSystem, &CAppPCTradeSystem::Reset>},
    {"CAppPartySystem", ResetIfCreated<CAppPartySystem, &CAppPartySystem::EndParty>},
    {"CAppNPCShopSystem", ResetIfCreated<CAppNPCShopSystem, &CAppNPCShopSystem::Reset>},
    {"CAppBonusSkillQuizSystem", ResetIfCreated<CAppBonusSkillQuizSystem, &CAppBonusSkillQuizSystem::ResetControls>},
    {"CAppTutorialSystem", ResetIfCreated<CAppTutorialSystem, &CAppTutorialSystem::Reset>},
    {"CAppChattingSystem", ResetIfCreated<CAppChattingSystem, &CAppChattingSystem::Reset>},
    {"CAppTutorialSystem", ResetIfCreated<CAppTutorialSystem, &CAppTutorialSystem::Reset>},
    {"CAppGuildSystem", ResetIfCreated<CAppGuildSystem, &CAppGuildSystem::ResetAll>},
    {"CAppFishingSystem", ResetIfCreated<CAppFishingSystem, &CAppFishingSystem::Clear>},
    {"CAppCashMallSystem", ResetIfCreated<CAppCashMallSystem, &CAppCashMallSystem::Close>},
    {"CAppBalloonBoardSystem", ResetIfCreated<CAppBalloonBoardSystem, &CAppBalloonBoardSystem::ResetBoard>},
    {"CAppHeadNoticeBoardSystem", ResetIfCreated<CAppHeadNoticeBoardSystem, &CAppHeadNoticeBoardSystem::ClearActive>},
    {"CAppBattleMsgBoxSystem", ResetIfCreated<CAppBattleMsgBoxSystem, &CAppBattleMsgBoxSystem::ResetStakeBox>},
    {"CAppCommunitySystem", ResetIfCreated<CAppCommunitySystem, &CAppCommunitySystem::ResetTab>},
    {"CTimerCommandMgr", ResetIfCreated<CTimerCommandMgr, &CTimerCommandMgr::RemoveAll>},
    {"CAppWorldMapSystem", ResetIfCreated<CAppWorldMapSystem, &CAppWorldMapSystem::Close>},
    {"CAppFuseOptionSystem", ResetIfCreated<CAppFuseOptionSystem, &CAppFuseOptionSystem::Reset>},
    {"CAppFusionExtensionSystem", ResetIfCreated<CAppFusionExtensionSystem, &CAppFusionExtensionSystem::Reset>},
    {"CAppGuildWarSystem", ResetIfCreated<CAppGuildWarSystem, &CAppGuildWarSystem::Reset>},
    {"CAppPetCombineSystem", ResetIfCreated<CAppPetCombineSystem, &CAppPetCombineSystem::Reset>},
    {"CGWTerritoryData", ResetIfCreated<CGWTerritoryData, &CGWTerritoryData::Reset>},
};

// Looked up by name at each reset, and a name that finds nothing is skipped. The experience bars
// and quick slots are hidden through their own classes instead.
// CAppExitLoginState::BindGameSystems shows UID_PCBUFFINFO_VIEW again; a form added here likewise
// needs something that brings it back.
const char* const s_apcHiddenForms[] = {
    "UID_MINICHATTINGFORM", "UID_ICON_MENU",          "UID_CHARINFOVIEW",          "UID_SHIPINFOVIEW",
    "UID_CHARINVENVIEW",    "UID_CHARINVEN2VIEW",     "UID_CHARINVEN3VIEW",        "UID_CHARINVEN4VIEW",
    "UID_CHARINVEN5VIEW",   "UID_ALLKEYMAP_ICONVIEW", "UID_KEYMAP_VIEW",           "UID_CASTINGBAR_VIEW",
    "UID_RADARVIEW",        "UID_WORLDMAP_FORM",      "UID_CHATOPTIONFORM",        "UID_CHAT_HELP_VIEW",
    "UID_PCBUFFINFO_VIEW",  "UID_PORTRAITANIFORM",    "UID_PORTRAIT_FORM",         "UID_POPUPMENU",
    "UID_MENUBAR",          "UID_PORTRAIT_IMG_FORM",  "UID_COMUNITYTYPE_LIST_VIEW"};

void ShowForm(const char* pcName, bool bShow)
{
    if (UIObjectBase* pkObject = LoginScreens::Find(pcName))
        pkObject->SetShow(bShow);
}
} // namespace

CAppLoginLogOutLoadingState::CAppLoginLogOutLoadingState()
{
    // Replaces the id 0 that the base constructor has just set.
    SetStateID(STATE_ID);
}

// The pointer refers to the static table itself, so changing a row changes later resets for all
// instances. The incoming value of stCount is ignored.
CAppLoginLogOutLoadingState::ResetEntry* CAppLoginLogOutLoadingState::GetResetTable(std::size_t& stCount)
{
    stCount = std::size(s_akResets);
    return s_akResets;
}

const char* const* CAppLoginLogOutLoadingState::GetHiddenForms(std::size_t& stCount)
{
    stCount = std::size(s_apcHiddenForms);
    return s_apcHiddenForms;
}

// The resets run before the hiding, so a listed window that a reset happens to show still ends up
// hidden.
void CAppLoginLogOutLoadingState::ResetGameSystems()
{
    for (const ResetEntry& kEntry : s_akResets)
        if (kEntry.m_pfnReset)
            kEntry.m_pfnReset();
    for (const char* pcName : s_apcHiddenForms)
        ShowForm(pcName, false);
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
    {
        // The in-game layouts load their Top file into layer 2 and TopMost into layer 0. Layers 3
        // and 4 are not hidden whole, so forms there depend on the hiding by name.
        pkUI->HideLayer(2);
        pkUI->HideLayer(0);
    }
    CAppExpBarView::GetInstance()->HideAll();
    if (CAppQuickSlotSystem* pkQuickSlots = CAppQuickSlotSystem::GetInstancePointer())
        pkQuickSlots->ShowQuickSlotForms(false);
    // Set after the hiding above, so that showing is the last call made here on the two system
    // message forms.
    ShowForm("UID_CENTERSYSTEMMULTILINEMSG", true);
    ShowForm("UID_CENTERSYSTEMMSG", true);
    ShowForm("UID_USER_EQUIP_VIEW", false);
}

void CAppLoginLogOutLoadingState::EnterState()
{
    CAppSplashImage::GetInstance()->ShowMapLoading(LoginScreens::CurrentStageArgument(),
                                                   NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    CAppLoginSystem::GetInstance()->RequestCharacterList();
    ResetGameSystems();
    // Clears an eChangeState left by an earlier visit; otherwise Update would return it at once
    // and leave before the new list arrives.
    SetUpdateState(eIdleState);
    m_fWaited = 0.0f;
    m_bTimedOut = false;
}

eUpdateState CAppLoginLogOutLoadingState::Update(float, float fDeltaTime)
{
    // Checked before the timer, so a list that comes after the quit box has opened still leads on
    // to state 6.
    if (CAppLoginSystem::GetInstance()->IsState(14))
    {
        SetNextStateID(6);
        SetUpdateState(eChangeState);
        return GetUpdateState();
    }
    m_fWaited += fDeltaTime;
    // The flag limits the box to one per visit, since m_fWaited stays above the limit from then
    // on. With updates of 0.02 s the test first holds after about 3000 of them.
    if (!m_bTimedOut && m_fWaited >= LIST_TIMEOUT)
    {
        // The list did not come: offer to quit instead of waiting for ever.
        m_bTimedOut = true;
        ShowClosedFromServerBox();
    }
    return GetUpdateState();
}

void CAppLoginLogOutLoadingState::RenderUI(NiRenderer* pkRenderer)
{
    if (CAppSplashImage* pkSplash = CAppSplashImage::GetInstancePointer())
        pkSplash->Render(pkRenderer);
}

void CAppLoginLogOutLoadingState::ExitState()
{
    if (CAppSplashImage* pkSplash = CAppSplashImage::GetInstancePointer())
        pkSplash->ReleaseAll();
}
