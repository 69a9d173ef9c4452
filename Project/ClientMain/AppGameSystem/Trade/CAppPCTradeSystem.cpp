/*
 * Runs one trade between two players as a state machine in m_iTradeState: 0 is idle, 1 a request
 * sent, 3 an open trade and 4 a sent confirmation, while 2 is accepted by some methods but not set
 * here. Player actions mostly just send requests through CAppPCTradeServices. The On... methods
 * then store the outcome in per-side arrays of items, gelt, locks and confirmations, and Refresh
 * redraws the window. OpenTrade has to set the partner first, because a message belongs to the
 * partner's half only when its object ID matches.
 */
#include "CAppPCTradeSystem.h"

#include <cmath>
#include <cstdio>

#include "CAppMailNotifySystem.h"
#include "CAppPCTradeServices.h"
#include "CAppTradeItem.h"
#include "CAppTradeRequestNotice.h"

namespace
{
// Both tables are indexed by the result code 0 to 5, so they need six entries each. Result 1, for
// example, reads TRADE_ERR_MSG1 for the own player and TRADE_ERR_MSG3 for the partner.
const char* const s_apcTradeResultOwn[] = {"TRADE_SUCCESS_MSG1",
                                           "TRADE_ERR_MSG1",
                                           "TRADE_ERR_MSG2",
                                           "OTHERPC_ITEMLIMIT_FAILURE_MSG1",
                                           "OTHERPC_HAVE_MONEY_MAXEXCESS_MSG",
                                           "BUSY_DB_NEXT_TRY_AGAIN"};
const char* const s_apcTradeResultPartner[] = {"TRADE_SUCCESS_MSG1",       "TRADE_ERR_MSG3",
                                               "TRADE_ERR_MSG4",           "PC_INVENFULL_MSG1",
                                               "HAVE_MONEY_MAXEXCESS_MSG", "BUSY_DB_NEXT_TRY_AGAIN"};

std::string TradeGeltText(double dAmount)
{
    char acText[64];
    // "%.f" prints whole digits without an exponent, so 1500000 stays "1500000".
    std::snprintf(acText, sizeof acText, "%.f", dAmount);
    return acText;
}
} // namespace

// Created on first use and without a lock, so it relies on calls from a single thread.
CAppPCTradeSystem* CAppPCTradeSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppPCTradeSystem;
    return ms_pkInstance;
}

CAppPCTradeSystem::CAppPCTradeSystem() = default;
CAppPCTradeSystem::~CAppPCTradeSystem() = default;

// Returns the message key of the first rule that fails, or null when the partner is acceptable.
// The order decides which message the player sees: wrong kind, then distance, then dead.
const char* CAppPCTradeSystem::ValidatePartner(const CAppTradeObject& kObject) const
{
    CAppPCTradeServices* pkServices = CAppPCTradeServices::Get();
    const std::int32_t iWorld = pkServices ? pkServices->GetWorldType() : 0;
    // On land the target must be a player and at sea a ship; other world types accept either.
    if ((iWorld == 0 && !kObject.m_bPlayer) || (iWorld == 2 && !kObject.m_bShip))
        return "ERR_WRONGTARGET";
    // The limit itself is already too far: a distance equal to the range is refused.
    if (kObject.m_fDistance >= (kObject.m_bShip ? ASK_RANGE_SHIP : ASK_RANGE))
        return "TARGETPC_FAR_FROMPC_MSG1";
    if (kObject.m_bDead)
        return "TRADE_DONOT_STATE_MSG";
    return nullptr;
}

