/*
 * Runs the crew hiring window: a list of crews from the data tables, the pay and description of
 * the selected one, and a speech balloon at its row. Selecting a crew or changing the count flows
 * through UpdateTotal into the data items that the layout shows. Employ and Dismiss check the
 * local state and then act through the installed hooks, which do the sending and show the
 * messages. FillList needs the data tables, so Open repeats it while the list is still empty.
 */
#include "CAppCrewEmploySystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "AppCharacterTables.h"
#include "AppDescriptionTables.h"
#include "AppLogOnce.h"
#include "CAppActorHeadInfo.h"
#include "CAppCommandManager.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppShipStatusWindow.h"
#include "CAppStringTable.h"
#include "CAppStructData.h"
#include "CAppUIManager.h"
#include "UIButton.h"
#include "UIListControl.h"
#include "UIListItem.h"
#include "UIMessageBox.h"
#include "UIMessageBoxManager.h"

namespace
{
// Before the client installs its crew hooks (a library's own test, a tool): the first call says so in the debug log;
// nothing is sent, shown or kept.
class NotInstalledCrewHooks final : public CAppCrewEmployHooks
{
public:
    // Answers false so that a caller does not take the request for sent.
    bool SendHire(std::uint16_t, std::uint8_t) override
    {
        Missing();
        return false;
    }
    bool SendDismiss(std::uint8_t) override
    {
        Missing();
        return false;
    }
    void ShowMessage(const char*) override { Missing(); }
    void KeepCharacterWindowState(bool) override { Missing(); }

private:
    void Missing()
    {
        // The one flag is shared by all four hooks, so whichever is called first writes the only
        // log line.
        WriteLogOnce(m_bReported, "crew window hooks are not installed: the crew window's requests reach no server");
    }

    bool m_bReported = false;
};

NotInstalledCrewHooks s_kDefaultCrewHooks;
// Never null: it starts at the default object, and SetHooks returns to that object when given
// null, so the calls below need no check.
CAppCrewEmployHooks* s_pkCrewHooks = &s_kDefaultCrewHooks;

// Without a string table the key itself is shown, which keeps the window usable in tests and
// tools.
const char* CrewText(const char* pcKey)
{
    CAppStringTable* pkStrings = CAppStringTable::Get();
    return pkStrings ? pkStrings->GetString(pcKey) : pcKey;
}

// The current ship when it has a hull; null otherwise.
CAppShipData* CrewTargetShip()
{
    // A ship whose part 0 is empty has no hull and counts as no ship, so neither hiring nor
    // dismissing can address it.
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    CAppShipData* pkShip = pkFleet ? pkFleet->GetCurrentShip() : nullptr;
    return pkShip && pkShip->GetPartItem(0) != CAppShipData::EMPTY_ITEM ? pkShip : nullptr;
}

// Shows the form with its top left corner at the point; false when the layout has no such form.
bool ShowCrewFormAt(const char* pcName, std::int32_t iX, std::int32_t iY, bool bLeftOfX)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    UIForm* pkForm = pkUI ? pkUI->FindForm(pcName) : nullptr;
    if (!pkForm)
        return false;
    const UIRect& kOld = pkForm->GetRect();
    const std::int16_t sWidth = kOld.GetWidth();
    const std::int16_t sHeight = kOld.GetHeight();
    UIRect kRect;
    // The point's y is the form's bottom edge, and bLeftOfX makes x its right edge instead of its
    // left. For the point (512, 538) a 200 x 100 form gets the top 438 and the left 312 or 512.
    kRect.Set(static_cast<std::int16_t>(bLeftOfX ? iX - sWidth : iX), static_cast<std::int16_t>(iY - sHeight), sWidth,
              sHeight);
    pkForm->SetRect(kRect);
    pkForm->SetShow(true);
    pkForm->UpdateRect();
    return true;
}

void ShowCrewForm(const char* pcName, bool bShow)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (UIForm* pkForm = pkUI ? pkUI->FindForm(pcName) : nullptr)
        pkForm->SetShow(bShow);
}
} // namespace

// Shows a box with the text of a key and ties the command, if there is one, to its left button. A
// null command gives a plain notice.
void CAppCrewEmployHooks::ShowBox(const char* pcTextKey, const char* pcCommand, const char* pcArgument)
{
    UIMessageBox* pkBox =
        UIMessageBoxManager::GetInstance()->ShowMessageBox(" ", CrewText(pcTextKey), pcCommand ? 1 : 0, 1, false);
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
    // -1 stands for no command: with a missing manager, a null name or a negative id the button
    // gets no link.
    const std::int32_t iCommand = pkCommands && pcCommand ? pkCommands->GetCommandID(pcCommand) : -1;
    if (pkBox && pkBox->m_pkLeftButton && iCommand >= 0)
        pkBox->m_pkLeftButton->AddCommandLink(iCommand, pcArgument ? pcArgument : "");
}

