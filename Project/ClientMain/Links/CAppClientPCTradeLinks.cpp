/*
 * Connects the player trade logic to the client: it answers questions about targets, money, names
 * and open windows, draws the trade window and sends the trade messages. Install registers one
 * stateless object as the trade services. The trade system stays the owner of the state, and
 * RefreshTradeWindow copies that state as a whole into the window's data items and controls. While
 * a trade runs, the inventory is put into its trade service and offered items are marked as in use
 * there. The send methods hand their values to the trade protocol manager and return no result.
 */
#include "CAppClientPCTradeLinks.h"
#include "CAppPortraitSystem.h"

#include <cstring>
#include <ctime>

#include "AppDataItemUtil.h"
#include "AppGameAccessors.h"
#include "AppItemIcon.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppClientSocialOutput.h"
#include "CAppCommandManager.h"
#include "CAppCommunitySystem.h"
#include "CAppDataTableManager.h"
#include "CAppFishingSystem.h"
#include "CAppFuseOptionSystem.h"
#include "CAppFusionExtensionSystem.h"
#include "CAppIconData.h"
#include "CAppInventoryDialogServices.h"
#include "CAppInventorySystem.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPCTradeSystem.h"
#include "CAppStageManager.h"
#include "CAppStringTable.h"
#include "CAppTargetInfoSystem.h"
#include "CAppTradeItem.h"
#include "CAppTradeMsgProtocolManager.h"
#include "CAppUIManager.h"
#include "CAppUserActor.h"
#include "CAppUserShip.h"
#include "NiAVObject.h"
#include "UIAnimationImage.h"
#include "UIButton.h"
#include "UIMessageBox.h"
#include "UIMessageBoxManager.h"

namespace
{
CAppClientPCTradeLinks s_kPCTradeLinks;

// Identifies the trade to the inventory, both for the service flag and for the marks on bag items.
// The mark and unmark calls must use the same number, or an item would stay marked.
constexpr std::int32_t TRADE_SERVICE = 1;
constexpr std::int32_t TRADE_BOX_TOP = 2; // a box 100 px from the top of the screen

// Fills the trade system's own description of an object, so that the trade logic needs no actor
// types. It refuses null, a missing avatar and the avatar itself, which rules out a trade with
// oneself; on false kOut is untouched.
bool DescribeTradeObject(const CAppObjectBase* pkObject, CAppTradeObject& kOut)
{
    const CAppObjectBase* pkAvatar = GetAvatar();
    if (!pkObject || !pkAvatar || pkObject == pkAvatar)
        return false;
    kOut.m_uiSecondID = pkObject->GetSecondID();
    kOut.m_uiObjectID = pkObject->GetObjectID();
    kOut.m_kName = pkObject->GetName();
    // Objects of any kind are described, monsters and NPCs included. A true result from GetTarget
    // or FindPlayer therefore does not mean a player; these two flags tell the caller.
    kOut.m_bPlayer = NiIsKindOf(CAppUserActor::ms_kTypeRecord, pkObject);
    kOut.m_bShip = NiIsKindOf(CAppUserShip::ms_kTypeRecord, pkObject);
    kOut.m_bDead = CAppObjectBase::IsDead(pkObject);
    // Stays 0 when either object has no node, so a distance of 0 can also mean unknown. Otherwise
    // it is the straight line with height included: an offset of (3, 0, 4) gives 5.
    kOut.m_fDistance = 0.0f;
    if (pkObject->GetNode() && pkAvatar->GetNode())
        kOut.m_fDistance = (pkObject->GetNode()->GetTranslate() - pkAvatar->GetNode()->GetTranslate()).Length();
    return true;
}

void ShowTradeControl(const char* pcName, bool bShown)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (UIObjectBase* pkControl = pkUI ? pkUI->FindObject(pcName) : nullptr)
        pkControl->SetShow(bShown);
}

void EnableTradeControl(const char* pcName, bool bEnabled)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    // The control's own setter works the other way round, hence the negation.
    if (UIObjectBase* pkControl = pkUI ? pkUI->FindObject(pcName) : nullptr)
        pkControl->SetDisable(!bEnabled);
}

// Shows or hides one side's confirm mark, an animation with its text. The text is switched even
// when the animation control is missing.
void ShowConfirmMark(const char* pcAnimation, const char* pcText, bool bShown)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (!pkUI)
        return;
    if (UIObjectBase* pkObject = pkUI->FindObject(pcAnimation))
    {
        pkObject->SetShow(bShown);
        if (UIAnimationImage* pkAnimation = NiCastTo<UIAnimationImage>(pkObject))
        {
            // The window is refreshed again and again while a mark is up. Starting the animation
            // just from the stopped state lets it run on instead of jumping back to its first
            // frame at each refresh.
            if (bShown && pkAnimation->GetPlayState() == UIAnimationImage::STOPPED)
                pkAnimation->Play(0);
            else if (!bShown)
                pkAnimation->Stop();
        }
    }
    ShowTradeControl(pcText, bShown);
}