// Only sends the request. The state stays 0 until OnRequestSent reports it, so a refusal here
// needs no undoing.
void CAppPCTradeSystem::AskTrade()
{
    CAppPCTradeServices* pkServices = CAppPCTradeServices::Get();
    if (!pkServices)
        return;
    if (m_iTradeState != 0 || pkServices->IsNpcDialogOpen() || pkServices->IsFishing())
    {
        pkServices->ShowMessage("TRADE_DONOT_STATE_MSG", {});
        return;
    }
    CAppTradeObject kTarget;
    if (!pkServices->GetTarget(kTarget))
    {
        pkServices->ShowMessage("ERR_NOTARGET", {});
        return;
    }
    if (const char* pcRefusal = ValidatePartner(kTarget))
    {
        pkServices->ShowMessage(pcRefusal, {});
        return;
    }
    if (pkServices->IsRefused(kTarget.m_kName))
    {
        pkServices->ShowMessage("PCREFUSE_RECORD_MSG1", {kTarget.m_kName});
        return;
    }
    pkServices->SendRequest(kTarget.m_uiSecondID, kTarget.m_uiObjectID);
}

// Redraws without the open-window test that Refresh makes.
void CAppPCTradeSystem::BindUI()
{
    if (CAppPCTradeServices* pkServices = CAppPCTradeServices::Get())
        pkServices->RefreshTradeWindow();
}

void CAppPCTradeSystem::SetPartner(std::uint32_t uiSecondID, std::uint32_t uiObjectID, const std::string& kName)
{
    m_uiPartnerSecondID = uiSecondID;
    m_uiPartnerObjectID = uiObjectID;
    m_kPartnerName = kName;
}

// Answers whoever SetPartner stored last, so the partner must be set before this call.
void CAppPCTradeSystem::AnswerRequest(std::uint8_t ucAnswer)
{
    if (CAppPCTradeServices* pkServices = CAppPCTradeServices::Get())
        pkServices->SendAnswer(m_uiPartnerSecondID, m_uiPartnerObjectID, ucAnswer);
}

// Works only in the open state 3. The item isn't listed here; it appears, and its bag slot is
// locked, when OnItemAdded arrives.
void CAppPCTradeSystem::AddTradeItem(std::uint16_t usSerial, std::int32_t iType, std::int32_t iIndex,
                                     std::uint16_t usAmount)
{
    CAppPCTradeServices* pkServices = CAppPCTradeServices::Get();
    if (pkServices && m_iTradeState == 3)
        pkServices->SendAddItem(usSerial, static_cast<std::uint8_t>(iType), static_cast<std::uint16_t>(iIndex),
                                usAmount);
}

// Turns the cell into the item's serial, which is what the request needs. The cell empties later,
// in OnItemRemoved.
void CAppPCTradeSystem::RemoveTradeItem(std::int32_t iSlot)
{
    CAppPCTradeServices* pkServices = CAppPCTradeServices::Get();
    const CAppTradeItem* pkItem = GetCell(eOwn, iSlot);
    if (pkServices && pkItem)
        pkServices->SendRemoveItem(pkItem->m_usSerial);
}

void CAppPCTradeSystem::OpenGeltInput()
{
    if (CAppPCTradeServices* pkServices = CAppPCTradeServices::Get())
        pkServices->OpenGeltInput();
}

// Accepts digits only: "250" grows as 2, 25, 250, while "-5", "1.5" and an empty text return false
// and leave dAmount alone. A number above MAX_GELT still returns true; SendGelt is what refuses
// it.
bool CAppPCTradeSystem::ParseGelt(const char* pcText, double& dAmount)
{
    if (!pcText || !*pcText)
        return false;
    double dValue = 0.0;
    for (const char* pc = pcText; *pc; ++pc)
    {
        if (*pc < '0' || *pc > '9')
            return false;
        // Beyond the limit the exact value no longer matters; stop growing so the text cannot overflow.
        if (dValue <= MAX_GELT * 10.0)
            dValue = dValue * 10.0 + (*pc - '0');
    }
    dAmount = dValue;
    return true;
}

bool CAppPCTradeSystem::SendGeltText(const char* pcText)
{
    double dAmount = 0.0;
    if (!ParseGelt(pcText, dAmount))
    {
        OpenGeltInput();
        return false;
    }
    return SendGelt(dAmount);
}

