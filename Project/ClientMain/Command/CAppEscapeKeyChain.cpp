/*
 * Decides what one press of the escape key closes or cancels. CloseFirstOpen picks the handler for
 * the current world, and the handler asks its rows in a fixed order; in most rows the first thing
 * found open is dealt with and ends the press. The chain reaches the game only through
 * CAppEscapeKeySystems, whose methods look up the system concerned on each call. Where a system
 * that is looked up does not exist, its query answers false or 0 and its action does nothing, so
 * the row is passed over. The order of the rows is the behaviour: moving one changes what a press
 * does.
 */
#include "CAppEscapeKeyChain.h"

#include <cfloat>

#include "CAppActMsgProtocolManager.h"
#include "CAppActorBase.h"
#include "CAppBalloonBoardSystem.h"
#include "CAppBankSystem.h"
#include "CAppBonusSkillQuizSystem.h"
#include "CAppCashMallSystem.h"
#include "CAppChatGameServices.h"
#include "CAppFusionExtensionSystem.h"
#include "CAppObjectFishingServices.h"
#include "CAppObjectLootServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectTargetServices.h"
#include "CAppPCTradeSystem.h"
#include "CAppPartyLootRoll.h"
#include "CAppPortraitSystem.h"
#include "CAppQuestSystem.h"
#include "CAppReservedTarget.h"
#include "CAppSkillServices.h"
#include "CAppSkillWindow.h"
#include "CAppStageManager.h"
#include "CAppTownIdleState.h"
#include "CAppTutorialSystem.h"
#include "CAppUIManager.h"
#include "CAppWorldMapSystem.h"
#include "CSysCursor.h"
#include "CmdUIDialogToggleVisible.h"
#include "UICalculator.h"
#include "UIComboBox.h"
#include "UIForm.h"
#include "UILayer.h"

namespace
{
// Land and sea rows 1-4 and the harbour rows share these form names.
constexpr const char* EMOTICON_FORM = "UID_CHAT_EMOTICON";
constexpr const char* LOOTING_FORM = "UID_ITEMLOOTINGFORM";

// Null when there is no UI manager, which the callers treat like a form that is not there.
UIObjectBase* FindEscapeUIObject(const char* pcName)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI ? pkUI->FindObject(pcName) : nullptr;
}
} // namespace

CAppEscapeKeySystems::~CAppEscapeKeySystems() = default;

bool CAppEscapeKeySystems::IsBankShown()
{
    const CAppBankSystem* pkBank = CAppBankSystem::GetInstancePointer();
    return pkBank && pkBank->IsShown();
}

void CAppEscapeKeySystems::CloseBank()
{
    if (CAppBankSystem* pkBank = CAppBankSystem::GetInstancePointer())
        pkBank->Close();
}

bool CAppEscapeKeySystems::IsFusionExtensionOpen()
{
    const CAppFusionExtensionSystem* pkExtension = CAppFusionExtensionSystem::GetInstancePointer();
    return pkExtension && pkExtension->IsOpen();
}

void CAppEscapeKeySystems::CloseFusionExtension()
{
    if (CAppFusionExtensionSystem* pkExtension = CAppFusionExtensionSystem::GetInstancePointer())
        pkExtension->Close();
}

bool CAppEscapeKeySystems::IsGuildWarBoxShown(int32_t)
{
    // The guild-war boxes join with the guild-war system.
    return false;
}

// Nothing to hide while IsGuildWarBoxShown answers false, since the chain hides a box only after a
// yes.
void CAppEscapeKeySystems::HideGuildWarBox(int32_t) {}

bool CAppEscapeKeySystems::IsWorldMapOpen()
{
    CAppWorldMapSystem* pkWorldMap = CAppWorldMapSystem::GetInstancePointer();
    return pkWorldMap && pkWorldMap->IsShown();
}

void CAppEscapeKeySystems::CloseWorldMap()
{
    if (CAppWorldMapSystem* pkWorldMap = CAppWorldMapSystem::GetInstancePointer())
        pkWorldMap->Close();
}