CAppCrewEmploySystem::CAppCrewEmploySystem()
{
    ms_pkInstance = this;
    if (CAppDataItem* pkList = m_kItems.Add("DID_CREWLISTDATA", eSTRUCTLIST))
    {
        m_pkList = static_cast<CAppStructListData*>(pkList);
        auto* pkLayout = new CAppStructLayout;
        // The order of these members fixes the columns that FillList writes by number: 0 the name,
        // 1 the pay text, 2 the icon.
        pkLayout->AddMember(eSTRING);
        pkLayout->AddMember(eSTRING);
        pkLayout->AddMember(eICON);
        m_pkList->SetLayout(pkLayout);
    }
    m_kItems.Add("DID_TOTALCREWPAY", eINT);
    m_kItems.Add("DID_CURSELECTCREWPAY", eINT);
    m_kItems.Add("DID_CREW_DESC", eSTRING, "");
    FillList();
}

CAppCrewEmploySystem::~CAppCrewEmploySystem()
{
    // The rows are removed while the list still exists; it belongs to m_kItems, so the pointer is
    // dropped before the items go.
    if (m_pkList)
        m_pkList->RemoveAll();
    m_pkList = nullptr;
    m_kItems.RemoveAll();
}

CAppCrewEmploySystem* CAppCrewEmploySystem::GetInstance()
{
    // The constructor stores the new object in ms_pkInstance, so the result needs no assignment
    // here.
    return ms_pkInstance ? ms_pkInstance : new CAppCrewEmploySystem;
}

// The hooks are only pointed to, not owned, so the caller must keep them alive until others are
// set. Null brings back the logging default.
void CAppCrewEmploySystem::SetHooks(CAppCrewEmployHooks* pkHooks)
{
    s_pkCrewHooks = pkHooks ? pkHooks : &s_kDefaultCrewHooks;
}

void CAppCrewEmploySystem::FillList()
{
    // Clears the pay and description first, so they describe no crew if the function returns early
    // or finds no records.
    SelectCrew(-1);
    if (!m_pkList)
        return;
    m_pkList->RemoveAll();
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    // The cap keeps each index below NO_SELECTION, which would otherwise be both a crew and the
    // mark for none.
    const std::int32_t iCount = pkTables ? std::min<std::int32_t>(pkTables->GetCrewCount(), NO_SELECTION) : 0;
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        const auto usCrew = static_cast<std::uint16_t>(i);
        const CAppCrewRecord* pkCrew = pkTables->GetCrewRecord(usCrew);
        CAppStructData* pkRow = pkCrew ? m_pkList->AddStruct() : nullptr;
        if (!pkRow)
            continue;
        const char* pcName = pkTables->GetCrewName(usCrew);
        pkRow->SetString(0, pcName ? pcName : "");
        char acPay[64];
        std::snprintf(acPay, sizeof acPay, "%d %s", static_cast<std::int32_t>(pkCrew->m_fHireCost), CrewText("GELT"));
        pkRow->SetString(1, acPay);
        const CAppItemResRecord* pkRes = pkTables->GetCrewResRecord(usCrew);
        CAppIconItemInfo kInfo{};
        kInfo.m_iKind = 5;
        // The icon carries the crew's table index rather than the row number; the two can differ
        // once a record has been skipped.
        kInfo.m_iID = i;
        pkRow->SetIcon(2, pkRes ? pkRes->m_acIcon : "", 1, &kInfo, 0.0f, 0.0f, true);
    }
    // The list control bound to the item redraws its rows from the new records.
    m_pkList->Notify(0, 0, nullptr);
    SelectCrew(0);
}