// Writes to the data item and not to a control; the controls bound to that item show the text.
void SetTradeText(const char* pcItem, const std::string& kText)
{
    if (auto* pkItem = AppDataItemUtil::Make<CAppStringData>(pcItem, eSTRING))
        pkItem->SetText(kText.c_str());
}

// The icons of one half: the first 21 items, in list order, made from the item tables' codes.
void FillTradeIcons(const char* pcItem, const CAppPCTradeSystem& kTrade, CAppPCTradeSystem::Side eSide,
                    std::int64_t llNow)
{
    auto* pkList = AppDataItemUtil::Make<CAppIconListData>(pcItem, eICONLIST);
    if (!pkList)
        return;
    // The list is emptied before it is sized, so a cell skipped further down stays empty instead
    // of showing an item from the last refresh.
    pkList->RemoveAll();
    pkList->SetSize(CAppPCTradeSystem::CELL_COUNT);
    const CAppDataTableManager* pkTables = CAppDataTableManager::Get();
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    for (std::int32_t i = 0; i < CAppPCTradeSystem::CELL_COUNT; ++i)
    {
        const CAppTradeItem* pkItem = kTrade.GetCell(eSide, i);
        // The first empty cell ends the half, as the items lie without gaps in list order.
        if (!pkItem)
            break;
        const CAppTableRecordHead* pkRecord =
            pkTables ? pkTables->GetItemRecord(pkItem->m_iType, static_cast<std::uint16_t>(pkItem->m_sIndex)) : nullptr;
        // An item without a table record leaves its own cell empty and the later ones keep their
        // places: if cell 1 fails, the item of cell 2 is still drawn in cell 2.
        if (!pkRecord)
            continue;
        // One byte longer than the table's field and zeroed, so the code ends in a null even when
        // it fills the whole field.
        char acCode[sizeof pkRecord->m_acCode + 1] = {};
        std::memcpy(acCode, pkRecord->m_acCode, sizeof pkRecord->m_acCode);
        CAppItemOptionBlock kOptions = {};
        // The item keeps one structure per fusion, the option block one array per value. So the
        // three values of fusion 1 go to entry 1 of three different arrays, and the index j must
        // stay the same on both sides.
        for (std::int32_t j = 0; j < CAppTradeItem::FUSION_COUNT; ++j)
        {
            kOptions.m_aiOption[j][0] = pkItem->m_akFusions[j].m_aiPair[0];
            kOptions.m_aiOption[j][1] = pkItem->m_akFusions[j].m_aiPair[1];
            kOptions.m_aiOptionValue2[j] = pkItem->m_akFusions[j].m_aiValues[0];
            kOptions.m_aiOptionValue3[j] = pkItem->m_akFusions[j].m_aiValues[1];
            kOptions.m_auiOptionValue4[j] = static_cast<std::uint32_t>(pkItem->m_akFusions[j].m_aiValues[2]);
            kOptions.m_aiOptionExtra[j] = pkItem->m_aiFusionExtra[j];
        }
        CAppIconData* pkIcon = CreateItemIconData(acCode, pkItem->m_usAmount, 0, &kOptions);
        if (!pkIcon)
            continue;
        pkIcon->SetSocketCount(pkItem->m_iSealCount);
        // Stops at the seal count or at MAX_SEALS, whichever comes first.
        for (std::int32_t j = 0; j < pkItem->m_iSealCount && j < CAppTradeItem::MAX_SEALS; ++j)
        {
            CAppIconSocket kSocket = {};
            kSocket.m_usCode = static_cast<std::uint16_t>(pkItem->m_akSeals[j].m_iOption);
            kSocket.m_uiValue = static_cast<std::uint32_t>(pkItem->m_akSeals[j].m_iValue);
            pkIcon->SetSocket(kSocket, static_cast<std::uint32_t>(j));
        }
        pkIcon->SetOutline(pkItem->m_iSealCount > 0);
        // The expiry is judged against the time passed in and not a fresh one, so all icons of one
        // refresh are measured at the same moment.
        pkIcon->SetMaskKind(pkItem->GetExpiryState(llNow));
        // Without a status window the item counts as usable. An item the character can't use gets
        // half the green and blue, which tints its icon red.
        const bool bUsable = !pkStatus || pkStatus->CanUseItemCode(acCode);
        pkIcon->SetColor(bUsable ? NiColor(1.0f, 1.0f, 1.0f) : NiColor(1.0f, 0.5f, 0.5f));
        pkList->SetAt(static_cast<std::uint32_t>(i), pkIcon);
    }
}
} // namespace