bool CAppEscapeKeySystems::IsFormShown(const char* pcForm)
{
    UIObjectBase* pkForm = FindEscapeUIObject(pcForm);
    return pkForm && pkForm->IsShow();
}

void CAppEscapeKeySystems::HideForm(const char* pcForm)
{
    if (UIObjectBase* pkForm = FindEscapeUIObject(pcForm))
        pkForm->SetShow(false);
}

void CAppEscapeKeySystems::ShowDialogWithSound(const char* pcForm, bool bShow)
{
    ShowDialogByNameWithSound(pcForm, bShow);
}

// True is taken by the chain as "something was closed", which ends the press in the land and sea
// handlers.
bool CAppEscapeKeySystems::HideLayer(int32_t iLayer)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI && pkUI->HideLayer(iLayer);
}

// Hides the layer's shown forms one by one through ShowDialogWithSound, instead of the whole layer
// at once as HideLayer does. The result tells whether a form was shown on entry; a missing layer
// counts as none.
bool CAppEscapeKeySystems::HideLayerFormsWithSound(int32_t iLayer)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    // The reference keeps the layer alive while its forms are being hidden.
    NiRefPtr<UILayer> spLayer = pkUI ? pkUI->GetLayer(iLayer) : nullptr;
    if (!spLayer)
        return false;
    bool bAnyShown = false;
    for (uint32_t i = 0; i < spLayer->GetFormCount(); ++i)
    {
        UIForm* pkForm = spLayer->GetFormAt(i);
        // Forms already hidden are left out, so they neither go through the sound path nor count
        // in the result.
        if (!pkForm || !pkForm->IsShow())
            continue;
        bAnyShown = true;
        ShowDialogWithSound(pkForm->GetName().GetText(), false);
    }
    return bAnyShown;
}

bool CAppEscapeKeySystems::IsNpcTalking()
{
    const CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer();
    return pkPortrait && pkPortrait->IsTalking();
}

void CAppEscapeKeySystems::NpcStepBack()
{
    if (CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer())
        pkPortrait->Back();
}

// Stage 0 also stands for a missing portrait system; HandlePortEscape then takes its closing
// branch, and NpcCloseDialog does nothing.
int32_t CAppEscapeKeySystems::GetNpcDialogStage()
{
    const CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer();
    return pkPortrait ? pkPortrait->GetStage() : 0;
}

void CAppEscapeKeySystems::NpcChangeStage(int32_t iStage)
{
    if (CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer())
        pkPortrait->ChangeStage(iStage);
}

void CAppEscapeKeySystems::NpcCloseDialog()
{
    if (CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer())
        pkPortrait->Close();
}

bool CAppEscapeKeySystems::IsTutorialViewShown()
{
    const CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer();
    return pkTutorial && pkTutorial->IsTutorialViewShown();
}

void CAppEscapeKeySystems::CloseTutorialView()
{
    if (CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer())
        pkTutorial->CloseTutorialView();
}

// Waiting for its execute icon, running, or showing its question or its result.
bool CAppEscapeKeySystems::IsBonusQuizActive()
{
    const CAppBonusSkillQuizSystem* pkQuiz = CAppBonusSkillQuizSystem::GetInstancePointer();
    // The running state is a static query, yet it counts only when the quiz system exists.
    return pkQuiz && (CAppBonusSkillQuizSystem::IsQuizActive() || pkQuiz->IsExecuteReady() || pkQuiz->IsQuizShown() ||
                      pkQuiz->IsResultViewShown());
}

void CAppEscapeKeySystems::CancelBonusQuiz()
{
    // The message is shown whether or not there is a quiz to cancel, so callers ask
    // IsBonusQuizActive first.
    CAppChatGameServices::Get()->ShowMessage("CANCELBONUSSKILL", {});
    if (CAppBonusSkillQuizSystem* pkQuiz = CAppBonusSkillQuizSystem::GetInstancePointer())
        pkQuiz->Cancel();
}