bool CAppPCTradeSystem::SendGelt(double dAmount)
{
    CAppPCTradeServices* pkServices = CAppPCTradeServices::Get();
    // The finite test is needed because NaN compares false with everything and would pass each
    // limit below.
    if (!pkServices || !std::isfinite(dAmount) || dAmount < 0.0)
        return false;
    // This runs before the amount checks, so an amount that is then refused has still unlocked the
    // half. The flag is cleared at once, without waiting for OnLockChanged.
    if (m_abLocked[eOwn])
    {
        // Changing the offer unlocks the own half: the partner must look again before confirming.
        pkServices->SendLock(0);
        m_abLocked[eOwn] = false;
        UpdateConfirmButton();
        Refresh();
    }
    // Money is checked before the general limit, so an amount over both shows GELTOVER_MSG1. Only
    // this case reopens the input.
    if (dAmount > pkServices->GetMoney())
    {
        pkServices->ShowMessage("GELTOVER_MSG1", {});
        pkServices->OpenGeltInput();
        return false;
    }
    if (dAmount > MAX_GELT)
    {
        pkServices->ShowMessage("MAXIMUMGELT_MSG1", {});
        return false;
    }
    pkServices->SendGelt(dAmount);
    return true;
}

// Asks for the opposite of the current lock; the flag itself changes in OnLockChanged.
void CAppPCTradeSystem::ToggleLock()
{
    if (CAppPCTradeServices* pkServices = CAppPCTradeServices::Get())
        pkServices->SendLock(m_abLocked[eOwn] ? 0 : 1);
}

// One partner item with an expiry is enough to ask first. In that case nothing is sent, and
// ConfirmNow has to be called after the player agrees.
void CAppPCTradeSystem::Confirm()
{
    CAppPCTradeServices* pkServices = CAppPCTradeServices::Get();
    if (!pkServices)
        return;
    for (const std::unique_ptr<CAppTradeItem>& pkItem : m_akItems[ePartner])
    {
        if (pkItem->HasExpiry())
        {
            pkServices->ShowExpiryQuestion();
            return;
        }
    }
    ConfirmNow();
}

// Needs an open trade with the own half locked. Moving to state 4 keeps a second click from
// sending again, and it also stops AddTradeItem and UpdateRange, which work in state 3 only.
void CAppPCTradeSystem::ConfirmNow()
{
    CAppPCTradeServices* pkServices = CAppPCTradeServices::Get();
    if (!pkServices || m_iTradeState != 3 || !m_abLocked[eOwn])
        return;
    pkServices->SendConfirm();
    m_iTradeState = 4;
}

// Sends the request but keeps state and window; OnTradeCancelled resets them.
void CAppPCTradeSystem::CancelTrade()
{
    CAppPCTradeServices* pkServices = CAppPCTradeServices::Get();
    if (pkServices && m_iTradeState != 0)
        pkServices->SendCancel();
}

// A partner the world no longer holds counts as out of range. Ships have their own limit, as they
// do when asking.
void CAppPCTradeSystem::UpdateRange()
{
    CAppPCTradeServices* pkServices = CAppPCTradeServices::Get();
    if (!pkServices || m_iTradeState != 3)
        return;
    CAppTradeObject kPartner;
    if (!pkServices->FindPlayer(m_uiPartnerObjectID, kPartner) ||
        kPartner.m_fDistance >= (kPartner.m_bShip ? CANCEL_RANGE_SHIP : CANCEL_RANGE))
        CancelTrade();
}

// The target is looked up and validated again because it may have moved, died or left since
// AskTrade. State 1 is entered only if it still passes.
void CAppPCTradeSystem::OnRequestSent(std::uint32_t uiObjectID)
{
    CAppPCTradeServices* pkServices = CAppPCTradeServices::Get();
    if (!pkServices)
        return;
    CAppTradeObject kTarget;
    if (!pkServices->FindPlayer(uiObjectID, kTarget))
    {
        pkServices->ShowMessage("ERR_NOTARGET", {});
        return;
    }
    if (const char* pcRefusal = ValidatePartner(kTarget))
    {
        pkServices->ShowMessage(pcRefusal, {});
        return;
    }
    pkServices->ShowMessage("TRADEREQUEST_MSG1", {kTarget.m_kName});
    m_iTradeState = 1;
}