// Takes a crew's table index; a negative, too large or unknown one clears the selection, which is
// how FillList uses -1. In both cases the items and the total are rewritten, so the window does
// not keep values of the previous crew.
void CAppCrewEmploySystem::SelectCrew(std::int32_t iIndex)
{
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppCrewRecord* pkCrew = pkTables && iIndex >= 0 && iIndex < NO_SELECTION
                                       ? pkTables->GetCrewRecord(static_cast<std::uint16_t>(iIndex))
                                       : nullptr;
    // A cost that is infinite or not a number cannot be converted to an integer, so such a crew
    // counts as no selection.
    if (pkCrew && std::isfinite(pkCrew->m_fHireCost))
    {
        m_usSelected = static_cast<std::uint16_t>(iIndex);
        m_iCurrentPay = static_cast<std::int32_t>(pkCrew->m_fHireCost);
        // The code may fill its whole array without a closing zero; strnlen stops at the array's
        // end and the string adds the terminator that GetDescription needs.
        const std::string kCode(pkCrew->m_kHead.m_acCode,
                                strnlen(pkCrew->m_kHead.m_acCode, sizeof pkCrew->m_kHead.m_acCode));
        const char* pcDesc = CAppCrewDescTable::GetInstance()->GetDescription(kCode.c_str());
        m_kDescription = pcDesc ? pcDesc : "";
    }
    else
    {
        m_usSelected = NO_SELECTION;
        m_iCurrentPay = 0;
        m_kDescription.clear();
    }
    m_kItems.SetUInt("DID_CURSELECTCREWPAY", static_cast<std::uint32_t>(m_iCurrentPay));
    m_kItems.SetText("DID_CREW_DESC", m_kDescription.c_str());
    UpdateTotal();
}

void CAppCrewEmploySystem::SetCount(std::int32_t iCount)
{
    m_iCount = iCount;
    UpdateTotal();
}

void CAppCrewEmploySystem::UpdateTotal()
{
    // Multiplied in 64 bits because the product can leave the 32-bit range: a pay of 100000 times
    // 30000 is 3000000000, which the next line holds at 2147483647.
    const std::int64_t llTotal = static_cast<std::int64_t>(m_iCurrentPay) * m_iCount;
    m_iTotalPay = static_cast<std::int32_t>(std::clamp<std::int64_t>(llTotal, INT32_MIN, INT32_MAX));
    m_kItems.SetUInt("DID_TOTALCREWPAY", static_cast<std::uint32_t>(m_iTotalPay));
}

void CAppCrewEmploySystem::Open()
{
    // Made before the data tables were loaded, the list is filled when the window first opens.
    if (m_pkList && m_pkList->GetCount() == 0)
        FillList();
    // Paired with the call in Close that passes true, so the two must stay balanced when a new way
    // out of the window is added.
    s_pkCrewHooks->KeepCharacterWindowState(false);
    const std::int32_t iWidth = UIObjectBase::GetScreenWidth();
    const std::int32_t iHeight = UIObjectBase::GetScreenHeight();
    // Both forms get the same point, in the middle of the screen and 230 above its bottom. The
    // first ends there and the second begins there, so they stand side by side whatever their
    // widths.
    ShowCrewFormAt("UID_CREWEMPLOY_VIEW", iWidth / 2, iHeight - 230, true);
    ShowCrewFormAt("UID_CHARINFOACTIONFAMEVIEW", iWidth / 2, iHeight - 230, false);
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
        if (CAppDataItem* pkTab = pkRegistry->Find("DID_AVATAR_UITABINDEX"))
            pkTab->SetIntValue(1);
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (UIListControl* pkList =
            pkUI ? NiCastTo<UIListControl>(pkUI->FindObject("UID_CREWEMPLOY_LISTCONTROL")) : nullptr)
        pkList->ScrollToStart();
    SelectCrew(0);
}

void CAppCrewEmploySystem::Close()
{
    ShowCrewForm("UID_CREWEMPLOY_VIEW", false);
    ShowCrewForm("UID_CHARINFOACTIONFAMEVIEW", false);
    m_upBalloon.reset();
    m_iBalloonCrew = -1;
    s_pkCrewHooks->KeepCharacterWindowState(true);
}

// Replaces the balloon. The old one is dropped before anything is checked, so a crew without a
// line leaves no balloon instead of the previous crew's words.
void CAppCrewEmploySystem::ShowCrewSpeech(std::int32_t iIndex)
{
    m_upBalloon.reset();
    m_iBalloonCrew = -1;
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppCrewRecord* pkCrew = pkTables && iIndex >= 0 && iIndex < NO_SELECTION
                                       ? pkTables->GetCrewRecord(static_cast<std::uint16_t>(iIndex))
                                       : nullptr;
    if (!pkCrew)
        return;
    const std::string kCode(pkCrew->m_kHead.m_acCode, strnlen(pkCrew->m_kHead.m_acCode, sizeof pkCrew->m_kHead.m_acCode));
    const char* pcLine = CAppCrewDescTable::GetInstance()->GetScript(kCode.c_str());
    // The table answers a blank for a crew without a line.
    if (!pcLine || !*pcLine || std::strcmp(pcLine, " ") == 0)
        return;
    m_upBalloon = std::make_unique<CAppActorHeadInfo>();
    m_upBalloon->Create(nullptr);
    m_upBalloon->SetChatText(pcLine, false);
    m_iBalloonCrew = iIndex;
}