// Armed means that the skill window holds a slot index other than NO_SLOT; a selected skill is a
// separate state, asked by IsSkillSelected.
bool CAppEscapeKeySystems::IsSkillArmed()
{
    const CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer();
    return pkSkills && pkSkills->GetArmedSkillIndex() != CAppSkillWindow::NO_SLOT;
}

void CAppEscapeKeySystems::ClearQueuedSkill()
{
    if (CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer())
        pkSkills->DisarmSkill();
}

bool CAppEscapeKeySystems::IsCasting()
{
    const CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer();
    return pkSkills && pkSkills->IsCasting();
}

void CAppEscapeKeySystems::CancelCasting()
{
    if (CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer())
        pkSkills->CancelCasting();
}

bool CAppEscapeKeySystems::IsSkillSelected()
{
    const CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer();
    return pkSkills && pkSkills->GetSelectedSkill();
}

void CAppEscapeKeySystems::ClearSelectedSkill()
{
    if (CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer())
        pkSkills->ClearSelectedSkill();
}

void CAppEscapeKeySystems::SetCursor(int32_t iCursor)
{
    // A negative number leaves the cursor as it is. Without this check -1 would be cast to
    // 4294967295 and passed on as a cursor number.
    if (iCursor >= 0)
    {
        if (CSysCursor* pkCursor = CSysCursor::GetInstancePointer())
            pkCursor->SetCurrentCursor(static_cast<uint32_t>(iCursor));
    }
}

// The area-skill cursors are the input controller's, reached through the skill services.
bool CAppEscapeKeySystems::IsAreaSkillTargeting()
{
    return CAppSkillCursorServices::Get().IsAreaCursorOn();
}

void CAppEscapeKeySystems::SetAreaSkillTargeting(bool bOn, float fScale)
{
    CAppSkillCursorServices::Get().SetAreaCursor(bOn, fScale);
}

bool CAppEscapeKeySystems::IsPetAreaSkillTargeting()
{
    return CAppSkillCursorServices::Get().IsPetAreaCursorOn();
}

void CAppEscapeKeySystems::SetPetAreaSkillTargeting(bool bOn, float fScale)
{
    CAppSkillCursorServices::Get().SetPetAreaCursor(bOn, fScale);
}

// False also when there is no pet, or when the pet object is not a CAppActorBase.
bool CAppEscapeKeySystems::IsPetInActionState12()
{
    const CAppActorBase* pkPet = NiCastTo<CAppActorBase>(CAppSkillPetServices::Get().GetPetObject());
    return pkPet && pkPet->GetActionState() == 12;
}

void CAppEscapeKeySystems::SendPetOrder()
{
    if (CAppActMsgProtocolManager* pkAct = CAppActMsgProtocolManager::Get())
        pkAct->SendPetOrderA();
}

bool CAppEscapeKeySystems::IsPetSkillArmed()
{
    const CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer();
    return pkSkills && pkSkills->GetArmedPetSlot() != CAppSkillWindow::NO_SLOT;
}

void CAppEscapeKeySystems::ClearArmedPetSkill()
{
    if (CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer())
        pkSkills->DisarmPetSkill();
}

// A pet skill chosen and waiting for its target or ground.
bool CAppEscapeKeySystems::IsPetSkillPending()
{
    const CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer();
    return pkSkills && pkSkills->GetSelectedPetSkill();
}

void CAppEscapeKeySystems::ClearPetSkillOrder()
{
    if (CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer())
        pkSkills->ClearPetSkillSelection();
}

// 0 stands for no trade, and also for no trade system; HandleLandEscape lets any other value
// swallow the press.
int32_t CAppEscapeKeySystems::GetTradeState()
{
    const CAppPCTradeSystem* pkTrade = CAppPCTradeSystem::GetInstancePointer();
    return pkTrade ? pkTrade->GetTradeState() : 0;
}

// The quest system's offer kind, which the handlers compare with QUEST_STATE_BUSY before they
// close windows.
int32_t CAppEscapeKeySystems::GetQuestState()
{
    const CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstancePointer();
    return pkQuests ? pkQuests->GetOfferKind() : 0;
}