// Dropped while an own request is pending or a trade is open or confirmed. Neither state nor
// partner changes here; the notice carries the IDs and the name.
void CAppPCTradeSystem::OnRequestReceived(std::uint32_t uiSecondID, std::uint32_t uiObjectID, const std::string& kName,
                                          float fSeconds)
{
    if (m_iTradeState != 0 && m_iTradeState != 2)
        return;
    // NaN, infinite and negative times all become 0 before the notice gets them.
    if (!std::isfinite(fSeconds) || fSeconds < 0.0f)
        fSeconds = 0.0f;
    CAppMailNotifySystem::GetInstance()->AddNotice(
        std::make_unique<CAppTradeRequestNotice>(uiSecondID, uiObjectID, kName, fSeconds));
}

// Only a missing partner or a refusal (1) returns to idle. After other answers the state stays for
// OpenTrade to act on.
void CAppPCTradeSystem::OnOwnAnswerResult(std::uint32_t uiObjectID, std::uint8_t ucAnswer)
{
    CAppPCTradeServices* pkServices = CAppPCTradeServices::Get();
    if (!pkServices)
        return;
    CAppTradeObject kObject;
    if (!pkServices->FindPlayer(uiObjectID, kObject))
    {
        pkServices->ShowMessage("TRADE_DONOT_STATE_MSG", {});
        m_iTradeState = 0;
    }
    else if (ucAnswer == 1)
    {
        pkServices->ShowMessage("PC_TRADEREQUEST_REFUSE_MSG1", {kObject.m_kName});
        m_iTradeState = 0;
    }
}

// An accepted request (0) shows a message and keeps the state, since OpenTrade requires 1 or 2. A
// refusal or a vanished partner goes back to 0.
void CAppPCTradeSystem::OnPartnerAnswer(std::uint32_t uiObjectID, std::uint8_t ucAnswer)
{
    CAppPCTradeServices* pkServices = CAppPCTradeServices::Get();
    if (!pkServices)
        return;
    CAppTradeObject kObject;
    if (!pkServices->FindPlayer(uiObjectID, kObject))
    {
        pkServices->ShowMessage("TRADE_DONOT_STATE_MSG", {});
        m_iTradeState = 0;
    }
    else if (ucAnswer == 0)
        pkServices->ShowMessage("OTHERPC_TRADE_ACCEPT", {kObject.m_kName});
    else if (ucAnswer == 1)
    {
        pkServices->ShowMessage("OTHERPC_TRADEREQUEST_REFUSE_MSG1", {kObject.m_kName});
        m_iTradeState = 0;
    }
}

void CAppPCTradeSystem::OpenTrade(std::uint32_t uiSecondID, std::uint32_t uiObjectID, const std::string& kName)
{
    CAppPCTradeServices* pkServices = CAppPCTradeServices::Get();
    if (!pkServices || (m_iTradeState != 1 && m_iTradeState != 2))
        return;
    // If a fusion window was open, this call closes it, shows the message and does not open the
    // trade.
    if (pkServices->CloseFusionWindows())
    {
        pkServices->ShowMessage("TRADE_DONOT_STATE_MSG", {});
        return;
    }
    if (pkServices->IsNpcDialogOpen())
        pkServices->CloseNpcDialog();
    SetPartner(uiSecondID, uiObjectID, kName);
    // Gelt is reset here because OpenTradeWindow clears items, locks and confirmations but not the
    // amounts. It must happen before the window opens, since opening redraws it.
    m_akGelt[eOwn] = m_akGelt[ePartner] = "0";
    OpenTradeWindow();
    m_iTradeState = 3;
}

// Starts both halves empty, unlocked and unconfirmed, with editing on. m_bWindowOpen has to be
// true before Refresh, which otherwise does nothing.
void CAppPCTradeSystem::OpenTradeWindow()
{
    CAppPCTradeServices* pkServices = CAppPCTradeServices::Get();
    for (std::vector<std::unique_ptr<CAppTradeItem>>& kItems : m_akItems)
        kItems.clear();
    m_abLocked[eOwn] = m_abLocked[ePartner] = false;
    m_abConfirmed[eOwn] = m_abConfirmed[ePartner] = false;
    m_bConfirmEnabled = false;
    m_bEditEnabled = true;
    m_bWindowOpen = true;
    if (pkServices)
    {
        pkServices->SetTradeService(true);
        pkServices->ShowTradeWindow(true);
    }
    Refresh();
}