void CAppClientPCTradeLinks::Install()
{
    CAppPCTradeServices::Set(&s_kPCTradeLinks);
}

void CAppClientPCTradeLinks::Uninstall()
{
    // Lets go of the services only if they are still this object, so a replacement set in the
    // meantime stays in place.
    if (CAppPCTradeServices::Get() == &s_kPCTradeLinks)
        CAppPCTradeServices::Set(nullptr);
}

void CAppClientPCTradeLinks::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppClientSocialOutput::ShowMessage(pcKey, kArgs);
}

// Falls back to the key itself when the table or the entry is missing, so the box still says
// something that can be traced.
void CAppClientPCTradeLinks::ShowResultBox(const char* pcKey)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    const char* pcText = pkTable ? pkTable->GetString(pcKey) : pcKey;
    UIMessageBoxManager::GetInstance()->ShowMessageBox(" ", pcText ? pcText : pcKey, eMB_OK, TRADE_BOX_TOP, false);
}

// Asks with an OK and Cancel box and returns at once. The answer comes later as a command, not as
// a return value.
void CAppClientPCTradeLinks::ShowExpiryQuestion()
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    const char* pcText = pkTable ? pkTable->GetString("ITEMDATE_WARNNING") : "ITEMDATE_WARNNING";
    UIMessageBox* pkBox = UIMessageBoxManager::GetInstance()->ShowMessageBox(" ", pcText ? pcText : "", eMB_OKCANCEL,
                                                                             TRADE_BOX_TOP, false);
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
    // -1 marks a missing command manager, and the test below also stops a negative id. The box
    // then still opens, but its left button carries no trade command.
    const std::int32_t iCommand = pkCommands ? pkCommands->GetCommandID("CID_TRADECONFIRMITEMDATE") : -1;
    if (pkBox && pkBox->m_pkLeftButton && iCommand >= 0)
        pkBox->m_pkLeftButton->AddCommandLink(iCommand, "");
}

// Opens the shared amount dialog for the money offer. The amount does not come back here: the OK
// command named below picks it up, so that command must be registered for the input to have an
// effect.
void CAppClientPCTradeLinks::OpenGeltInput()
{
    CAppAmountDialog kDialog;
    kDialog.m_pcTitle = "GELTRECORD_MSG1";
    kDialog.m_pcOkCommand = "CID_TRADESENDUPMONEY";
    kDialog.m_pcCancelCommand = "";
    kDialog.m_pcAllCommand = "CID_SET_TALMONEY_TO_CALCULATOR";
    kDialog.m_iMode = -1;
    CAppInventoryDialogServices::Get().OpenAmountDialog(kDialog);
}

bool CAppClientPCTradeLinks::IsNpcDialogOpen()
{
    const CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer();
    return pkPortrait && pkPortrait->IsShown();
}

void CAppClientPCTradeLinks::CloseNpcDialog()
{
    if (CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer())
        pkPortrait->Close();
}

bool CAppClientPCTradeLinks::IsFishing()
{
    const CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstancePointer();
    return pkFishing && pkFishing->IsFishing();
}

// Both windows are looked at in turn, without stopping at the first, since both may be open. The
// result tells the caller whether anything had to be closed.
bool CAppClientPCTradeLinks::CloseFusionWindows()
{
    bool bWasOpen = false;
    if (CAppFuseOptionSystem* pkFuse = CAppFuseOptionSystem::GetInstancePointer(); pkFuse && pkFuse->IsOpen())
    {
        pkFuse->Close();
        bWasOpen = true;
    }
    if (CAppFusionExtensionSystem* pkExtension = CAppFusionExtensionSystem::GetInstancePointer();
        pkExtension && pkExtension->IsOpen())
    {
        pkExtension->Close();
        bWasOpen = true;
    }
    return bWasOpen;
}

// 0 stands in for the world type while there is no stage manager.
std::int32_t CAppClientPCTradeLinks::GetWorldType()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages ? pkStages->GetWorldType() : 0;
}

bool CAppClientPCTradeLinks::GetTarget(CAppTradeObject& kTarget)
{
    const CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer();
    return pkTargets && DescribeTradeObject(pkTargets->GetTargetObject(), kTarget);
}