bool CAppEscapeKeySystems::IsPartyBoardOpen()
{
    const CAppBalloonBoardSystem* pkBoard = CAppBalloonBoardSystem::GetInstancePointer();
    return pkBoard && pkBoard->IsOpen();
}

// Toggled closed: the board's close request goes out and its view hides.
void CAppEscapeKeySystems::ClosePartyBoard()
{
    CAppBalloonBoardSystem* pkBoard = CAppBalloonBoardSystem::GetInstancePointer();
    // ToggleBoard works both ways, so a board that is not open must not reach it.
    if (pkBoard && pkBoard->IsOpen())
        pkBoard->ToggleBoard();
}

bool CAppEscapeKeySystems::IsLootRollShown()
{
    const CAppPartyLootRoll* pkRoll = CAppPartyLootRoll::GetInstancePointer();
    return pkRoll && pkRoll->IsShown();
}

// Answer 2: the player gives the item up; the window hides.
void CAppEscapeKeySystems::GiveUpLootRoll()
{
    if (CAppPartyLootRoll* pkRoll = CAppPartyLootRoll::GetInstancePointer())
        pkRoll->AnswerLootRoll(2);
}

bool CAppEscapeKeySystems::IsCashMallOpen()
{
    const CAppCashMallSystem* pkMall = CAppCashMallSystem::GetInstancePointer();
    return pkMall && pkMall->IsOpen();
}

void CAppEscapeKeySystems::CloseCashMall()
{
    if (CAppCashMallSystem* pkMall = CAppCashMallSystem::GetInstancePointer())
        pkMall->Close();
}

// The mail's amount dialog (the gelt calculator) goes with its list.
void CAppEscapeKeySystems::CloseMailCalculator()
{
    // An open calculator is closed whoever opened it; CloseLandWindows calls this only after
    // hiding the message list.
    UICalculator* pkCalculator = UICalculator::GetInstancePointer();
    if (pkCalculator && pkCalculator->IsOpen())
        pkCalculator->Close();
}

bool CAppEscapeKeySystems::IsFishing()
{
    return CAppObjectFishingServices::Get().IsFishingActive();
}

// This is a switch, not a stop: called while nobody is fishing it would ask for the opposite, so
// HandleLandEscape checks IsFishing first.
void CAppEscapeKeySystems::ToggleFishing()
{
    CAppObjectFishingServices::Get().ToggleFishing();
}

void CAppEscapeKeySystems::CloseLooting()
{
    CAppObjectLootServices::Get().CloseLooting();
}

bool CAppEscapeKeySystems::IsResolutionListDropped()
{
    // Only the existence of the option view is asked here, not whether it is shown; without it the
    // combo box is not looked up.
    if (!FindEscapeUIObject("UID_OPTIONVIEW"))
        return false;
    UIComboBox* pkBox = NiCastTo<UIComboBox>(FindEscapeUIObject("UID_RESOLUTION_COMBOBOX"));
    return pkBox && pkBox->IsOpen();
}

void CAppEscapeKeySystems::CloseResolutionList()
{
    if (UIComboBox* pkBox = NiCastTo<UIComboBox>(FindEscapeUIObject("UID_RESOLUTION_COMBOBOX")))
        pkBox->Open(false);
}

bool CAppEscapeKeySystems::HasTarget()
{
    return CAppObjectTargetServices::Get().GetTargetObject() != nullptr;
}

void CAppEscapeKeySystems::ReleaseTarget()
{
    CAppObjectTargetServices::Get().ReleaseTarget();
}

void CAppEscapeKeySystems::SetReservationDeferredClear()
{
    if (CAppReservedTarget* pkReserved = CAppReservedTarget::GetInstancePointer())
        pkReserved->SetDeferredClear();
}

// Works only on a reservation whose pending flag is set. It reserves again with the same object ID
// but with 0, null and FLT_MAX for the other arguments, so the earlier values do not stay in
// force.
void CAppEscapeKeySystems::ResetPendingReservation()
{
    CAppReservedTarget* pkReserved = CAppReservedTarget::GetInstancePointer();
    if (pkReserved && pkReserved->GetPendingFlag())
        pkReserved->Reserve(0, pkReserved->GetPendingObjectID(), nullptr, FLT_MAX, FLT_MAX, FLT_MAX);
}