void CAppCrewEmploySystem::UpdateSpeech(NiRenderer* pkRenderer, float fFrameTime)
{
    if (!m_upBalloon)
        return;
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    UIListControl* pkList = pkUI ? NiCastTo<UIListControl>(pkUI->FindObject("UID_CREWEMPLOY_LISTCONTROL")) : nullptr;
    // The balloon stands at its crew's row while that row is in the list's window.
    const std::int32_t iRow = pkList ? m_iBalloonCrew - pkList->GetTopIndex() : -1;
    // With the list scrolled to top index 3, crew 5 is row 2, while crew 2 gives -1 and has no
    // row. A missing list also gives -1, so pkList is not touched then.
    const UIListItem* pkRow = iRow >= 0 && iRow < pkList->GetRowCount() ? pkList->GetRow(static_cast<std::uint32_t>(iRow))
                                                                          : nullptr;
    // The balloon is kept but neither advanced nor drawn while its row is scrolled away, and goes
    // on when the row returns.
    if (!pkRow)
        return;
    const UIPoint kAt = pkRow->GetScreenPos();
    m_upBalloon->Update2D(fFrameTime, static_cast<std::int16_t>(kAt.x + 16), static_cast<std::int16_t>(kAt.y + 30));
    m_upBalloon->Render(pkRenderer);
}

void CAppCrewEmploySystem::ShowRecoveryView(bool bShow)
{
    ShowCrewForm("UID_CREWRECOVERY_VIEW", bShow);
}

// Checks the selection, the ship, the money and the ship's present crew, in that order, and stops
// at the first that fails. An unconfirmed call only asks; a confirmed one sends. True means that a
// question was opened or the send hook was called, not that the crew was hired.
bool CAppCrewEmploySystem::Employ(bool bConfirmed)
{
    if (m_usSelected == NO_SELECTION)
        return false;
    CAppShipData* pkShip = CrewTargetShip();
    if (!pkShip)
    {
        s_pkCrewHooks->ShowBox("ERR_NOSELECTEDSHIP", nullptr, nullptr);
        return false;
    }
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    // Without an inventory the money counts as 0, so only a total of 0 or less passes.
    const double dMoney = pkInventory ? pkInventory->GetMoney() : 0.0;
    if (dMoney < static_cast<double>(m_iTotalPay))
    {
        s_pkCrewHooks->ShowMessage("NOMONEY_MSG");
        return false;
    }
    // A ship holds one crew, so the question becomes whether to dismiss the present one. Even a
    // confirmed call ends here, and the hire has to be started again afterwards.
    if (pkShip->GetCrewID() != CAppShipData::NO_CREW)
    {
        s_pkCrewHooks->ShowBox("MSG_CONFIRMDISMISSCREW", "CID_CREWDISMISS", "");
        return true;
    }
    if (bConfirmed)
    {
        s_pkCrewHooks->SendHire(m_usSelected, pkShip->GetSlotIndex());
        return true;
    }
    char acArgument[32];
    // The crew and the slot travel in the command's argument, so the answer refers to what was
    // asked even if the selection changes meanwhile: crew 7 for slot 2 gives "7,2".
    std::snprintf(acArgument, sizeof acArgument, "%d,%d", static_cast<std::int32_t>(m_usSelected),
                  static_cast<std::int32_t>(pkShip->GetSlotIndex()));
    s_pkCrewHooks->ShowBox("QUESTIONCREWEMPLOY", "CID_SENDCREWEMPLOY", acArgument);
    return true;
}

bool CAppCrewEmploySystem::Dismiss()
{
    // False either when there is no current ship with a hull or when the hook reports that nothing
    // was sent.
    CAppShipData* pkShip = CrewTargetShip();
    return pkShip && s_pkCrewHooks->SendDismiss(pkShip->GetSlotIndex());
}

// Goes straight to the hook with the given crew and slot, without the selection, ship and money
// checks that Employ makes.
bool CAppCrewEmploySystem::SendHire(std::uint16_t usCrew, std::uint8_t ucSlot)
{
    return s_pkCrewHooks->SendHire(usCrew, ucSlot);
}