bool CAppClientPCTradeLinks::FindPlayer(std::uint32_t uiObjectID, CAppTradeObject& kObject)
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return pkRegistry && DescribeTradeObject(pkRegistry->GetObject(AppObjectID(uiObjectID)), kObject);
}

// Without the community system nobody counts as refused, so requests are let through.
bool CAppClientPCTradeLinks::IsRefused(const std::string& kName)
{
    const CAppCommunitySystem* pkCommunity = CAppCommunitySystem::GetInstancePointer();
    return pkCommunity && pkCommunity->IsRefused(kName);
}

// Money is carried as a double through the trade, here and in SendGelt; without an inventory it is
// 0.
double CAppClientPCTradeLinks::GetMoney()
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    return pkInventory ? pkInventory->GetMoney() : 0.0;
}

std::uint32_t CAppClientPCTradeLinks::GetOwnObjectID()
{
    return GetAvatarObjectID();
}

// Whole seconds from this computer's clock, so item expiry in the trade window follows the local
// time setting.
std::int64_t CAppClientPCTradeLinks::GetNow()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

// The index is cut to 16 bits for the table, so 65537 would look up entry 1. An unknown item gives
// an empty name, never null.
std::string CAppClientPCTradeLinks::GetItemName(std::int32_t iType, std::int32_t iIndex)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::Get();
    const char* pcName = pkTables ? pkTables->GetItemName(iType, static_cast<std::uint16_t>(iIndex)) : nullptr;
    return pcName ? pcName : "";
}

// Switches the inventory into or out of the trade. The window is opened or put back first and the
// service flag follows in both directions; on and off calls should come in pairs so that the
// window state is restored.
void CAppClientPCTradeLinks::SetTradeService(bool bOn)
{
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    if (!pkInventory)
        return;
    if (bOn)
        pkInventory->OpenForService();
    else
        pkInventory->SaveOrRestoreWindow(true);
    pkInventory->SetServiceFlag(TRADE_SERVICE, bOn ? 1 : 0);
}

// Marks an offered item as used by the trade and releases it again. The same serial must be given
// both times, since the mark is found by service and serial.
void CAppClientPCTradeLinks::LockBagItem(std::uint16_t usSerial, bool bLock)
{
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    if (!pkInventory)
        return;
    if (bLock)
        pkInventory->MarkInUse(TRADE_SERVICE, usSerial);
    else
        pkInventory->UnmarkInUse(TRADE_SERVICE, usSerial);
}

void CAppClientPCTradeLinks::ShowTradeWindow(bool bShown)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    UIObjectBase* pkForm = pkUI ? pkUI->FindObject("UID_PCTRADE_FORM") : nullptr;
    if (!pkForm)
        return;
    if (bShown)
    {
        // The place is worked out at each show from the present screen and form size, so it
        // follows a change of resolution. On a screen 768 high a form of height 300 goes to y =
        // 768 - 300 - 230 = 238. Hiding skips this and leaves the position alone.
        const UIPoint kSize = pkForm->GetSize();
        pkForm->SetPos(static_cast<std::int16_t>(UIObjectBase::GetScreenWidth() / 2),
                       static_cast<std::int16_t>(UIObjectBase::GetScreenHeight() - kSize.y - 230));
    }
    pkForm->SetShow(bShown);
}