void CAppEscapeKeySystems::PostToggleVisible(const char* pcForm)
{
    CAppTownIdleState::PostToggleVisible(pcForm);
}

// Made on the first call and kept until the program ends, so the reference stays valid for
// callers.
CAppEscapeKeyChain& CAppEscapeKeyChain::GetInstance()
{
    static CAppEscapeKeyChain s_kChain;
    return s_kChain;
}

// A set m_pkSystems takes the place of the client's own systems. The choice is made anew on each
// call, so the chain follows a change of the pointer from the next call on; the object it points
// to must outlive its use here.
CAppEscapeKeySystems& CAppEscapeKeyChain::Systems()
{
    static CAppEscapeKeySystems s_kClientSystems;
    return m_pkSystems ? *m_pkSystems : s_kClientSystems;
}

// The worlds are asked in the order land, sea, port, dock, and the first yes decides. In a stage
// that is none of these, or without a stage manager, the key does nothing. The handlers' results
// are not used here.
void CAppEscapeKeyChain::CloseFirstOpen()
{
    CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    if (!pkStages)
        return;
    if (pkStages->IsLandWorld())
        HandleLandEscape();
    else if (pkStages->IsSeaWorld())
        HandleSeaEscape();
    else if (pkStages->IsPortWorld())
        HandlePortEscape();
    else if (pkStages->IsDockWorld())
        HandleDockEscape();
}

bool CAppEscapeKeyChain::CloseLootingForm()
{
    if (!Systems().IsFormShown(LOOTING_FORM))
        return false;
    // Closing goes through the loot services and not through HideForm, so that they take part in
    // ending the looting.
    Systems().CloseLooting();
    return true;
}

// Hides one box per press: with boxes 0 and 1 both shown, the first press hides box 0 and the
// second box 1.
bool CAppEscapeKeyChain::CloseGuildWarBoxes()
{
    CAppEscapeKeySystems& kSystems = Systems();
    for (int32_t iBox = 0; iBox < 2; ++iBox)
        if (kSystems.IsGuildWarBoxShown(iBox))
        {
            kSystems.HideGuildWarBox(iBox);
            return true;
        }
    return false;
}

// The first rows on land and at sea: guild-war boxes, then the world map, then the emoticon form.
// At most one of them closes per press, and false lets the caller's next row run.
bool CAppEscapeKeyChain::CloseMapRows()
{
    CAppEscapeKeySystems& kSystems = Systems();
    if (CloseGuildWarBoxes())
        return true;
    if (kSystems.IsWorldMapOpen())
    {
        kSystems.CloseWorldMap();
        return true;
    }
    if (!kSystems.IsFormShown(EMOTICON_FORM))
        return false;
    kSystems.HideForm(EMOTICON_FORM);
    return true;
}

bool CAppEscapeKeyChain::CloseTutorialView()
{
    if (!Systems().IsTutorialViewShown())
        return false;
    Systems().CloseTutorialView();
    return true;
}

// A talking NPC comes before the tutorial view, so the view stays open until a later press finds
// no talk going on. True means the press is used up, even if the step back changed nothing.
bool CAppEscapeKeyChain::StepBackDialog()
{
    if (Systems().IsNpcTalking())
    {
        Systems().NpcStepBack();
        return true;
    }
    return CloseTutorialView();
}

// The harbour worlds leave out the map, the emoticon form and the step back in a talk;
// HandlePortEscape deals with the NPC dialog itself.
bool CAppEscapeKeyChain::CloseHarbourRows()
{
    return CloseGuildWarBoxes() || CloseTutorialView();
}