void CAppPCTradeSystem::CloseTradeWindow()
{
    CAppPCTradeServices* pkServices = CAppPCTradeServices::Get();
    if (!pkServices)
        return;
    // Frees each bag slot that OnItemAdded locked, even when the window is already marked closed.
    // The item lists themselves stay until the next OpenTradeWindow.
    for (const std::unique_ptr<CAppTradeItem>& pkItem : m_akItems[eOwn])
        pkServices->LockBagItem(pkItem->m_usSerial, false);
    if (!m_bWindowOpen)
        return;
    m_bWindowOpen = false;
    pkServices->SetTradeService(false);
    pkServices->ShowTradeWindow(false);
}

void CAppPCTradeSystem::Refresh()
{
    CAppPCTradeServices* pkServices = CAppPCTradeServices::Get();
    if (pkServices && m_bWindowOpen)
        pkServices->RefreshTradeWindow();
}

// Null for a negative cell, one past CELL_COUNT or an empty one. The item stays owned by its half,
// so the pointer is good only until that item is removed or the half is cleared.
const CAppTradeItem* CAppPCTradeSystem::GetCell(Side eSide, std::int32_t iCell) const
{
    const std::vector<std::unique_ptr<CAppTradeItem>>& kItems = m_akItems[eSide];
    if (iCell < 0 || iCell >= CELL_COUNT || static_cast<std::size_t>(iCell) >= kItems.size())
        return nullptr;
    return kItems[iCell].get();
}

void CAppPCTradeSystem::OnItemAdded(std::uint32_t uiOwnerID, const CAppTradeItem& kItem)
{
    CAppPCTradeServices* pkServices = CAppPCTradeServices::Get();
    // State 4 is let in as well, so an item reported after the own confirmation is still listed.
    if (!pkServices || m_iTradeState < 3)
        return;
    // Any owner other than the partner is taken as the own side.
    const Side eSide = uiOwnerID == m_uiPartnerObjectID ? ePartner : eOwn;
    std::vector<std::unique_ptr<CAppTradeItem>>& kItems = m_akItems[eSide];
    bool bListed = false;
    for (const std::unique_ptr<CAppTradeItem>& pkItem : kItems)
        bListed = bListed || pkItem->m_usSerial == kItem.m_usSerial;
    // A serial already listed is not added twice and its stored amount stays as it was. The
    // message, and the bag lock on the own side, still follow.
    if (!bListed)
        kItems.push_back(std::make_unique<CAppTradeItem>(kItem));
    Refresh();
    const std::string kItemName = pkServices->GetItemName(kItem.m_iType, kItem.m_sIndex);
    const std::string kAmount = std::to_string(kItem.m_usAmount);
    if (eSide == ePartner)
        pkServices->ShowMessage("OTHERPC_TRADEITEM_RECORD_MSG1", {m_kPartnerName, kItemName, kAmount});
    else
    {
        pkServices->LockBagItem(kItem.m_usSerial, true);
        pkServices->ShowMessage("PC_TRADEITEM_RECORD_MSG1", {kItemName, kAmount});
    }
}

void CAppPCTradeSystem::OnItemRemoved(std::uint32_t uiOwnerID, std::uint16_t usSerial)
{
    CAppPCTradeServices* pkServices = CAppPCTradeServices::Get();
    if (!pkServices)
        return;
    const Side eSide = uiOwnerID == m_uiPartnerObjectID ? ePartner : eOwn;
    std::vector<std::unique_ptr<CAppTradeItem>>& kItems = m_akItems[eSide];
    for (auto it = kItems.begin(); it != kItems.end(); ++it)
    {
        if ((*it)->m_usSerial != usSerial)
            continue;
        // Name and amount are read before the erase, which destroys the item. The method then
        // returns, because the erased iterator can't be advanced.
        const std::string kItemName = pkServices->GetItemName((*it)->m_iType, (*it)->m_sIndex);
        const std::string kAmount = std::to_string((*it)->m_usAmount);
        kItems.erase(it);
        Refresh();
        if (eSide == ePartner)
            pkServices->ShowMessage("OTHERPC_TRADEITEM_DELETE_MSG1", {m_kPartnerName, kItemName, kAmount});
        else
        {
            pkServices->ShowMessage("PC_TRADEITEM_DELETE_MSG1", {kItemName, kAmount});
            pkServices->LockBagItem(usSerial, false);
        }
        return;
    }
}