// Rebuilds the whole window from the trade system and keeps nothing of its own, so it can be
// called after any change and as often as needed. Without a trade system the window keeps its last
// contents.
void CAppClientPCTradeLinks::RefreshTradeWindow()
{
    const CAppPCTradeSystem* pkTrade = CAppPCTradeSystem::GetInstancePointer();
    if (!pkTrade)
        return;
    SetTradeText("DID_TRADEUSERNAME", pkTrade->GetPartnerName());
    SetTradeText("DID_TRADEAVATARMONEY", pkTrade->GetGeltText(CAppPCTradeSystem::eOwn));
    SetTradeText("DID_TRADEOTHERMONEY", pkTrade->GetGeltText(CAppPCTradeSystem::ePartner));
    // Read once and used for both halves, so that two equal items can't differ in expiry because a
    // second passed between them.
    const std::int64_t llNow = GetNow();
    FillTradeIcons("DID_TRADEAVATARITEMARRAY", *pkTrade, CAppPCTradeSystem::eOwn, llNow);
    FillTradeIcons("DID_TRADEOTHERITEMARRAY", *pkTrade, CAppPCTradeSystem::ePartner, llNow);
    const bool bOwnLocked = pkTrade->IsLocked(CAppPCTradeSystem::eOwn);
    ShowTradeControl("UID_PC_ROCK_IMG", bOwnLocked);
    ShowTradeControl("UID_OTHERPC_ROCK_IMG", pkTrade->IsLocked(CAppPCTradeSystem::ePartner));
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    if (UIButton* pkLock = pkUI ? NiCastTo<UIButton>(pkUI->FindObject("UID_TRANSACTIONROCK_BT")) : nullptr)
    {
        // The caption names what the next press does and not the present state: a locked own side
        // reads UNLOCK. If no text is found, the button keeps its old caption.
        const char* pcCaption = pkTable ? pkTable->GetString(bOwnLocked ? "UNLOCK" : "LOCK") : nullptr;
        if (pcCaption)
            pkLock->SetText(pcCaption);
    }
    // The lock button and the money button share one condition, while the confirm button below has
    // its own. The rules are the trade system's; change them there and not here.
    EnableTradeControl("UID_TRANSACTIONROCK_BT", pkTrade->AreEditButtonsEnabled());
    EnableTradeControl("UID_AMOUNTEDIT_BT", pkTrade->AreEditButtonsEnabled());
    EnableTradeControl("UID_TRANSACTIONREQUEST_BT", pkTrade->IsConfirmEnabled());
    ShowConfirmMark("UID_PC_TRANSACTIONREQUEST_ANI", "UID_PC_TRANSACTIONREQUEST_TEXT",
                    pkTrade->IsConfirmed(CAppPCTradeSystem::eOwn));
    ShowConfirmMark("UID_OTHERPC_TRANSACTIONREQUEST_ANI", "UID_OTHERPC_TRANSACTIONREQUEST_TEXT",
                    pkTrade->IsConfirmed(CAppPCTradeSystem::ePartner));
}

// Carries both ids of the partner, the pair that DescribeTradeObject fills in. Like the other send
// methods it drops the message without notice when there is no protocol manager, so callers must
// not take a return as proof of sending.
void CAppClientPCTradeLinks::SendRequest(std::uint32_t uiSecondID, std::uint32_t uiObjectID)
{
    if (CAppTradeMsgProtocolManager* pkTrade = CAppTradeMsgProtocolManager::Get())
        pkTrade->SendTradeRequest(uiSecondID, uiObjectID);
}

// Answers a request from another player; the answer code is passed on unchanged.
void CAppClientPCTradeLinks::SendAnswer(std::uint32_t uiSecondID, std::uint32_t uiObjectID, std::uint8_t ucAnswer)
{
    if (CAppTradeMsgProtocolManager* pkTrade = CAppTradeMsgProtocolManager::Get())
        pkTrade->SendTradeAnswer(uiSecondID, uiObjectID, ucAnswer);
}

// The serial names the item in the bag, type and index its table entry. SendRemoveItem needs the
// serial alone, so it must be the one given here.
void CAppClientPCTradeLinks::SendAddItem(std::uint16_t usSerial, std::uint8_t ucType, std::uint16_t usIndex,
                                         std::uint16_t usAmount)
{
    if (CAppTradeMsgProtocolManager* pkTrade = CAppTradeMsgProtocolManager::Get())
        pkTrade->SendTradeAddItem(usSerial, ucType, usIndex, usAmount);
}

void CAppClientPCTradeLinks::SendRemoveItem(std::uint16_t usSerial)
{
    if (CAppTradeMsgProtocolManager* pkTrade = CAppTradeMsgProtocolManager::Get())
        pkTrade->SendTradeRemoveItem(usSerial);
}

void CAppClientPCTradeLinks::SendGelt(double dAmount)
{
    if (CAppTradeMsgProtocolManager* pkTrade = CAppTradeMsgProtocolManager::Get())
        pkTrade->SendTradeMoney(dAmount);
}

void CAppClientPCTradeLinks::SendConfirm()
{
    if (CAppTradeMsgProtocolManager* pkTrade = CAppTradeMsgProtocolManager::Get())
        pkTrade->SendTradeConfirm();
}

// The lock state travels as the protocol's ready message, so look there when following a lock over
// the network.
void CAppClientPCTradeLinks::SendLock(std::uint8_t ucLock)
{
    if (CAppTradeMsgProtocolManager* pkTrade = CAppTradeMsgProtocolManager::Get())
        pkTrade->SendTradeReady(ucLock);
}

// Tells the server and does nothing else: the window, the item marks and the inventory service are
// undone through their own calls.
void CAppClientPCTradeLinks::SendCancel()
{
    if (CAppTradeMsgProtocolManager* pkTrade = CAppTradeMsgProtocolManager::Get())
        pkTrade->SendTradeCancel();
}