// The last row on land and at sea. With a target the press only releases it, and the menu is
// toggled by a press that finds no target: from a selected target, the first press releases and
// the second opens the menu if it was closed. The reservation's deferred clear is asked for only
// after a release, and only when the caller wants it.
void CAppEscapeKeyChain::ReleaseTargetOrToggleMenu(bool bDeferredClear)
{
    CAppEscapeKeySystems& kSystems = Systems();
    if (kSystems.HasTarget())
    {
        kSystems.ReleaseTarget();
        if (bDeferredClear)
            kSystems.SetReservationDeferredClear();
        return;
    }
    kSystems.PostToggleVisible("UID_MAINSYSTEMMENU");
}

// Goes from the map rows and dialogs over skills, pet and fishing to the windows, and ends at the
// target or the main menu. Every path returns true, so a press on land always counts as handled,
// also when a row had nothing visible to close.
bool CAppEscapeKeyChain::HandleLandEscape()
{
    CAppEscapeKeySystems& kSystems = Systems();
    if (CloseMapRows() || StepBackDialog())
        return true;
    if (kSystems.IsBonusQuizActive())
    {
        kSystems.CancelBonusQuiz();
        return true;
    }
    if (kSystems.IsSkillArmed())
    {
        kSystems.ClearQueuedSkill();
        // Disarming alone would leave a pending reservation in place, so it is reset with the
        // skill.
        kSystems.ResetPendingReservation();
        return true;
    }
    if (kSystems.IsCasting())
    {
        kSystems.CancelCasting();
        return true;
    }
    // The pet's action state is tested before the pet skill rows because this row also sends an
    // order. It then clears the chosen pet skill in both cases and switches the area cursor off
    // when it is on, so the same press does the work of the later pet targeting rows.
    if (kSystems.IsPetInActionState12())
    {
        kSystems.SendPetOrder();
        if (kSystems.IsPetAreaSkillTargeting())
        {
            kSystems.SetPetAreaSkillTargeting(false, 1.0f);
            kSystems.ClearPetSkillOrder();
        }
        else
            kSystems.ClearPetSkillOrder();
        return true;
    }
    if (kSystems.IsPetSkillArmed())
    {
        kSystems.ClearArmedPetSkill();
        return true;
    }
    // This has to stay ahead of the selected-skill row. That row clears the selection too but does
    // not switch the area cursor off, so with the two swapped the cursor could remain on without a
    // skill behind it.
    if (kSystems.IsAreaSkillTargeting())
    {
        kSystems.SetAreaSkillTargeting(false, 1.0f);
        kSystems.ClearSelectedSkill();
        return true;
    }
    if (kSystems.IsSkillSelected())
    {
        // Cursor 0 is set by hand because no area cursor is on in this row; the area rows go
        // through the targeting switch instead.
        kSystems.SetCursor(0);
        kSystems.ClearSelectedSkill();
        return true;
    }
    // The same order as for the player's skills: the area cursor first, then a pet skill that is
    // merely pending.
    if (kSystems.IsPetAreaSkillTargeting())
    {
        kSystems.SetPetAreaSkillTargeting(false, 1.0f);
        kSystems.ClearPetSkillOrder();
        return true;
    }
    if (kSystems.IsPetSkillPending())
    {
        kSystems.SetCursor(0);
        kSystems.ClearPetSkillOrder();
        return true;
    }
    if (kSystems.IsFishing())
    {
        kSystems.ToggleFishing();
        return true;
    }
    // During a trade the press is swallowed: no window closes, the target stays and the menu does
    // not open. The rows above still work.
    if (kSystems.GetTradeState() != 0)
        return true;
    // While the quest state is busy the windows are not even asked, because the first test fails,
    // and the press goes on to the target or the menu. The same happens when CloseLandWindows
    // finds nothing that ends the press.
    if (kSystems.GetQuestState() != QUEST_STATE_BUSY && CloseLandWindows())
        return true;
    ReleaseTargetOrToggleMenu(true);
    return true;
}