// Keeps the amount as text, the form the window and message use. A non-finite amount is ignored,
// so the previous text stays.
void CAppPCTradeSystem::ShowGelt(Side eSide, double dAmount)
{
    CAppPCTradeServices* pkServices = CAppPCTradeServices::Get();
    if (!pkServices || !std::isfinite(dAmount))
        return;
    m_akGelt[eSide] = TradeGeltText(dAmount);
    Refresh();
    if (eSide == eOwn)
        pkServices->ShowMessage("PC_TRADEGELT_RECORD_MSG1", {m_akGelt[eSide]});
    else
        pkServices->ShowMessage("OTHERPC_TRADEGELT_RECORD_MSG1", {m_kPartnerName, m_akGelt[eSide]});
}

void CAppPCTradeSystem::OnOwnGelt(double dAmount)
{
    ShowGelt(eOwn, dAmount);
}

void CAppPCTradeSystem::OnPartnerGelt(double dAmount)
{
    ShowGelt(ePartner, dAmount);
}

// Enabled only with both halves locked and no own confirmation yet. If either side unlocks, the
// next call turns it off again.
void CAppPCTradeSystem::UpdateConfirmButton()
{
    m_bConfirmEnabled = m_abLocked[eOwn] && m_abLocked[ePartner] && !m_abConfirmed[eOwn];
}

void CAppPCTradeSystem::OnConfirmed(std::uint32_t uiObjectID)
{
    const Side eSide = uiObjectID == m_uiPartnerObjectID ? ePartner : eOwn;
    m_abConfirmed[eSide] = true;
    if (eSide == eOwn)
        m_bConfirmEnabled = false;
    // A confirmation from either side ends editing for both halves; OpenTradeWindow turns it on
    // again.
    m_bEditEnabled = false;
    Refresh();
}

// Applies a reported lock to its half, then recalculates the button before redrawing so that the
// window shows both changes together.
void CAppPCTradeSystem::OnLockChanged(std::uint32_t uiObjectID, bool bLocked)
{
    const Side eSide = uiObjectID == m_uiPartnerObjectID ? ePartner : eOwn;
    m_abLocked[eSide] = bLocked;
    UpdateConfirmButton();
    Refresh();
}

void CAppPCTradeSystem::OnTradeResult(std::int32_t iResult, std::uint32_t uiObjectID)
{
    CAppPCTradeServices* pkServices = CAppPCTradeServices::Get();
    if (!pkServices)
        return;
    // The bound matches the six entries of the result tables. Other codes show no box, but the
    // window still closes and the state returns to 0.
    if (iResult >= 0 && iResult <= 5)
        pkServices->ShowResultBox(uiObjectID == pkServices->GetOwnObjectID() ? s_apcTradeResultOwn[iResult]
                                                                             : s_apcTradeResultPartner[iResult]);
    CloseTradeWindow();
    m_iTradeState = 0;
}

void CAppPCTradeSystem::OnTradeCancelled(std::uint8_t ucFlag)
{
    CAppPCTradeServices* pkServices = CAppPCTradeServices::Get();
    // In state 0 there is nothing to cancel, so a cancel arriving after the result shows no
    // message.
    if (!pkServices || m_iTradeState == 0)
        return;
    // Flag 1 adds its own message ahead of the general cancel message.
    if (ucFlag == 1)
        pkServices->ShowMessage("TRADEITEM_FAILURE_MSG1", {});
    pkServices->ShowMessage("TRADECANCEL_FAILURE_MSG1", {});
    CloseTradeWindow();
    m_iTradeState = 0;
}