// Only the looting form, the bank, the message list and the dialog layer make the result true. The
// party board, cash mall, fusion extension, loot roll and resolution list are closed in passing:
// with the cash mall and the bank both open, one press closes both and stops at the bank, while
// the mall alone, with nothing shown in the dialog layer, gives false and the press goes on to the
// target or the menu.
bool CAppEscapeKeyChain::CloseLandWindows()
{
    CAppEscapeKeySystems& kSystems = Systems();
    if (CloseLootingForm())
        return true;
    // The rows that go on close their window and let the next rows run.
    if (kSystems.IsPartyBoardOpen())
        kSystems.ClosePartyBoard();
    if (kSystems.IsCashMallOpen())
        kSystems.CloseCashMall();
    if (kSystems.IsFusionExtensionOpen())
        kSystems.CloseFusionExtension();
    if (kSystems.IsBankShown())
    {
        kSystems.CloseBank();
        return true;
    }
    if (kSystems.IsFormShown("UID_MESSAGELIST_VIEW"))
    {
        kSystems.HideForm("UID_MESSAGELIST_VIEW");
        // Done in the same press, so the amount dialog is not left open without the list it
        // belongs to.
        kSystems.CloseMailCalculator();
        return true;
    }
    // Giving up is a real answer to the roll and not just a hidden window, and the press still
    // goes on.
    if (kSystems.IsLootRollShown())
        kSystems.GiveUpLootRoll();
    if (kSystems.IsResolutionListDropped())
        kSystems.CloseResolutionList();
    // The forms go first, while they are still shown, so that each one takes the sound path;
    // HideLayer then deals with the layer itself. Both results are stored before they are joined,
    // because a direct "or" of the two calls would skip HideLayer whenever a form had been shown.
    const bool bFormShown = kSystems.HideLayerFormsWithSound(DIALOG_LAYER);
    const bool bLayerShown = kSystems.HideLayer(DIALOG_LAYER);
    return bFormShown || bLayerShown;
}

// A shorter chain than on land: it has no rows for the bonus quiz, armed or selected skills, the
// pet, fishing or a trade. The fusion extension has a row of its own here and ends the press,
// where on land it is closed in passing. Every path returns true.
bool CAppEscapeKeyChain::HandleSeaEscape()
{
    CAppEscapeKeySystems& kSystems = Systems();
    if (CloseMapRows())
        return true;
    if (kSystems.IsFusionExtensionOpen())
    {
        kSystems.CloseFusionExtension();
        return true;
    }
    if (StepBackDialog())
        return true;
    if (kSystems.IsCasting())
    {
        kSystems.CancelCasting();
        return true;
    }
    // A busy quest state protects the looting form and the dialog layer, as on land, and the press
    // falls through to the target or the menu.
    if (kSystems.GetQuestState() != QUEST_STATE_BUSY)
    {
        if (CloseLootingForm())
            return true;
        // The layer is hidden as a whole, without going through the forms one by one for their
        // sounds.
        if (kSystems.HideLayer(DIALOG_LAYER))
            return true;
    }
    // At sea the reservation is left alone.
    ReleaseTargetOrToggleMenu(false);
    return true;
}

// After the harbour rows nothing ends the press early: the dialog forms, the NPC dialog and the
// layer are all handled in one go. There is no target or menu row, so the key never opens the main
// menu through this handler.
bool CAppEscapeKeyChain::HandlePortEscape()
{
    CAppEscapeKeySystems& kSystems = Systems();
    if (CloseHarbourRows())
        return true;
    // The result is not needed, since the NPC dialog is handled whether or not a form was shown.
    kSystems.HideLayerFormsWithSound(DIALOG_LAYER);
    // The NPC dialog goes back to its first page, or closes from there.
    if (kSystems.GetNpcDialogStage() != 0)
        kSystems.NpcChangeStage(0);
    else
        kSystems.NpcCloseDialog();
    kSystems.HideLayer(DIALOG_LAYER);
    return true;
}

// The shortest chain: a guild-war box or the tutorial view ends the press, otherwise the dialog
// layer is hidden. The press counts as handled even when the layer had nothing to hide.
bool CAppEscapeKeyChain::HandleDockEscape()
{
    if (CloseHarbourRows())
        return true;
    Systems().HideLayer(DIALOG_LAYER);
    return true;
}
